#pragma once
// AWBLOCK, the block program of the symbol editor: it selects boxes of the symbol under edit and
// moves, copies, repeats, deletes, re-layers or hatch-fills what lies in them, and edits the pads of
// the entries in a box. It loads no menu files (the library's set is in the kernel), works on the
// symbol in EditSymbol and chains back to the editor.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "editor/block_transform.h"
#include "editor/hatch_fill.h"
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
// The pads of the entries in a box.
inline constexpr int16_t kPads = 12;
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
inline constexpr int16_t kFlipLayers = 17;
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

// The element flags of the block program: the elements of a box marked before copies are made, and
// the lines a fill stored (the deletion can take these alone).
namespace block_flag {
inline constexpr int16_t kSelectionMark = 128;
inline constexpr int16_t kFillLineMark = 2;
}  // namespace block_flag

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
    static const std::array<Row, 47> kRows;
    static const Row* RowOf(int16_t menu, int16_t entry);

    SymbolEditing& editing() { return ed_; }
    const SelectedBox& box() const { return box_; }
    const BoxTransform& transform() const { return t_; }
    int16_t operationCode() const { return code_; }
    const HatchOutline& fillOutline() const { return outline_; }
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

    // Entry box operations: the next entry below n whose position lies in the box, in hand.
    bool EntryInBoxNext(int16_t& n);
    bool entryCount(int16_t& count);
    void BoxEntryOperation();
    void EntryPadEdit();
    // The answer to the pad edit's one question: the new value of the picked field, or the shape word
    // change; false when the operator left it empty.
    bool padSizeQuestion(int16_t& value);
    bool padShapeQuestion(bool& square);

    // Attribute operations on the elements of a box.
    void ElementLayerWidthChange();
    void ElementInquiry();
    void OutlineFlip();
    // The element in hand written back with its layer (made visible) and width, and drawn.
    void attributesStored();

    // The hatch fill: outline picks, the start key and the lines.
    void FillOutlineSelection();
    void FillParametersPrompt(int& density, int& angle);
    void HatchFill();
    void BlockListsReset();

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
    void moveEntries();
    void copyEntries();
    void repeatEntries();
    void deleteEntries();
    void entryNumbers();
    void labelMarks();
    void padEdit();
    void layerChange();
    void widthChange();
    void inquiry();
    void flip();
    void fill();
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
    int16_t pickValue_ = 0;
    // A handler that leaves its own message for the loop's next wait sets this.
    bool keepMessage_ = false;
    SelectedBox box_;
    BoxTransform t_;
    float hxd_ = 0, hyd_ = 0;
    bool onlyFillLines_ = false;
    float stepX_ = 0, stepY_ = 0;
    int16_t count_ = 0;
    int16_t continuation_ = 0;
    int location_ = 0;
    // The outline of a pending fill.
    HatchOutline outline_;
};

}  // namespace aw
