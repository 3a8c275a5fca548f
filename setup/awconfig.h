#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "platform/run_error.h"
#include "setup/aperture_table_file.h"
#include "setup/device_list.h"
#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw {

// AWCONFIG, the default parameters setup program: the system defaults of the whole suite, kept in the
// setup file, edited on text screens (and the colours and layers on the graphics screen), and the
// choice of the current aperture table and of the interaction device. Each screen writes the setup
// file when it is accepted; the main menu brings the values into the kernel at its next entry.
class AwConfig final : public Program {
public:
    static constexpr std::string_view kOwnName = "AWCONFIG";
    static constexpr std::string_view kMainMenuProgram = "AWMENU";
    static constexpr std::string_view kApertureEditor = "AWDCODES";
    static constexpr ProgramProfile kProfile{
        .name = kOwnName,
        .shell = {.form = StartForm::Short,
                  .registersRecordBlock = false,
                  .traps = KeyTraps::F1Counter,
                  .fetchesVersion = true,
                  .textScreenProgram = true},
    };

    // The zones of the main menu.
    enum Zone : int16_t {
        kWorkingOptionsZone = 1,
        kTextSizeZone,
        kTraceWidthZone,
        kPadSizeZone,
        kTextLineWidthZone,
        kSelectApertureZone,
        kUpdateApertureZone,
        kDisplayOptionsZone,
        kUnitZone,
        kMenuCursorZone,
        kBackupZone,
        kDirectoriesZone,
        kReturnZone,
    };

    explicit AwConfig(ProgramContext& context) : sh_(context, kProfile) {}
    void run() override;

private:
    void SetupMainMenu();
    void mainMenuScreen();
    // Runs the screen of a zone; false for a zone that is no item.
    bool dispatch(int16_t zone);
    void SetupAccept();
    void SetupErrorTrap(const RunError& error);
    void selectApertureTable();
    [[noreturn]] void leaveToMainMenu();

    // The option screens.
    void workingOptions();
    void workingOptionsScreen();
    void WorkingOptionsStatus();
    void unitOfMeasure();
    void menuCursor();
    void automaticBackup();
    void DirectorySetup();
    void displayOptions();
    // Returns only when the setup file could not be written; the values then go on to the main menu.
    void DeviceSelection();

    Shell sh_;
    std::string systemDirectory_;
    SetupFileContents setup_;
    std::optional<ApertureTableLoader> aperture_;
    DeviceDriverList devices_;
    // A screen changed a value since the main menu was shown last.
    bool changed_ = false;
    // Changes that a failed write or a run-time error left out of the setup file: the next accept
    // writes them.
    bool unwritten_ = false;
};

}  // namespace aw
