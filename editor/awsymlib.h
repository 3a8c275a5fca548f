#pragma once
// AWSYMLIB, the local library update: it shows the library's symbols one by one with their pads and
// users, copies, renames, deletes and purges them, hands a symbol to the editor and takes it back,
// previews symbol files and loads one, has the utilities save, load and list files, and prints
// listings. Its menu set is also the one the symbol editor, block and shape programs work in.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "editor/pad_size_panel.h"
#include "platform/program_loader.h"
#include "recreate/error_handler.h"
#include "recreate/layer_states.h"
#include "shell/program_profile.h"
#include "shell/shell.h"

namespace aw {

class AwSymlib final : public Program {
public:
    static constexpr ProgramProfile kProfile{
        .name = "AWSYMLIB",
        .shell = {.traps = KeyTraps::F10Only, .graphicsView = true, .quietFlush = true},
    };
    static constexpr std::string_view kReturnProgram = "AWCOMPS";
    static constexpr std::string_view kEditorProgram = "AWEDIT";
    static constexpr std::string_view kJobParametersProgram = "AWJOBPAR";
    static constexpr std::string_view kExtension = ".LAY";

    // Where the program goes after a command.
    enum class Next {
        Wait,      // the main wait, as it stands
        MainWait,  // the main wait after the view and the message line are cleared
        MainMenu,  // the main menu entered again
        Browser,   // the browser shows its current symbol again
    };
    struct Row {
        int16_t menu = 0;
        int16_t entry = 0;  // 0: any entry of the menu
        Next (AwSymlib::*handler)() = nullptr;
    };
    static const std::array<Row, 22> kRows;
    // The row a pick reaches; nothing when none takes it.
    static const Row* RowFor(int16_t menu, int16_t entry);

    explicit AwSymlib(ProgramContext& context);
    void run() override;

    Shell& shell() { return sh_; }

    // The request for the utilities of a pick of menu 1 or 3; nothing for a pick that sends none.
    struct Request {
        std::array<std::string, 9> arguments;
        int16_t waitFlag = 0;
        int16_t keepGraphicsFlag = 0;
        int16_t function = 0;
        int16_t subFunction = 0;
    };
    static std::optional<Request> RequestFor(int16_t menu, int16_t entry, std::string_view prefix);

private:
    // Start-up and the main menu.
    Next startUp();
    void fieldInitialisation();
    void mainMenuEntry();
    void mainWaitReturn();
    Next mainWait();
    [[noreturn]] void fatal(const RunError& error);

    // Rows of the main menu.
    Next leaveToReturnProgram();
    Next padSizesAll();
    Next padShapesAll();
    Next jobParameters();
    Next browseFromFirst();
    Next browseByName();
    Next listRequest();
    Next usageOne();
    Next usageAll();
    Next purge();
    Next loadOneByName();
    Next loadFilesRequest();
    Next saveChosenRequest();
    Next saveAllRequest();
    Next preview();
    Next directory();
    Next symbolListing();
    Next componentListing();
    Next rename();
    Next deleteByName();
    Next copy();
    Next editOrCreate();

    // Requests to the utilities.
    std::string listPrefix();
    [[noreturn]] void sendRequest(const Request& request);

    // The browser.
    Next browserOpen(int index);
    void browserScreen();
    Next browser();
    Next browserEdit(int16_t coordinateUnit);

    // The pad size panel over every symbol (0) or the browser's symbol.
    void padPanel(int16_t symbol, bool shapes);

    // The commands by name and the hand-over to the editor.
    std::optional<std::string> askName(std::string_view prompt, bool padded);
    Next undefined(const std::string& name);
    Next full();
    Next editConfirmation(const std::string& kind, int16_t coordinateUnit, bool created);
    bool specialTextsEnsure(int16_t symbol);
    bool newSymbolEntry(int16_t symbol);
    void editorDefaults();

    // The preview.
    struct PreviewState;
    void previewPageFill(PreviewState& p);
    void previewShow(PreviewState& p, int16_t zoom);

    // The printed listings.
    void listingHeader(class SequentialOutput& out, int page, std::string_view title);

    void message(std::string_view text);
    void beepMessage(std::string_view text);
    // Beeps and goes to the main menu, which shows the text after its memory usage.
    Next mainMenuWith(std::string_view text);
    int16_t symbolName(int16_t symbol, std::string& name);

    struct Pick {
        int16_t menu = 0;
        int16_t entry = 0;
    };

    Shell sh_;
    KernelClient& k_;
    Pick lastPick_;
    std::string pendingMessage_;
    int16_t browseFlag_ = 0;
    int16_t exitMode_ = 0;
    std::array<int16_t, kLayerCount> layerStates_{};
    int16_t current_ = 0;
    std::string currentName_;
    LibraryDirectories dirs_;
    DesignName design_;
    std::vector<int16_t> table_;
    int index_ = 0;
    int location_ = 0;
    // The default pad: P.CM and P.SM the mask size, P.CL and P.SL the outer size, P.ML the middle
    // size, the hole, and the shape word spread from the pad's square bits.
    int16_t padMask_ = 0, padOuter_ = 0, padMiddle_ = 0, padHole_ = 0, padShape_ = 0;
    // The panel's sizes as the operator left them: the shapes face keeps them.
    PadSizeSet panelSet_;
};

// The default pad's square bits (bit 0 masks, bit 1 outer layers, bit 2 middle layers) as a pad
// shape word: masks to groups 1 and 5, outer layers to groups 2 and 4, middle layers to group 3.
int16_t DefaultPadShapeWord(int16_t squareBits);

// A new symbol name, file name or prefix: 1 to 8 characters that DOS takes in a name; a prefix may
// also hold ? and *.
bool LibraryNameValid(std::string_view name, bool prefix = false);

// The lines of a printed page: 6 x the page length in inches when that gives one character of the
// printer's set-up (1..127), else 66.
int PrinterPageLines(int16_t pageLengthInches);

}  // namespace aw
