#pragma once
// Gerber artwork carries no drill information: every pad aperture starts with the hole 35 mils and
// category 0. The operator assigns holes before loading, on the "ASSIGN HOLE DIAMETERS" screen,
// which edits the artwork's hole list and writes it back into the file, so that every flash of an
// aperture is loaded with that hole; or after loading, by picking one loaded pad in the view and
// typing its new hole diameter or category, which changes that pin's entry in the database.
#include <array>
#include <cstdint>
#include <string>

#include "artwork/artwork_loader.h"

namespace aw {

class Shell;

class HoleAssignmentScreen final {
public:
    static constexpr int16_t kCategoryZones = 100;  // zone i + 100: the category of entry i

    HoleAssignmentScreen(Shell& shell, BuilderValues& values) : sh_(shell), v_(values) {}

    // The screen; it ends on the graphics screen. False when the artwork could not be read or its
    // hole list not written (the message line tells why).
    bool HoleDiameterAssignment();
    // Called on every poll: the pad size of the entry under the mouse on row 22.
    void HoleSizeHint();

private:
    bool inches() const { return v_.units.inputFactor == 1000.0f; }
    int shown() const;
    void headings();
    void printCell(int i);
    void printDiameter(int i);
    void printCategory(int i);
    void defineDiameterZone(int i, bool field);
    void defineCategoryZone(int i, bool field);
    void editDiameter(int i);
    void editCategory(int i);
    std::string readAnswer();
    bool rewrite();
    void backToGraphics();

    Shell& sh_;
    BuilderValues& v_;
    ArtworkHeader header_;
    int16_t hint_ = 0;
};

// The pad under a position as the builder shows it on the prompt line.
struct PickedPad {
    int16_t component = 0;
    int16_t pin = 0;
    int16_t symbol = 0;
    std::array<int16_t, 5> sizes{};  // the pad-size slots of the entry
    int16_t hole = 0;
    int16_t category = 0;
    std::string text;  // "D12 P.062"/1.575mm H.035"/.889mm H.C 0"
};

// The pin within the tolerance of (x, y) and its sizes, hole and category on the prompt line;
// 0 when found (also in ResultBlock.Status).
int16_t PickedPadInfo(Shell& sh, const BuilderValues& values, int16_t x, int16_t y, int16_t tolerance,
                      PickedPad& pad);

enum class HoleEdit { Diameter, Category };
// A new hole diameter or category for the pin under the pick, typed on the message line.
void PickedPadHoleEdit(Shell& sh, const BuilderValues& values, HoleEdit edit, int16_t x, int16_t y,
                       int16_t tolerance);

}  // namespace aw
