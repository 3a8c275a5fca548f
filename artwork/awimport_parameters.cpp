// The Gerber input parameters typed on the message line, and the files chosen in the browser.
#include <cmath>

#include "artwork/awimport.h"
#include "browser/file_browser.h"
#include "platform/basic_number.h"
#include "recreate/error_handler.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = import_menu;

namespace {

constexpr float kMaxScale = 10;

// The prompt of an input: the picked entry's text, whose trailing blanks only part it from the
// field text shown behind it.
std::string PromptOf(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text + " - ";
}

// The value of a text as VAL reads it; 0 when no number starts it.
double ValueOf(std::string_view text) {
    double value = 0;
    parseBasicNumber(text, value);
    return value;
}

// The value taken into an integer word, rounded as such an assignment rounds.
int WholeValueOf(std::string_view text) {
    return nearestInteger(ValueOf(text));
}

}  // namespace

std::string AwImport::gerberDirectory() {
    return MenuFieldText(k_, m::kGerber, m::kGerberDirField);
}

std::string AwImport::gerberExtension() {
    return MenuEntryValueRead(sh_, m::kGerber, m::kExtensionEntry);
}

// ---------------------------------------------------------------------------------------------------
// Inputs on the message line; an empty answer leaves everything as it was.

void AwImport::directoryInput(int16_t menu, int16_t fieldEntry) {
    std::string path;
    for (;;) {
        sh_.MessageText = PromptOf(entryText_);
        sh_.MessageLineInput();
        if (sh_.result().status != 0) return;
        path = sh_.MessageText;
        if (DirectoryCheck(sh_, path) == 0) break;
    }
    MenuFieldText(k_, menu, fieldEntry, path);
    show(menu, static_cast<int16_t>(fieldEntry - 1), path);
}

AwImport::After AwImport::gerberDirectoryInput() {
    directoryInput(m::kGerber, m::kGerberDirField);
    return After::Clear;
}

AwImport::After AwImport::artworkDirectoryInput() {
    directoryInput(m::kArtworks, m::kArtworkDirField);
    return After::Clear;
}

AwImport::After AwImport::extensionInput() {
    for (;;) {
        sh_.MessageText = "ASCII file extension - ";
        sh_.MessageLineInput();
        if (sh_.result().status != 0) return After::Clear;
        std::string extension = sh_.MessageText;
        if (extension.front() == '.' && extension.size() >= 2 && extension.size() <= 4) {
            extension.resize(4, ' ');
            show(m::kGerber, m::kExtensionEntry, extension);
            return After::Clear;
        }
        warningBeep(sh_);
    }
}

AwImport::After AwImport::formatInput() {
    for (;;) {
        sh_.MessageText = PromptOf(entryText_);
        sh_.MessageLineInput();
        if (sh_.result().status != 0) return After::Clear;
        const std::string& text = sh_.MessageText;
        const std::size_t point = text.find('.');
        if (point != std::string::npos) {
            const int n = WholeValueOf(std::string_view(text).substr(0, point));
            const int digits = WholeValueOf(std::string_view(text).substr(point + 1));
            if (n >= 1 && n <= 4 && digits >= 1 && digits <= 5) {
                integerDigits_ = static_cast<int16_t>(n);
                decimalDigits_ = static_cast<int16_t>(digits);
                formatDigits_ = static_cast<int16_t>(integerDigits_ + decimalDigits_);
                showFormat();
                return After::Clear;
            }
        }
        warningBeep(sh_);
    }
}

AwImport::After AwImport::scaleInput() {
    for (;;) {
        sh_.MessageText = PromptOf(entryText_);
        sh_.MessageLineInput();
        if (sh_.result().status != 0) return After::Clear;
        const auto scale = static_cast<float>(ValueOf(sh_.MessageText));
        if (scale != 0 && scale <= kMaxScale && std::isfinite(scale)) {
            scale_ = scale;
            show(m::kGerber, m::kScaleEntry, basicSingleText(scale_), 3);
            return After::Clear;
        }
        warningBeep(sh_);
    }
}

// ---------------------------------------------------------------------------------------------------
// Files chosen in the browser; the graphics screen comes back whatever the operator chose.

std::optional<std::string> AwImport::browse(std::string title, std::string directory, std::string pattern,
                                            std::string verb) {
    FileBrowser browser(sh_);
    browser.Title = std::move(title);
    browser.DirectoryPrefix = std::move(directory);
    browser.Pattern = std::move(pattern);
    browser.Verb = std::move(verb);
    const int16_t status = browser.Browse();
    sh_.GraphicsModeScreen();
    k_.Gfx.ClearView();
    k_.Menu.Refresh();
    if (status != 0) return std::nullopt;
    return browser.PickedName;
}

AwImport::After AwImport::pickGerberFile() {
    const std::string directory = gerberDirectory();
    const std::string extension = gerberExtension();
    const auto name = browse("Select GERBER ASCII (" + extension + ") file for PREPROCESSING:", directory,
                             directory + "*" + extension, "Preprocess ");
    if (!name) return After::Clear;
    // The artwork takes the name of its Gerber file.
    show(m::kGerber, m::kGerberNameEntry, *name);
    show(m::kArtworks, m::kArtworkNameEntry, *name);
    return After::Clear;
}

AwImport::After AwImport::pickArtwork() {
    const std::string directory = MenuFieldText(k_, m::kArtworks, m::kArtworkDirField);
    const auto name =
        browse("Select Artwork file for PRESENTATION:", directory, directory + "*.ART", "Present ");
    if (name) {
        show(m::kArtworks, m::kArtworkNameEntry, *name);
    } else {
        show(m::kGerber, m::kGerberNameEntry, kNoGerberFile);
        show(m::kArtworks, m::kArtworkNameEntry, kNoArtwork);
    }
    return After::Clear;
}

AwImport::After AwImport::pickCover() {
    const std::string directory = MenuFieldText(k_, m::kArtworks, m::kArtworkDirField);
    const auto name =
        browse("Select Artwork Cover file PRESENTATION:", directory, directory + "*.ART", "Present ");
    show(m::kArtworks, m::kCoverNameEntry, name ? *name : std::string(kNoCover));
    return After::Clear;
}

AwImport::After AwImport::chooseApertureTable() {
    const auto picked = browse("Select Aperture Table file:", "", "*.APT", "Select ");
    if (!picked) return After::Clear;
    const std::string name = CutAtBlank(*picked);
    show(m::kMain, m::kTableNameEntry, name);
    tableUndefined_ = aperture_->ApertureTableLoad(name) != 0 ? 1 : 0;
    if (tableUndefined_ == 0) {
        aperture_->ApertureNameWrite();
    } else {
        // The menu names no table that is not loaded.
        show(m::kMain, m::kTableNameEntry, aperture_->currentName());
    }
    ApertureTablesFromKernel();
    return After::Clear;
}

}  // namespace aw
