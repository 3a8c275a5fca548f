/*
 * Runs the shared shell routines under the profiles of different programs and checks what each
 * leaves behind: result words, texts, tones, screen and chain target. A test asks the fixture for
 * a shell with a key script, sets the prompt in MessageText, calls the routine and reads the same
 * members back, since MessageText carries the prompt in and the typed line out. The machine lives
 * through the whole test while shells come and go on it, so tones are cleared before a step whose
 * sounds are checked.
 */
#include <gtest/gtest.h>

#include "support/suite_profiles.h"
#include "shell/shell.h"
#include "platform/run_error.h"
#include "support/test_machine.h"

namespace aw {
namespace {

// Keeps one shell at a time. Another call of shell() destroys the previous one, so a reference
// from an earlier call must not be used after it.
class ShellTest : public ::testing::Test {
protected:
    // A shell of `program` on a machine whose script supplies the keys.
    Shell& shell(const std::string& program, const std::string& script) {
        // The script goes in first, so the keys are ready before the shell starts; it also
        // replaces what was left of the script before.
        machine.script(script);
        sh = std::make_unique<Shell>(machine->context(), test::profileOf(program));
        sh->InitCommon();
        return *sh;
    }
    // Declared before the shell, so it is destroyed after it: the shell works on this machine's
    // context.
    test::TestMachine machine;
    std::unique_ptr<Shell> sh;
};

// Expected result words and parts for one typed line. x is the code of the first character, item
// the place of the first comma counted from 1 (0 without one), and menu and value turn 1 when the
// first and the second part were replaced.
struct InputCase {
    std::string typed;  // script lines
    int16_t status, x, item, menu, value;
    std::string first, second;
};

// For "ABCDEF,X,Y" the comma is at 7, the first part is cut to ABCD, and the second keeps the
// later comma and gets three blanks. A line with nothing before or nothing after its comma changes
// neither part. LEFT rubs out like BACKSPACE, so "1" and LEFT count as an empty line with status
// 1.
TEST_F(ShellTest, MessageLineInputSplitsAtTheFirstComma) {
    const InputCase cases[] = {
        {"key ENTER", 1, 0, 0, 0, 0, "old ", "old"},
        {"type 12\nkey ENTER", 0, '1', 0, 1, 0, "12  ", "old"},
        {"type 12,5\nkey ENTER", 0, '1', 3, 1, 1, "12  ", "5   "},
        {"type ,5\nkey ENTER", 0, ',', 1, 0, 0, "old ", "old"},
        {"type 12,\nkey ENTER", 0, '1', 3, 0, 0, "old ", "old"},
        {"type ABCDEF,X,Y\nkey ENTER", 0, 'A', 7, 1, 1, "ABCD", "X,Y   "},
        {"type 1x\nkey BACKSPACE\nkey ENTER", 0, '1', 0, 1, 0, "1   ", "old"},
        {"type 12\nkey LEFT\nkey ENTER", 0, '1', 0, 1, 0, "1   ", "old"},
        {"type 1\nkey LEFT\nkey ENTER", 1, 0, 0, 0, 0, "old ", "old"},
    };
    for (const auto& c : cases) {
        Shell& s = shell("AWCOMPS", c.typed);
        // Both parts start with known text, so a part that the routine leaves alone can be told
        // from one it writes.
        s.InputFirstPart = "old ";
        s.InputSecondPart = "old";
        s.MessageText = "Value: ";
        s.MessageLineInput();
        const ResultBlock& r = s.result();
        EXPECT_EQ(r.status, c.status) << c.typed;
        EXPECT_EQ(r.x, c.x) << c.typed;
        // For an empty line the comma position is not compared.
        if (c.status == 0) {
            EXPECT_EQ(r.item, c.item) << c.typed;
        }
        EXPECT_EQ(r.menu, c.menu) << c.typed;
        EXPECT_EQ(r.value, c.value) << c.typed;
        EXPECT_EQ(s.InputFirstPart, c.first) << c.typed;
        EXPECT_EQ(s.InputSecondPart, c.second) << c.typed;
    }
}

TEST_F(ShellTest, LineEditorLimitsTheLineAndShowsTheCursor) {
    Shell& s = shell("AWCOMPS", "type 1234567890\nkey ENTER");
    // The prompt takes 30 of the 39 places, which leaves nine: the tenth digit, 0, is dropped.
    s.MessageText = std::string(30, 'P');
    s.MessageLineEditor();
    EXPECT_EQ(s.MessageText, "123456789") << "prompt and text hold 39 characters";

    Shell& t = shell("AWCOMPS", "type AB\nkey BACKSPACE\ntype C\nkey #156\nkey ENTER");
    t.MessageText = "Name: ";
    t.MessageLineEditor();
    EXPECT_EQ(t.MessageText, "AC#") << "backspace removes, the pound key types #";

    Shell& b = shell("AWBLOCK", "key #156\nkey ENTER");
    b.MessageText = "X: ";
    b.MessageLineEditor();
    EXPECT_EQ(b.MessageText, "\x9C") << "the block program takes code 156 as it comes";

    Shell& c = shell("AWCOMPS", "type Q\nkey ENTER");
    c.MessageText = "Name: ";
    c.MessageLineEditor();
    // The kernel's line still shows the prompt, the text and character 11 as cursor, while
    // MessageText holds the typed text alone.
    EXPECT_EQ(machine->kernel().graphics().messageLine, "Name: Q\x0B");
}

// A sign or a D may stand only in front and one point is allowed: "D12" passes, but "1-2", "A1"
// and even the trailing blank of "12 " set InputError to 1.
TEST_F(ShellTest, NumericCheck) {
    const std::pair<const char*, int16_t> cases[] = {
        {"+1.5", 0}, {"D12", 0}, {"-3", 0}, {"42", 0}, {".5", 0},
        {"1.2.3", 1}, {"1,5", 1}, {"1-2", 1}, {"12 ", 1}, {"A1", 1},
    };
    for (const auto& [text, error] : cases) {
        Shell& s = shell("AWHOLES", std::string("type ") + text + "\nkey ENTER");
        s.MessageText = "Size: ";
        s.NumericInputCheck();
        EXPECT_EQ(s.InputError, error) << text;
    }
}

TEST_F(ShellTest, KeyTypedAheadIsTakenOutWithABeep) {
    Shell& s = shell("AWCOMPS", "type 7\nkey ENTER");
    // This key waits in the keyboard itself, apart from the script. The input must take it out
    // before it reads the scripted 7, or the line would begin with x.
    machine->keyboard().type(Key::character('x'));
    machine->speaker().clearRecord();
    s.MessageText = "N: ";
    s.MessageLineInput();
    // The key is kept with 128 added: x is 120, so the word holds 248.
    EXPECT_EQ(s.PendingKey, 'x' + 128);
    EXPECT_EQ(s.MessageText, "7");
    ASSERT_FALSE(machine->speaker().tones().empty());
    EXPECT_EQ(machine->speaker().tones().front(), (Tone{200, 2}));
}

TEST_F(ShellTest, TheLibraryAndUtilitiesFlushWithAQuieterBeep) {
    for (const char* program : {"AWSYMLIB", "AWTOOLS"}) {
        Shell& s = shell(program, "key ENTER");
        machine->keyboard().type(Key::character('x'));
        machine->speaker().clearRecord();
        // Called directly, without an input around it, so exactly one tone may be on record.
        s.KeyboardFlush();
        ASSERT_EQ(machine->speaker().tones().size(), 1u) << program;
        EXPECT_EQ(machine->speaker().tones().front(), (Tone{100, 1})) << program;
    }
}

// One press of a function key under one program. A trap can set the code and click, or click
// alone; code -1 with hertz 0 means that the program has no trap for the key.
struct TrapCase {
    const char* program;
    int key;
    int16_t code;  // FunctionKeyCode after the press (-1: untouched)
    Tone tone;     // hertz 0: no click
};

TEST_F(ShellTest, FunctionKeyTrapsPerProgram) {
    const TrapCase cases[] = {
        {"AWCOMPS", 1, 1, {38, 2}},  {"AWCOMPS", 9, 9, {38, 2}},   {"AWCOMPS", 10, 10, {58, 2}},
        {"AWBLOCK", 3, 3, {58, 2}},  {"AWSYMLIB", 10, 10, {58, 1}}, {"AWSYMLIB", 1, -1, {0, 0}},
        {"AWMENU", 1, 1, {37, 1}},   {"AWMENU", 2, -1, {0, 0}},     {"AWJOBPAR", 1, -1, {0, 0}},
        {"AWEXIT", 10, -1, {0, 0}},  {"AWTOOLS", 10, -1, {38, 1}},
    };
    for (const auto& c : cases) {
        Shell& s = shell(c.program, "key F" + std::to_string(c.key) + "\nkey ENTER");
        // No key has the number -1, so a code still at -1 proves that the trap did not write it.
        s.functionKeyCode() = -1;
        machine->speaker().clearRecord();
        Key k = machine->keyboard().read();
        // F10 in AWTOOLS leaves the code at -1 but clicks, so it counts as trapped: the read
        // swallows it and returns the ENTER behind it. F2 in AWMENU does neither and comes out of
        // the read itself.
        bool trapped = c.code != -1 || c.tone.hertz != 0;
        EXPECT_EQ(k, trapped ? keys::kEnter : keys::function(c.key))
            << c.program << " F" << c.key << ": a trapped key never comes out, another one does";
        EXPECT_EQ(s.functionKeyCode(), c.code) << c.program << " F" << c.key;
        if (c.tone.hertz) {
            ASSERT_EQ(machine->speaker().tones().size(), 1u) << c.program;
            EXPECT_EQ(machine->speaker().tones()[0], c.tone) << c.program << " F" << c.key;
        } else {
            EXPECT_TRUE(machine->speaker().tones().empty()) << c.program << " F" << c.key;
        }
    }
}

TEST_F(ShellTest, UtilitiesAndSetupTrapsUseWordsOfTheirOwn) {
    Shell& t = shell("AWTOOLS", "key F10\nkey ENTER");
    t.functionKeyCode() = 0;
    machine->keyboard().read();
    EXPECT_EQ(t.OwnF10Word, 10);
    EXPECT_EQ(t.functionKeyCode(), 0);

    // Traps run while a read looks for a key to return. The first read passes three F1 presses and
    // stops at ENTER; the second meets the fourth press, which sets the counter from 3 back to 0.
    Shell& s = shell("AWCONFIG", "key F1\nkey F1\nkey F1\nkey ENTER\nkey F1\nkey ENTER");
    machine->keyboard().read();
    EXPECT_EQ(s.SetupPressCounter, 3);
    machine->keyboard().read();
    EXPECT_EQ(s.SetupPressCounter, 0) << "the fourth press wraps";
}

// A failed chain prints the error and beeps for both programs, but they go on differently:
// AWSYMLIB ends with ProgramEnd, AWMENU asks for a chain to AWMENU.
TEST_F(ShellTest, ChainingToAMissingProgram) {
    Shell& s = shell("AWSYMLIB", "");
    machine->speaker().clearRecord();
    s.MessageText = "AWNOSUCH";
    EXPECT_THROW(s.ChainWithFallback(), ProgramEnd);
    std::string screen = machine->screen().dump();
    EXPECT_NE(screen.find("INTERNAL CHAINING ERROR. MISSING MODULE\nCANNOT CONTINUE"), std::string::npos) << screen;
    EXPECT_EQ(machine->speaker().tones().back(), (Tone{2000, 2}));

    ASSERT_TRUE(machine->programs().contains("AWMENU"));
    machine->speaker().clearRecord();
    Shell& m = shell("AWMENU", "");
    m.MessageText = "AWNOSUCH";
    // chainTarget catches only a chain request, so a ProgramEnd here would leave the lambda and
    // fail the test.
    EXPECT_EQ(test::chainTarget([&] { m.ChainWithFallback(); }), "AWMENU") << "the main menu starts itself again";
    screen = machine->screen().dump();
    EXPECT_NE(screen.find("INTERNAL CHAINING ERROR. MISSING MODULE\nCANNOT CONTINUE"), std::string::npos)
        << screen;
    EXPECT_EQ(machine->speaker().tones().back(), (Tone{2000, 2}));
}

// Goes to the graphics screen and back on one shell, since the message line is checked while the
// kernel holds the screen and the text colours only after it has let go.
TEST_F(ShellTest, ScreensSwitchTheKernel) {
    Shell& s = shell("AWCOMPS", "");
    s.GraphicsModeScreen();
    EXPECT_TRUE(machine->kernel().graphics().holdsScreen);
    EXPECT_EQ(s.StartX, machine->kernel().config().windowWidth);
    s.MessageText = "Not a GERBER artwork pad";
    s.MessageLine();
    // The message is 24 characters long and must be the very start of the visible text.
    EXPECT_EQ(machine->visibleText().substr(0, 24), "Not a GERBER artwork pad");
    s.MessageLineClear();
    EXPECT_EQ(machine->kernel().graphics().messageLine, "");
    s.TextModeScreen();
    EXPECT_FALSE(machine->kernel().graphics().holdsScreen);
    EXPECT_EQ(machine->screen().cell(1, 1).fg, 10);
    EXPECT_EQ(machine->screen().cell(1, 1).bg, 1);
}

}  // namespace
}  // namespace aw
