#pragma once
#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

// AWEXIT: at the end of the work, returns the screen to plain text when the kernel still holds the
// graphics screen.
class AwExit final : public Program {
public:
    static constexpr ProgramProfile kProfile{
        .name = "AWEXIT",
        .shell = {.form = StartForm::Short, .textScreenProgram = true},
    };

    explicit AwExit(ProgramContext& context) : sh_(context, kProfile) {}
    void run() override;

private:
    static constexpr int kScreenStateThreshold = 24;
    Shell sh_;
};

}  // namespace aw
