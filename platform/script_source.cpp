/*
 * Turns a script into a list of commands and hands them out in order to the waits for input.
 * parseScript() reads the whole text first, so a misspelt command stops the script before any of
 * it runs. next() carries out the checks it meets, spreads a text over several key events and
 * fails on a command that does not suit the wait. It shares its position in the list with
 * finish(), which works off the checks left at the end.
 */
#include "platform/script_source.h"

#include <charconv>

namespace aw {

namespace {
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Reads exactly count numbers separated by blanks or tabs. For a count of 2, "10 20" is accepted,
// while "10", "10,20" and "10 20 30" are refused. After a refusal, out may be partly filled.
bool integers(std::string_view s, int count, int* out) {
    for (int i = 0; i < count; ++i) {
        s = trim(s);
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out[i]);
        if (ec != std::errc()) return false;
        s.remove_prefix(static_cast<std::size_t>(p - s.data()));
    }
    return trim(s).empty();
}

const char* waitName(WaitKind w) {
    switch (w) {
        case WaitKind::Key:
            return "a key";
        case WaitKind::LoaderPrompt:
            return "a program name at the loader's prompt";
        case WaitKind::TextPoll:
            return "a pick on the text screen";
        case WaitKind::CursorTrack:
            return "the graphics cursor";
    }
    return "input";
}
}  // namespace

std::vector<ScriptCommand> parseScript(std::string_view text) {
    std::vector<ScriptCommand> out;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        // On a last line without a line feed this goes one past the size, which ends the loop.
        pos = end + 1;
        // Counted before blank lines and remarks are skipped, so that messages give the line as an
        // editor shows it.
        ++lineNo;
        std::string_view line = trim(raw);
        if (line.empty() || line.front() == '#') continue;
        // A verb without an argument has no blank; find_first_of() then gives npos and the verb is
        // the whole line.
        std::size_t sp = line.find_first_of(" \t");
        std::string_view verb = line.substr(0, sp);
        std::string_view rest = sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
        ScriptCommand c;
        c.line = lineNo;
        // This always throws, so the code after a call may rely on the condition just tested, as
        // the key case does when it reads *k.
        auto fail = [&](const std::string& why) {
            throw ScriptError("script line " + std::to_string(lineNo) + ": " + why);
        };
        int v[2] = {0, 0};
        using K = ScriptCommand::Kind;
        if (verb == "key") {
            auto k = keyFromName(trim(rest));
            if (!k) fail("unknown key name '" + std::string(trim(rest)) + "'");
            c.kind = K::Key;
            c.key = *k;
        } else if (verb == "type") {
            // The text stands as written after one blank; trailing carriage returns are dropped.
            std::string_view t = raw.substr(raw.find("type") + 4);
            // One separator is dropped, so a second blank belongs to the text. The text is cut
            // from raw because line has already lost its trailing blanks.
            if (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
            while (!t.empty() && t.back() == '\r') t.remove_suffix(1);
            if (t.empty()) fail("type needs a text");
            c.kind = K::Type;
            c.text = std::string(t);
        } else if (verb == "move" || verb == "pick" || verb == "menu" || verb == "click") {
            if (!integers(rest, 2, v)) fail(std::string(verb) + " needs two whole numbers");
            c.kind = verb == "move" ? K::Move : verb == "pick" ? K::Pick : verb == "menu" ? K::Menu : K::Click;
            c.a = v[0];
            c.b = v[1];
        } else if (verb == "zone") {
            if (!integers(rest, 1, v)) fail("zone needs a zone number");
            c.kind = K::Zone;
            c.a = v[0];
        } else if (verb == "expect" || verb == "screen" || verb == "snapshot" || verb == "run") {
            std::string_view t = trim(rest);
            if (t.empty()) fail(std::string(verb) + " needs an argument");
            c.kind = verb == "expect" ? K::Expect : verb == "screen" ? K::Screen : verb == "snapshot" ? K::Snapshot : K::Run;
            c.text = std::string(t);
        } else if (verb == "quit") {
            c.kind = K::Quit;
        } else {
            fail("unknown command '" + std::string(verb) + "'");
        }
        out.push_back(std::move(c));
    }
    return out;
}

// True means the command was a check and is done; false leaves an input command or quit to the
// caller.
bool ScriptSource::runCheck(const ScriptCommand& c) {
    using K = ScriptCommand::Kind;
    switch (c.kind) {
        case K::Expect: {
            // Without the hook the screen counts as empty, and the check fails because
            // parseScript() lets no empty text through.
            std::string seen = hooks_.visibleText ? hooks_.visibleText() : std::string();
            if (seen.find(c.text) == std::string::npos)
                throw ScriptFailure("script line " + std::to_string(c.line) + ": expected \"" + c.text +
                                    "\" on the screen, which shows:\n" + seen);
            return true;
        }
        case K::Screen:
            // A missing hook skips the dump without a word, whereas a snapshot without its hook
            // fails the script.
            if (hooks_.writeScreen) hooks_.writeScreen(c.text);
            return true;
        case K::Snapshot:
            if (!hooks_.writeSnapshot)
                throw ScriptFailure("script line " + std::to_string(c.line) + ": no pictures in this build");
            hooks_.writeSnapshot(c.text);
            return true;
        default:
            return false;
    }
}

InputEvent ScriptSource::next(WaitKind wait) {
    using K = ScriptCommand::Kind;
    using T = InputEvent::Type;
    for (;;) {
        InputEvent e;
        // The rest of a text goes out before the next command is looked at, so no command can come
        // between its characters.
        if (!pendingText_.empty()) {
            e.type = T::Key;
            e.key = Key::character(static_cast<uint8_t>(pendingText_.front()));
            pendingText_.erase(0, 1);
            if (wait == WaitKind::Key || wait == WaitKind::LoaderPrompt || wait == WaitKind::TextPoll ||
                wait == WaitKind::CursorTrack)
                return e;
        }
        if (position_ >= commands_.size()) throw SessionEnded();
        // The command counts as taken before it is carried out, so one that throws is not met
        // again by a later call.
        const ScriptCommand& c = commands_[position_++];
        // Checks run when the next input is asked for, so they see the screen as the machine left
        // it after the earlier input.
        if (runCheck(c)) continue;
        // Never returns; the return type is there so that the cases below can write it as a return
        // statement.
        auto misfit = [&]() -> InputEvent {
            throw ScriptFailure("script line " + std::to_string(c.line) + ": the machine waits for " +
                                waitName(wait) + " here");
        };
        switch (c.kind) {
            case K::Quit:
                throw SessionEnded();
            case K::Key:
                e.type = T::Key;
                e.key = c.key;
                return e;
            case K::Type:
                // Nothing is returned yet: the loop comes round and takes the first character. For
                // "AB" this call gives A and the next call gives B.
                pendingText_ = c.text;
                pendingLine_ = c.line;
                continue;
            case K::Run:
                if (wait != WaitKind::LoaderPrompt) return misfit();
                e.type = T::Run;
                e.text = c.text;
                return e;
            case K::Move:
            case K::Pick:
            case K::Menu:
                if (wait != WaitKind::CursorTrack) return misfit();
                e.type = c.kind == K::Move ? T::Move : c.kind == K::Pick ? T::Pick : T::MenuPick;
                // Both pairs of fields get the same numbers, and the event type tells which pair
                // counts: menu 2 3 sets menu and x to 2, entry and y to 3.
                e.x = e.menu = c.a;
                e.y = e.entry = c.b;
                return e;
            case K::Zone:
            case K::Click:
                if (wait != WaitKind::TextPoll) return misfit();
                e.type = c.kind == K::Zone ? T::ZonePick : T::Click;
                // A zone command has no second number, so zone 5 sets zone and x to 5 and leaves y
                // at 0.
                e.zone = c.a;
                e.x = c.a;
                e.y = c.b;
                return e;
            default:
                continue;
        }
    }
}

void ScriptSource::finish() {
    while (position_ < commands_.size()) {
        const ScriptCommand& c = commands_[position_];
        // An input command ends the run and is not taken, so finished() stays false and checks
        // behind it are not carried out.
        if (!runCheck(c)) return;
        ++position_;
    }
}

}  // namespace aw
