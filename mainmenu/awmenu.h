#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "platform/run_error.h"
#include "setup/aperture_table_file.h"
#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw {

// AWMENU, the main menu every program returns to. Each entry first brings the kernel up to date
// from the setup file, the aperture table and the menu files, then offers the workstation's
// functions on the text screen and starts the one picked.
class AwMenu final : public Program {
public:
    static constexpr std::string_view kOwnName = "AWMENU";
    // The host system's postprocessing menu, where a run-time error of the main menu leads.
    static constexpr std::string_view kErrorProgram = "ZORMENU";
    static constexpr std::string_view kSetupProgram = "AWCONFIG";
    static constexpr ProgramProfile kProfile{
        .name = kOwnName,
        .shell = {.form = StartForm::Short,
                  .traps = KeyTraps::F1Menu,
                  .fetchesVersion = true,
                  .legendOff = true,
                  .textScreenProgram = true,
                  .restartsItself = true},
    };

    enum class Action { Chain, FileDirectories, UserRoutine, Help, QuitJob };
    struct Item {
        int16_t zone;
        int row;
        int column;
        std::string_view text;
        Action action;
        std::string_view program;  // for Chain
    };
    // The menu: zone number = item number.
    static const Item kItems[11];

    explicit AwMenu(ProgramContext& context);
    void run() override;

private:
    // Entry sequence.
    void jobBackupCheck();
    void setupFileReader();
    void setupCheck();
    void loadApertureTable();
    [[noreturn]] void toSetupProgram();

    // Menu screen and dispatch. The loop returns when the menu screen is to be drawn again.
    void menuScreen();
    void eventLoop();
    bool dispatch(int16_t zone);
    [[noreturn]] void fileDirectories();
    void userRoutine();
    [[noreturn]] void quitJob();
    [[noreturn]] void chainWithFallback(std::string_view program);
    [[noreturn]] void runtimeErrorTrap(const RunError& error);

    Shell sh_;
    std::string systemDirectory_;
    SetupFileContents setup_;
    std::optional<ApertureTableLoader> aperture_;
    // Where the program is, for the error trap: the number of the step that runs.
    int location_ = 0;
};

}  // namespace aw
