#pragma once
// Routines on placed components and on artwork pad components that more than one program needs:
// dragging a component over the board until a pick places it, gathering the artwork flashes of a
// box into the scratch symbol, and removing the artwork pad components that have no flash left.
#include <cstdint>
#include <functional>

#include "shell/shell.h"
#include "view/grid_switches.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw {

inline constexpr int16_t kBlockScratchSymbol = -30000;

// What the placement starts from: the component as it was picked and the pin it was picked by.
struct PlacementStart {
    int16_t component = 0;
    int16_t x = 0;  // position (R1, R2 of DbComponents.GetData)
    int16_t y = 0;
    int16_t p = 4;         // R8, passed through
    int16_t rotation = 0;  // R9, quarter turns counter-clockwise
    int16_t mirror = 0;    // R7
    int16_t pinX = 0;      // the picked pin in symbol coordinates
    int16_t pinY = 0;
    bool created = false;  // made for this placement: a cancel removes it
    int16_t grid = 0;      // the cursor snaps to it; 0 for none
};

// Where the picked pin lies from the component's origin under rotation r and mirror m.
BoardPosition PlacementOffset(int16_t pinX, int16_t pinY, int16_t r, int16_t m);

// The component follows the cursor with the picked pin under it; F9 turns it, F8 mirrors it, F4
// and F7 draw it highlighted or normal. A pick places it (0); F10 cancels (1), which removes a
// component made for the placement and puts any other back as it was. The answer is also left in
// ResultBlock.Status. `pickMenu` is the menu shown again at the end.
int16_t InteractivePlacement(Shell& shell, CommonEvents& events, const PlacementStart& start,
                             int16_t pickMenu);

// The flashes of artwork pad components that lie in a box, gathered as entries of the scratch
// symbol at their board positions, for the caller to act on.
class BoxFlashCollection final {
public:
    // Whether the calling program takes a flash. The picking's Component and Pin hold the flash's
    // component and its geometry in board coordinates.
    using Take = std::function<bool(int16_t component, int16_t pin)>;

    BoxFlashCollection(Shell& shell, Picking& picking) : sh_(shell), picking_(picking) {}

    // Builds the scratch symbol afresh from the flashes in the box that `take` accepts; returns
    // their count. The collection ends at the first entry the symbol memory refuses.
    int Collect(const PickBox& box, const Take& take);
    // The collected flashes in the current drawing state (the overlay while the caller waits).
    void Draw();
    // The collected flashes drawn for good again after the wait.
    void Restore();
    // Deletes the scratch symbol.
    void Discard();

    bool full() const { return full_; }

private:
    bool add(const PinGeometry& pad);

    Shell& sh_;
    Picking& picking_;
    bool full_ = false;
};

// Deletes, with its symbol, every artwork pad component that keeps no flash (only its reference
// entry or nothing at all).
void LeftoverPadComponentRemoval(Shell& shell);

}  // namespace aw
