#pragma once
// The zones of the text screen: numbered stretches of one row that Input.Poll reports under the
// mouse and as picks. Off zones are shown plain, cannot be picked and are skipped by the arrow keys;
// the keyboard-current zone is drawn in the menu cursor attribute while it is on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace aw {
class Keyboard;
struct Key;
}  // namespace aw

namespace aw::resident {

class ResidentKernel;

struct TextZone {
    int16_t number = 0;
    int length = 0;
    int column = 0;
    int row = 0;
    // The position a pick reports.
    int16_t reportColumn = 0;
    int16_t reportRow = 0;
    bool on = true;
    // Defined with Zone.DefineField: picked like any zone, marked for the screen dumps.
    bool field = false;

    bool contains(int column, int row) const;
};

// What one Input.Poll answers.
struct ZonePoll {
    int16_t event = 0;  // 1: a pick
    int16_t item = 0;   // the zone, 0 none
    int16_t x = 0;
    int16_t y = 0;
    std::optional<std::string> text;  // the picked zone's characters
};

class TextZones final {
public:
    // The menu cursor attribute (kMenuCursorAttribute) holds the foreground in the low nibble, the
    // background in bits 4..6 and blinking in bit 7 (the screen has no blinking; it is ignored). This
    // one stands in while that byte would draw the cursor invisible (foreground = background, as in a
    // fresh kernel whose setup never set it): black on light grey.
    static constexpr int kFallbackCursorAttribute = 0x70;

    explicit TextZones(ResidentKernel& kernel);

    // Zone.Define / Zone.DefineField: a new zone is on; redefining a number replaces the zone in
    // its place in the definition order.
    void define(TextZone zone);
    void forgetAll();
    // Zone.Highlight; an undefined number has no effect.
    void setOn(int16_t number, bool on);
    // Zone.SetCurrent. The number is kept even while no such zone is defined.
    void setCurrent(int16_t number);
    int16_t current() const { return current_; }

    const TextZone* find(int16_t number) const;
    const std::vector<TextZone>& zones() const { return zones_; }
    // The on zone at a cell (the latest defined where zones overlap), or nullptr.
    const TextZone* at(int column, int row) const;
    // The characters under a zone now.
    std::string text(const TextZone& zone) const;

    // Input.Poll: never waits for more than one input step. Keys already in the keyboard buffer
    // come first; then one step of the input source.
    ZonePoll poll();

private:
    struct Painted {
        int row = 0;
        int column = 0;
        std::vector<TextScreen::Cell> before;
        std::vector<TextScreen::Cell> after;
    };

    ZonePoll hover() const;
    ZonePoll pick(const TextZone& zone) const;
    ZonePoll onKey(const Key& key, Keyboard& keyboard);
    void moveCurrent(int step);
    // Takes the cursor colours off the zone drawn last (where the program has not drawn over them
    // since) and puts them on the current zone when it is on.
    void drawCursor();
    void restorePainted();

    ResidentKernel& kernel_;
    std::vector<TextZone> zones_;
    int16_t current_ = 0;
    std::optional<Painted> painted_;
    // The text cell under the mouse, once the mouse has been seen.
    std::optional<std::pair<int, int>> mouse_;
};

}  // namespace aw::resident
