/*
 * Builds a complete machine with one graphics program on it, for tests of the shared frame.
 * writeFrameMenus generates the menu, text and comment files, FrameProgram supplies a program that
 * has little beyond the shared handlers, and FrameSession ties both together. Constructing a
 * session writes the files and creates the program; start then runs the frame's start-up, after
 * which script can queue further operator steps. Tests read the outcome through the kernel items,
 * the message line, the screen and the recorded tones.
 */
#pragma once
// A recreation program's frame on a whole machine: the program's menu, text and comment files (the
// recreation programs' menu numbers), its shell and frame, and the script as the operator.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "recreate/graphics_program.h"
#include "recreate/menu_files.h"
#include "recreate/recreation_frame.h"
#include "support/suite_profiles.h"
#include "support/test_machine.h"

namespace aw::test {

// Kernel text of entry e of menu m (e = 0: the heading).
inline int16_t frameText(int m, int e) {
    // Entry 13 of menu 50 gets text 1000 + 5000 + 13 = 6013. Numbers stay distinct as long as
    // entries are below 100, and the highest used here, 11016 for menu 100, fits 16 bits.
    return static_cast<int16_t>(1000 + 100 * m + e);
}

// The menus of the frame tests: root, prefix switch, question and message boxes, file menu, list
// menu, placement menu, view menu with zoom presets 1..100 on entries 11..17, grid, display and
// toggle menus, next steps and layers.
inline void writeFrameMenus(TestMachine& m, const std::string& program) {
    // One menu entry; value is the number it carries, such as the zoom of a preset or, in menu 53,
    // the number of the menu it belongs with.
    struct E {
        int entry;
        int value;
        const char* kind;
        const char* text;
    };
    // One menu with its heading; layers adds the word LAYERS to its line in the menu file.
    struct M {
        int menu;
        const char* heading;
        std::vector<E> entries;
        bool layers = false;
    };
    std::vector<E> file;
    for (int e = 1; e <= 16; ++e) file.push_back({e, 0, "COMMAND", "File entry"});
    std::vector<E> layers;
    // Layers count from 0 but entries from 1, because entry 0 stands for the heading: layer 15 is
    // entry 16.
    for (int l = 0; l < 16; ++l) layers.push_back({l + 1, l, "COMMAND", "Layer"});
    // Tests name these menus and entries by number in their scripts, and the zoom presets by
    // value, so a change here has to be carried through to them.
    const std::vector<M> menus = {
        {0, "MAIN", {{1, 0, "COMMAND", "Exit"}, {4, 0, "COMMAND", "Sweep"}, {12, 0, "SELECT", "Mode"}}},
        {3, "PREFIX", {{8, 0, "SELECT", "Prefix off"}, {9, 0, "SELECT", "Prefix on"}}},
        {4, "CONFIRM", {{1, 0, "COMMAND", "NO"}, {2, 0, "COMMAND", "YES"}}},
        {5, "NOTE", {{1, 0, "COMMAND", "OK"}}},
        {8, "FILES", file},
        {27,
         "LISTS",
         {{10, 0, "COMMAND", "Statistics"},
          {11, 0, "COMMAND", "Other"},
          {12, 0, "COMMAND", "Files"},
          {13, 0, "COMMAND", "Nets"},
          {14, 0, "COMMAND", "Components"},
          {15, 0, "COMMAND", "Devices"},
          {16, 0, "COMMAND", "Symbols"}}},
        {40, "PLACE", {{1, 0, "COMMAND", "Place"}}},
        {50,
         "VIEW",
         {{1, 0, "COMMAND", "Reselect"},
          {4, 0, "COMMAND", "Fit"},
          {5, 0, "COMMAND", "Centre"},
          {6, 0, "COMMAND", "Find"},
          {11, 1, "SELECT", "Zoom 1"},
          {12, 2, "SELECT", "Zoom 2"},
          {13, 5, "SELECT", "Zoom 5"},
          {14, 10, "SELECT", "Zoom 10"},
          {15, 20, "SELECT", "Zoom 20"},
          {16, 50, "SELECT", "Zoom 50"},
          {17, 100, "SELECT", "Zoom 100"}}},
        {51,
         "GRID",
         {{4, 1, "SELECT", "G1"},
          {5, 2, "SELECT", "G2"},
          {6, 3, "SELECT", "G3"},
          {7, 4, "SELECT", "G4"},
          {11, 0, "COMMAND", "Value"},
          {13, 1, "SELECT", "Gr1"},
          {14, 2, "SELECT", "Gr2"},
          {15, 3, "SELECT", "Gr3"},
          {16, 4, "SELECT", "Gr4"}}},
        {52, "QUIET", {{1, 0, "COMMAND", "Quiet"}}},
        {53, "TOGGLES", {{1, 54, "COMMAND", "Pads"}}},
        {54, "PADS", {{10, 0, "SELECT", "Marks"}, {11, 0, "SELECT", "True size"}}},
        {55, "NETS", {{10, 0, "SELECT", "Off"}, {11, 0, "SELECT", "On"}}},
        {56, "QUIET2", {{1, 0, "COMMAND", "Quiet"}}},
        {60, "NEXT", {{3, 0, "COMMAND", "Sweep"}, {9, 0, "COMMAND", "Tracks"}, {12, 0, "COMMAND", "Holes"}}},
        {100, "LAYERS", layers, true},
    };
    std::string men = "MENUFILE\r\nVERSION 1\r\n";
    std::string txt = "TEXTFILE\r\nVERSION 1\r\nOWNER " + program + "\r\n";
    const std::string cmt = "COMMENTFILE\r\nVERSION 1\r\n";
    for (const M& menu : menus) {
        // Menu 4 becomes "MENU 4 1400 0 -" and menu 100 becomes "MENU 100 11000 0 0 LAYERS".
        men += "MENU " + std::to_string(menu.menu) + " " + std::to_string(frameText(menu.menu, 0)) + " 0 " +
               (menu.menu == 0 || menu.menu == 4 || menu.menu == 5 ? "-" : "0") +
               (menu.layers ? " LAYERS" : "") + "\r\n";
        txt += "TEXT " + std::to_string(frameText(menu.menu, 0)) + " " + menu.heading + "\r\n";
        for (const E& e : menu.entries) {
            // The menu file refers to a text by number and the text file defines it, so both must
            // use the same frameText value. Entry 13 of menu 50 gives "ENTRY 50 13 6013 5 SELECT"
            // here and "TEXT 6013 Zoom 5" below.
            men += "ENTRY " + std::to_string(menu.menu) + " " + std::to_string(e.entry) + " " +
                   std::to_string(frameText(menu.menu, e.entry)) + " " + std::to_string(e.value) + " " +
                   e.kind + "\r\n";
            txt += "TEXT " + std::to_string(frameText(menu.menu, e.entry)) + " " + e.text + "\r\n";
        }
    }
    // The three files share the program's name, so the program given to a session decides which
    // files are written.
    for (const auto& [ext, text] : {std::pair{".MEN", men}, std::pair{".TXT", txt}, std::pair{".CMT", cmt}})
        writeFile(m.hostFile("C:\\AW\\" + program + ext), text);
}

// A graphics program of the frame's shared handlers only; `own` serves the rows that stand for the
// program's own.
class FrameProgram final : public GraphicsProgram {
public:
    using Row = FrameRow<FrameProgram>;

    FrameProgram(ProgramContext& context, const GraphicsProfile& profile)
        : GraphicsProgram(context, profile) {}
    // Does nothing; tests call the overload that takes rows.
    void run() override {}

    // Does not return, so a test gets control back only through an exception such as a chain or
    // the program's end.
    [[noreturn]] void run(std::span<const Row> rows) { runRows<FrameProgram>(rows); }
    // With no function set the row reports true, so own needs to be filled only when a test wants
    // to count calls or return false.
    bool ownRow() { return own ? own() : true; }

    std::function<bool()> own;
};

// The rows every recreation program shares.
inline constexpr FrameProgram::Row kSharedRows[] = {
    {RecreationFrame::kMainMenu, 1, &FrameProgram::leaveToCaller, After::Keep},
    {RecreationFrame::kListMenu, kAnyEntry, &FrameProgram::listRequest, After::Keep},
    {kFileMenu, kAnyEntry, &FrameProgram::fileMenu, After::Keep},
};

class FrameSession {
public:
    // The files are written and the script is emptied before the program object is made, so both
    // are in place for whatever it does with the machine. The config strings go to the machine
    // unchanged.
    explicit FrameSession(std::string program = "AWHOLES", std::vector<std::string> config = {})
        : program_(std::move(program)), machine_(std::move(config)) {
        writeFrameMenus(machine_, program_);
        machine_.script("");
        program_object_ = std::make_unique<FrameProgram>(machine_->context(), graphicsProfileOf(program_));
    }

    void script(const std::string& text) {
        machine_.script(text);
        // Forgetting the earlier tones makes tonesOf count from the latest script on.
        machine_->speaker().clearRecord();
    }
    // The start-up with the script as the operator.
    void start(const std::string& text = "", const RecreationFrame::StartUpSteps& steps = {}) {
        // The script comes first because the start-up may already need the operator; tones of the
        // start-up itself are therefore still counted.
        script(text);
        frame().StartUp(steps);
    }

    TestMachine& testMachine() { return machine_; }
    Machine& machine() { return *machine_; }
    ResidentKernel& kernel() { return machine_->kernel(); }
    Shell& sh() { return program_object_->shell(); }
    KernelClient& k() { return sh().kernel(); }
    RecreationFrame& frame() { return program_object_->frame(); }
    FrameProgram& program() { return *program_object_; }
    std::string messageLine() { return kernel().graphics().messageLine; }
    std::string screenText() { return machine_->screen().dump(); }
    int tonesOf(int hertz) {
        int n = 0;
        // The comparison adds 1 for a tone of exactly this pitch and 0 otherwise.
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == hertz;
        return n;
    }
    std::string itemText(int16_t item) {
        const NamedItem* i = kernel().items().find(item);
        return i ? i->name : std::string("<none>");
    }

private:
    // The order of these members matters: the machine needs program_ for its files, and the
    // program object, built on the machine's context, is destroyed before the machine.
    std::string program_;
    TestMachine machine_;
    std::unique_ptr<FrameProgram> program_object_;
};

}  // namespace aw::test
