#pragma once
// AWBLOCK, the block program of the symbol editor: it selects boxes of the symbol under edit and
// moves, copies, repeats or deletes what lies in them. It loads no menu files (the library's set is
// in the kernel), works on the symbol in EditSymbol and chains back to the editor.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/block_transform.h"
#include "editor/symbol_editing.h"
#include "recreate/graphics_profile.h"
#include "recreate/graphics_program.h"

namespace aw {

// The block program's menus in the library's set.
namespace block_menu {
inline constexpr int16_t kTop = 50;
inline constexpr int16_t kOutlines = 51;
inline constexpr int16_t kEntries = 52;
inline constexpr int16_t kRelocateBox = 53;
inline constexpr int16_t kDeleteBox = 54;
inline constexpr int16_t kFixedBox = 55;
inline constexpr int16_t kConductors = 56;
}  // namespace block_menu

// The operation in progress.
namespace block_code {
inline constexpr int16_t kNone = 0;
inline constexpr int16_t kDeleteEntries = 2;
inline constexpr int16_t kCopyEntries = 3;
inline constexpr int16_t kMoveEntries = 4;
inline constexpr int16_t kPadEdit = 5;
inline constexpr int16_t kRepeatEntries = 6;
inline constexpr int16_t kFill = 11;
inline constexpr int16_t kLayerWidth = 12;
inline constexpr int16_t kDeleteElements = 13;
inline constexpr int16_t kCopyElements = 14;
inline constexpr int16_t kMoveElements = 15;
inline constexpr int16_t kRepeatElements = 17;
}  // namespace block_code

inline constexpr GraphicsProfile kAwBlockProfile{
    .program = {.name = "AWBLOCK",
                .shell = {.traps = KeyTraps::GraphicsAll58, .graphicsView = true, .poundAsHash = false}},
    .view = {.viewMenu = 21,
             .zoomByte = param_byte::kSymbolZoom,
             .fit = FitExtents::LayoutAndSymbol,
             .cursorOptionBeforePan = false},
    // The block program leaves the grid captions as they are.
    .grid = {.gridMenu = 22, .editorForm = true, .writesCaptions = false},
};

// Whether an operation relocates its box (moves, turns, mirrors and scales it) before it acts.
bool RelocatingOperation(int16_t code);
// The box-selection menu shown while the box of an operation is drawn.
int16_t BoxSelectionMenu(int16_t code);

// The first point of copy i of a step-and-repeat moved by i steps, the rest of the element with it;
// nothing when the copy would leave the field.
std::optional<Primitive> RepeatCopyPosition(const Primitive& p, int i, float dX, float dY);

class AwBlock final : public GraphicsProgram {
public:
    static constexpr GraphicsProfile kProfile = kAwBlockProfile;

    explicit AwBlock(ProgramContext& context);
    void run() override;

    struct Row {
        int16_t menu = 0;
        int16_t entry = kAnyEntry;
        void (AwBlock::*handler)() = nullptr;
    };
    static const std::array<Row, 34> kRows;
    static const Row* RowOf(int16_t menu, int16_t entry);

    SymbolEditing& editing() { return ed_; }
    const SelectedBox& box() const { return box_; }
    const BoxTransform& transform() const { return t_; }
    int16_t operationCode() const { return code_; }
    bool conductorClass() const { return conductorClass_; }

private:
    void startUp();
    void BlockMenuByMode();
    [[noreturn]] void BlockMainLoop();
    void usageStatus();
    void dispatch();
    [[noreturn]] void chainTo(std::string_view program);

    // The box of the operation in code_, with the transform for a relocating one; false when cancelled.
    bool SelectBox();
    bool dragBox();
    bool BoxRelocation();
    void ScalePrompt();
    bool cancelled();
    std::string offsetReadout(double dx, double dy) const;

    // Element box operations.
    void BoxElementMove();
    void BoxElementCopy();
    void BoxElementDelete();
    void BoxElementRepeat();
    // The step and count of a step-and-repeat, typed or from CP1 to CP2; false when refused.
    bool RepeatParametersPrompt();
    std::optional<double> askNumber(const std::string& prompt);
    // The next element of the box (from continuation_, by mask) of the layer class in use.
    bool BoxHitTest(int16_t mask);
    // The element in hand after the transform, rounded; false (after a BEEP) when out of range.
    bool transformed(Primitive& p);
    void clearMarks();
    // Marks every element of the box, to copy them and never their copies.
    void markBox();
    // The next marked element from `from` on, which moves past it.
    std::optional<int16_t> nextMarked(int16_t& from);
    // A copy of the element last read; false after "Library full".
    bool copyLastRead();

    // Rows.
    void outlinesMenu();
    void conductorsMenu();
    void entriesMenu();
    void leave();
    void back();
    void moveElements();
    void copyElements();
    void deleteElements();
    void repeatElements();
    void view();
    void gridOff();
    void gridOn();
    void gridSelect();
    void displayMarks();
    void displayTrueSize();
    void width();
    void layerDisplay();
    void conductorLayer();
    void outlineLayer();
    void referencePoint();
    void pointTyped();
    void pointAtCursor();
    void pointAtEntry();
    void pointAtCentre();
    void pointAtEnd();
    void pointsClear();

    SymbolEditing ed_;
    int16_t code_ = block_code::kNone;
    bool conductorClass_ = false;
    // The pick that started the operation: its menu and entry text, for the prompts.
    int16_t pickMenu_ = 0;
    std::string pickText_;
    SelectedBox box_;
    BoxTransform t_;
    float hxd_ = 0, hyd_ = 0;
    bool onlyFillLines_ = false;
    float stepX_ = 0, stepY_ = 0;
    int16_t count_ = 0;
    int16_t continuation_ = 0;
    int location_ = 0;
};

}  // namespace aw
