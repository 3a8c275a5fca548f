#pragma once
// AWEDIT, the library symbol editor: the graphical editor of one symbol of the kernel's symbol
// partition, a library symbol handed over by the library program (or the block and shape programs)
// or a layout object of the trace program. It starts from the handle in EditSymbol and the edit
// mode, sets up the library's menus for the kind of symbol, waits for picks and function keys, and
// leaves by one of four exits, each a chain.
#include <array>
#include <cstdint>
#include <string_view>

#include "editor/awedit_profile.h"
#include "editor/symbol_editing.h"
#include "editor/symbol_moves.h"
#include "recreate/graphics_program.h"

namespace aw {

// The kinds of symbol the editor is handed, told by the handle and the layout-object flag.
enum class SymbolKind { Library, ConductorOnly, Groundplane, Artwork, Page, OtherLayoutObject };
SymbolKind SymbolKindOf(int16_t handle, int16_t layoutObjectFlag);

inline constexpr std::string_view kLibraryProgram = "AWSYMLIB";
inline constexpr std::string_view kTraceProgram = "AWTRACKS";
inline constexpr std::string_view kBlockProgram = "AWBLOCK";
inline constexpr std::string_view kShapeProgram = "AWSHAPE";

// The text the event loop shows after most commands: the use of the symbol memory, in per cent with
// its tenths, after `caption` (the block program's has a colon).
inline constexpr std::string_view kLibraryUsageCaption = "LIB MEMORY USED IN";
std::string LibraryUsageText(int16_t perMille, std::string_view caption = kLibraryUsageCaption);

class AwEdit final : public GraphicsProgram {
public:
    static constexpr GraphicsProfile kProfile = kAwEditProfile;

    explicit AwEdit(ProgramContext& context);
    void run() override;

    // What a row does after its handler: the usage message, or straight back to the wait.
    enum class Then { Usage, Loop };
    struct Row {
        int16_t menu = 0;
        int16_t entry = kAnyEntry;
        Then (AwEdit::*handler)() = nullptr;
    };
    static const std::array<Row, 87> kRows;
    static const Row* RowOf(int16_t menu, int16_t entry);

    SymbolEditing& editing() { return ed_; }

private:
    // Start-up.
    void startUp();
    void EditorUnitSetup();
    void EditorMenuSetup();
    void SymbolKindMenus();
    void StartMenuSelect();
    void LibraryUsageMessage();
    void removeEntry(int16_t menu, int16_t entry);
    void entryText(int16_t menu, int16_t entry, std::string_view text);
    void linkEntry(int16_t menu, int16_t entry, int16_t target, std::string_view caption,
                   std::string_view text);
    void showStartMenu(int16_t menu);

    // The loop.
    [[noreturn]] void EditorEventLoop();
    // A function key before any pick: true when it was served.
    bool functionKeys();
    void dispatch();

    // Exits.
    // Every exit first deletes the primitives that have collapsed to nothing.
    void removeDegenerates();
    [[noreturn]] void normalExit();
    [[noreturn]] void exitToBlock();
    [[noreturn]] void exitToShape();
    [[noreturn]] void chainTo(std::string_view program);

    // Rows.
    Then exitRow();
    Then blockFromMain();
    Then blockFromOutlines();
    Then blockFromEntries();
    Then blockFromConductors();
    Then shapeRow();
    Then layerDisplay();
    Then conductorLayer();
    Then outlineLayer();
    Then altLayer();
    Then width();
    Then gridOff();
    Then gridOn();
    Then gridSelect();
    Then referencePoint();
    Then pointTyped();
    Then pointAtCursor();
    Then pointAtEntry();
    Then pointAtCentre();
    Then pointAtEnd();
    Then pointsClear();
    Then view();
    Then displayMarks();
    Then displayTrueSize();
    Then unitInch();
    Then unitMillimetre();
    Then textClass();
    Then outlinesMenu();
    Then conductorsMenu();
    Then entriesMenu();
    Then mainMenu();
    Then backOrExit();
    Then layoutMarkOff();
    Then layoutMarkOn();
    Then connection();
    Then connectivity();
    Then createConductor();
    Then createOutline();
    Then typedSwitch(bool& on, int16_t menu, bool value);
    Then outlineTypedOff();
    Then outlineTypedOn();
    Then conductorTypedOff();
    Then conductorTypedOn();
    Then entryRenumber();
    Then entryAdd();
    Then entriesTyped();
    Then entryLabels();
    Then entryNumbers();
    Then padSizes();
    Then padShapes();
    Then hardcopy();
    Then entryDelete();
    Then primitiveDelete();
    Then outlineFlip();
    Then textSize();
    Then rotateStep();
    Then inquire();
    Then widthChange();
    Then layerChange();
    Then entryRepeat();
    Then primitiveRepeat();
    Then entryMove();
    Then primitiveMove();
    Then stretchOf(StretchKind kind);
    Then stretch();
    Then arcRadius();
    Then arcEnd();
    Then lineSwing();
    Then entryRotateCopy();
    Then primitiveRotateCopy();
    Then parallelCopies();
    Then polygon();

    SymbolEditing ed_;
    SymbolKind kind_ = SymbolKind::Library;
    // The typed-input switches of the two creation menus.
    bool outlineTyped_ = false;
    bool conductorTyped_ = false;
    int location_ = 0;
};

}  // namespace aw
