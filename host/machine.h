#pragma once
// The machine under the suite: drive, screens, keyboard, speaker, the resident kernel and the
// program loader, wired once for a session. The front ends (headless script, window) drive it.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos_drive.h"
#include "resident/database_backup.h"
#include "platform/keyboard.h"
#include "platform/program_loader.h"
#include "platform/speaker.h"
#include "platform/text_screen.h"
#include "resident/resident_kernel.h"
#include "shell/program_context.h"

namespace aw {

struct MachineOptions {
    std::filesystem::path root = "awroot";
    std::filesystem::path dataDir;  // empty: the data folder the build knows
    bool strict = false;
    // Overrides of the kernel configuration, applied after the configuration file (tests set
    // small capacities here).
    std::vector<std::string> configLines;
};

class Machine final {
public:
    explicit Machine(MachineOptions options);
    ~Machine();

    // Runs the suite from `first` (AWBOOT) until the operator leaves or the input is used up.
    // Returns normally in both cases; a script failure propagates.
    void run(const std::string& first = "AWBOOT");

    void setInput(InputSource* source) { keyboard_.setSource(source); }
    // What an operator sees now: the text screen, or the graphics screen's message line and prompt.
    std::string visibleText() const;

    TextScreen& screen() { return screen_; }
    Keyboard& keyboard() { return keyboard_; }
    Speaker& speaker() { return speaker_; }
    DosDrive& drive() { return drive_; }
    resident::ResidentKernel& kernel() { return *kernel_; }
    ProgramRegistry& programs() { return registry_; }
    ProgramLoader& loader() { return loader_; }
    ProgramContext& context() { return *context_; }
    // What unloading the kernel at the end of the session did about unsaved work.
    const resident::ExitBackup& exitBackup() const { return exitBackup_; }
    // Problems met while reading the kernel configuration, for the start-up message.
    const std::vector<std::string>& notes() const { return notes_; }

private:
    void registerPrograms();
    void makeSetupDirectories();
    void unload();

    MachineOptions options_;
    TextScreen screen_;
    Keyboard keyboard_;
    Speaker speaker_;
    DosDrive drive_;
    std::unique_ptr<resident::ResidentKernel> kernel_;
    ProgramRegistry registry_;
    ProgramLoader loader_;
    std::unique_ptr<ProgramContext> context_;
    std::vector<std::string> notes_;
    resident::ExitBackup exitBackup_;
};

std::filesystem::path defaultDataDir();

}  // namespace aw
