/*
 * Carries the system defaults between SetupFileContents and one line of text on disk. Writing
 * formats the whole text before the output is opened; reading parses 209 fields in the same order
 * and reports the first that fails. Both directions follow the kFileOrder tables, so the order of
 * the strings is fixed in one place. On top sit the screen routines: SetupFileWriter shows a write
 * error, SetupFileReader reports an unreadable file and gives up, and SetupFileLoad falls back to
 * defaults after trying to copy a defective file.
 */
#include "setup/setup_file.h"

#include <fstream>

#include "platform/basic_number.h"
#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "setup/field_reader.h"
#include "setup/setup_defaults.h"
#include "shell/shell.h"

namespace aw {

namespace {

// Program locations of the file steps, reported with an error number.
constexpr int kLocationFormat = 800;
constexpr int kLocationOpenOutput = 810;
constexpr int kLocationWrite = 820;
constexpr int kLocationClose = 830;

// Six directories and three drivers. A member added to either kFileOrder needs this raised too, or
// the pointer array in parseSetupFile is overrun.
constexpr int kStringFields = 9;

std::string setupPath(std::string_view systemDirectory) {
    return std::string(systemDirectory) + std::string(kSetupFileName);
}

void waitForKey(Shell& sh) {
    sh.context().keyboard.read();
}

// Runs `step`; a run-time error leaves with the location of that step unless it carries one.
template <class Step>
void at(int location, Step step) {
    try {
        step();
    } catch (RunError& e) {
        // A location set deeper down is kept; only 0 is filled in. The catch is by reference, so
        // the rethrown error carries the change.
        if (e.location() == 0) e.setLocation(location);
        throw;
    }
}

}  // namespace

bool isSetupString(std::string_view text) {
    if (!text.empty() && text.front() == ' ') return false;
    return text.find_first_of(",\r\n") == std::string_view::npos;
}

std::string formatSetupFile(const SetupFileContents& values) {
    std::string text;
    // The longest integer field takes eight characters, as in "-32768 ,", so 200 of them need at
    // most 1600; the other 128 are a start for the strings.
    text.reserve(ParameterBlock::kSize * 8 + 128);
    for (int i = 1; i <= ParameterBlock::kSize; ++i) text += basicIntegerText(values.parameters.P(i)) + " ,";
    auto add = [&text](const std::string& s) {
        if (!isSetupString(s))
            throw RunError(kIllegalFunctionCall, "The setup file cannot carry the text \"" + s + "\"");
        text += s;
    };
    for (auto member : DirectoryStrings::kFileOrder) {
        add(values.directories.*member);
        text += ',';
    }
    // The comma after the sixth directory already parts it from the first driver, so this loop
    // puts commas only between its own texts.
    for (std::size_t i = 0; i < DriverStrings::kFileOrder.size(); ++i) {
        if (i > 0) text += ',';
        add(values.drivers.*DriverStrings::kFileOrder[i]);
    }
    text += "\r\n";
    return text;
}

SetupParse parseSetupFile(FieldReader& fields) {
    SetupParse result;
    int field = 0;
    try {
        for (int i = 1; i <= ParameterBlock::kSize; ++i) {
            // Counted before the read, so that a RunError thrown by it is reported with the field
            // in progress. Integers are fields 1 to 200, directories 201 to 206 and drivers 207 to
            // 209.
            ++field;
            std::optional<std::string> text = fields.numberField();
            std::optional<int16_t> value = text ? parseInteger16(*text) : std::nullopt;
            if (!value) {
                result.failedField = field;
                result.errorNumber = integerFieldError(text);
                return result;
            }
            result.values.parameters.P(i) = *value;
        }
        std::array<std::string*, kStringFields> strings{};
        std::size_t n = 0;
        for (auto member : DirectoryStrings::kFileOrder) strings[n++] = &(result.values.directories.*member);
        for (auto member : DriverStrings::kFileOrder) strings[n++] = &(result.values.drivers.*member);
        for (std::string* target : strings) {
            ++field;
            std::optional<std::string> text = fields.textField();
            if (!text) {
                result.failedField = field;
                result.errorNumber = kInputPastEnd;
                return result;
            }
            *target = std::move(*text);
        }
    } catch (const RunError& e) {
        result.failedField = field;
        result.errorNumber = e.number();
        return result;
    }
    result.complete = true;
    return result;
}

SetupFileRead readSetupFile(const DosDrive& drive, std::string_view systemDirectory) {
    SetupFileRead read;
    SequentialInput in;
    // Only a failure to open counts as Missing. Once the file is open, parseSetupFile turns a
    // RunError into a failed field, which makes the state Defective.
    try {
        in.open(drive, setupPath(systemDirectory));
    } catch (const RunError& e) {
        read.state = SetupFileState::Missing;
        read.parse.errorNumber = e.number();
        return read;
    }
    FieldReader fields = FieldReader::overFile(in);
    read.parse = parseSetupFile(fields);
    read.state = read.parse.complete ? SetupFileState::Read : SetupFileState::Defective;
    return read;
}

void writeSetupFile(const DosDrive& drive, std::string_view systemDirectory,
                    const SetupFileContents& values) {
    std::string text;
    // Formatting comes first so that a text the file cannot carry throws before the output is
    // opened.
    at(kLocationFormat, [&] { text = formatSetupFile(values); });
    SequentialOutput out;
    at(kLocationOpenOutput, [&] { out.open(drive, setupPath(systemDirectory)); });
    at(kLocationWrite, [&] { out.print(text); });
    // Closed here and not left to the end of the scope, so that a failure is reported with
    // location 830.
    at(kLocationClose, [&] { out.close(); });
}

std::string keepDefectiveSetupCopy(const DosDrive& drive, std::string_view systemDirectory) {
    std::string copy = std::string(systemDirectory) + std::string(kDefectiveSetupCopyName);
    try {
        std::filesystem::path source = drive.hostPath(setupPath(systemDirectory));
        // Binary, so that line ends and stray bytes reach the copy unchanged.
        std::ifstream in(source, std::ios::binary);
        if (!in) return {};
        ReplacingFile out(drive.hostPath(copy));
        char buffer[64 * 1024];
        while (in) {
            in.read(buffer, sizeof buffer);
            // The last read normally comes up short and ends the loop, yet its bytes still count:
            // a file of 70000 bytes goes out as 65536 and then 4464.
            if (in.gcount() > 0) out.write(buffer, static_cast<std::size_t>(in.gcount()));
        }
        // A read error leaves before commit, so a partial copy is not committed.
        if (in.bad()) return {};
        out.commit();
        return drive.canonical(copy);
    } catch (const RunError&) {
        return {};
    }
}

bool SetupFileWriter(Shell& sh, std::string_view systemDirectory, const SetupFileContents& values) {
    try {
        writeSetupFile(sh.context().drive, systemDirectory, values);
        return true;
    } catch (const RunError& e) {
        TextScreen& screen = sh.context().screen;
        screen.setColour(10, 1);
        screen.clear();
        screen.print(basicIntegerText(e.number()));
        screen.locate(screen.row(), 15);
        screen.printLine(basicIntegerText(e.location()));
        screen.printLine(kStrikeAnyKeyText);
        waitForKey(sh);
        return false;
    }
}

SetupLoad SetupFileLoad(Shell& sh, std::string_view systemDirectory, SetupFileContents& values) {
    SetupFileRead read = readSetupFile(sh.context().drive, systemDirectory);
    SetupLoad load;
    if (read.state == SetupFileState::Read) {
        values = read.parse.values;
        load.outcome = SetupLoadOutcome::Loaded;
        return load;
    }
    if (read.state == SetupFileState::Defective) {
        load.outcome = SetupLoadOutcome::Defective;
        // Copied now, before the caller can write a new setup file over the defective one.
        load.keptCopy = keepDefectiveSetupCopy(sh.context().drive, systemDirectory);
        values = read.parse.values;  // positions the defaults do not set keep what was read
    } else {
        load.outcome = SetupLoadOutcome::Missing;
        load.openError = read.parse.errorNumber;
        // Clears what the caller passed in, which would otherwise show through at the positions
        // SetupDefaults does not set.
        values = SetupFileContents{};
    }
    SetupDefaults(sh, values);
    return load;
}

void SetupDefectiveNotice(Shell& sh, const SetupLoad& load) {
    TextScreen& screen = sh.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    screen.setColour(4, 1);
    screen.printLine(kSetupUnavailableText);
    screen.setColour(10, 1);
    // Missing is tested first because keptCopy is empty then too, and the next branch would speak
    // of a defective file.
    if (load.outcome == SetupLoadOutcome::Missing)
        screen.printLine("The defaults take its place.");
    else if (load.keptCopy.empty())
        screen.printLine("The defective file could not be kept; the defaults take its place.");
    else
        screen.printLine("The defective file is kept as " + load.keptCopy + "; the defaults take its place.");
    screen.printLine();
    screen.printLine(kStrikeAnyKeyText);
    waitForKey(sh);
}

void SetupUnavailableMessage(Shell& sh, bool beep) {
    TextScreen& screen = sh.context().screen;
    screen.setColour(10, 1);
    screen.clear();
    if (beep) sh.context().speaker.beep();
    screen.setColour(4, 1);
    screen.printLine(kSetupUnavailableText);
    screen.setColour(10, 1);
    screen.printLine();
    screen.printLine(kStrikeAnyKeyText);
    waitForKey(sh);
}

// On a failure `values` stays as the caller passed it: no defaults are filled in and no copy is
// kept.
bool SetupFileReader(Shell& sh, std::string_view systemDirectory, SetupFileContents& values, bool beep) {
    SetupFileRead read = readSetupFile(sh.context().drive, systemDirectory);
    if (read.state == SetupFileState::Read) {
        values = read.parse.values;
        return true;
    }
    SetupUnavailableMessage(sh, beep);
    return false;
}

}  // namespace aw
