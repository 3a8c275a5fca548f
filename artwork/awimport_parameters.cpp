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

// The value taken into an integer word, rounded as such an assignment rounds.
int WholeValueOf(std::string_view text) {
    // A typed fraction is rounded to the nearest whole number, not cut off, so the range checks of
    // formatInput see the rounded value.
    return nearestInteger(TypedValue(text));
}

}  // namespace

// Reads the field at each use instead of jobDirectory_, which only supplies the first value; a
// directory typed later therefore takes effect at the next command.
std::string AwImport::gerberDirectory() {
    return MenuFieldText(k_, m::kGerber, m::kGerberDirField);
}

std::string AwImport::gerberExtension() {
    return MenuEntryValueRead(sh_, m::kGerber, m::kExtensionEntry);
}

// ---------------------------------------------------------------------------------------------------
// Inputs on the message line; an empty answer leaves everything as it was.

bool AwImport::gerberDirectoryInput() {
    fieldDirectoryInput(m::kGerber, m::kGerberDirField);
    return true;
}

bool AwImport::artworkDirectoryInput() {
    fieldDirectoryInput(m::kArtworks, m::kArtworkDirField);
    return true;
}

bool AwImport::extensionInput() {
    for (;;) {
        const auto typed = sh_.AskLine("ASCII file extension - ");
        if (!typed) return true;
        std::string extension = *typed;
        // A point and one to three characters are accepted: ".GB" passes, "." is too short and
        // ".GERB" too long. front() needs at least one character, so this relies on AskLine giving
        // no value for an empty answer.
        if (extension.front() == '.' && extension.size() >= 2 && extension.size() <= 4) {
            // Blanks fill the extension up to four characters, so ".GB" is stored with one blank
            // behind it and gerberExtension may return trailing blanks.
            extension.resize(4, ' ');
            show(m::kGerber, m::kExtensionEntry, extension);
            return true;
        }
        warningBeep(sh_);
    }
}

// Asks until the answer is a usable format or is left empty. The typed "3.4" gives 3 integer and 4
// decimal digits and a total of 7; "3" is refused for its missing point and "5.3" because at most
// 4 integer digits are allowed.
bool AwImport::formatInput() {
    for (;;) {
        const auto typed = sh_.AskLine(entryPrompt());
        if (!typed) return true;
        const std::string& text = *typed;
        const std::size_t point = text.find('.');
        if (point != std::string::npos) {
            const int n = WholeValueOf(std::string_view(text).substr(0, point));
            // The text behind the point is read as a number of its own and not as a fraction, so
            // "2.3" gives 3 decimal digits.
            const int digits = WholeValueOf(std::string_view(text).substr(point + 1));
            if (n >= 1 && n <= 4 && digits >= 1 && digits <= 5) {
                // The members are written only after both counts have passed, so a refused answer
                // cannot leave half a format behind.
                integerDigits_ = static_cast<int16_t>(n);
                decimalDigits_ = static_cast<int16_t>(digits);
                formatDigits_ = static_cast<int16_t>(integerDigits_ + decimalDigits_);
                showFormat();
                return true;
            }
        }
        warningBeep(sh_);
    }
}

bool AwImport::scaleInput() {
    for (;;) {
        const auto typed = sh_.AskLine(entryPrompt());
        if (!typed) return true;
        const auto scale = static_cast<float>(TypedValue(*typed));
        // The test is made on the float that will be stored: a typed number so small that it
        // becomes 0 as a float is refused like 0 itself. A scale of exactly 10 is still accepted.
        if (scale != 0 && scale <= kMaxScale && std::isfinite(scale)) {
            scale_ = scale;
            show(m::kGerber, m::kScaleEntry, basicSingleText(scale_), 3);
            return true;
        }
        warningBeep(sh_);
    }
}

// ---------------------------------------------------------------------------------------------------
// Files chosen in the browser; the graphics screen comes back whatever the operator chose.

std::optional<std::string> AwImport::browse(std::string title, std::string directory, std::string pattern,
                                            std::string verb) {
    // Shared by all file picks. The screen, the view and the menus are restored before the status
    // is looked at, so a cancelled pick returns to the same screen as a successful one.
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

bool AwImport::pickGerberFile() {
    const std::string directory = gerberDirectory();
    const std::string extension = gerberExtension();
    const auto name = browse("Select GERBER ASCII (" + extension + ") file for PREPROCESSING:", directory,
                             directory + "*" + extension, "Preprocess ");
    // Cancelling keeps the names chosen before, unlike pickArtwork, where it clears them.
    if (!name) return true;
    // The artwork takes the name of its Gerber file.
    show(m::kGerber, m::kGerberNameEntry, *name);
    show(m::kArtworks, m::kArtworkNameEntry, *name);
    return true;
}

bool AwImport::pickArtwork() {
    const std::string directory = MenuFieldText(k_, m::kArtworks, m::kArtworkDirField);
    const auto name =
        browse("Select Artwork file for PRESENTATION:", directory, directory + "*.ART", "Present ");
    if (name) {
        show(m::kArtworks, m::kArtworkNameEntry, *name);
    } else {
        // Cancelling puts both placeholders back, the Gerber name too, so GerberFileOpen refuses a
        // conversion until a file is picked again.
        show(m::kGerber, m::kGerberNameEntry, kNoGerberFile);
        show(m::kArtworks, m::kArtworkNameEntry, kNoArtwork);
    }
    return true;
}

bool AwImport::pickCover() {
    const std::string directory = MenuFieldText(k_, m::kArtworks, m::kArtworkDirField);
    const auto name =
        browse("Select Artwork Cover file PRESENTATION:", directory, directory + "*.ART", "Present ");
    // Cancelling is the way to take the cover away: the entry goes back to its placeholder.
    show(m::kArtworks, m::kCoverNameEntry, name ? *name : std::string(kNoCover));
    return true;
}

bool AwImport::chooseApertureTable() {
    const auto picked = browse("Select Aperture Table file:", "", "*.APT", "Select ");
    if (!picked) return true;
    const std::string name = CutAtBlank(*picked);
    show(m::kMain, m::kTableNameEntry, name);
    // The new name is already on the menu while the table loads. Any result but 0 is a failure,
    // and the entry then goes back to the name the loader holds.
    tableUndefined_ = aperture_->ApertureTableLoad(name) != 0 ? 1 : 0;
    if (tableUndefined_ == 0) {
        aperture_->ApertureNameWrite();
    } else {
        // The menu names no table that is not loaded.
        show(m::kMain, m::kTableNameEntry, aperture_->currentName());
    }
    // Runs after success and failure alike. After a failure tableUndefined_ is 1, so tables_ gets
    // the built-in apertures; in both cases corrections made on the list screens are replaced.
    ApertureTablesFromKernel();
    return true;
}

}  // namespace aw
