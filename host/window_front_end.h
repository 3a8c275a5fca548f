#pragma once
// The window front end: an SDL2 window that shows the framebuffer (the graphics screen or the text
// screen), takes the real keyboard and mouse, and plays the speaker's tones. It is the machine's
// input source: next() blocks, pumping the window's events, until an event fits the wait.
//
// Mouse: in the drawing area a movement is a cursor movement and the left button a pick at the
// board position under it; in the menu area the left button picks the entry (or heading) under it;
// on the text screen the mouse reports the cell under it. Keys: F1..F10, the Alt keys, arrows and
// the other extended keys, Enter, Backspace, Esc, Tab and the typed characters (code page 437).
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <vector>

#include "platform/input_source.h"

struct SDL_Window;
union SDL_Event;

namespace aw {

class Machine;

class WindowUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class WindowFrontEnd final : public InputSource {
public:
    // Throws WindowUnavailable when no window can be opened (no display).
    explicit WindowFrontEnd(Machine& machine);
    ~WindowFrontEnd() override;
    WindowFrontEnd(const WindowFrontEnd&) = delete;
    WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

    InputEvent next(WaitKind wait) override;

    // Shows the frame as it stands.
    void present();
    // The window's pixels as the display server holds them, 0x00RRGGBB row by row; empty where
    // the display cannot be read back.
    std::vector<uint32_t> capture();
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void handle(const SDL_Event& e, WaitKind wait);
    void push(InputEvent e);
    void pushKey(uint8_t code, uint8_t scan);
    void playTone(int hertz, double ticks);

    Machine& machine_;
    SDL_Window* window_ = nullptr;
    uint32_t audio_ = 0;  // the audio device, 0 when there is none
    int audioRate_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::deque<InputEvent> pending_;
    int hoverColumn_ = 0;
    int hoverRow_ = 0;
};

}  // namespace aw
