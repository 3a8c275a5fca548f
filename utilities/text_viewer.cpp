/*
 * Cuts a text file into screen lines and shows them in pages of twenty, each followed by a choice
 * to continue or cancel. The viewer's loop takes a given path or asks for one, and show reads the
 * file character by character through the line breaker, printing each line as it completes. The
 * loop returns to the prompt only when a file cannot be opened; once one has been shown, even
 * partly, the viewer ends.
 */
#include "utilities/text_viewer.h"

#include <algorithm>
#include <utility>

#include "artwork/aperture_list_screens.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/text_zones.h"
#include "utilities/utility_session.h"

namespace aw {

// A break only sets a flag, and the line is handed out when the next ordinary character arrives,
// which makes any run of breaks count once. For "AB\r\nC" the call with 'C' returns "AB" and 'C'
// starts the next line.
std::optional<ViewerLine> ViewerLineBreaker::feed(char c) {
    if (c == '\n' || c == '\r') {
        breakSeen_ = true;
        return std::nullopt;
    }
    std::optional<ViewerLine> done;
    if (breakSeen_) {
        breakSeen_ = false;
        if (!line_.empty()) done = ViewerLine{std::exchange(line_, {}), false};
    }
    line_ += c;
    // A full piece goes out at once, leaving the line empty, so a break right after it yields
    // nothing. This cannot overwrite a line completed above, since then only one character is
    // held.
    if (line_.size() == kWidth) done = ViewerLine{std::exchange(line_, {}), true};
    return done;
}

// Needed once after the last character: a final line stays held back even when a break followed
// it.
std::optional<ViewerLine> ViewerLineBreaker::finish() {
    breakSeen_ = false;
    if (line_.empty()) return std::nullopt;
    return ViewerLine{std::exchange(line_, {}), false};
}

std::vector<ViewerLine> ViewerLines(std::string_view bytes) {
    std::vector<ViewerLine> lines;
    ViewerLineBreaker breaker;
    for (char c : bytes)
        if (auto line = breaker.feed(c)) lines.push_back(std::move(*line));
    if (auto line = breaker.finish()) lines.push_back(std::move(*line));
    return lines;
}

namespace {

constexpr int kPageLines = 20;
constexpr int kPromptRow = 12;
constexpr int kNotFoundColumn = 65;
constexpr int kEndButtonRow = 24;
constexpr int16_t kContinueZone = 1;
constexpr int16_t kCancelZone = 2;
constexpr std::string_view kPrompt = "File specification - ( < / > to exit ) - ";

class Viewer {
public:
    explicit Viewer(UtilitySession& s) : s_(s), screen_(s.sh.context().screen) {}

    // Until the operator leaves with "/"; `path`, when given, is shown first.
    void run(std::optional<std::string> path) {
        s_.sh.TextModeScreen();
        screen_.setColour(10, 1);
        screen_.clear();
        for (;;) {
            std::string name;
            if (path) {
                // The given path is used for one attempt only; if that fails, the next round asks
                // the operator.
                name = std::exchange(*path, {});
                path.reset();
            } else {
                name = ask();
                // Relies on ask never returning an empty string. Anything that begins with "/"
                // leaves.
                if (name.front() == '/') return;
            }
            if (show(name)) return;
            // The drive refused the name or found no such file: the operator may type another.
            s_.sh.context().speaker.beep();
            screen_.setColour(10, 1);
            screen_.locate(kPromptRow, kNotFoundColumn);
            screen_.print("Not found");
        }
    }

private:
    std::string ask() {
        for (;;) {
            screen_.setColour(10, 1);
            screen_.locate(kPromptRow, 1);
            screen_.print(kPrompt);
            const int typedColumn = screen_.column();
            // Wipes the previous answer but stops before column 65, so "Not found" stays visible
            // while the next name is typed.
            screen_.print(std::string(static_cast<std::size_t>(kNotFoundColumn - typedColumn), ' '));
            screen_.locate(kPromptRow, typedColumn);
            std::string typed = ReadScreenLine(s_.sh);
            if (!typed.empty()) return typed;
        }
    }

    // False when the file cannot be opened; true when it was shown (to its end or to a Cancel).
    bool show(const std::string& name) {
        SequentialInput in;
        try {
            in.open(s_.sh.context().drive, name);
        } catch (const RunError&) {
            return false;
        }
        screen_.setColour(10, 1);
        screen_.clear();
        green_ = true;
        int count = 0;
        ViewerLineBreaker breaker;
        for (;;) {
            char c;
            try {
                // The end of the file arrives as an exception, so the loop has no end test of its
                // own.
                c = in.inputCharacter();
            } catch (const RunError&) {
                break;  // the end of the file, or what can no longer be read of it
            }
            auto line = breaker.feed(c);
            if (!line) continue;
            print(*line);
            // The pause follows the twentieth line at once, even if the file ends there.
            if (++count < kPageLines) continue;
            count = 0;
            if (!nextPage()) return true;
        }
        if (auto line = breaker.finish()) print(*line);
        in.close();
        // Starts a new row only if the cursor is not already at the start of one, as it can be
        // after a wrapped piece.
        if (screen_.column() > 1) screen_.newLine();
        screen_.print("****  END OF FILE ****        ");
        screen_.newLine();
        s_.sh.context().speaker.beep();
        ContinueButton(s_.sh, 2, std::max(kEndButtonRow, screen_.row()));
        return true;
    }

    void print(const ViewerLine& line) {
        screen_.print(line.text);
        if (!line.wrapped) screen_.newLine();
    }

    // "Continue ..." and "Cancel" under the page: false on Cancel.
    bool nextPage() {
        if (screen_.column() > 1) screen_.newLine();
        const auto row = static_cast<int16_t>(screen_.row());
        s_.sh.context().speaker.sound(50, 1);
        MenuItemZones zones(s_.sh);
        // Restarts the numbering at 1, so the two items placed below get the numbers of
        // kContinueZone and kCancelZone; their order matters.
        zones.ZoneListReset();
        screen_.setColour(14, 1);
        zones.Row = row;
        zones.ItemText = "Continue ...";
        zones.Column = 2;
        zones.MenuItemZonePlain();
        zones.ItemText = "Cancel";
        zones.Column = 20;
        zones.MenuItemZonePlain();
        KernelClient& k = s_.sh.kernel();
        k.Zone.SetCurrent(kContinueZone);
        int16_t picked = 0;
        while (picked != kContinueZone && picked != kCancelZone) {
            do k.Input.Poll();
            while (s_.sh.result().event != 1);
            picked = s_.sh.result().item;
            s_.sh.context().speaker.sound(50, 1);
        }
        if (picked == kCancelZone) return false;
        // Erases the buttons and goes back to their row, so the next page continues directly below
        // the last line.
        screen_.locate(row, 1);
        screen_.print(std::string(40, ' '));
        screen_.locate(row, 1);
        // Colour 14 is still set from the buttons, so only the return to colour 10 needs a call;
        // pages alternate 10, 14, 10.
        green_ = !green_;
        if (green_) screen_.setColour(10, 1);
        return true;
    }

    UtilitySession& s_;
    TextScreen& screen_;
    bool green_ = true;
};

}  // namespace

void TextFileViewer(UtilitySession& s) {
    Viewer(s).run(std::nullopt);
}

void TextFileViewer(UtilitySession& s, const std::string& path) {
    Viewer(s).run(path);
}

}  // namespace aw
