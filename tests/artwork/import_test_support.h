#pragma once
// What the Gerber input's tests share: a machine on which AWIMPORT runs from its start with the job
// directory C:\JOB\, inch units and stand-ins for the programs it hands over to; artwork items;
// and a look into the kernel's menus.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "artwork/artwork_file.h"
#include "artwork/awimport.h"
#include "artwork_file_support.h"
#include "artwork_test_support.h"
#include "mainmenu/menu_test_support.h"
#include "resident/aperture_table.h"
#include "resident/menus/menu_set.h"
#include "support/test_machine.h"

namespace aw::test {

using namespace aw::resident;

inline constexpr const char* kJob = "C:\\JOB\\";

class ImportMachine {
public:
    ImportMachine() {
        m_->drive().makeDirectory(kJob);
        m_->kernel().slot(8).text = kJob;
        m_->kernel().params().setByte(21, 1);  // inches
        for (const char* p : {"AWMENU", "AWBUILD", "AWTOOLS"})
            m_->programs().add(p, [this, p] { return std::make_unique<StubProgram>(runs_, p); });
    }

    Machine& operator*() { return *m_; }
    Machine* operator->() { return m_.operator->(); }
    ResidentKernel& kernel() { return m_->kernel(); }

    void write(const std::string& dos, const std::string& bytes) { writeFile(m_.hostFile(dos), bytes); }
    void write(const std::string& dos, const std::vector<uint8_t>& bytes) {
        write(dos, std::string(bytes.begin(), bytes.end()));
    }
    std::string read(const std::string& dos) { return readFile(m_.hostFile(dos)); }
    bool exists(const std::string& dos) { return m_->drive().fileExists(dos); }

    // Runs AWIMPORT from its start with the script as the operator's input.
    void run(const std::string& script) { m_.run("AWIMPORT", script); }
    // The same over a vector that records every call.
    std::string runOver(InterceptingVector& vector, const std::string& script) {
        return m_.runOver<AwImport>(vector, script);
    }
    // The program's menu set loaded, as after an earlier start of the program.
    void loadMenus() { run(""); }

    const std::vector<std::string>& stubRuns() const { return runs_; }
    const std::vector<std::string>& history() { return m_->loader().history(); }

    MenuSet& menus() { return m_->kernel().room<MenuSet>(); }
    // The entry's kernel text, as the menu shows it in front of its entry text.
    std::string shown(int16_t menu, int16_t entry) {
        const Menu* found = menus().find(menu);
        if (!found || !found->live(entry)) return "<no entry>";
        return m_->kernel().texts()[found->live(entry)->text];
    }
    std::string field(int16_t menu, int16_t entry) {
        const Menu* found = menus().find(menu);
        if (!found || !found->live(entry)) return "<no entry>";
        return found->live(entry)->entryText;
    }
    void setShown(int16_t menu, int16_t entry, const std::string& text) {
        m_->kernel().texts()[menus().find(menu)->live(entry)->text] = text;
    }
    int16_t current(int16_t menu) { return menus().find(menu)->current; }
    std::string message() { return m_->kernel().graphics().messageLine; }

    void apertureTable(int size, int line, int round, int square) {
        auto& table = m_->kernel().room<ApertureTableState>();
        table.set(size, 0, static_cast<int16_t>(line));
        table.set(size, 1, static_cast<int16_t>(round));
        table.set(size, 2, static_cast<int16_t>(square));
    }

    int tones(int hertz) {
        int n = 0;
        for (const Tone& t : m_->speaker().tones()) n += t.hertz == hertz;
        return n;
    }
    int beeps() { return tones(800); }

private:
    TestMachine m_;
    std::vector<std::string> runs_;
};

inline ArtworkItem Flash(int16_t dcode, float x, float y) {
    return {ArtworkItemType::Flash, dcode, x, y};
}
inline ArtworkItem Move(float x, float y) {
    return {ArtworkItemType::Move, 0, x, y};
}
inline ArtworkItem Draw(int16_t dcode, float x, float y) {
    return {ArtworkItemType::Draw, dcode, x, y};
}

}  // namespace aw::test
