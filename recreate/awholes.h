#pragma once
// AWHOLES, the via program: turns the artwork flashes that stand for plated holes into vias (one
// flash, every flash in a box, or every flash of one artwork pad component), each flash deleted as
// its via is made; places, moves and deletes vias; and edits the default via parameters that the
// kernel makes every new via with.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "recreate/graphics_program.h"

namespace aw {

namespace via_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kMode = 2;
inline constexpr int16_t kPrefixSwitch = 3;
inline constexpr int16_t kWait = 9;
inline constexpr int16_t kPlacement = 40;
inline constexpr int16_t kForm = 49;
inline constexpr int16_t kNextStep = 60;
}  // namespace via_menu

// The values of the form: the via's pads, hole and category as DbVias.SetDefaults takes them.
struct ViaDefaultValues {
    // Component mask, component layer, middle layers, solder layer, solder mask, hole (mils).
    std::array<int16_t, 6> lengths{};
    int16_t category = 0;
};

// Where a via may not stand: within this of an existing one (mils).
inline constexpr int16_t kViaSpotTolerance = 1;

class AwHoles final : public GraphicsProgram {
public:
    static constexpr std::string_view kOwnName = "AWHOLES";
    static constexpr GraphicsProfile kProfile{
        .program = {.name = kOwnName, .shell = kRecreationShellTraits},
        .picking = {.artworkPads = ArtworkPadFilter::FirstPin},
    };

    // The messages of the program.
    static constexpr std::string_view kNotArtworkPad = "Not a GERBER artwork pad";
    static constexpr std::string_view kAddOne = "<HIT> to ADD VIA <F10> to CANCEL";
    static constexpr std::string_view kAddMany = "<HIT> to ADD VIAs <F10> to CANCEL";
    static constexpr std::string_view kDeleteOne = "<HIT> to Delete VIA <F10> to CANCEL";
    static constexpr std::string_view kViasFull = "No place for more VIAs";
    static constexpr std::string_view kMemoryFull = "No place in memory";
    static constexpr std::string_view kOutOfRange = "Out of range !!!";

    explicit AwHoles(ProgramContext& context);
    void run() override;

    using Row = FrameRow<AwHoles>;
    static const std::array<Row, 11> kRows;

    // 1 one flash, 2 the flashes in a box, 3 the flashes of one artwork pad component, 4 a via at a
    // free point.
    int16_t ViaMode = 1;

    // The via follows the cursor on the grid until a pick places it where no pin and no other via
    // stands (0) or F10 cancels (1): a new via is then deleted, an existing one put back at x0, y0.
    // `number` is the via's second number from DbVias.FindAt or DbVias.Create (R14).
    int16_t ViaPlacement(int16_t via, int16_t number, bool isNew, int16_t x0, int16_t y0);
    // The form of the default via parameters, until its entry 1 is picked.
    void ViaDefaultsForm();

private:
    // Confirmation of a change shown highlighted: `draw` on every step; true when confirmed.
    bool confirm(std::string_view message, const std::function<void()>& draw);
    void message(std::string_view text);
    void beepMessage(std::string_view text);
    void mainMenuAgain();
    // A pick in the drawing area for a pick mode to act on; the pick of the mode's entry itself
    // only selects the mode.
    bool drawingPick();
    // The via nearest to the pick within the pick tolerance: its handle, or 0.
    int16_t viaAtPick();
    // A via already within kViaSpotTolerance of the point.
    bool viaStandsAt(int16_t x, int16_t y);
    // The via that replaces the flash at (x, y), drawn; none is made where one stands already.
    // False when the via table is full.
    bool viaForFlash(int16_t x, int16_t y);
    // The artwork pad component's flash at the pick: false (with its message) when none.
    bool pickFlash();
    void drawFlash(int16_t symbol, int16_t pin, const PlacementWords& at);
    void marker(int16_t x, int16_t y);

    // The add modes.
    bool oneFlash();
    bool boxFlashes();
    bool componentFlashes();
    bool freePoint();
    // The box's candidates: false when memory ran out (the message stands).
    bool collectBox(const PickBox& box, int& count);
    bool convertBox();

    // The form.
    void formShowAll();
    void formEdit(int16_t entry, const std::string& text);
    void formShowField(int16_t field);

    // Row handlers.
    bool componentInformation();
    bool addVias();
    bool moveVia();
    bool deleteVia();
    bool viaParameters();
    bool viaModeSelect();

    ViaDefaultValues defaults_;
    bool formInMillimetres_ = false;
};

}  // namespace aw
