#pragma once
// A machine whose kernel holds a small database of known counts, and a menu set whose layer menu
// names layer k by the entry whose value is k (entries out of value order on purpose).
#include <gtest/gtest.h>

#include "kernel/parameter_map.h"
#include "mainmenu/menu_test_support.h"
#include "platform/clock.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "shell/shell.h"

namespace aw::test {

// Element on a layer: a line of the symbol.
inline Element lineOn(int16_t layer) {
    Element e;
    e.type = kLine;
    e.g = {0, 0, 100, 0, 0};
    e.layer = layer;
    e.width = 10;
    return e;
}

class StatisticsMachine {
public:
    // `config`: the kernel's configuration lines (small capacities, say).
    explicit StatisticsMachine(std::vector<std::string> config = {}) : m_(std::move(config)) {
        FixClock(ClockReading{"03-14-1991", "09:26:53"});
        m_.stub("AWMENU");
        m_.stub("AWBUILD");
    }
    ~StatisticsMachine() { FixClock(std::nullopt); }

    MenuMachine& m() { return m_; }
    Database& db() { return kernelDatabase(m_->kernel()); }

    // Board outline 2000 x 1500 mils; traces: 3 segments on layer 1, 1 on layer 2, 1 on layer 14;
    // symbol S1 of 4 pads with conductors 2 on layer 1, 1 on layer 2, 1 on 0 and 1 on 15; C1 and
    // C2 (mirrored) place S1, C3 places no symbol; groundplane -10000 has 2 primitives on layer 3,
    // -10001 (no groundplane) 5 on layer 3; 2 vias; job name BOARD7.
    void knownBoard() {
        Database& d = db();
        const int16_t outline = d.traces().create(1);
        for (auto [x, y] : {std::pair{0, 0}, {2000, 0}, {2000, 1500}, {0, 1500}, {0, 0}})
            d.traces().addPoint(outline, -1,
                                TracePoint{static_cast<int16_t>(x), static_cast<int16_t>(y), 1, 0, 10, {}});
        auto trace = [&](int16_t layer, int segments) {
            const int16_t t = d.traces().create(0);
            for (int i = 0; i <= segments; ++i)
                d.traces().addPoint(t, -1, TracePoint{static_cast<int16_t>(100 * i), 200, 1, layer, 10, {}});
        };
        trace(1, 3);
        trace(2, 1);
        trace(14, 1);
        const int16_t s = d.symbols().create(0, "S1");
        for (int i = 0; i < 4; ++i) d.symbols().addEntry(s, -1, PadEntry{});
        for (int16_t layer : {1, 1, 2, 0, 15}) d.symbols().addElement(s, lineOn(layer));
        const int16_t c1 = d.components().create("C1");
        d.components().setSymbol(c1, s);
        const int16_t c2 = d.components().create("C2");
        d.components().setSymbol(c2, s);
        d.components().setOrientation(c2, 4, 0, 1, -1);
        d.components().create("C3");
        const int16_t g = d.symbols().create(-10000, "GROUND");
        for (int i = 0; i < 2; ++i) d.symbols().addElement(g, lineOn(3));
        const int16_t other = d.symbols().create(-10001, "OTHER");
        for (int i = 0; i < 5; ++i) d.symbols().addElement(other, lineOn(3));
        ViaDefaults pads;
        pads.cl = 60;
        pads.sl = 60;
        pads.hole = 30;
        d.vias().create(500, 500, pads);
        d.vias().create(700, 500, pads);
        d.job().setName("BOARD7");
    }

    // Layer k is named "L<k>"; the entries come in reverse value order and entry 1 names layer 0.
    void layerMenu() {
        std::string men = "MENUFILE\nVERSION 1\nMENU 0 10000 0 -\nMENU 100 11000 0 0 LAYERS\n";
        std::string txt = "TEXTFILE\nVERSION 1\nOWNER LAYTEST\nTEXT 10000 MAIN\nTEXT 11000 LAYERS\n";
        for (int entry = 1; entry <= 16; ++entry) {
            const int value = entry == 1 ? 0 : 16 - entry;  // entry 2 names 14 ... entry 15 names 1
            men += "ENTRY 100 " + std::to_string(entry) + " " + std::to_string(11000 + entry) + " " +
                   std::to_string(value) + " COMMAND\n";
            txt += "TEXT " + std::to_string(11000 + entry) + " L" + std::to_string(value) + "\n";
        }
        m_.write("C:\\AW\\LAYTEST.MEN", men);
        m_.write("C:\\AW\\LAYTEST.TXT", txt);
        m_.test().script("");
        Shell sh(m_->context(), ProgramProfile{.name = "LAYTEST"});
        sh.InitCommon();
        sh.kernel().Menu.LoadFile(0, "LAYTEST.MEN");
        ASSERT_EQ(sh.result().status, 0) << MenuFileLoadMessage(sh, "LAYTEST.MEN");
        sh.kernel().Menu.LoadFile(1, "LAYTEST.TXT");
        ASSERT_EQ(sh.result().status, 0) << MenuFileLoadMessage(sh, "LAYTEST.TXT");
        m_->kernel().dropRegistrations();
    }

    // The return item as a caller leaves it: its name blank-padded to 8.
    void caller(const std::string& name) {
        std::string padded = name;
        padded.resize(8, ' ');
        m_->kernel().items().store(kernel_item::kReturnModuleItem, padded);
    }

    // Runs AWCOUNT over the script; the screen stays as the program left it when the script ends.
    template <class P>
    std::string runAlone(const std::string& script) {
        InterceptingVector vector(m_->kernel());
        return m_.runOver<P>(vector, script);
    }
    std::string row(int r) { return m_.row(r); }
    // The row without its trailing blanks.
    std::string text(int r) {
        std::string t = m_.row(r);
        while (!t.empty() && t.back() == ' ') t.pop_back();
        return t;
    }
    const TextScreen::Cell& cell(int r, int c) { return m_->screen().cell(r, c); }

private:
    MenuMachine m_;
};

}  // namespace aw::test
