// The conversion command: the Gerber file named in menu 2 into the artwork file named in menu 5, with
// its continuation files, and the files it opens.
#include <memory>

#include "artwork/artwork_disk_files.h"
#include "artwork/awimport.h"
#include "browser/file_browser.h"
#include "platform/basic_number.h"
#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "recreate/confirm_box.h"
#include "recreate/error_handler.h"
#include "recreate/menu_files.h"

namespace aw {

namespace m = import_menu;

namespace {

constexpr std::string_view kCompleted = "Preprocessing Completed";

// What the conversion asks of the program while it runs: the record numbers on the message line and
// the continuation files.
class ImportHooks final : public ConversionHooks {
public:
    using Opener = std::function<std::unique_ptr<GerberFileSource>(const std::string& name)>;
    using Browser = std::function<std::optional<std::string>()>;

    ImportHooks(Shell& shell, std::unique_ptr<GerberFileSource> first, std::string firstName, Opener open,
                Browser browse)
        : sh_(shell),
          source_(std::move(first)),
          name_(std::move(firstName)),
          open_(std::move(open)),
          browse_(std::move(browse)) {}

    // Valid only while a source is held. The reference ends with the next confirmed continuation,
    // which destroys the source, so convert takes it once, before the run starts.
    GerberSource& source() { return *source_; }
    const std::string& name() const { return name_; }

    bool recordWritten(int record) override {
        sh_.MessageText = "Block:" + basicIntegerText(record);
        sh_.MessageLine();
        return true;
    }

    // Gives the conversion the next file to read, or null when the operator declines, cancels the
    // browser or the file does not open. The hooks keep ownership of what is returned. After a
    // refusal the old source still exists; after the other two failures none is left.
    GerberSource* continuation() override {
        ConfirmBox box(sh_, AwImport::kProfile.confirm);
        if (box.Ask("Continuation file ?", m::kMain, std::string_view("No EOF in input file")) != kConfirmed)
            return nullptr;
        // The finished file is closed before the browser opens, so from here on the caller must
        // not use the source it had.
        source_.reset();
        const std::optional<std::string> picked = browse_();
        if (!picked) return nullptr;
        source_ = open_(*picked);
        if (!source_) return nullptr;
        // The name changes only once the new file is open, so a later read error is reported with
        // the name of the file that was being read.
        name_ = *picked;
        return source_.get();
    }

private:
    Shell& sh_;
    std::unique_ptr<GerberFileSource> source_;
    std::string name_;
    Opener open_;
    Browser browse_;
};

}  // namespace

GerberFormat AwImport::gerberFormat() const {
    GerberFormat format;
    format.integer_digits = integerDigits_;
    format.decimal_digits = decimalDigits_;
    format.zeros = zeroSuppression_ == 1 ? ZeroSuppression::Trailing : ZeroSuppression::Leading;
    format.scale = scale_;
    return format;
}

// Opens a Gerber file, or shows the reason on the message line and returns null. The three parts
// are joined as they are, so the directory must already end in its separator.
std::unique_ptr<GerberFileSource> AwImport::GerberFileOpen(const std::string& directory,
                                                           const std::string& name,
                                                           const std::string& extension) {
    // The placeholder is thrown as a file that was not found, inside the try block, so it takes
    // the same way to the message as a real failure to open.
    try {
        // Until a file is picked its field holds a placeholder, which names no file.
        if (name == kNoGerberFile) throw RunError(kFileNotFound, "no Gerber file chosen");
        return std::make_unique<GerberFileSource>(sh_.context().drive, directory + name + extension);
    } catch (const RunError& error) {
        // The operator knows the directory from the menu: the message names the file alone.
        sh_.MessageText = FileOpenMessage(name + extension, error.number());
        sh_.MessageLine();
        return nullptr;
    }
}

// Checks in order that a name is chosen, that an existing file may be overwritten, and that the
// file can be created. Each failure returns null; a declined overwrite does so without a message,
// because the operator has just answered.
std::unique_ptr<ArtworkFileWriter> AwImport::ArtworkFileCreate() {
    const ArtworkName artwork = artworkName(false);
    const std::string path = artwork.path();
    if (!artwork.chosen()) {
        sh_.MessageText = FileOpenMessage(path, kFileNotFound);
        sh_.MessageLine();
        return nullptr;
    }
    DosDrive& drive = sh_.context().drive;
    if (drive.fileExists(path)) {
        ConfirmBox box(sh_, kProfile.confirm);
        if (box.Ask("Overwrite " + path + "?", m::kMain) != kConfirmed) return nullptr;
    }
    try {
        return std::make_unique<ArtworkFileWriter>(drive, path);
    } catch (const RunError& error) {
        sh_.MessageText = path + DiskErrorText(error.number());
        sh_.MessageLine();
        return nullptr;
    }
}

bool AwImport::convert() {
    // An earlier conversion or the list screens may have changed tables_, so each conversion
    // starts again from the aperture table.
    ApertureTablesFromKernel();
    const std::string directory = gerberDirectory();
    const std::string extension = gerberExtension();
    const std::string name = MenuEntryValueRead(sh_, m::kGerber, m::kGerberNameEntry);
    std::unique_ptr<GerberFileSource> input = GerberFileOpen(directory, name, extension);
    // The input is opened first, so a missing Gerber file ends the command before any question
    // about overwriting the artwork.
    if (!input) return false;
    std::unique_ptr<ArtworkFileWriter> artwork = ArtworkFileCreate();
    if (!artwork) return false;

    ConversionResult result;
    std::string last_name;
    {
        // Continuation files use the directory and extension read at the start, which the two
        // functions hold as copies. The block ends the hooks, and with them the last input file,
        // so the name needed for an error message is copied out first.
        ImportHooks hooks(
            sh_, std::move(input), name,
            [this, directory, extension](const std::string& next) {
                return GerberFileOpen(directory, next, extension);
            },
            [this, directory, extension]() {
                return browse("Select GERBER ASCII (" + extension + ") file for PREPROCESSING:", directory,
                              directory + "*" + extension, "Preprocess ");
            });
        const GerberPreprocessor preprocessor(gerberFormat(), tables_);
        result = preprocessor.run(hooks.source(), *artwork, hooks);
        last_name = hooks.name();
    }
    // The tables are taken over whatever the outcome, and only after the block, when the
    // preprocessor that was given tables_ no longer exists.
    tables_ = std::move(result.tables);
    if (result.outcome != ConversionOutcome::Completed) {
        // Nothing of an unfinished artwork takes the place of the old file.
        sh_.MessageText = result.outcome == ConversionOutcome::ReadError
                              ? last_name + extension + DiskErrorText(result.error)
                              : ConversionMessage(result);
        sh_.MessageLine();
        return false;
    }
    // The new artwork is committed and its writer closed before the box is shown, so the operator
    // is told of completion only when the file is in place.
    artwork->commit();
    artwork.reset();
    ConfirmBox(sh_, kProfile.confirm).Tell(kCompleted, m::kMain);
    k_.Menu.Select(m::kMain, 0);
    return true;
}

}  // namespace aw
