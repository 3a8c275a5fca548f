// aw: the workstation. It plays the machine: drive, screens, keyboard, speaker and the resident
// kernel, then runs the suite's programs from AWBOOT on.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "host/machine.h"
#include "host/window_front_end.h"
#include "platform/script_source.h"
#include "resident/graphics/snapshot.h"

using namespace aw::resident;

namespace {

// Goes to standard output for --help, with status 0, and to standard error from badUsage, with
// status 2. The options are matched by hand in main, so a new one needs a line here as well as a
// branch there.
constexpr const char* kUsage =
    "usage: aw [--window | --headless] [--root DIR] [--script FILE] [--data DIR]\n"
    "\n"
    "  --window        run in a window with the real keyboard, mouse and sound\n"
    "  --headless      run without a window; input comes from the script\n"
    "  --root DIR      the folder that plays drive C: (default ./awroot, made on first start)\n"
    "  --script FILE   the headless session: one command a line (key, type, move, pick, menu, zone,\n"
    "                  click, expect, screen, snapshot, run, quit)\n"
    "  --data DIR      the shipped files that fill C:\\AW\\ (default: the built-in set)\n"
    "  --help          this text\n"
    "\n"
    "Exit status: 0 when the session ran to its end, 1 when an expect failed, 2 on a bad command line.\n";

// Gives back the exit status, so that main can print the reason, show the usage and leave in one
// return statement.
int badUsage(const std::string& why) {
    std::cerr << "aw: " << why << "\n" << kUsage;
    return 2;
}

}  // namespace

// The command line is checked in full, and a script is read and parsed, before a Machine is built.
// The order matters because the Machine constructor makes the root folder and fills it: a mistyped
// option or a broken script ends with status 2 and leaves the disk as it was.
int main(int argc, char** argv) {
    aw::MachineOptions options;
    bool headless = false;
    bool window = false;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the argument after the option and moves i past it, so the loop does not read it
        // again as an option. With nothing left it returns false and leaves i and the target
        // alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--window") {
            window = true;
        } else if (a == "--root") {
            if (!value(v)) return badUsage("--root needs a folder");
            options.root = v;
        } else if (a == "--script") {
            if (!value(script)) return badUsage("--script needs a file");
        } else if (a == "--data") {
            if (!value(v)) return badUsage("--data needs a folder");
            options.dataDir = v;
        } else {
            return badUsage("unknown argument '" + a + "'");
        }
    }
    if (window && headless) return badUsage("--window and --headless exclude each other");
    if (window) {
        if (!script.empty()) return badUsage("--script goes with --headless");
        try {
            aw::Machine machine(options);
            for (const auto& note : machine.notes()) std::cerr << "aw: " << note << "\n";
            // Declared after the machine and so destroyed before it, which is needed because the
            // front end's destructor still reaches into the machine's kernel and speaker.
            aw::WindowFrontEnd front(machine);
            machine.setInput(&front);
            machine.run();
        } catch (const std::exception& e) {
            std::cerr << "aw: " << e.what() << "\n";
            return 1;
        }
        return 0;
    }
    if (!headless) return badUsage("choose --window, or --headless --script FILE");
    if (script.empty()) return badUsage("--headless needs --script FILE");

    std::ifstream in(script, std::ios::binary);
    if (!in) return badUsage("cannot read the script " + script);
    std::stringstream text;
    text << in.rdbuf();
    std::vector<aw::ScriptCommand> commands;
    try {
        // A script that does not parse counts as a bad command line, status 2, while a script that
        // fails during the session gives 1.
        commands = aw::parseScript(text.str());
    } catch (const aw::ScriptError& e) {
        return badUsage(e.what());
    }

    try {
        aw::Machine machine(options);
        for (const auto& note : machine.notes()) std::cerr << "aw: " << note << "\n";
        // The callbacks hold the machine by reference, which works because the machine is declared
        // first and outlives the source.
        aw::ScriptSource source(std::move(commands),
                                {[&machine] { return machine.visibleText(); },
                                 [&machine](const std::string& file) {
                                     std::ofstream out(file, std::ios::binary);
                                     out << machine.visibleText();
                                     // One test after the write also catches a file that could not
                                     // be opened, since the stream is then already in its failed
                                     // state.
                                     if (!out) throw aw::ScriptFailure("cannot write the screen dump " + file);
                                 },
                                 [&machine](const std::string& file) {
                                     std::string why;
                                     if (!aw::resident::writeScreenPicture(machine.kernel(), file, &why))
                                         throw aw::ScriptFailure(why);
                                 }});
        machine.setInput(&source);
        // Machine::run stores the backup result before it returns or passes an exception on, so
        // this can be called on both ways out. It prints nothing when no backup was needed or
        // written.
        auto reportBackup = [&machine] {
            const aw::resident::ExitBackup& b = machine.exitBackup();
            if (b.written) std::cerr << "aw: the unsaved work was backed up to " << b.path << "\n";
            if (b.needed && !b.written)
                std::cerr << "aw: the unsaved work could not be backed up to " << b.path << ": " << b.problem << "\n";
        };
        try {
            machine.run();
        } catch (...) {
            // Reported here and not in the outer handlers, because the machine is already
            // destroyed when those run.
            reportBackup();
            throw;
        }
        reportBackup();
        // Reached only after a normal return from run, and still inside the outer try, so a
        // ScriptFailure raised here also ends in status 1.
        source.finish();
    } catch (const aw::ScriptFailure& e) {
        std::cerr << "aw: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "aw: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
