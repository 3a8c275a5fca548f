#pragma once
#include "platform/program_loader.h"
#include "shell/shell.h"
#include "utilities/utility_session.h"

namespace aw {

// AWTOOLS: the general utilities. A program that needs one of its functions leaves a request in the
// utility call items and chains here; AWTOOLS performs the function, writes the reply in place of
// the request and chains back to the caller.
class AwTools final : public Program {
public:
    static constexpr ProgramProfile kProfile{
        .name = "AWTOOLS",
        .shell = {.registersKeyCode = false,
                  .traps = KeyTraps::F10OwnWord,
                  .legendOff = true,
                  .quietFlush = true},
    };

    explicit AwTools(ProgramContext& context) : sh_(context, kProfile), session_(sh_) {}
    void run() override;

private:
    void startUp();
    bool readRequest();
    void readArguments();
    void dispatch();
    [[noreturn]] void reply();
    [[noreturn]] void refuse();
    [[noreturn]] void callerNotFound();
    // The message on a cleared text screen with a beep; the program ends after a key.
    [[noreturn]] void stopAfterKey(std::string_view message);
    [[noreturn]] void setupFileDefective();
    std::string slotText(int slot);

    Shell sh_;
    UtilitySession session_;
};

}  // namespace aw
