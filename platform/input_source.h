#pragma once
// Where the operator's input comes from: a script (headless) or the window. The machine asks for the
// next event only when something waits for one, so typed-ahead keys exist only where the operator
// really typed ahead.
#include <stdexcept>
#include <string>

#include "platform/keys.h"

namespace aw {

// What is waiting, so that a source can tell whether its next event fits.
enum class WaitKind {
    Key,           // a program or the line editor waits for a key
    LoaderPrompt,  // the loader's prompt waits for a program name
    TextPoll,      // Input.Poll on a text screen: zones, keys, the mouse
    CursorTrack,   // Cursor.Track in graphics: movements, picks, keys
};

struct InputEvent {
    enum class Type {
        Key,       // key
        Run,       // text: a program name typed at the loader's prompt
        Move,      // x, y board mils
        Pick,      // x, y board mils, pick button
        MenuPick,  // menu, entry
        ZonePick,  // zone
        Click,     // column, row of the text screen (x, y)
        Hover,     // column, row of the text screen (x, y), no button
    };
    Type type = Type::Key;
    Key key;
    int x = 0;
    int y = 0;
    int menu = 0;
    int entry = 0;
    int zone = 0;
    std::string text;
};

// Thrown when the input is used up or the operator quits: the session ends cleanly. Not a run-time
// error, so no program trap takes it.
class SessionEnded : public std::exception {
public:
    const char* what() const noexcept override { return "session ended"; }
};

// Thrown when a scripted check fails: the session ends with a failure.
class ScriptFailure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputSource {
public:
    virtual ~InputSource() = default;
    // Blocks until the next event that the wait can take; throws SessionEnded when there is none.
    virtual InputEvent next(WaitKind wait) = 0;
};

}  // namespace aw
