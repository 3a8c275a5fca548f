#pragma once
// A machine on which the setup programs run over the shipped setup file: the main menu is a stand-in,
// and the values the programs wrote are read back from the setup file.
#include <gtest/gtest.h>

#include <string>

#include "kernel/parameter_map.h"
#include "mainmenu/menu_test_support.h"
#include "setup/aperture_table_file.h"
#include "setup/awconfig.h"
#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw::test {

class SetupMachine {
public:
    SetupMachine() { m_.stub("AWMENU"); }

    MenuMachine& m() { return m_; }
    // The kernel holds the shipped table STANDARD, as after the main menu.
    void standardTable() {
        Shell sh(m_->context(), AwConfig::kProfile);
        sh.InitCommon();
        ApertureTableLoader loader(sh, "C:\\AW\\", kSetupProgramLoader);
        EXPECT_EQ(loader.ApertureTableLoad("STANDARD"), 0);
        kernel().dropRegistrations();
    }
    ResidentKernel& kernel() { return m_->kernel(); }
    // The unit the editors read when a screen opens: 1 inch, 0 millimetre.
    void unit(int inch) { kernel().params().setByte(param_byte::kUnitOfMeasure, inch); }
    void run(const std::string& program, const std::string& script) { m_.run(program, script); }
    SetupFileContents file() {
        const SetupFileRead read = readSetupFile(m_->drive(), "C:\\AW\\");
        EXPECT_EQ(read.state, SetupFileState::Read);
        return read.parse.values;
    }
    int16_t P(int position) { return file().parameters.P(position); }
    std::string setupText() { return readFile(m_.test().hostFile("C:\\AW\\GSETUP.PRM")); }
    int beeps() const { return m_.tones(800); }
    // A row of the text screen without its trailing blanks.
    std::string row(int r) {
        std::string text = m_.row(r);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    const TextScreen::Cell& cell(int r, int c) { return m_->screen().cell(r, c); }

private:
    MenuMachine m_;
};

}  // namespace aw::test
