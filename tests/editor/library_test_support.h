#pragma once
// A machine with a shell of the library program over it, symbols and components built straight
// into the kernel's database, and the script as the operator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/awsymlib_profile.h"
#include "platform/input_source.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw::test {

struct LibraryPad {
    int16_t x = 0, y = 0, size = 60, hole = 20, shape = 0;
};

class LibraryShell {
public:
    explicit LibraryShell(std::vector<std::string> config = {}) : machine_(std::move(config)) {
        machine_.script("");
        sh_ = std::make_unique<Shell>(machine_->context(), kAwSymlibProfile);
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
    int16_t component(const std::string& name, int16_t symbol) {
        k().DbComponents.Create(0, name);
        const int16_t c = w().R(10);
        k().DbComponents.SetSymbol(c, symbol);
        return c;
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
