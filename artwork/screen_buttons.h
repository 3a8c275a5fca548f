#pragma once
// The text screens' buttons: a short text in yellow on blue that is also a mouse zone, the waits on
// a lone "Continue...." button or on any pick, and the pair "Continue...." / "Cancel".
#include <cstdint>
#include <string_view>

namespace aw {

class Shell;

// The artwork programs' form, and the library and utilities programs' form, whose continue button
// blanks its row first and makes itself current before the wait.
enum class ButtonForm { Artwork, Library };

class ScreenButtons final {
public:
    static constexpr int16_t kContinueZone = 1;
    static constexpr int16_t kCancelZone = 2;

    explicit ScreenButtons(Shell& shell, ButtonForm form = ButtonForm::Artwork) : sh_(shell), form_(form) {}

    // Where the next button goes; the steps are added after every button.
    int16_t Zone = 0;
    int16_t Column = 0;
    int16_t Row = 0;
    int16_t RowStep = 0;
    int16_t ZoneStep = 0;
    int16_t ContinueColumn = 0;
    int16_t ContinueRow = 0;
    // What the last wait was ended by: the zone, its column and row, menu and value.
    int16_t PickZone = 0;
    int16_t PickX = 0;
    int16_t PickY = 0;
    int16_t PickMenu = 0;
    int16_t PickValue = 0;

    // Prints the text at (Row, Column) as a button and makes it mouse zone Zone, the current one.
    void ButtonShow(std::string_view text);
    // Forgets every zone.
    void ZoneListClear();
    // "Continue...." as the only zone at the continue column and row; any event ends the wait.
    void ContinueButton();
    // The same at column 2 of the text cursor's row.
    void ContinueButtonAtCursorRow();
    // Waits for a pick and keeps it.
    void ZonePickWait();
    // "Continue...." (zone 1) and "Cancel" (zone 2) on the text cursor's row; the kept zone tells
    // which was picked.
    void ContinueCancelButtons();

private:
    void blankRow(int row);
    void waitForEvent();

    Shell& sh_;
    ButtonForm form_;
};

}  // namespace aw
