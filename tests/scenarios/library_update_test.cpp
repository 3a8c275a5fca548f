// The builder's session of build_database.aws up to the loader's prompt, a helper that places
// components with library symbols and puts symbol files into the symbol directory, then the
// library program's session (sessions/library_update.aws) read back against the kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "editor/awsymlib.h"
#include "kernel/parameter_map.h"
#include "resident/database_ops.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

// The builder's session up to the prompt after its hand-over, with the database in the kernel.
std::string builderSession() {
    const std::string s = test::readFile(test::kScenarioDir / "build_database.aws");
    const auto cut = s.find("run AWEXIT");
    EXPECT_NE(cut, std::string::npos);
    return s.substr(0, cut);
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + with.size()))
        text.replace(p, what.size(), with);
}

}  // namespace

namespace {

class LibraryUpdateSession : public ::testing::Test {
protected:
    int16_t symbol(const std::string& name, int pins) {
        KernelClient& k = sh->kernel();
        k.DbSymbols.Create(0, name);
        const int16_t h = sh->words().R(10);
        for (int i = 0; i < pins; ++i)
            k.DbSymbols.AddEntry(h, -1, static_cast<int16_t>(100 * i), 0, 60, 60, 60, 60, 60, 20, 1);
        return h;
    }
    int16_t component(const std::string& name, int16_t symbol) {
        KernelClient& k = sh->kernel();
        k.DbComponents.Create(0, name);
        const int16_t c = sh->words().R(10);
        k.DbComponents.SetSymbol(c, symbol);
        return c;
    }
    Database& db() { return kernelDatabase(machine->kernel()); }

    test::TestMachine machine;
    std::unique_ptr<Shell> sh;
};

TEST_F(LibraryUpdateSession, TheLibraryOverTheGeneratedBoard) {
    test::RunOnBuilderBoard(machine, builderSession());
    ASSERT_FALSE(HasFailure()) << "the builder's session failed";

    machine.script("");
    sh = std::make_unique<Shell>(machine->context(), AwSymlib::kProfile);
    sh->InitCommon();
    KernelClient& k = sh->kernel();
    const int16_t dip = symbol("DIP14", 14);
    const int16_t sot3 = symbol("SOT3", 3);
    const int16_t sot4 = symbol("SOT4", 4);
    // SOT4 as it is before the session, to compare with it once it was deleted and loaded again.
    machine->drive().makeDirectory("C:\\REF");
    k.DbSymbols.SaveFile(sot4, "C:\\REF\\SOT4.LAY");
    const int16_t soic = symbol("SOIC8", 8);
    const int16_t u1 = component("U1", dip);
    component("U2", dip);
    const int16_t q1 = component("Q1", sot3);
    const int16_t u3 = component("U3", soic);
    k.Slot.Read(string_slot::kSymbolDirSlot);
    const std::string dir = k.Xfer.Get();
    ASSERT_FALSE(dir.empty());
    for (int i = 1; i <= 13; ++i) {
        const int16_t h = symbol("TEMP", 1 + i % 4);
        k.DbSymbols.SaveFile(h, dir + (i < 10 ? "FIX0" : "FIX") + std::to_string(i) + ".LAY");
        k.DbSymbols.Delete(h);
    }
    test::writeFile(machine.hostFile(dir + "NOTSYM.LAY"), "A TEXT FILE\r\n");
    const int16_t other = symbol("OTHER", 5);
    k.DbSymbols.SaveFile(other, dir + "SOIC8.LAY");
    k.DbSymbols.Delete(other);

    // What the session's script needs to know of the library the builder left.
    std::vector<std::string> names;
    std::string padSymbol, padComponent;
    for (int16_t p = 0;;) {
        k.DbSymbols.Next(p);
        if (sh->result().status != 0) break;
        p = sh->words().R(13);
        names.push_back(k.Xfer.Get());
    }
    db().components().forEach([&](int16_t, const Component& c) {
        auto mark = c.strings.find(1);
        if (!padSymbol.empty() || mark == c.strings.end() || mark->second != "@GRB") return;
        padSymbol = db().symbols().find(c.symbol)->name;
        padComponent = c.name;
    });
    ASSERT_FALSE(padSymbol.empty());
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    const auto sot4Zone = std::find(sorted.begin(), sorted.end(), "SOT4") - sorted.begin() + 1;
    const int16_t artworkSymbol = -10001;
    ASSERT_NE(db().symbols().find(artworkSymbol), nullptr);
    const std::size_t before = names.size();
    const std::vector<PadEntry> sot4Before = [&] {
        std::vector<PadEntry> e;
        db().symbols()
            .find(db().symbols().findByName("SOT4"))
            ->entries.forEach([&](int, auto, const PadEntry& p) { e.push_back(p); });
        return e;
    }();

    const std::filesystem::path out = std::filesystem::path(AW_BINARY_DIR) / "library_update";
    std::filesystem::create_directories(out);
    std::string script = test::readFile(test::kScenarioDir / "sessions" / "library_update.aws");
    replaceAll(script, "@N@", std::to_string(names.size()));
    replaceAll(script, "@FIRST@", names.front());
    replaceAll(script, "@LAST@", names.back());
    replaceAll(script, "@PADSYM@", padSymbol);
    replaceAll(script, "@PADCOMP@", padComponent);
    replaceAll(script, "@SOT4ZONE@", std::to_string(sot4Zone));
    replaceAll(script, "@OUT@", out.string());
    sh.reset();
    machine->kernel().dropRegistrations();
    machine.run("", script);
    ASSERT_FALSE(HasFailure()) << "the library's session failed";

    // The copy over SOT3 kept its handle; the load over SOIC8 too, with the file's five pins.
    EXPECT_EQ(db().symbols().findByName("SOT3"), sot3);
    EXPECT_EQ(db().symbols().find(sot3)->entries.size(), 4);
    EXPECT_EQ(db().components().find(q1)->symbol, sot3);
    EXPECT_EQ(db().symbols().findByName("SOIC8"), soic);
    EXPECT_EQ(db().symbols().find(soic)->entries.size(), 5);
    EXPECT_EQ(db().components().find(u3)->symbol, soic);
    EXPECT_EQ(db().symbols().findByName("OTHER"), 0);
    EXPECT_EQ(db().components().find(u1)->symbol, dip);
    // The pad panel: every symbol but the artwork's pads, and SOT3's shapes alone.
    EXPECT_EQ(db().symbols().find(dip)->entries.at(14).cm, 80);
    EXPECT_EQ(db().symbols().find(sot3)->entries.at(1).shape & 62, 2);
    EXPECT_EQ(db().symbols().find(dip)->entries.at(1).shape & 62, 0);
    db().symbols()
        .find(db().symbols().findByName(padSymbol))
        ->entries.forEach([&](int n, auto, const PadEntry& e) {
            if (n > 1) EXPECT_NE(e.cm, 80) << padSymbol << " entry " << n;
        });
    // The copy renamed and deleted, the refused new symbol gone, SOT4 purged after its reload, and
    // FRESH made, edited and handed back by the editor: entry 1 at the origin and its special texts.
    EXPECT_EQ(db().symbols().findByName("DIPCOPY"), 0);
    EXPECT_EQ(db().symbols().findByName("FRESH2"), 0);
    EXPECT_EQ(db().symbols().findByName("SOT4"), 0);
    ASSERT_NE(db().symbols().findByName("FRESH"), 0);
    const Symbol& fresh = *db().symbols().find(db().symbols().findByName("FRESH"));
    ASSERT_EQ(fresh.entries.size(), 1);
    EXPECT_EQ(fresh.entries.at(1).x, 0);
    EXPECT_EQ(fresh.entries.at(1).y, 0);
    ASSERT_EQ(fresh.elements.size(), 2);
    EXPECT_EQ(fresh.elements.at(1).text, "COMPNAME");
    EXPECT_EQ(fresh.elements.at(2).text, "COMPDESC");
    const std::vector<std::string>& ran = machine->loader().history();
    ASSERT_GE(ran.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(ran.end() - 2, ran.end()),
              (std::vector<std::string>{"AWEDIT", "AWSYMLIB"}))
        << "into the editor and back";
    // SOT4 purged and FRESH made; the count holds the artwork symbol too, which no iteration gives.
    EXPECT_EQ(db().symbols().count(), before + 1);
    EXPECT_NE(db().symbols().find(artworkSymbol), nullptr);
    EXPECT_NE(db().symbols().findByName(padSymbol), 0);
    // Saved through the utilities: SOT4, deleted and loaded again, saved equal to what it was; every
    // symbol in its file.
    const std::string sot4File = test::readFile(machine.hostFile(dir + "SOT4.LAY"));
    EXPECT_EQ(sot4File.rfind("MARK75", 0), 0u);
    EXPECT_EQ(sot4File, test::readFile(machine.hostFile("C:\\REF\\SOT4.LAY")));
    EXPECT_TRUE(std::filesystem::exists(machine.hostFile(dir + padSymbol + ".LAY")));
    // Both listings in the spool, with the board's job.
    const std::string spool = test::readFile(machine->drive().printerSpool());
    EXPECT_NE(spool.find(" LIBRARY SYMBOLS FILE:"), std::string::npos);
    EXPECT_NE(spool.find("LOCAL LIBRARY SYMBOL  DIP14"), std::string::npos);
    EXPECT_NE(spool.find(" LIST OF COMPONENTS FILE:"), std::string::npos);
    EXPECT_NE(spool.find("      Component-   U1         Device - undef.         Symbol - DIP14   "),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(out / "library_browser.png"));
    EXPECT_TRUE(std::filesystem::exists(out / "library_preview.png"));
}

}  // namespace
}  // namespace aw
