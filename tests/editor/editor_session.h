#pragma once
// The symbol editor on a whole machine, laid out as the library program's hand-over leaves it: the
// library's menu set loaded, a fixture symbol of lines, arcs, a rectangle, a circle, texts and three
// connected entries in the kernel, EditSymbol naming it and the editor's bytes set. A live shell
// and the editors' state over it let the routines be called one by one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/symbol_editing.h"
#include "kernel/parameter_map.h"
#include "mainmenu/menu_test_support.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "resident/menus/menu_set.h"
#include "shell/module_resources.h"
#include "shell/symbol_view.h"
#include "support/test_machine.h"

namespace aw::test {

inline constexpr ProgramProfile kEditorTestProfile{.name = "AWEDIT", .shell = kGraphicsShellTraits};

// The fixture's elements by number.
namespace fixture {
inline constexpr int16_t kPadTwoLine = 1;   // LINE (0,0)-(1000,0), layer 1, connected to entry 2
inline constexpr int16_t kPadTwoRiser = 2;  // LINE (1000,0)-(1000,1000), layer 1, entry 2
inline constexpr int16_t kPadThreeArc = 3;  // ARC (2000,0) r 300, 0..180 degrees, layer 2, entry 3
inline constexpr int16_t kPadOneLine = 4;   // LINE (0,0)-(0,-800), layer 1, entry 1
inline constexpr int16_t kLoneLine = 5;     // LINE (3000,1000)-(3500,1000), layer 1, connection 0
inline constexpr int16_t kFrame = 6;        // RECT (-500,-1500) size 4500 x 3500, layer 0
inline constexpr int16_t kOutlineArc = 7;   // ARC (0,0) r 500, 0..90 degrees, layer 15
inline constexpr int16_t kCircle = 8;       // CIRCLE (1000,1500) r 200, layer 0
inline constexpr int16_t kNameText = 9;     // TEXT COMPNAME at (200,200)
inline constexpr int16_t kDescText = 10;    // TEXT COMPDESC at (400,400)
inline constexpr int16_t kFreeLine = 11;    // LINE (2500,1500)-(3000,1500), layer 3, free connection 1
inline constexpr int16_t kFreeRiser = 12;   // LINE (3000,1500)-(3000,1800), layer 3, free connection 1
}  // namespace fixture

class EditorSession {
public:
    explicit EditorSession(std::vector<std::string> config = {}) : machine_(std::move(config)) {
        machine_.script("");
        sh_ = std::make_unique<Shell>(machine_->context(), kEditorTestProfile);
        sh_->InitCommon();
        ModuleResourceLoader(*sh_, "AWSYMLIB");
        sh_->GraphicsModeScreen();
        symbol_ = fixtureSymbol();
        KernelClient& k = sh_->kernel();
        k.AuxParam.Set(param_word::kEditSymbol, symbol_);
        k.Param.Set(param_byte::kLayoutObjectEdit, 0);
        k.Param.Set(param_byte::kBlockEditMode, 0);
        k.Param.Set(param_byte::kSymbolZoom, 10);
        k.Param.Set(param_byte::kConductorWidthIndex, 2);
        k.Param.Set(param_byte::kConductorLayer, 1);
        k.Param.Set(param_byte::kOutlineWidth, 5);
        k.Param.Set(param_byte::kOutlineLayer, 0);
        k.Param.Set(param_byte::kTextSizeIndex, 1);
        k.Param.Set(param_byte::kCoordinateUnit, 0);
        k.Param.Set(param_byte::kDisplayOption24, 1);
        view_ = std::make_unique<ViewControl>(
            *sh_, ViewSettings{.viewMenu = 21, .zoomByte = param_byte::kSymbolZoom});
        grid_ = std::make_unique<GridControl>(*sh_, GridSettings{.gridMenu = 22, .editorForm = true});
        editing_ = std::make_unique<SymbolEditing>(*sh_, *view_, *grid_);
        editing_->Symbol = symbol_;
        view_->ReadZoom();
        // The library program shows the symbol alone before it hands it over.
        k.Param.Set(param_byte::kViewContent, 1);
        k.View.Set(1500, 0, 10);
        SymbolViewRedraw(k, symbol_);
    }

    // Stand-ins for the programs the editor chains to: each notes that it ran and ends.
    void standIns() {
        for (const char* name : {"AWSYMLIB", "AWTRACKS", "AWBLOCK", "AWSHAPE"})
            machine_->programs().add(name,
                                     [this, name] { return std::make_unique<StubProgram>(ran_, name); });
    }
    const std::vector<std::string>& ran() const { return ran_; }
    const std::vector<std::string>& history() { return machine_->loader().history(); }

    // AWEDIT started by the loader with the script, as the library program's chain starts it.
    void run(const std::string& script) {
        buildingDone();
        machine_.run("AWEDIT", script);
    }
    // AWEDIT made and run here, so that its state and the program it chained to can be looked at.
    template <class P, class Look>
    void runAndLook(const std::string& script, Look&& look) {
        buildingDone();
        machine_.script(script);
        P program(machine_->context());
        std::string chained;
        try {
            program.run();
        } catch (const ChainRequest& chain) {
            chained = chain.program();
        } catch (const ProgramEnd&) {
        } catch (const SessionEnded&) {
        }
        look(program, chained);
        machine_->kernel().dropRegistrations();
    }

    int16_t fixtureSymbol() {
        KernelClient& k = sh_->kernel();
        RegisteredWords& w = sh_->words();
        k.DbSymbols.Create(0, "FIXTURE");
        const int16_t s = w.R(10);
        for (int16_t x : {0, 1000, 2000}) k.DbSymbols.AddEntry(s, -1, x, 0, 60, 60, 60, 60, 60, 30, 1);
        auto line = [&](int x1, int y1, int x2, int y2, int layer, int16_t connection) {
            k.DbSymbols.AddElement(s, 3, x1, y1, x2, y2, layer, 10);
            k.DbSymbols.SetElementConnection(s, w.R(14), connection);
        };
        line(0, 0, 1000, 0, 1, -2);
        line(1000, 0, 1000, 1000, 1, -2);
        k.DbSymbols.AddElement(s, 28, 2000, 0, 300, 0, 720, 2, 10);
        k.DbSymbols.SetElementConnection(s, w.R(14), -3);
        line(0, 0, 0, -800, 1, -1);
        line(3000, 1000, 3500, 1000, 1, 0);
        k.DbSymbols.AddElement(s, 4, -500, -1500, 4500, 3500, 0, 5);
        k.DbSymbols.AddElement(s, 28, 0, 0, 500, 0, 360, 15, 5);
        k.DbSymbols.AddElement(s, 29, 1000, 1500, 200, 0, 5);
        k.DbSymbols.AddElement(s, 22, 200, 200, 0, 1, 0, "COMPNAME");
        k.DbSymbols.AddElement(s, 22, 400, 400, 0, 1, 0, "COMPDESC");
        line(2500, 1500, 3000, 1500, 3, 1);
        line(3000, 1500, 3000, 1800, 3, 1);
        return s;
    }

    TestMachine& machine() { return machine_; }
    // After a run, a shell of the test's own reads the kernel.
    Shell& shell() {
        if (!sh_) {
            sh_ = std::make_unique<Shell>(machine_->context(), kEditorTestProfile);
            sh_->InitCommon();
        }
        return *sh_;
    }
    KernelClient& kernel() { return shell().kernel(); }
    SymbolEditing& editing() { return *editing_; }
    int16_t symbol() const { return symbol_; }
    resident::Database& db() { return resident::kernelDatabase(machine_->kernel()); }
    const resident::Symbol& stored() { return *db().symbols().find(symbol_); }
    const resident::Element& element(int n) { return stored().elements.at(n); }
    std::string messageLine() { return machine_->kernel().graphics().messageLine; }
    const resident::Menu& menu(int16_t m) { return *machine_->kernel().room<resident::MenuSet>().find(m); }
    int beeps() {
        int n = 0;
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == 800;
        return n;
    }
    void buildingDone() {
        editing_.reset();
        grid_.reset();
        view_.reset();
        sh_.reset();
        machine_->kernel().dropRegistrations();
        machine_->speaker().clearRecord();
    }
    // Gives the shell's keyboard and tracking the script.
    void script(const std::string& text) { machine_.script(text); }

private:
    TestMachine machine_;
    std::unique_ptr<Shell> sh_;
    std::unique_ptr<ViewControl> view_;
    std::unique_ptr<GridControl> grid_;
    std::unique_ptr<SymbolEditing> editing_;
    int16_t symbol_ = 0;
    std::vector<std::string> ran_;
};

}  // namespace aw::test
