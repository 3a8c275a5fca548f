#include "host/machine.h"

#include <array>
#include <fstream>
#include <sstream>
#include <string_view>

#include "apertures/awcount.h"
#include "apertures/awdcodes.h"
#include "apertures/host_programs.h"
#include "artwork/awbuild.h"
#include "artwork/awimport.h"
#include "editor/awblock.h"
#include "editor/awedit.h"
#include "editor/awshape.h"
#include "editor/awsymlib.h"
#include "mainmenu/awboot.h"
#include "mainmenu/awexit.h"
#include "mainmenu/awmenu.h"
#include "mainmenu/user_programs.h"
#include "mainmenu/zormenu.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "platform/system_fill.h"
#include "recreate/awcomps.h"
#include "recreate/awholes.h"
#include "recreate/awnets.h"
#include "recreate/awsweep.h"
#include "recreate/awtracks.h"
#include "resident/database_backup.h"
#include "setup/awconfig.h"
#include "setup/awjobpar.h"
#include "setup/setup_file.h"
#include "utilities/awtools.h"

namespace aw {

using namespace aw::resident;

std::filesystem::path defaultDataDir() { return AW_DATA_DIR; }

namespace {

// The operator's files among the shipped ones: put into a root once, then the operator's to keep,
// change or delete. AWKERNEL.CFG is one of them: it configures the machine the suite runs on (memory,
// drivers, the drawing area), and every setting it lacks falls back to the kernel's own default.
// Every other shipped file is the suite's own and follows the version of aw.
constexpr std::array<std::string_view, 7> kOperatorFiles{
    "GSETUP.PRM", "A_PER.PRM", "*.APT", "USERCODE.GER", "AWBOOT.PRM", "DRIVER.LST", "AWKERNEL.CFG"};
std::string_view nameOf(const ProgramProfile& profile) { return profile.name; }
std::string_view nameOf(const GraphicsProfile& profile) { return profile.program.name; }

// A program of the suite under the name its profile gives.
template <class P>
void addProgram(ProgramRegistry& registry, ProgramContext& context) {
    registry.add(std::string(nameOf(P::kProfile)), [&context] { return std::make_unique<P>(context); });
}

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
    // What a session killed in the middle of a write left behind goes first.
    removeLeftoverTemporaries(options_.root);
    notes_ = fillSystemDirectory(drive_, options_.dataDir.empty() ? defaultDataDir() : options_.dataDir,
                                 kOperatorFiles);
    makeSetupDirectories();

    // The kernel is loaded before the suite starts, with what its configuration file sets.
    // A configuration file that is missing, or that the drive refuses, leaves the kernel its defaults.
    std::string cfgText;
    constexpr const char* kConfigFile = "C:\\AW\\AWKERNEL.CFG";
    if (drive_.fileExists(kConfigFile)) cfgText = readHostFile(drive_.hostPath(kConfigFile));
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
    addProgram<AwBoot>(registry_, ctx);
    addProgram<AwExit>(registry_, ctx);
    addProgram<AwMenu>(registry_, ctx);
    addProgram<ZorMenu>(registry_, ctx);
    addProgram<AwTools>(registry_, ctx);
    addProgram<AwImport>(registry_, ctx);
    addProgram<AwBuild>(registry_, ctx);
    addProgram<AwHoles>(registry_, ctx);
    addProgram<AwNets>(registry_, ctx);
    addProgram<AwEdit>(registry_, ctx);
    addProgram<AwComps>(registry_, ctx);
    addProgram<AwTracks>(registry_, ctx);
    addProgram<AwSweep>(registry_, ctx);
    addProgram<AwCount>(registry_, ctx);
    addProgram<AwDcodes>(registry_, ctx);
    addProgram<ZorBoard>(registry_, ctx);
    addProgram<ZorPlot>(registry_, ctx);
    addProgram<AwConfig>(registry_, ctx);
    addProgram<AwJobpar>(registry_, ctx);
    addProgram<AwSymlib>(registry_, ctx);
    addProgram<AwBlock>(registry_, ctx);
    addProgram<AwShape>(registry_, ctx);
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
