#include "host/machine.h"

#include <fstream>
#include <sstream>

#include "artwork/awbuild.h"
#include "artwork/awimport.h"
#include "mainmenu/awboot.h"
#include "mainmenu/awexit.h"
#include "mainmenu/awmenu.h"
#include "mainmenu/user_programs.h"
#include "mainmenu/zormenu.h"
#include "platform/run_error.h"
#include "resident/database_backup.h"
#include "setup/setup_file.h"
#include "utilities/awtools.h"

namespace aw {

using namespace aw::resident;

std::filesystem::path defaultDataDir() { return AW_DATA_DIR; }

namespace {
std::string readHostFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

Machine::Machine(MachineOptions options)
    : options_(std::move(options)),
      drive_((std::filesystem::create_directories(options_.root), options_.root)),
      loader_(registry_, screen_, keyboard_) {
    drive_.populateFrom(options_.dataDir.empty() ? defaultDataDir() : options_.dataDir);
    makeSetupDirectories();

    // The kernel is loaded before the suite starts, with what its configuration file sets.
    std::string cfgText;
    std::filesystem::path cfgPath = drive_.hostPath("C:\\AW\\AWKERNEL.CFG");
    if (std::filesystem::exists(cfgPath)) cfgText = readHostFile(cfgPath);
    for (const auto& line : options_.configLines) cfgText += "\n" + line;
    std::vector<ConfigProblem> problems;
    KernelConfig config = parseKernelConfig(cfgText, &problems);
    for (const auto& p : problems)
        notes_.push_back("AWKERNEL.CFG line " + std::to_string(p.line) + ": " + p.message);

    KernelDevices devices{&screen_, &keyboard_, nullptr, &speaker_, &drive_};
    kernel_ = std::make_unique<ResidentKernel>(devices, std::move(config));
    kernel_->setStrict(options_.strict);
    context_ = std::make_unique<ProgramContext>(ProgramContext{*kernel_, screen_, keyboard_, speaker_, drive_, registry_});
    loader_.setBetweenPrograms([this] {
        kernel_->dropRegistrations();
        keyboard_.clearTraps();
    });
    registerPrograms();
}

Machine::~Machine() = default;

void Machine::makeSetupDirectories() {
    // The job, library, device, backup and parameter folders that the setup file names are there
    // from the start (a new root, or one whose folders were removed); those of the defaults when the
    // file cannot be read, as the main menu then goes on with them.
    SetupFileRead setup = readSetupFile(drive_, "C:\\AW\\");
    const DirectoryStrings d =
        setup.state == SetupFileState::Read ? setup.parse.values.directories : DirectoryStrings{};
    for (const std::string& dir :
         {d.schematicLibrary, d.layoutLibrary, d.deviceLibrary, d.jobFiles, d.backup, d.parameter}) {
        try {
            if (!dir.empty() && !drive_.directoryExists(dir)) drive_.makeDirectory(dir);
        } catch (const RunError& e) {
            notes_.push_back("cannot make the folder " + dir + ": " + e.what());
        }
    }
}

void Machine::registerPrograms() {
    ProgramContext& ctx = *context_;
    registry_.add("AWBOOT", [&ctx] { return std::make_unique<AwBoot>(ctx); });
    registry_.add("AWEXIT", [&ctx] { return std::make_unique<AwExit>(ctx); });
    registry_.add("AWMENU", [&ctx] { return std::make_unique<AwMenu>(ctx); });
    registry_.add("ZORMENU", [&ctx] { return std::make_unique<ZorMenu>(ctx); });
    registry_.add("AWTOOLS", [&ctx] { return std::make_unique<AwTools>(ctx); });
    registry_.add("AWIMPORT", [&ctx] { return std::make_unique<AwImport>(ctx); });
    registry_.add("AWBUILD", [&ctx] { return std::make_unique<AwBuild>(ctx); });
    // Last: a name of USERCODE.GER never replaces a program of the suite.
    registerUserPrograms(registry_, ctx);
}

void Machine::run(const std::string& first) {
    try {
        loader_.run(first);
    } catch (const SessionEnded&) {
    } catch (...) {
        unload();
        throw;
    }
    unload();
}

void Machine::unload() {
    // Nothing the operator did is dropped silently: unsaved work goes to the backup directory.
    exitBackup_ = backupUnsavedWork(*kernel_);
}

std::string Machine::visibleText() const {
    const GraphicsState& g = kernel_->graphics();
    if (!g.holdsScreen) return screen_.dump();
    return g.messageLine + "\n" + g.promptField + "\n";
}

}  // namespace aw
