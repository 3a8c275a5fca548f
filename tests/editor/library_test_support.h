#pragma once
// A machine with a shell of the library program over it, symbols and components built straight
// into the kernel's database, and the script as the operator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/awsymlib.h"
#include "platform/input_source.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "shell/shell.h"
#include "support/test_machine.h"
#include "tests/mainmenu/menu_test_support.h"
#include "view/picking.h"

namespace aw::test {

struct LibraryPad {
    int16_t x = 0, y = 0, size = 60, hole = 20, shape = 0;
};

class LibraryShell {
    std::vector<std::string> ran_;

public:
    explicit LibraryShell(std::vector<std::string> config = {}) : machine_(std::move(config)) {
        machine_.script("");
        sh_ = std::make_unique<Shell>(machine_->context(), AwSymlib::kProfile);
        sh_->InitCommon();
    }

    Shell& sh() { return *sh_; }
    KernelClient& k() { return sh_->kernel(); }
    RegisteredWords& w() { return sh_->words(); }
    TestMachine& machine() { return machine_; }
    TextScreen& screen() { return machine_->screen(); }
    void script(const std::string& text) { machine_.script(text); }

    int16_t symbol(const std::string& name, const std::vector<LibraryPad>& pads) {
        k().DbSymbols.Create(0, name);
        const int16_t h = w().R(10);
        for (const LibraryPad& p : pads) {
            k().DbSymbols.AddEntry(h, -1, p.x, p.y, p.size, p.size, p.size, p.size, p.size, p.hole, 1);
            k().DbSymbols.Info(h);
            k().DbSymbols.SetEntryShape(h, w().R(1), p.shape, 62);
        }
        return h;
    }
    int16_t component(const std::string& name, int16_t symbol, bool artwork = false) {
        k().DbComponents.Create(0, name);
        const int16_t c = w().R(10);
        k().DbComponents.SetSymbol(c, symbol);
        if (artwork) {
            k().Xfer.Put(kArtworkPadMark);
            k().DbComponents.SetString(c, 1, 1);
        }
        return c;
    }
    // A symbol file in the drive: MARK75 and the symbol as the kernel writes it.
    void symbolFile(const std::string& dosPath, int16_t symbol) { k().DbSymbols.SaveFile(symbol, dosPath); }

    // AWSYMLIB (or `first`) from the loader with the script; the building shell is gone by then.
    void run(const std::string& text, const std::string& first = "AWSYMLIB") {
        sh_.reset();
        machine_->kernel().dropRegistrations();
        machine_->speaker().clearRecord();
        machine_.run(first, text);
        sh_ = std::make_unique<Shell>(machine_->context(), AwSymlib::kProfile);
        sh_->InitCommon();
    }
    // A stand-in for a program the library hands over to: the hand-over is seen as the library leaves
    // the kernel.
    const std::vector<std::string>& standIn(const std::string& name) {
        machine_->programs().add(name, [this, name] { return std::make_unique<StubProgram>(ran_, name); });
        return ran_;
    }
    const std::vector<std::string>& editorStandIn() { return standIn("AWEDIT"); }
    resident::Database& db() { return resident::kernelDatabase(machine_->kernel()); }
    const resident::Symbol* symbolOf(int16_t h) { return db().symbols().find(h); }
    int16_t handleOf(const std::string& name) { return db().symbols().findByName(name); }
    std::string messageLine() { return machine_->kernel().graphics().messageLine; }
    int tones(int hertz) {
        int n = 0;
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == hertz;
        return n;
    }
    // Runs `f` with the script as the operator: false when the script ran out while it waited.
    template <class F>
    bool runs(const std::string& text, F&& f) {
        script(text);
        try {
            f();
        } catch (const SessionEnded&) {
            return false;
        }
        return true;
    }

private:
    TestMachine machine_;
    std::unique_ptr<Shell> sh_;
};

}  // namespace aw::test
