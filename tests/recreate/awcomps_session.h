/*
 * Gives tests one object that first builds a board and then runs a program on the same machine.
 * The building calls go through a shell opened by the constructor, and run closes that shell
 * before the program starts, so all building has to come first. Afterwards the accessors read
 * messages, tones, menus and database records straight from the machine, without a shell.
 */
#pragma once
// The component program on a whole machine: a board built straight into the kernel's database
// (artwork pad components, placed components, traces, artwork lines), then AWCOMPS started with the
// script as the operator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kernel/parameter_map.h"
#include "recreate/awcomps.h"
#include "recreate/menu_files.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "resident/menus/menu_set.h"
#include "support/test_machine.h"

namespace aw::test {

class CompsSession {
public:
    // Size and hole have defaults, so most pads need only a position.
    struct Pad {
        int16_t x, y, size = 60, hole = 30;
    };

    explicit CompsSession(std::vector<std::string> config = {}) : machine_(std::move(config)) {
        machine_.script("");
        sh_ = std::make_unique<Shell>(machine_->context(), AwComps::kProfile.program);
        // Must come before the kernel calls below, which go through this shell.
        sh_->InitCommon();
        k().DbSymbols.Create(kArtworkSymbol, "@DES");
        // The library directories as the main menu leaves them.
        for (const auto& [slot, dir] : {std::pair{string_slot::kSymbolDirSlot, "C:\\CADLIB\\"},
                                        std::pair{string_slot::kJobDirSlot, "C:\\CADJOB\\"},
                                        std::pair{string_slot::kDeviceDirSlot, "C:\\CADDEV\\"}}) {
            // Put hands over the text and Write then stores it in the slot, so the two calls
            // belong together in this order.
            k().Xfer.Put(dir);
            k().Slot.Write(slot);
        }
    }

    // Valid only until run, which destroys the shell behind both this and the words.
    KernelClient& k() { return sh_->kernel(); }
    RegisteredWords& w() { return sh_->words(); }

    int16_t symbol(const std::string& name, const std::vector<Pad>& pads) {
        k().DbSymbols.Create(0, name);
        const int16_t h = w().R(10);
        for (const Pad& p : pads) {
            // One size fills all five size values, and entries later reports a single one of them.
            k().DbSymbols.AddEntry(h, -1, p.x, p.y, p.size, p.size, p.size, p.size, p.size, p.hole, 1);
            k().DbSymbols.Info(h);
            // Word 1 is the answer to the Info call just above and selects the entry just added.
            k().DbSymbols.SetEntryShape(h, w().R(1), 0, 63);
        }
        return h;
    }
    int16_t component(const std::string& name, int16_t sym, int16_t x, int16_t y, bool artwork = false) {
        k().DbComponents.Create(0, name);
        const int16_t c = w().R(10);
        k().DbComponents.SetSymbol(c, sym);
        k().DbComponents.Move(c, x, y);
        if (artwork) ArtworkPadMarkSet(k(), c);
        return c;
    }
    // An artwork pad component at 0,0: its reference entry, then the flashes.
    int16_t padComponent(const std::string& name, const std::vector<Pad>& flashes) {
        // The reference entry has neither size nor hole. It is entry 1, so the flashes follow from
        // entry 2.
        std::vector<Pad> entries{{0, 0, 0, 0}};
        entries.insert(entries.end(), flashes.begin(), flashes.end());
        return component(name, symbol(name, entries), 0, 0, true);
    }
    int16_t trace(const std::vector<std::pair<int16_t, int16_t>>& points, int16_t layer = 2,
                  int16_t width = 12) {
        k().DbTraces.Create(0);
        const int16_t t = w().R(10);
        for (const auto& [x, y] : points) k().DbTraces.AppendPoint(t, -1, 0, layer, width, x, y);
        return t;
    }
    void artworkLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t layer = 0) {
        k().DbSymbols.AddElement(kArtworkSymbol, 3, x1, y1, x2, y2, layer, 8);
    }

    // AWCOMPS (or `first`) started with the script; the building shell is gone by then.
    void run(const std::string& script, const std::string& first = "AWCOMPS") {
        // The shell goes first, then the registrations in the kernel, so the program starts
        // without those of the building phase. Clearing the speaker's record makes beeps count
        // only tones of this run.
        sh_.reset();
        machine_->kernel().dropRegistrations();
        machine_->speaker().clearRecord();
        machine_.run(first, script);
    }

    TestMachine& machine() { return machine_; }
    // Reads the kernel's own database, so it works both while the board is built and after the
    // run.
    resident::Database& db() { return resident::kernelDatabase(machine_->kernel()); }
    std::string messageLine() { return machine_->kernel().graphics().messageLine; }
    std::string promptField() { return machine_->kernel().graphics().promptField; }
    const std::vector<std::string>& history() { return machine_->loader().history(); }
    int beeps() {
        int n = 0;
        // The comparison adds 1 for a tone of 800 hertz and 0 for one of another pitch.
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == 800;
        return n;
    }
    // The menu must exist, since the result of the search is dereferenced without a test.
    const resident::Menu& menu(int16_t m) { return *machine_->kernel().room<resident::MenuSet>().find(m); }
    std::string entryText(int16_t m, int16_t e) {
        const auto& texts = machine_->kernel().texts();
        auto it = texts.find(menu(m).entries.at(e).text);
        return it == texts.end() ? std::string("<none>") : it->second;
    }
    // Handle 0 means that no symbol has the name. The resulting null pointer may be passed on to
    // entries or elements, which return an empty list for it.
    const resident::Symbol* symbolNamed(const std::string& name) {
        const int16_t h = db().symbols().findByName(name);
        return h == 0 ? nullptr : db().symbols().find(h);
    }
    // The entries of a symbol as (x, y, size, hole, shape).
    std::vector<std::vector<int>> entries(const resident::Symbol* s) {
        std::vector<std::vector<int>> out;
        if (!s) return out;
        s->entries.forEach([&](int, auto, const resident::PadEntry& e) {
            out.push_back({e.x, e.y, e.cl, e.hole, e.shape});
        });
        return out;
    }
    // Its elements as (type, g0, g1, g2, g3, layer, flags, connection) and the texts.
    std::vector<std::vector<int>> elements(const resident::Symbol* s) {
        std::vector<std::vector<int>> out;
        if (!s) return out;
        s->elements.forEach([&](int, auto, const resident::Element& e) {
            out.push_back({e.type, e.g[0], e.g[1], e.g[2], e.g[3], e.layer, e.flags, e.connection});
        });
        return out;
    }
    // Counts the entries of components whose string 1 is the artwork mark, less one each for the
    // reference entry: a symbol with 3 entries adds 2 flashes. Components without the mark are
    // skipped. The symbol of a marked component must exist.
    int flashCount() {
        int n = 0;
        db().components().forEach([&](int16_t, const resident::Component& c) {
            auto mark = c.strings.find(1);
            if (mark == c.strings.end() || mark->second != "@GRB") return;
            n += static_cast<int>(db().symbols().find(c.symbol)->entries.size()) - 1;
        });
        return n;
    }

private:
    // Declared before the shell, which is built on this machine's context, so the shell is
    // destroyed first.
    TestMachine machine_;
    std::unique_ptr<Shell> sh_;
};

}  // namespace aw::test
