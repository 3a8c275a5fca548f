#pragma once
// AWSWEEP, the cleanup program: removes what the recreation left of the artwork (flashes and whole
// artwork pad components, trace vertices, segments and traces, lines of the artwork symbol), each by
// a pick, a box or all at once, shown beforehand and confirmed with the pick button or cancelled
// with F10; it also tells the net and the component at the cursor, and goes back to its caller.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "recreate/graphics_program.h"

namespace aw {

namespace sweep_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kPads = 1;
inline constexpr int16_t kTraces = 2;
inline constexpr int16_t kLines = 6;
}  // namespace sweep_menu

class AwSweep final : public GraphicsProgram {
public:
    static constexpr std::string_view kOwnName = "AWSWEEP";
    static constexpr GraphicsProfile kProfile{
        .program = {.name = kOwnName, .shell = kRecreationShellTraits},
        .netDisplay = true,
        .picking = {.boxPrompt = "Select Items to Delete <F10> to CANCEL"},
    };

    static constexpr std::string_view kDelete = "<HIT> to DELETE  <F10> to CANCEL";
    static constexpr std::string_view kNotArtwork = "Not an ARTWORK component";
    static constexpr std::string_view kReferenceEntry = "Delete ARTWORK component ";
    static constexpr std::string_view kDeleteAllPads = "Delete all leftover ARTWRK Componets?";

    explicit AwSweep(ProgramContext& context);
    void run() override;

    using Row = FrameRow<AwSweep>;
    static const std::array<Row, 18> kRows;

private:
    // The item drawn in the background colour, then the wait with `draw` blinking it: true when
    // confirmed; a cancel shows it again.
    bool confirmDeletion(const std::function<void()>& draw);
    void message(std::string_view text);
    // The artwork pad component's pin at the pick (the picking's Component): false with the
    // message when it is another component's, or nothing there.
    bool pickArtworkPad();
    // The pick reaches a pick mode only in the drawing area; the menu shown again after it.
    bool drawingPick();
    int16_t menuOfPick() const;
    bool done();

    // Row handlers.
    bool netInformation();
    bool componentInformation();
    bool oneFlash();
    bool boxFlashes();
    bool onePadComponent();
    bool allPadComponents();
    bool oneVertex();
    bool oneSegment();
    bool oneTrace();
    bool boxSegments();
    bool oneLine();
    bool boxLines();
    bool allLines();
};

}  // namespace aw
