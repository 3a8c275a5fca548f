// AWEDIT: its rows against the menu set, the menus and start menu of every kind of symbol, the
// exits with their bytes and text 801, the usage message, the trace widths and the menu set it
// finds on the loader's prompt.
#include "editor/awedit.h"

#include <gtest/gtest.h>

#include "resident/menus/menu_files.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using namespace aw::resident;
using test::EditorSession;

// The check runs one way, from kRows to the menu file: a row whose menu or entry is gone from the
// set fails here, while a menu entry without a row goes unnoticed.
TEST(EditorRows, NameEntriesOfTheMenuSet) {
    FileReading<MenuFileData> menus =
        readMenuFile(test::readFile(std::string(AW_SOURCE_DIR) + "/data/AWSYMLIB.MEN"));
    // An assertion rather than an expectation, because menus.data is dereferenced in the loop
    // below; the two assertions inside the loop guard the iterator and the entry pointer in the
    // same way.
    ASSERT_TRUE(menus.ok());
    for (const AwEdit::Row& row : AwEdit::kRows) {
        auto it = menus.data->menus.find(row.menu);
        ASSERT_NE(it, menus.data->menus.end()) << row.menu;
        // A kAnyEntry row stands for the menu as a whole, so there is no single entry to look up
        // and the menu's existence is enough.
        if (row.entry != kAnyEntry) {
            const MenuEntry* e = it->second.live(row.entry);
            ASSERT_NE(e, nullptr) << row.menu << "," << row.entry;
            // A row needs an entry that is reported to the program; one of kind Link would leave
            // its row without effect.
            EXPECT_NE(e->kind, EntryKind::Link) << row.menu << "," << row.entry << " must be reported";
        }
    }
    // First match wins: grid off and on before the grid selection.
    EXPECT_EQ(AwEdit::RowOf(22, 6), &AwEdit::kRows[7]);
    // RowOf is compared by address, which pins the position in kRows as well as the match.
    // Inserting or moving a row ahead of index 9 means adjusting these indices.
    EXPECT_EQ(AwEdit::RowOf(22, 14), &AwEdit::kRows[9]);
    EXPECT_NE(AwEdit::RowOf(42, 15), nullptr) << "the creation rows";
}

// The argument counts tenths of a per cent, so 523 becomes 52.3. A caption passed as second
// argument replaces the default one, and the blank before the number is added by the function.
TEST(LibraryUsageText, KeepsTheTenthsOfAPerCentUnderEitherCaption) {
    EXPECT_EQ(LibraryUsageText(523), "LIB MEMORY USED IN 52.3%");
    EXPECT_EQ(LibraryUsageText(7, "LIB MEMORY USED IN:"), "LIB MEMORY USED IN: .7%");
    EXPECT_EQ(LibraryUsageText(1000, "LIB MEMORY USED IN:"), "LIB MEMORY USED IN: 100%");
}

// The flag decides first: with flag 0 even -10011 is a plain library symbol, while with flag 1 the
// same handle is the conductor-only object. Positive 12 with flag 1 falls through to
// OtherLayoutObject.
TEST(SymbolKindOf, TableOfHandles) {
    struct Case {
        int16_t handle, flag;
        SymbolKind kind;
    };
    const Case cases[] = {
        {12, 0, SymbolKind::Library},
        {-10011, 0, SymbolKind::Library},
        {-10011, 1, SymbolKind::ConductorOnly},
        {-10000, 1, SymbolKind::Groundplane},
        {-10003, 1, SymbolKind::Groundplane},
        {-10009, 1, SymbolKind::Groundplane},
        {-10010, 1, SymbolKind::OtherLayoutObject},
        {-10002, 1, SymbolKind::OtherLayoutObject},
        {-10001, 1, SymbolKind::Artwork},
        {-32000, 1, SymbolKind::Page},
        {-32001, 1, SymbolKind::Page},
        {12, 1, SymbolKind::OtherLayoutObject},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SymbolKindOf(c.handle, c.flag), c.kind) << c.handle << "," << c.flag;
}

// One row drives both halves of the start-up test: the state set before the editor runs, what its
// menus must look like then, and where the exit script must lead.
struct KindCase {
    const char* name;
    int16_t handle;  // 1: the fixture symbol
    // The values put into kLayoutObjectEdit and kBlockEditMode before the start.
    int16_t byte14, byte6;
    // Pairs of menu and entry: a removed one must have no live entry after the start, a kept one
    // must still have it.
    std::vector<std::pair<int16_t, int16_t>> removed, kept;
    // The menu active after the start; 0 marks a case in which the editor leaves at once, so that
    // there are no menus to look at.
    int16_t startMenu;
    // The value expected in kViewContent once the editor has started.
    int16_t byte19;
    const char* exitScript;
    const char* target;
};

// A session with the symbol of the case under edit.
std::unique_ptr<EditorSession> sessionFor(const KindCase& c) {
    auto s = std::make_unique<EditorSession>();
    KernelClient& k = s->kernel();
    int16_t h = c.handle;
    // Handle 1 is a marker in the table, swapped here for the fixture's real handle. Of the rest,
    // negative handles get an object created, whereas 0 and 777 go in as they are and name
    // nothing.
    if (h == 1) {
        h = s->symbol();
    } else if (h < 0) {
        // The layout objects; a positive handle other than the fixture's names no symbol.
        k.DbSymbols.Create(h, "OBJECT");
    }
    // The symbol and both bytes must be in the kernel before the program runs, since the start-up
    // picks its menus from them.
    k.AuxParam.Set(param_word::kEditSymbol, h);
    k.Param.Set(param_byte::kLayoutObjectEdit, c.byte14);
    k.Param.Set(param_byte::kBlockEditMode, c.byte6);
    s->standIns();
    return s;
}

// Each case with a start menu runs twice, in separate sessions: first with an empty script to
// inspect the start-up, then with its exit script to see what the exit leaves behind.
TEST(EditorStartUp, MenusAndStartMenuByKindAndTheNormalExit) {
    const KindCase cases[] = {
        {"a library symbol",
         1,
         0,
         2,
         {{30, 10}, {30, 9}, {35, 14}, {47, 11}, {47, 10}, {38, 9}, {38, 12}},
         {{40, 12}, {35, 9}, {36, 10}},
         30,
         1,
         "menu 30 1\nmenu 20 1\n",
         "AWSYMLIB"},
        {"the artwork symbol",
         -10001,
         1,
         2,
         {{40, 13}, {40, 12}, {35, 9}, {35, 14}},
         {{30, 10}, {36, 10}, {38, 9}},
         30,
         0,
         "menu 30 1\n",
         "AWTRACKS"},
        {"a groundplane",
         -10003,
         1,
         2,
         {{40, 12}, {35, 9}, {30, 9}},
         {{35, 14}, {30, 10}, {36, 10}},
         36,
         0,
         "menu 36 1\n",
         "AWTRACKS"},
        {"the conductor-only object",
         -10011,
         1,
         2,
         {{36, 10}, {40, 12}, {35, 9}},
         {{35, 14}, {30, 10}},
         36,
         0,
         "menu 36 1\n",
         "AWTRACKS"},
        {"another layout object",
         -10002,
         1,
         1,
         {{35, 14}, {35, 9}, {40, 12}},
         {{30, 10}},
         31,
         0,
         "menu 31 1\nmenu 20 1\n",
         "AWSYMLIB"},
        {"page object -32000",
         -32000,
         1,
         1,
         {{35, 14}, {40, 12}},
         {},
         31,
         0,
         "menu 31 1\nmenu 20 1\n",
         "AWSYMLIB"},
        {"page object -32001", -32001, 1, 1, {{35, 14}, {40, 12}}, {}, 30, 0, "menu 30 1\n", "AWTRACKS"},
        {"a library symbol with byte 14 set",
         1,
         1,
         3,
         {{35, 14}, {40, 12}},
         {{30, 10}, {36, 10}},
         36,
         0,
         "menu 36 1\nmenu 20 1\n",
         "AWSYMLIB"},
        {"handle 0", 0, 0, 0, {}, {}, 0, 1, "", "AWSYMLIB"},
        {"handle 0 for the trace program", 0, 1, 0, {}, {}, 0, 1, "", "AWTRACKS"},
        {"a handle the kernel does not know", 777, 0, 0, {}, {}, 0, 1, "", "AWSYMLIB"},
    };
    for (const KindCase& c : cases) {
        // Handles 0 and 777 have an empty exit script as well: the second run expects them to
        // chain to their target without any input.
        if (c.startMenu != 0) {
            auto s = sessionFor(c);
            s->runAndLook<AwEdit>("", [&](AwEdit&, const std::string& chained) {
                EXPECT_EQ(chained, "") << c.name;
                for (auto [menu, entry] : c.removed)
                    EXPECT_EQ(s->menu(menu).live(entry), nullptr) << c.name << " " << menu << "," << entry;
                for (auto [menu, entry] : c.kept)
                    EXPECT_NE(s->menu(menu).live(entry), nullptr) << c.name << " " << menu << "," << entry;
                EXPECT_EQ(s->machine()->kernel().room<MenuSet>().active(), c.startMenu) << c.name;
                EXPECT_EQ(s->kernel().Param.Get(param_byte::kViewContent), c.byte19) << c.name;
                // A search with rfind from position 0 tests for a prefix; the percentage differs
                // with the objects created and is left open.
                EXPECT_EQ(s->messageLine().rfind("LIB MEMORY USED IN ", 0), 0u) << c.name;
            });
        }
        auto s = sessionFor(c);
        // Read back from the kernel because c.handle may be the marker 1, which is not the handle
        // the exit has to preserve.
        const int16_t handle = s->kernel().AuxParam.Get(param_word::kEditSymbol);
        s->runAndLook<AwEdit>(c.exitScript, [&](AwEdit&, const std::string& chained) {
            EXPECT_EQ(chained, c.target) << c.name;
            KernelClient& k = s->kernel();
            // The normal exit clears this byte even where the case set it to 1; the exits to
            // AWBLOCK and AWSHAPE keep it, as tested further down.
            EXPECT_EQ(k.Param.Get(param_byte::kLayoutObjectEdit), 0) << c.name;
            EXPECT_EQ(k.AuxParam.Get(param_word::kEditSymbol), handle) << c.name;
            k.Text.Get(801);
            const std::string owner = k.Xfer.Get();
            // Text 801 is emptied on the way to AWTRACKS and holds the library's name, padded to
            // ten characters, on the way to AWSYMLIB. The target is wrapped in a string so that
            // contents and not pointers are compared.
            EXPECT_EQ(owner, std::string(c.target) == "AWTRACKS" ? "" : "AWSYMLIB  ") << c.name;
            // The fixture has entry 1 at the origin: the exit's last pass groups its conductors.
            const char* last = std::string(c.target) == "AWTRACKS" ? "WAIT"
                               : c.handle == 1                    ? "Establishing connectivity ..."
                                                                  : "Normalization... ";
            EXPECT_EQ(s->messageLine(), last) << c.name;
        });
    }
}

TEST(EditorStartUp, SetsUpTheMenusOfAGroundplaneAndAPageObject) {
    {
        // sessionFor reads the handle and the two bytes; the remaining fields are fillers here, as
        // nothing compares them.
        KindCase c{"groundplane", -10003, 1, 0, {}, {}, 36, 0, "", ""};
        auto s = sessionFor(c);
        s->runAndLook<AwEdit>("", [&](AwEdit&, const std::string&) {
            const MenuEntry& toConductors = s->menu(30).entries.at(10);
            EXPECT_EQ(toConductors.kind, EntryKind::Link);
            EXPECT_EQ(toConductors.target, 36);
            EXPECT_EQ(toConductors.entryText, "Edit and/or Create Conductors");
            const MenuEntry& toOutlines = s->menu(36).entries.at(10);
            EXPECT_EQ(toOutlines.target, 30);
            EXPECT_EQ(toOutlines.entryText, "Edit and/or Create Outlines");
            // The entry's own text and the kernel text it refers to by number are separate, so
            // both are checked; Text.Get leaves its result in Xfer.
            s->kernel().Text.Get(toConductors.text);
            EXPECT_EQ(s->kernel().Xfer.Get(), "CONDUCTORS");
        });
    }
    {
        KindCase c{"page", -32005, 1, 0, {}, {}, 30, 0, "", ""};
        auto s = sessionFor(c);
        // The flags start as 130, bits 0x80 and 0x02, so that the check below can tell clearing
        // one bit from clearing the whole byte.
        s->kernel().DbSymbols.SetFlags(-32005, 128 + 2, 255);
        s->runAndLook<AwEdit>("", [&](AwEdit&, const std::string&) {
            EXPECT_EQ(s->menu(30).entries.at(10).entryText, "PAGENOTES:");
            EXPECT_EQ(s->menu(99).entries.at(14).entryText, "PAGE:");
            EXPECT_EQ(s->menu(99).current, 11);
            // Info has to come first: it fills the registers from which R(6) is then read.
            s->kernel().DbSymbols.Info(-32005);
            EXPECT_EQ(s->shell().words().R(6), 2) << "bit 0x80 cleared, the rest kept";
        });
    }
    {
        EditorSession s;
        // The waits snap to the grid selected when the editor starts.
        s.kernel().Grid.Set(3, 25);
        // The first call stores 25 under 3, the second stores 3 under 0. The editor must come up
        // with the value 25, not with the number 3.
        s.kernel().Grid.Set(0, 3);
        s.runAndLook<AwEdit>("", [&](AwEdit& edit, const std::string&) {
            EXPECT_EQ(edit.editing().GridValue, 25);
            EXPECT_EQ(s.menu(22).current, 15);
            EXPECT_EQ(s.menu(20).entries.at(15).entryText, "S:FIXTURE");
            EXPECT_EQ(s.menu(9).current, 14) << "inch";
            EXPECT_EQ(s.menu(33).current, 14) << "text size class 1";
            EXPECT_EQ(s.menu(37).current, 14);
            EXPECT_EQ(s.menu(43).current, 14);
            EXPECT_EQ(edit.editing().ConductorLayer, 1);
            EXPECT_EQ(s.menu(25).current, 4) << "width index 2";
            EXPECT_EQ(s.menu(21).current, 14) << "zoom 10";
        });
    }
}

// The block exits record in byte 6 the menu they were taken from: 0 for the main menu, 1 for
// entries, 2 for outlines, 3 for conductors. The shape exits set it to 0.
TEST(EditorExits, SetTheirBytesAndLeaveTheSymbol) {
    struct Case {
        const char* name;
        int16_t byte14;
        const char* script;
        const char* target;
        int16_t byte6;
        // Defaulted, so the block cases can leave it out; the shape cases name the connectivity
        // pass, whose message is the last one shown.
        const char* message = "WAIT";
    };
    const Case cases[] = {
        {"block from the main menu", 0, "menu 20 4\n", "AWBLOCK", 0},
        {"block from the entries", 0, "menu 20 11\nmenu 31 5\n", "AWBLOCK", 1},
        {"block from the outlines", 0, "menu 20 13\nmenu 30 6\n", "AWBLOCK", 2},
        {"block from the conductors", 0, "menu 20 12\nmenu 36 6\n", "AWBLOCK", 3},
        {"block keeps byte 14", 1, "menu 20 12\nmenu 36 6\n", "AWBLOCK", 3},
        {"shapes", 0, "menu 20 12\nmenu 20 10\n", "AWSHAPE", 0, "Establishing connectivity ..."},
        {"shapes keep byte 14", 1, "menu 20 10\n", "AWSHAPE", 0, "Establishing connectivity ..."},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.standIns();
        s.kernel().Param.Set(param_byte::kLayoutObjectEdit, c.byte14);
        // Starting from 2 means that a final 0, 1 or 3 must have been written by the exit itself.
        s.kernel().Param.Set(param_byte::kBlockEditMode, 2);
        s.runAndLook<AwEdit>(c.script, [&](AwEdit&, const std::string& chained) {
            EXPECT_EQ(chained, c.target) << c.name;
            KernelClient& k = s.kernel();
            EXPECT_EQ(k.Param.Get(param_byte::kBlockEditMode), c.byte6) << c.name;
            // Byte 14 passes through unchanged, because the next program works on the same symbol
            // and the same kind of object.
            EXPECT_EQ(k.Param.Get(param_byte::kLayoutObjectEdit), c.byte14) << c.name;
            EXPECT_EQ(k.AuxParam.Get(param_word::kEditSymbol), s.symbol()) << c.name;
            EXPECT_EQ(s.messageLine(), c.message) << c.name;
        });
    }
}

TEST(EditorExits, EndInTheChainingErrorWhileTheNextProgramIsMissing) {
    EditorSession s;
    // The shape program taken out of the machine.
    s.machine()->programs().add("AWSHAPE", {});
    // Set to 2 so that the 0 found at the end shows the exit had already written its byte when the
    // chain failed.
    s.kernel().Param.Set(param_byte::kBlockEditMode, 2);
    s.run("menu 20 10\n");
    EXPECT_NE(s.machine()->visibleText().find("INTERNAL CHAINING ERROR. MISSING MODULE"), std::string::npos);
    EXPECT_EQ(s.kernel().Param.Get(param_byte::kBlockEditMode), 0);
    // The failed chain adds nothing to the history.
    EXPECT_EQ(s.history(), (std::vector<std::string>{"AWEDIT"}));
}

TEST(EditorStartUp, TakesAtMostSixteenTraceWidths) {
    EditorSession s;
    KernelClient& k = s.kernel();
    // The item is deleted and stored anew so that the widths below are its sole entries.
    k.Item.Delete(kernel_item::kTraceWidthItem);
    k.Item.Store(kernel_item::kTraceWidthItem, "LINE    ");
    // Twenty widths from 5 to 100 in steps of 5. The editor must keep the first sixteen, 5 to 80,
    // and drop 85, 90, 95 and 100.
    for (int16_t w = 1; w <= 20; ++w) k.Item.AppendEntry(kernel_item::kTraceWidthItem, -1, 0, 0, 1, w * 5, 0);
    s.runAndLook<AwEdit>("", [&](AwEdit& edit, const std::string&) {
        std::array<int16_t, 16> expected{};
        for (int i = 0; i < 16; ++i)
            expected[static_cast<std::size_t>(i)] = static_cast<int16_t>((i + 1) * 5);
        EXPECT_EQ(edit.editing().TraceWidthTable, expected);
    });
}

TEST(EditorStartUp, LoadsTheLibrarysMenuSetOverAnotherProgramsSet) {
    EditorSession s({"CAPACITY SYMBOLS 1000"});
    {
        // A second shell on the same machine plays the earlier program. The block ends its life
        // before the editor starts, while the menu set it loaded stays in the kernel.
        Shell other(s.machine()->context(), test::kEditorTestProfile);
        other.InitCommon();
        ModuleResourceLoader(other, "AWHOLES");
        s.machine()->kernel().dropRegistrations();
    }
    s.runAndLook<AwEdit>("", [&](AwEdit&, const std::string& chained) {
        EXPECT_EQ(chained, "");
        s.kernel().Text.Get(801);
        // The owner's name shows that the editor replaced the set of AWHOLES instead of taking it
        // over because one was already there.
        EXPECT_EQ(s.kernel().Xfer.Get(), "AWSYMLIB  ");
        EXPECT_EQ(s.machine()->kernel().room<MenuSet>().active(), 20);
        EXPECT_EQ(s.menu(20).entries.at(15).entryText, "S:FIXTURE");
        // Here the number is checked along with the caption: 16 tenths of a per cent.
        EXPECT_EQ(s.messageLine(), "LIB MEMORY USED IN 1.6%");
    });
}

// There is no zero before the point and no decimal when it would be zero: 5 gives .5 and 30 gives
// 3.
TEST(LibraryUsageText, WritesTheShareAsTheLanguageWritesNumbers) {
    EXPECT_EQ(LibraryUsageText(16), "LIB MEMORY USED IN 1.6%");
    EXPECT_EQ(LibraryUsageText(30), "LIB MEMORY USED IN 3%");
    EXPECT_EQ(LibraryUsageText(5), "LIB MEMORY USED IN .5%");
    EXPECT_EQ(LibraryUsageText(1000), "LIB MEMORY USED IN 100%");
}

}  // namespace
}  // namespace aw
