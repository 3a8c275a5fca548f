#pragma once
// What every program does around its own logic: start-up and traps, the text and graphics screens,
// the message line with its line editor, and chaining. A program owns one Shell; the registered
// words live here, so the kernel writes into the program that is running.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/kernel_client.h"
#include "kernel/registered_words.h"
#include "shell/program_context.h"
#include "shell/program_profile.h"

namespace aw {

class Shell final {
public:
    Shell(ProgramContext& context, const ProgramProfile& profile);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    ProgramContext& context() { return ctx_; }
    KernelClient& kernel() { return kernel_; }
    RegisteredWords& words() { return words_; }
    ResultBlock& result() { return words_.result; }
    int16_t& functionKeyCode() { return words_.functionKeyCode; }
    const std::string& name() const { return name_; }
    const ShellTraits& traits() const { return traits_; }

    // The common start-up, in the program's own form.
    void InitCommon();

    void TextModeScreen();
    void GraphicsModeScreen();
    void MessageLine();
    void MessageLineClear();
    void PromptText();
    void KeyboardFlush();
    void MessageLineEditor();
    void MessageLineInput();
    // A line asked on the message line behind `prompt`: what was typed, or nothing when the operator
    // gave an empty line. The result words are those of MessageLineInput.
    std::optional<std::string> AskLine(std::string_view prompt);
    void NumericInputCheck();

    // Chains to the program named in MessageText; when it cannot be started, tells the operator and
    // stops (the main menu starts itself again instead).
    [[noreturn]] void ChainWithFallback();
    // A direct chain: a failure is a file-not-found run-time error in the caller.
    [[noreturn]] void chain(std::string_view program);
    // END.
    [[noreturn]] void end();

    // Shared text and results of the routines above.
    std::string MessageText;
    std::string InputFirstPart = "    ";
    std::string InputSecondPart;
    int16_t InputError = 0;
    int16_t PendingKey = 0;
    // The start cursor position kept by GraphicsModeScreen (the drawing area's size in pixels).
    int16_t StartX = 0;
    int16_t StartY = 0;
    // The version title as the top line of the screens: 80 characters.
    std::string VersionLine;
    float Pi = 0;
    // The setup program's F1 press counter and the utilities program's own F10 word.
    int SetupPressCounter = 0;
    int16_t OwnF10Word = 0;

private:
    void installTraps();
    void click(int hertz, double ticks) { ctx_.speaker.sound(hertz, ticks); }

    ProgramContext& ctx_;
    std::string name_;
    ShellTraits traits_;
    RegisteredWords words_;
    KernelClient kernel_;
};

// What the operator is told of a menu, text or comment file that Menu.LoadFile just refused: "FILE "
// + name + " NOT FOUND" when it is missing; when it is there but damaged, that and what the kernel
// found wrong (the line and why).
std::string MenuFileLoadMessage(Shell& shell, std::string_view file);

// The rule of NumericInputCheck: digits, one point, and a sign or a D only in front.
bool NumericTextValid(std::string_view text);

// A real number as a short text with n decimals and no exponent; the integer part, sign included,
// keeps at most `integerWidth` characters (4 in every program but the block program, which keeps 7).
std::string FixedDecimalFormatter(float v, int n, int integerWidth = 4);

}  // namespace aw
