#pragma once
// AWIMPORT, the Gerber input: the operator sets the input format, chooses the aperture table that
// gives the D-codes their sizes, picks a Gerber file and converts it into an artwork file, presents
// artwork files alone or under a cover, corrects the artwork's apertures on the list screens and goes
// on to the artwork database builder.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "artwork/artwork_apertures.h"
#include "artwork/artwork_presentation.h"
#include "artwork/artwork_program.h"
#include "artwork/gerber_parser.h"
#include "setup/aperture_table_file.h"

namespace aw {

// The menus and entries of the program's menu files.
namespace import_menu {
inline constexpr int16_t kMain = 0;
inline constexpr int16_t kView = 1;
inline constexpr int16_t kGerber = 2;
inline constexpr int16_t kLists = 3;
inline constexpr int16_t kDefaults = 4;
inline constexpr int16_t kArtworks = 5;
inline constexpr int16_t kZeros = 6;
inline constexpr int16_t kQuestionBox = 7;
inline constexpr int16_t kMessageBox = 8;
inline constexpr int16_t kPresentation = 9;
inline constexpr int16_t kClear = 10;

// Entries that show a value: the caption they keep in front of it.
inline constexpr int16_t kTableNameEntry = 13;     // menu 0
inline constexpr int16_t kBlockEndEntry = 2;       // menu 2, 4 characters of caption, "*"
inline constexpr int16_t kFormatEntry = 6;         // menu 2
inline constexpr int16_t kScaleEntry = 8;          // menu 2, 3 characters of caption
inline constexpr int16_t kGerberDirEntry = 12;     // menu 2
inline constexpr int16_t kGerberDirField = 13;     // menu 2, its field holds the directory
inline constexpr int16_t kExtensionEntry = 14;     // menu 2
inline constexpr int16_t kGerberNameEntry = 16;    // menu 2
inline constexpr int16_t kCoverNameEntry = 8;      // menu 5
inline constexpr int16_t kArtworkDirEntry = 10;    // menu 5
inline constexpr int16_t kArtworkDirField = 11;    // menu 5, its field holds the directory
inline constexpr int16_t kArtworkNameEntry = 12;   // menu 5
inline constexpr int16_t kDefaultsEntry = 9;       // menu 4, value 0
inline constexpr int16_t kLeadingZerosEntry = 11;  // menu 6, value 0
inline constexpr int16_t kOneArtworkEntry = 12;    // menu 9
inline constexpr int16_t kWithCoverEntry = 5;      // menu 9
}  // namespace import_menu

class AwImport final : public ArtworkProgram {
public:
    static constexpr std::string_view kOwnName = "AWIMPORT";
    static constexpr GraphicsProfile kProfile{
        .program = {.name = kOwnName, .shell = kDatabaseGraphicsShellTraits},
        .view = {.viewMenu = 1, .cursorOptionBeforePan = false},
        .confirm = {.question = 7, .message = 8},
        // Its own start-up; the loop of the frame without the pre-processing and without the Alt
        // keys.
        .frame = {.restoresLayerStates = false,
                  .keepsViewResetPending = false,
                  .fileMenu = false,
                  .commonEvents = false,
                  .altKeyZoom = false},
    };
    static constexpr std::string_view kDefaultExtension = ".GBR";
    // What the file name entries show when no file is chosen.
    static constexpr std::string_view kNoGerberFile = "gf:";
    static constexpr std::string_view kNoArtwork = "af:";
    static constexpr std::string_view kNoCover = "cf:";

    explicit AwImport(ProgramContext& context);
    void run() override;

    using Row = FrameRow<AwImport>;
    static const std::array<Row, 23> kRows;

private:
    // Row handlers.
    bool pickArtwork();
    bool pickCover();
    bool pickGerberFile();
    bool convert();
    bool present();
    bool extensionInput();
    bool artworkDirectoryInput();
    bool defaultsMenu();
    bool formatInput();
    bool scaleInput();
    bool zeroSuppression();
    bool gerberDirectoryInput();
    bool oneArtwork();
    bool withCover();
    bool chooseApertureTable();
    bool clearPresentation();
    bool toBuilder();

    void startUp();
    void initialFields();
    void defaultFields();

    // The apertures the conversion starts from: the kernel's aperture table, or the built-in ones
    // when no table is defined.
    void ApertureTablesFromKernel();

    ArtworkApertureTables& listTables() override { return tables_; }
    std::optional<ArtworkName> listArtwork() override { return artworkName(false); }

    // A file chosen in the browser, without its extension; nothing when the operator cancelled.
    std::optional<std::string> browse(std::string title, std::string directory, std::string pattern,
                                      std::string verb);
    std::string gerberDirectory();
    std::string gerberExtension();
    ArtworkName artworkName(bool cover);
    void showFormat();

    // The conversion's files (awimport_conversion.cpp).
    std::unique_ptr<GerberFileSource> GerberFileOpen(const std::string& directory, const std::string& name,
                                                     const std::string& extension);
    std::unique_ptr<ArtworkFileWriter> ArtworkFileCreate();
    GerberFormat gerberFormat() const;

    void show(int16_t menu, int16_t entry, std::string_view value, int caption = 0);

    ArtworkApertureTables tables_;
    ArtworkPresentation presentation_;
    std::optional<ApertureTableLoader> aperture_;
    std::string jobDirectory_;

    // The input parameters.
    int16_t integerDigits_ = 2;
    int16_t decimalDigits_ = 3;
    int16_t formatDigits_ = 5;  // n + m
    float scale_ = 1;
    int16_t zeroSuppression_ = 0;
    int16_t defaultsValue_ = 0;  // the value of the last pick of menu 4
    int16_t tableUndefined_ = 0;
};

}  // namespace aw
