#pragma once
// The headless front end's input: a script of one command a line. Commands that check or record
// (expect, screen, snapshot) run when the machine next waits for input; an input command is taken by
// the wait it fits, and a command that fits no wait of the moment fails the run.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_source.h"

namespace aw {

struct ScriptCommand {
    enum class Kind { Key, Type, Move, Pick, Menu, Zone, Click, Expect, Screen, Snapshot, Run, Quit };
    Kind kind = Kind::Key;
    int line = 0;
    Key key;
    int a = 0;
    int b = 0;
    std::string text;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a script; throws ScriptError naming the line of a command it cannot read.
std::vector<ScriptCommand> parseScript(std::string_view text);

class ScriptSource final : public InputSource {
public:
    struct Hooks {
        // What an operator would see now: the text screen, or the graphics screen's texts.
        std::function<std::string()> visibleText;
        // Writes the text dump / the picture to a host file.
        std::function<void(const std::string&)> writeScreen;
        std::function<void(const std::string&)> writeSnapshot;
    };

    ScriptSource(std::vector<ScriptCommand> commands, Hooks hooks)
        : commands_(std::move(commands)), hooks_(std::move(hooks)) {}

    InputEvent next(WaitKind wait) override;
    // Runs the checks that stand after the last input command (at the end of the session).
    void finish();
    bool finished() const { return position_ >= commands_.size() && pendingText_.empty(); }

private:
    bool runCheck(const ScriptCommand& c);

    std::vector<ScriptCommand> commands_;
    Hooks hooks_;
    std::size_t position_ = 0;
    std::string pendingText_;  // the rest of a `type` command, one key per wait
    int pendingLine_ = 0;
};

}  // namespace aw
