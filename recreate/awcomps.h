#pragma once
// AWCOMPS, the component program: turns the artwork pads, trace segments and artwork lines of one
// package into a library symbol (the symbol recreation, a loop of its own on menus 1, 2 and 10),
// places components of a symbol or a device description over every copy of the package, and on the
// operator's word removes the artwork each placed component now stands for. It also moves and
// deletes components, moves and sizes their name texts and toggles their flag.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "recreate/awcomps_profile.h"
#include "recreate/confirmation_wait.h"
#include "recreate/graphics_program.h"
#include "recreate/placement_helpers.h"

namespace aw {

namespace comps_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kRecreation = 1;
inline constexpr int16_t kSelection = 2;
inline constexpr int16_t kPrefixSwitch = 3;
inline constexpr int16_t kBySymbol = 6;
inline constexpr int16_t kByDevice = 7;
inline constexpr int16_t kWait = 9;
inline constexpr int16_t kStart = 10;
inline constexpr int16_t kPlacement = 40;
inline constexpr int16_t kNameText = 41;
inline constexpr int16_t kNextStep = 60;
}  // namespace comps_menu

// The entries of the recreation menu and of the two placing menus.
namespace comps_entry {
inline constexpr int16_t kLeave = 1;
inline constexpr int16_t kLibrary = 2;
inline constexpr int16_t kCancel = 4;
inline constexpr int16_t kFinish = 5;
inline constexpr int16_t kPrimitive = 9;
inline constexpr int16_t kConductor = 10;
inline constexpr int16_t kEntry = 11;
inline constexpr int16_t kSymbolName = 14;
inline constexpr int16_t kName = 15;
inline constexpr int16_t kFromGrid = 6;   // menu 10
inline constexpr int16_t kFromFlash = 9;  // menu 10
// Menus 6 and 7.
inline constexpr int16_t kPrefix = 2;
inline constexpr int16_t kPrefixInput = 3;
inline constexpr int16_t kReference = 4;
inline constexpr int16_t kReferenceInput = 5;
inline constexpr int16_t kInformation = 6;
inline constexpr int16_t kFlagToggle = 9;
inline constexpr int16_t kNameTextEdit = 10;
inline constexpr int16_t kDelete = 12;
inline constexpr int16_t kMove = 13;
inline constexpr int16_t kPlace = 14;
}  // namespace comps_entry

// Where the name text of a recreated symbol and its description stand (0.2 and 0.4 inch).
inline constexpr int16_t kCompNameAt = 200;
inline constexpr int16_t kCompDescAt = 400;

// A name of 1 to 8 characters that DOS takes in a file name.
bool DosFileName(std::string_view name);

class AwComps final : public GraphicsProgram {
public:
    static constexpr std::string_view kOwnName = "AWCOMPS";
    static constexpr GraphicsProfile kProfile = kAwCompsProfile;

    static constexpr std::string_view kUndefined = "undef.";
    static constexpr std::string_view kNoSymbolReference = "sr:";
    static constexpr std::string_view kNoDeviceReference = "dr:";
    static constexpr std::string_view kFinishOrCancel = "FINISH or CANCEL current symbol recreation";
    static constexpr std::string_view kNoRecreation = "No Symbol Recreation in progress";
    static constexpr std::string_view kNameFirst = "NAME the symbol first";
    static constexpr std::string_view kEntryOneFirst = "Select ENTRY #1 first";
    static constexpr std::string_view kNotArtworkPad = "Not a GERBER artwork pad";
    static constexpr std::string_view kArtworkPad = "GERBER artwork pad";
    static constexpr std::string_view kAlreadyEntry = "Already selected as ENTRY #";
    static constexpr std::string_view kAlreadyPrimitive = "Already selected as PRIMITIVE";
    static constexpr std::string_view kAlreadyConductor = "Already selected as CONDUCTOR";
    static constexpr std::string_view kLibraryFull = "Local symbol library full";
    static constexpr std::string_view kAdd = "<HIT> to ADD <F10> to CANCEL";
    static constexpr std::string_view kAddBlock = "<HIT> to ADD BLOCK <F10> to CANCEL";
    static constexpr std::string_view kExchange = "<HIT>to EXCHANGE&PLACE <F10> to CANCEL";

    explicit AwComps(ProgramContext& context);
    void run() override;

    using Row = FrameRow<AwComps>;
    static const std::array<Row, 24> kRows;

    // The rows of the symbol recreation: a pick and what it does with no symbol under recreation
    // and with one.
    enum class Next { Wait, WaitKeepingMessage, Leave };
    struct RecreationRow {
        int16_t menu = 0;
        int16_t entry = kAnyEntry;
        Next (AwComps::*off)() = nullptr;
        Next (AwComps::*on)() = nullptr;
    };
    static const std::array<RecreationRow, 11> kRecreationRows;

    // The recreation state.
    bool Recreating = false;
    int16_t Symbol = 0;
    BoardPosition Origin;
    int16_t SelectionMode = 0;

    // Adds a LINE (kind 3: x1, y1, x2, y2, layer, width) or an entry (kind 6: x, y, the pad of
    // `pad`) to the symbol under recreation: 0 added, 1 the library is full (with its message).
    int16_t RecreatedElementAdd(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t layer, int16_t width);
    int16_t RecreatedElementAdd(const PinGeometry& pad);

    // Placing, as 10.103 names its steps.
    struct Lookup {
        int16_t symbol = 0;
        int16_t device = 0;
        int16_t pins = 0;
        BoardPosition nameText;
    };
    // The message is prepared in MessageText when nothing is found.
    std::optional<Lookup> SymbolLookup(const std::string& name);
    std::optional<Lookup> DeviceLookup(const std::string& name);
    std::optional<std::string> ComponentNameAsk();
    std::optional<int16_t> ComponentRecordCreate(const std::string& name, const Lookup& found);

private:
    // Shared steps.
    void message(std::string_view text);
    void beepMessage(std::string_view text);
    Next refuse(std::string_view text, bool resetMenu = false);
    bool drawingPick();
    void drawUnderRecreation();
    void symbolAlone(int16_t symbol);
    void layoutAgain();
    bool specialSymbol(const std::string& name);
    // A name asked with the picked entry's text: padded or cut to `length` and cut at its first
    // blank; nothing for an empty answer.
    std::optional<std::string> askName(int length, bool emptyCounts = false);
    WaitStep waitStep(int16_t menu, WaitTracking tracking = {});

    // The main rows.
    bool componentInformation();
    bool symbolRecreation();
    bool referenceInput();
    bool prefixInput();
    bool placeComponent();
    bool moveComponent();
    bool deleteComponent();
    bool nameText();
    bool flagToggle();

    // The recreation rows.
    Next leaveRecreation();
    Next refusedWhileOn();
    Next refusedWhileOff();
    Next refusedBeforeStart();
    Next nameSymbol();
    Next cancelSymbol();
    Next finishSymbol();
    Next startFromFlash();
    Next startFromGrid();
    Next selectionMode();
    Next entrySelection();
    Next conductorSelection();
    Next primitiveSelection();
    Next symbolToLibrary();

    Next start(const PinGeometry& pad);
    bool symbolAsk(std::string_view question);
    Next entryBox();
    Next conductorBox();
    Next primitiveBox();
    void endSelection();

    // The symbol (or device description) of the library file, loaded and named `name`; nothing
    // with the message prepared when the file is missing, not of the format or cannot be loaded.
    std::optional<int16_t> fromLibraryFile(const std::string& file, const std::string& name, bool symbol);
    // The layout component whose pin is under the pick; nothing when none is, or (with the message
    // shown and kept in MessageText) when it is an artwork pad component.
    std::optional<PickedComponent> pickedLayoutComponent();
    // Placing and exchanging.
    // The exchange wait after a placement: true when the operator confirmed the exchange.
    bool exchangeWait(int16_t component);
    void exchange(int16_t component);
    int16_t padCover(int16_t component);

    std::array<std::string, 8> padCoverTexts_{};
};

}  // namespace aw
