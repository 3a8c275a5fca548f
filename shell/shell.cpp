/*
 * Does the start-up, screen, message-line and chaining work around a program's own logic, steered
 * by traits_. InitCommon has to run first, because it registers words_ with the kernel and later
 * routines read their results from there. MessageText carries data both ways: a prompt goes in,
 * the line editor works on it, and the typed line comes out for MessageLineInput to split and for
 * AskLine and NumericInputCheck to pass on. Leaving a program never returns to the caller.
 */
#include "shell/shell.h"

#include <cmath>

#include "kernel/parameter_map.h"
#include "platform/run_error.h"

namespace aw {

// The callback given to the kernel client captures this, so a Shell must keep its address; the
// deleted copy operations see to that.
Shell::Shell(ProgramContext& context, const ProgramProfile& profile)
    : ctx_(context),
      name_(profile.name),
      traits_(profile.shell),
      kernel_(context.kernel, [this] { ctx_.keyboard.runPendingTraps(); }) {}

// Also runs again after a failed chain, which is why old traps are dropped before new ones are
// set.
void Shell::InitCommon() {
    // Reading the kernel's segment and assigning the constant variables have no counterpart here:
    // the typed client finds the kernel and copies every value into words of its own.
    ctx_.keyboard.clearTraps();
    if (traits_.graphicsView) Pi = 4.0f * std::atan(1.0f);
    kernel_.Reg.ResultBlock(words_.result);
    if (traits_.registersKeyCode) kernel_.Reg.KeyCode(words_.functionKeyCode);
    if (traits_.registersRecordBlock) kernel_.Reg.RecordBlock(words_);
    if (traits_.clearsStartBytes) {
        kernel_.Param.Set(param_byte::kStartClear106, 0);
        kernel_.Param.Set(param_byte::kStartClear182, 0);
    }
    if (traits_.fetchesVersion) {
        // The slot is read first; the transfer then fetches what it delivered.
        kernel_.Slot.Read(string_slot::kVersionSlot);
        VersionLine = kernel_.Xfer.Get(128);
        // A title of 30 characters gains 50 blanks, one of 100 loses its last 20.
        VersionLine.resize(80, ' ');
    }
    if (traits_.legendOff) ctx_.screen.setKeyLegend(false);
    installTraps();
}

void Shell::installTraps() {
    auto& kb = ctx_.keyboard;
    switch (traits_.traps) {
        case KeyTraps::None:
            break;
        case KeyTraps::Graphics:
        case KeyTraps::GraphicsAll58:
            for (int n = 1; n <= 10; ++n) {
                // With Graphics, F3 clicks at 38 Hz and F10 at 58; with GraphicsAll58 both click
                // at 58.
                int hertz = (n == 10 || traits_.traps == KeyTraps::GraphicsAll58) ? 58 : 38;
                // n and hertz are captured by value because the trap fires after the loop has
                // ended.
                kb.setTrap(n, [this, n, hertz] {
                    words_.functionKeyCode = static_cast<int16_t>(n);
                    click(hertz, 2);
                });
            }
            break;
        case KeyTraps::F10Only:
            kb.setTrap(10, [this] {
                words_.functionKeyCode = 10;
                click(58, 1);
            });
            break;
        case KeyTraps::F10OwnWord:
            kb.setTrap(10, [this] {
                OwnF10Word = 10;
                click(38, 1);
            });
            break;
        case KeyTraps::F1Menu:
            kb.setTrap(1, [this] {
                words_.functionKeyCode = 1;
                click(37, 1);
            });
            break;
        case KeyTraps::F1Counter:
            kb.setTrap(1, [this] {
                // Counts 0, 1, 2, 3 and then 0 again.
                SetupPressCounter = (SetupPressCounter + 1) % 4;
                click(37, 1);
            });
            break;
    }
}

void Shell::TextModeScreen() {
    kernel_.Gfx.Screen(0);
    ctx_.screen.setColour(10, 1);
    ctx_.screen.clear();
}

void Shell::GraphicsModeScreen() {
    kernel_.Gfx.Screen(1);
    // Taken at once, before another kernel call can write new values into the result block.
    StartX = words_.result.x;
    StartY = words_.result.y;
}

void Shell::MessageLine() {
    kernel_.Gfx.Message(9, MessageText);
}

void Shell::MessageLineClear() {
    MessageText.clear();
    MessageLine();
}

void Shell::PromptText() { kernel_.Prompt.Show(MessageText); }

// Only the first waiting key is recorded, as its code plus 128 (13 becomes 141); the rest are
// discarded. With no key waiting there is no beep and PendingKey keeps its old value.
void Shell::KeyboardFlush() {
    if (auto key = ctx_.keyboard.tryRead()) {
        PendingKey = static_cast<int16_t>(key->code + 128);
        if (traits_.quietFlush)
            click(100, 1);
        else
            click(200, 2);
    }
    ctx_.keyboard.flushBuffer();
}

// Takes the prompt from MessageText and leaves only the typed text there. The cursor is the
// 1-based place of the next character. At the limit it stays at 40 and the next pass cuts the line
// back to 39, so a prompt of 5 characters leaves room for 34.
void Shell::MessageLineEditor() {
    constexpr std::size_t kLimit = 40;
    std::string line = MessageText;
    const std::size_t promptLength = line.size();
    std::size_t cursor = promptLength + 1;
    const bool poundAsHash = traits_.poundAsHash;
    for (;;) {
        // The line is rebuilt from its first cursor - 1 characters at every display.
        if (line.size() > cursor - 1) line.resize(cursor - 1);
        MessageText = line + '\x0B';
        MessageLine();
        Key key = ctx_.keyboard.read();
        uint8_t ch = key.code;
        if (ch == 156 && poundAsHash) ch = '#';
        if (!key.isExtended() && ch == 13) break;
        // Any extended key rubs out like backspace, and the cursor stops just behind the prompt,
        // so the prompt cannot be erased.
        if (key.isExtended() || ch == 8) {
            if (cursor > promptLength + 1) --cursor;
            continue;
        }
        line += static_cast<char>(ch);
        if (cursor < kLimit) ++cursor;
    }
    // MessageText still holds the prompt and the trailing 0x0B of the last display, so it is
    // replaced here.
    MessageText = line.size() > promptLength ? line.substr(promptLength) : std::string();
}

// Keys typed ahead are flushed so that they do not land in the answer. Afterwards status is 1 for
// an empty line, menu is 1 when the parts were stored, and value is 1 when there are two of them.
void Shell::MessageLineInput() {
    ResultBlock& r = words_.result;
    KeyboardFlush();
    MessageLineEditor();
    r.x = 0;
    r.menu = 0;
    r.value = 0;
    r.status = 1;
    const std::string& text = MessageText;
    if (text.empty()) return;
    r.status = 0;
    r.x = static_cast<uint8_t>(text[0]);
    std::size_t comma = text.find(',');
    // The comma's place counts from 1: "R12,C5" gives 4, and no comma gives 0.
    r.item = static_cast<int16_t>(comma == std::string::npos ? 0 : comma + 1);
    // With a comma at either end, as in ",5" or "R12,", menu stays 0 and both parts keep their
    // earlier contents.
    if (comma == 0 || (comma != std::string::npos && comma + 1 == text.size())) return;
    r.menu = 1;
    auto four = [](std::string s) {
        s.resize(4, ' ');
        return s;
    };
    if (comma == std::string::npos) {
        InputFirstPart = four(text);
        return;
    }
    InputFirstPart = four(text.substr(0, comma));
    // Only the first comma splits: "A,B,C" gives "A   " and "B,C   ".
    InputSecondPart = text.substr(comma + 1) + "   ";
    r.value = 1;
}

std::optional<std::string> Shell::AskLine(std::string_view prompt) {
    MessageText = std::string(prompt);
    MessageLineInput();
    if (words_.result.status != 0) return std::nullopt;
    return MessageText;
}

// An empty line leaves InputError at 0, so callers must look at the result status as well.
void Shell::NumericInputCheck() {
    InputError = 0;
    MessageLineInput();
    if (words_.result.status != 0) return;
    if (!NumericTextValid(MessageText)) InputError = 1;
}

// Checks characters, not a value: "-1.5" and "D100" pass, "1.2.3" and "1-" fail, and an empty text
// passes.
bool NumericTextValid(std::string_view text) {
    bool point = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') continue;
        if (i == 0 && (c == '+' || c == '-' || c == 'D')) continue;
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

void Shell::chain(std::string_view program) { ctx_.programs.chain(program); }

// Ends by exception, so destructors run on the way out; a handler that swallows ProgramEnd would
// keep the program running.
void Shell::end() { throw ProgramEnd(); }

// Only RunError is caught, so other exceptions pass through. The second chain stands outside the
// try, and its failure reaches the caller.
void Shell::ChainWithFallback() {
    try {
        ctx_.programs.chain(MessageText);
    } catch (const RunError&) {
    }
    InitCommon();
    if (!traits_.textScreenProgram) TextModeScreen();
    ctx_.screen.clear();
    click(2000, 2);
    ctx_.screen.printLine("INTERNAL CHAINING ERROR. MISSING MODULE");
    ctx_.screen.printLine("CANNOT CONTINUE");
    if (traits_.restartsItself) ctx_.programs.chain(name_);
    end();
}

// For 12.345 and n = 2, adding 0.005 gives 1.235000E+01; the split falls at 1 + 1 + 10 = 12,
// behind ten zeros and "12", and the result is "12.35". A value below one has no leading zero:
// 0.25 gives ".25".
std::string FixedDecimalFormatter(float v, int n, int integerWidth) {
    // Round half away from zero in single precision, then place the point in a string of digits.
    float s = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
    v = v + s * 0.5f * static_cast<float>(std::pow(10.0, -n));
    float sign = v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
    v = std::fabs(v);
    // Seven significant digits in exponent form: mantissa d.dddddd and exponent E.
    char text[32];
    std::snprintf(text, sizeof text, "%.6E", static_cast<double>(v));
    std::string t(text);
    std::size_t e = t.find('E');
    int exponent = std::atoi(t.c_str() + e + 1);
    std::string mantissa = t.substr(0, e);
    std::size_t dot = mantissa.find('.');
    std::string digits = std::string(10, '0') + mantissa.substr(0, dot) + mantissa.substr(dot + 1) + std::string(10, '0');
    long split = exponent + static_cast<long>(dot) + 1 + 9;
    // The string has 27 digits: exponent -12 gives -1, raised to 0, and exponent 20 gives 31,
    // lowered to 27.
    split = std::clamp<long>(split, 0, static_cast<long>(digits.size()));
    std::string whole = digits.substr(0, static_cast<std::size_t>(split));
    std::size_t firstDigit = whole.find_first_not_of('0');
    std::string integer = firstDigit == std::string::npos ? std::string(" ") : " " + whole.substr(firstDigit);
    if (sign < 0) integer[0] = '-';
    std::string fraction = digits.substr(static_cast<std::size_t>(split));
    // The rightmost characters are kept: 12345.6 with width 4 and one decimal gives "2345.6".
    std::string padded = std::string(static_cast<std::size_t>(integerWidth), ' ') + integer;
    std::string result = padded.substr(padded.size() - static_cast<std::size_t>(integerWidth)) + "." +
                         fraction.substr(0, static_cast<std::size_t>(std::max(n, 0)));
    std::size_t lead = 0;
    while (lead + 1 < result.size() && result[lead] == ' ') ++lead;
    return result.substr(lead);
}

// Call it straight after the refused load, while the result status and the transfer text still
// belong to that load.
std::string MenuFileLoadMessage(Shell& shell, std::string_view file) {
    constexpr int16_t kMissing = 1;
    const std::string name(file);
    if (shell.result().status == kMissing) return "FILE " + name + " NOT FOUND";
    // The kernel names the file first ("AWIMPORT.MEN line 12: ..."): the message names it once.
    std::string told = shell.kernel().Xfer.Get();
    if (told.rfind(name, 0) == 0) told.erase(0, name.size());
    const std::size_t start = told.find_first_not_of(": ");
    told = start == std::string::npos ? std::string() : told.substr(start);
    return "FILE " + name + " DAMAGED" + (told.empty() ? std::string() : ": " + told);
}

}  // namespace aw
