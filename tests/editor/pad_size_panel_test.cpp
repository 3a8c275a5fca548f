/*
 * Checks the pad size panel from the typed number to the stored pad entry. Two tests call the
 * parsing functions directly; the others put a script of menu picks and keys in place and then
 * call PadSizePanel::Run, which works through it and returns the edited set. The panel passes its
 * sizes to a target object: the library's target writes them into symbols when the apply entry is
 * picked, while a recording target shows when the panel stores and what it hands over.
 */
#include "editor/pad_size_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/editor_kernel.h"
#include "kernel/parameter_map.h"
#include "recreate/menu_files.h"
#include "shell/module_resources.h"
#include "view/picking.h"

namespace aw {
namespace {

using test::EditorKernel;

// The typed value is divided by the factor to give mils, and the quotient must lie in 0 to 255
// before it is rounded. So 6.4 mm is 251.97 and becomes 252, while 6.5 mm is 255.9 and .2555 inch
// is 255.5, and both are refused.
TEST(PadSizeTyped, SizesInMilsWithinTheRangeBeforeRounding) {
    struct Case {
        const char* typed;
        float factor;
        std::optional<int16_t> mils;
    };
    const Case cases[] = {
        {"0.06", 0.001f, 60},
        {"1.524", 0.0254f, 60},
        {"6.5", 0.0254f, std::nullopt},
        {"6.4", 0.0254f, 252},
        {"0.3", 0.001f, std::nullopt},
        {".255", 0.001f, 255},
        {".2555", 0.001f, std::nullopt},
        {"-0.001", 0.001f, std::nullopt},
        {"0", 0.001f, 0},
        {"abc", 0.001f, std::nullopt},
        {"0.1x", 0.001f, std::nullopt},
        {"", 0.001f, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(PadSizeTyped(c.typed, c.factor), c.mils) << c.typed;
}

// Here rounding comes before the range check, unlike the sizes: 7.4 becomes 7 and -0.4 becomes 0,
// but 7.6 becomes 8 and is refused. Cut to three bits, 8 and 9 would pass as 0 and 1.
TEST(HoleCategoryTyped, RoundedIntoZeroToSevenNeverWrapped) {
    struct Case {
        const char* typed;
        std::optional<int16_t> category;
    };
    const Case cases[] = {{"0", 0},
                          {"7", 7},
                          {"6.6", 7},
                          {"7.4", 7},
                          {"7.6", std::nullopt},
                          {"9", std::nullopt},
                          {"8", std::nullopt},
                          {"-1", std::nullopt},
                          {"-0.4", 0},
                          {"x", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(HoleCategoryTyped(c.typed), c.category) << c.typed;
}

// The library's menu set on the graphics screen, twelve library symbols of two pads and the symbol
// of an artwork pad component.
class LibraryPanel : public ::testing::Test {
protected:
    LibraryPanel() {
        try {
            ModuleResourceLoader(e.sh(), "AWSYMLIB");
        } catch (...) {
            // The message line is recorded before the exception goes on, since a test cannot run
            // without the menus.
            ADD_FAILURE() << e.messageLine();
            throw;
        }
        e.sh().GraphicsModeScreen();
        for (int i = 0; i < 12; ++i) {
            const int16_t h = e.symbol("SYM" + std::to_string(i));
            e.entry(h, 0, 0);
            e.entry(h, 100, 0);
            symbols.push_back(h);
        }
        artwork = e.symbol("D12_01");
        e.entry(artwork, 500, 500);
        e.k().DbComponents.Create(0, "D12_01");
        const int16_t c = e.w().R(10);
        e.k().DbComponents.SetSymbol(c, artwork);
        // The mark on the component is what sets this symbol apart from the other twelve, so it
        // must be there before a target applies sizes to the library.
        ArtworkPadMarkSet(e.k(), c);
    }
    const resident::PadEntry& pad(int16_t h, int n) { return e.stored(h).entries.at(n); }
    // GetEntry leaves the entry's text number in R(0), and Text.Get moves that text to the
    // transfer string, so the three calls must stay in this order.
    std::string entryText(int16_t menu, int16_t entry) {
        e.k().Menu.GetEntry(menu, entry);
        e.k().Text.Get(e.w().R(0));
        return e.k().Xfer.Get();
    }

    EditorKernel e;
    std::vector<int16_t> symbols;
    int16_t artwork = 0;
    // The values differ from the 70, 60 and 35 the entries are built with, so a written entry can
    // be told from an untouched one.
    const PadSizeSet start{40, 50, 45, 50, 40, 30, 0, 0};
};

TEST_F(LibraryPanel, InchSizesAppliedToEverySymbolButTheArtworksPads) {
    e.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    LibraryPadTarget all(e.sh(), 0);
    PadSizePanel panel(e.sh(), kLibraryPadPanel, all);
    // Only cm is typed, yet the apply entry writes the whole set, so the other sizes come from
    // start. The total is 12 of the 13 symbols because the artwork's is passed over.
    e.script(
        "menu 60 16\ntype 0.06\nkey ENTER\n"
        "menu 60 2\nexpect Total: 12 symbols processed\n"
        "menu 60 1\n");
    const PadSizeSet got = panel.Run(start, false);
    EXPECT_TRUE(e.testMachine().scriptUsedUp());
    EXPECT_EQ(got.cm, 60);
    EXPECT_EQ(entryText(60, 15), " .060rnd");
    EXPECT_EQ(entryText(60, 5), " .030");
    for (int16_t h : symbols)
        for (int n = 1; n <= 2; ++n) {
            const resident::PadEntry& p = pad(h, n);
            EXPECT_EQ((std::array<int16_t, 7>{p.cm, p.cl, p.ml, p.sl, p.sm, p.hole, p.category}),
                      (std::array<int16_t, 7>{60, 50, 45, 50, 40, 30, 0}))
                << h << "/" << n;
        }
    const resident::PadEntry& a = pad(artwork, 1);
    EXPECT_EQ((std::array<int16_t, 3>{a.cm, a.cl, a.hole}), (std::array<int16_t, 3>{70, 60, 35}));
}

TEST_F(LibraryPanel, MillimetreSizesAndRefusedValuesAreAskedAgain) {
    e.k().Param.Set(param_byte::kUnitOfMeasure, 0);
    LibraryPadTarget all(e.sh(), 0);
    PadSizePanel panel(e.sh(), kLibraryPadPanel, all);
    // 1.524 mm is 60 mils and 0.508 mm is 20. After 6.5 is refused, an empty ENTER keeps the old
    // 50; "1x" and 9 are asked again and replaced by valid values. The pick in menu 61 is not for
    // the size panel and leaves the shape at 0.
    e.script(
        "menu 60 16\ntype 1.524\nkey ENTER\n"
        "menu 60 14\ntype 6.5\nkey ENTER\nkey ENTER\n"
        "menu 60 12\ntype 1x\nkey ENTER\ntype 0.508\nkey ENTER\n"
        "menu 60 4\ntype 9\nkey ENTER\ntype 3\nkey ENTER\n"
        "menu 60 17\n"
        "menu 61 16\n"
        "menu 60 1\n");
    const PadSizeSet got = panel.Run(start, false);
    EXPECT_TRUE(e.testMachine().scriptUsedUp());
    EXPECT_EQ(got, (PadSizeSet{60, 50, 20, 50, 40, 30, 3, 0}));
    EXPECT_EQ(e.beeps(), 3);  // 6.5 mm, "1x" and category 9
    // Switched to inch for the display only.
    EXPECT_EQ(entryText(60, 11), " .020rnd");
    EXPECT_EQ(entryText(60, 3), " 3");
    // Nothing written without the apply entry.
    EXPECT_EQ(pad(symbols[0], 1).cm, 70);
    EXPECT_EQ(pad(symbols[0], 1).ml, 60);
}

TEST_F(LibraryPanel, ShapesAppliedToOneSymbol) {
    LibraryPadTarget one(e.sh(), symbols[3]);
    PadSizePanel panel(e.sh(), kLibraryPadPanel, one);
    e.script("menu 61 16\nmenu 61 5\nmenu 61 15\nmenu 61 2\n");
    const PadSizeSet got = panel.Run(start, true);
    EXPECT_TRUE(e.testMachine().scriptUsedUp());
    // The shape is a set of bits: 2 is 000010 and 34 is 100010, and their exclusive or is 100000,
    // the 32 both pads must hold afterwards.
    EXPECT_EQ(got.shape, 2 ^ 34);
    EXPECT_EQ(e.messageLine(), "Total: 2 pads processed");
    EXPECT_EQ(pad(symbols[3], 1).shape, 32);
    EXPECT_EQ(pad(symbols[3], 2).shape, 32);
    EXPECT_EQ(pad(symbols[2], 1).shape, 0);
    EXPECT_EQ(entryText(61, 7), " SQUARE ");
    EXPECT_EQ(entryText(61, 15), " ROUND ");
}

// The editor's form writes each change at once, and a pick in the drawing area hands over.
class RecordingTarget final : public PadPanelTarget {
public:
    void store(const PadSizeSet& s, bool shapeChanged) override {
        stored.push_back(s);
        shapes.push_back(shapeChanged);
    }
    // The set comes by reference, and 44 is typed nowhere in the script, so finding it in the
    // result of Run shows that the panel takes over the target's change.
    void drawingAreaPick(PadSizeSet& s) override {
        ++areaPicks;
        s.hole = 44;
    }
    std::vector<PadSizeSet> stored;
    std::vector<bool> shapes;
    int areaPicks = 0;
};

TEST_F(LibraryPanel, TheEntryPadEditorFormWritesEachChange) {
    e.k().Param.Set(param_byte::kUnitOfMeasure, 1);
    RecordingTarget target;
    PadSizePanel sizes(e.sh(), kEntryPadPanel, target);
    // 0.3 inch is 300 mils and is refused, so .025 makes the single store. The category is left by
    // an empty ENTER and the area pick changes the hole to 44, neither of which stores anything.
    e.script(
        "menu 10 5\ntype 0.3\nkey ENTER\ntype .025\nkey ENTER\n"
        "menu 10 3\ntype 9\nkey ENTER\nkey ENTER\n"
        "pick 100 0\n"
        "menu 60 16\n"
        "menu 10 1\n");
    const PadSizeSet got = sizes.Run(start, false);
    EXPECT_TRUE(e.testMachine().scriptUsedUp());
    ASSERT_EQ(target.stored.size(), 1u);
    EXPECT_EQ(target.stored[0].hole, 25);
    EXPECT_EQ(target.areaPicks, 1);
    EXPECT_EQ(e.beeps(), 2);  // 0.3 inch and category 9
    EXPECT_EQ(got.hole, 44);
    EXPECT_EQ(got.category, 0);
    EXPECT_EQ(got.cm, 40);  // menu 60 is not the editor's panel

    // The target is used again, so index 0 still holds the store of the size panel and index 1 is
    // the one made here.
    PadSizePanel shapes(e.sh(), kEntryPadPanel, target);
    e.script("menu 62 10\nmenu 62 1\n");
    EXPECT_EQ(shapes.Run(start, true).shape, 16);
    ASSERT_EQ(target.stored.size(), 2u);
    EXPECT_TRUE(target.shapes[1]);
}

TEST_F(LibraryPanel, EveryEntryOfThePanelsHasItsText) {
    for (int16_t menu : {int16_t{60}, int16_t{61}, int16_t{10}, int16_t{62}}) {
        int entries = 0;
        for (int16_t entry = 0; entry <= 18; ++entry) {
            e.k().Menu.GetEntry(menu, entry);
            const int16_t text = e.w().R(0);
            // Text number 0 means the menu has no such entry. The count of at least 14 below keeps
            // the test from passing when the loop skips them all.
            if (text == 0) continue;
            ++entries;
            EXPECT_FALSE(entryText(menu, entry).empty()) << menu << "/" << entry;
        }
        EXPECT_GE(entries, 14) << menu;
    }
}

}  // namespace
}  // namespace aw
