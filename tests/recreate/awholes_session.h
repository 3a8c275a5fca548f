#pragma once
// The via program on a whole machine: a board built straight into the kernel's database (artwork
// pad components, placed components, vias), then AWHOLES started with the script as the operator.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "mainmenu/menu_test_support.h"
#include "recreate/awholes.h"
#include "recreate/menu_files.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "resident/menus/menu_set.h"
#include "support/test_machine.h"

namespace aw::test {

class ViaSession {
public:
    struct Pad {
        int16_t x, y, size = 60, hole = 20;
    };

    explicit ViaSession(std::vector<std::string> config = {}) : machine_(std::move(config)) {
        machine_.script("");
        sh_ = std::make_unique<Shell>(machine_->context(), AwHoles::kProfile.program);
        sh_->InitCommon();
    }

    // A symbol of the pads and a component of it at (x, y).
    int16_t component(const std::string& name, const std::vector<Pad>& pads, int16_t x, int16_t y,
                      bool artwork) {
        KernelClient& k = sh_->kernel();
        RegisteredWords& w = sh_->words();
        k.DbSymbols.Create(0, name);
        const int16_t symbol = w.R(10);
        for (const Pad& p : pads) {
            k.DbSymbols.AddEntry(symbol, -1, p.x, p.y, p.size, p.size, p.size, p.size, p.size, p.hole, 1);
            k.DbSymbols.Info(symbol);
            k.DbSymbols.SetEntryShape(symbol, w.R(1), 0, 63);
        }
        k.DbComponents.Create(0, name);
        const int16_t c = w.R(10);
        k.DbComponents.SetSymbol(c, symbol);
        k.DbComponents.Move(c, x, y);
        if (artwork) ArtworkPadMarkSet(k, c);
        return c;
    }
    // An artwork pad component at 0,0: its reference entry, then the flashes.
    int16_t padComponent(const std::string& name, const std::vector<Pad>& flashes) {
        std::vector<Pad> entries{{0, 0, 0, 0}};
        entries.insert(entries.end(), flashes.begin(), flashes.end());
        return component(name, entries, 0, 0, true);
    }
    int16_t via(int16_t x, int16_t y) { return db().vias().create(x, y, db().viaDefaults()); }
    void defaults(const resident::ViaDefaults& d) { db().viaDefaults() = d; }

    // AWHOLES (or `first`) started with the script; the building shell is gone by then.
    void run(const std::string& script, const std::string& first = "AWHOLES") {
        buildingDone();
        machine_.run(first, script);
    }
    // AWHOLES with the script over a vector that records its kernel calls.
    void runOver(InterceptingVector& vector, const std::string& script) {
        buildingDone();
        machine_.runOver<AwHoles>(vector, script);
    }

    TestMachine& machine() { return machine_; }
    // The shell the board is built with, until the program runs.
    Shell& shell() { return *sh_; }
    resident::Database& db() { return resident::kernelDatabase(machine_->kernel()); }
    std::string messageLine() { return machine_->kernel().graphics().messageLine; }
    std::string promptField() { return machine_->kernel().graphics().promptField; }
    const std::vector<std::string>& history() { return machine_->loader().history(); }
    int beeps() {
        int n = 0;
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == 800;
        return n;
    }
    const resident::Menu& menu(int16_t m) { return *machine_->kernel().room<resident::MenuSet>().find(m); }
    std::string fieldText(int16_t m, int16_t e) { return menu(m).entries.at(e).entryText; }

    // The vias by position, with their pads.
    std::map<std::pair<int, int>, resident::Via> vias() {
        std::map<std::pair<int, int>, resident::Via> out;
        db().vias().forEach([&](int16_t, const resident::Via& v) { out[{v.x, v.y}] = v; });
        return out;
    }
    bool componentExists(int16_t c) { return db().components().find(c) != nullptr; }
    // The positions of the entries of the component's symbol, in entry order.
    std::vector<std::pair<int, int>> entries(int16_t c) {
        std::vector<std::pair<int, int>> out;
        const resident::Component* comp = db().components().find(c);
        if (!comp) return out;
        const resident::Symbol* s = db().symbols().find(comp->symbol);
        if (!s) return out;
        s->entries.forEach([&](int, auto, const resident::PadEntry& e) { out.push_back({e.x, e.y}); });
        return out;
    }

private:
    void buildingDone() {
        sh_.reset();
        machine_->kernel().dropRegistrations();
        machine_->speaker().clearRecord();
    }

    TestMachine machine_;
    std::unique_ptr<Shell> sh_;
};

}  // namespace aw::test
