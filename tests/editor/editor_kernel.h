/*
 * Builds symbols through the shell's kernel client and checks them in the resident database behind
 * it. A drawing helper makes one database call, then takes its outcome from the registered words:
 * R(0) must be 0, and the new number is read at once from the word that call fills. The inspection
 * methods skip the client and read the stored symbol directly.
 */
#pragma once
// The kernel as the editor finds it, on a whole machine with the script as the operator: a shell of
// the editor and one symbol to work on, read back from the kernel's database.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/awedit_profile.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw::test {

class EditorKernel {
public:
    explicit EditorKernel(std::vector<std::string> config = {}) : machine_(std::move(config)) {
        machine_.script("");
        shell_ = std::make_unique<Shell>(machine_->context(), kAwEditProfile.program);
        shell_->InitCommon();
    }

    void script(const std::string& text) { machine_.script(text); }
    TestMachine& testMachine() { return machine_; }
    Shell& sh() { return *shell_; }
    KernelClient& k() { return shell_->kernel(); }
    RegisteredWords& w() { return shell_->words(); }
    resident::ResidentKernel& kernel() { return machine_->kernel(); }
    std::string messageLine() { return kernel().graphics().messageLine; }
    // The warning beeps sounded so far.
    int beeps() {
        int n = 0;
        // The comparison adds 1 for a tone of 800 hertz and 0 for another pitch.
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == 800;
        return n;
    }

    int16_t symbol(const std::string& name, int16_t handle = 0) {
        k().DbSymbols.Create(handle, name);
        EXPECT_EQ(w().R(0), 0) << name;
        // Handle 0 leaves the number to the kernel, which reports it in R(10).
        return handle != 0 ? handle : w().R(10);
    }
    // The new element's number.
    int16_t line(int16_t h, int x1, int y1, int x2, int y2, int layer = 1, int width = 10) {
        k().DbSymbols.AddElement(h, 3, x1, y1, x2, y2, layer, width);
        return added();
    }
    // dx and dy are a size, not a corner: (-500, -1500) with 4500 by 3500 reaches (4000, 2000).
    int16_t rect(int16_t h, int x, int y, int dx, int dy, int layer = 1, int width = 10) {
        k().DbSymbols.AddElement(h, 4, x, y, dx, dy, layer, width);
        return added();
    }
    // Angles count quarter degrees, so a sweep of 720 is a half turn.
    int16_t arc(int16_t h, int x, int y, int r, int start, int sweep, int layer = 1, int width = 10) {
        k().DbSymbols.AddElement(h, 28, x, y, r, start, sweep, layer, width);
        return added();
    }
    int16_t circle(int16_t h, int x, int y, int r, int layer = 1, int width = 10) {
        k().DbSymbols.AddElement(h, 29, x, y, r, layer, width);
        return added();
    }
    int16_t text(int16_t h, int x, int y, const std::string& characters, int layer = 0) {
        k().DbSymbols.AddElement(h, 22, x, y, layer, 1, 0, characters);
        return added();
    }
    void entry(int16_t h, int x, int y) {
        k().DbSymbols.AddEntry(h, -1, x, y, 60, 70, 60, 70, 60, 35, 1);
        EXPECT_EQ(w().R(0), 0);
    }

    // Refers to the kernel's own symbol, not a copy; h must name a stored one.
    const resident::Symbol& stored(int16_t h) {
        const resident::Symbol* s = resident::kernelDatabase(kernel()).symbols().find(h);
        EXPECT_NE(s, nullptr);
        return *s;
    }
    std::vector<resident::Element> elements(int16_t h) {
        std::vector<resident::Element> out;
        const resident::Symbol& s = stored(h);
        // Elements are numbered from 1, so the last number equals the size.
        for (int n = 1; n <= s.elements.size(); ++n) out.push_back(s.elements.at(n));
        return out;
    }

private:
    // Call directly after AddElement, while R(0) and R(14) still hold its results.
    int16_t added() {
        EXPECT_EQ(w().R(0), 0);
        return w().R(14);
    }

    TestMachine machine_;
    // Declared after the machine so that it is destroyed first, since it was built on the
    // machine's context.
    std::unique_ptr<Shell> shell_;
};

}  // namespace aw::test
