// AWBLOCK from the editor on the fixture symbol (entries 1, 2 and 3 at (0, 0), (1000, 0) and
// (2000, 0), each with pads of 60, hole 30, category 1): the entries of a box moved, copied, repeated
// and deleted, their pads edited; the elements of a box re-layered, re-sized, inquired and flipped.
#include <gtest/gtest.h>

#include "editor/awblock.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;
namespace f = test::fixture;

struct At {
    int16_t x, y;
    bool operator==(const At&) const = default;
};
std::ostream& operator<<(std::ostream& o, const At& a) {
    return o << "(" << a.x << ", " << a.y << ")";
}

std::vector<resident::PadEntry> entryList(EditorSession& s) {
    std::vector<resident::PadEntry> out;
    const auto& entries = s.stored().entries;
    for (int n = 1; n <= static_cast<int>(entries.size()); ++n) out.push_back(entries.at(n));
    return out;
}

std::vector<At> positions(EditorSession& s) {
    std::vector<At> out;
    const auto& entries = s.stored().entries;
    for (int n = 1; n <= static_cast<int>(entries.size()); ++n)
        out.push_back({entries.at(n).x, entries.at(n).y});
    return out;
}

// From the editor's entries menu into the block program's menu 52.
constexpr const char* kToEntries = "menu 31 5\n";
// A box around entries 2 and 3: centre (1500, 0), half sizes 600 x 100.
constexpr const char* kPadsTwoAndThree = "move 900 -100\n";
constexpr const char* kCornerTwoAndThree = "pick 2100 100\n";
constexpr const char* kDone = "expect LIB MEMORY USED IN\n";

TEST(BlockEntries, MovedCopiedRepeatedAndDeletedInABox) {
    struct Case {
        const char* name;
        const char* script;  // in the block program
        std::vector<At> entries;
        int beeps;
    };
    const Case cases[] = {
        // The relocation pick holds the box at its second corner: centre (2500, 1000).
        {"move",
         "move 900 -100\nmenu 52 11\npick 2100 100\npick 3100 1100\n",
         {{0, 0}, {2000, 1000}, {3000, 1000}},
         0},
        // Turned once about the box centre, the highest entry copied first.
        {"copy turned once",
         "move 900 -100\nmenu 52 10\npick 2100 100\nkey F9\nmove 3100 1100\npick 3100 1100\n",
         {{0, 0}, {1000, 0}, {2000, 0}, {2500, 1500}, {2500, 500}},
         0},
        {"copy mirrored in x",
         "move 900 -100\nmenu 52 10\npick 2100 100\nkey F7\nmove 3100 1100\npick 3100 1100\n",
         {{0, 0}, {1000, 0}, {2000, 0}, {2000, 1000}, {3000, 1000}},
         0},
        // Scaled by 2 about the box centre: the positions spread, the pads keep their size.
        {"copy scaled 2",
         "move 900 -100\nmenu 52 10\npick 2100 100\nkey F6\ntype 2\nkey ENTER\nmove 3100 1100\npick 3100 "
         "1100\n",
         {{0, 0}, {1000, 0}, {2000, 0}, {3500, 1000}, {1500, 1000}},
         0},
        {"repeat entry 1 twice, half an inch up",
         "move -100 -100\nmenu 52 8\npick 100 100\npick 100 100\n"
         "type 0\nkey ENTER\ntype .5\nkey ENTER\ntype 2\nkey ENTER\n",
         {{0, 0}, {1000, 0}, {2000, 0}, {0, 500}, {0, 1000}},
         0},
        // The third copy would reach x = 21000: two copies and a beep.
        {"repeat leaving the field",
         "move -100 -100\nmenu 52 8\npick 100 100\npick 100 100\n"
         "type 7\nkey ENTER\ntype 0\nkey ENTER\ntype 3\nkey ENTER\n",
         {{0, 0}, {1000, 0}, {2000, 0}, {7000, 0}, {14000, 0}},
         1},
        {"repeat refused: no step",
         "move -100 -100\nmenu 52 8\npick 100 100\npick 100 100\n"
         "type 0\nkey ENTER\ntype 0\nkey ENTER\ntype 2\nkey ENTER\n",
         {{0, 0}, {1000, 0}, {2000, 0}},
         0},
        {"delete two", "move 900 -100\nmenu 52 6\npick 2100 100\npick 2100 100\n", {{0, 0}}, 0},
        // Every entry in the box: entry 1 stays, the last entry of a symbol is never deleted.
        {"delete all keeps entry 1",
         "move -100 -100\nmenu 52 6\npick 2100 100\npick 2100 100\n",
         {{0, 0}},
         0},
        {"delete entry 1 alone",
         "move -100 -100\nmenu 52 6\npick 100 100\npick 100 100\n",
         {{1000, 0}, {2000, 0}},
         0},
        {"cancelled",
         "move 900 -100\nmenu 52 11\npick 2100 100\nkey F10\n",
         {{0, 0}, {1000, 0}, {2000, 0}},
         0},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.run(std::string(kToEntries) + c.script + kDone);
        EXPECT_EQ(positions(s), c.entries) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
        // Copies keep the pads of their source.
        const auto& entries = s.stored().entries;
        for (int n = 1; n <= static_cast<int>(entries.size()); ++n) {
            const resident::PadEntry& e = entries.at(n);
            EXPECT_EQ(e.cm, 60) << c.name << " " << n;
            EXPECT_EQ(e.hole, 30) << c.name << " " << n;
            EXPECT_EQ(e.category, 1) << c.name << " " << n;
        }
    }
}

TEST(BlockEntries, PadEditGivesTheEntriesOfTheBoxOneNewValue) {
    struct Case {
        const char* name;
        int16_t unit;      // UnitOfMeasure: 1 inch, 0 millimetre
        const char* pick;  // the pad menu's entry
        const char* answers;
        int16_t cm, cl, hole, category;
        int beeps;
    };
    const Case cases[] = {
        {"component mask .08 inch", 1, "menu 12 16\n", "type .08\nkey ENTER\n", 80, 60, 30, 1, 0},
        {"component layer 6.4 mm", 0, "menu 12 15\n", "type 6.4\nkey ENTER\n", 60, 252, 30, 1, 0},
        {"a negative size by its value", 1, "menu 12 11\n", "type -.045\nkey ENTER\n", 60, 60, 45, 1, 0},
        {".3 inch is asked again", 1, "menu 12 11\n", "type .3\nkey ENTER\ntype .04\nkey ENTER\n", 60, 60, 40,
         1, 1},
        {"empty answer changes nothing", 1, "menu 12 16\n", "key ENTER\n", 60, 60, 30, 1, 0},
        {"category 6.6 is 7", 1, "menu 12 10\n", "type 6.6\nkey ENTER\n", 60, 60, 30, 7, 0},
        {"category 3.4 is 3", 1, "menu 12 10\n", "type 3.4\nkey ENTER\n", 60, 60, 30, 3, 0},
        // The one rule of every category question: 9 and -2 are out of range and asked again.
        {"category 9 and -2 asked again", 1, "menu 12 10\n",
         "type 9\nkey ENTER\nexpect Hole Category range from 0 to 7\ntype -2\nkey ENTER\n"
         "expect New Hole cat. - \ntype 5\nkey ENTER\n",
         60, 60, 30, 5, 2},
    };
    for (const Case& c : cases) {
        EditorSession s;
        s.kernel().Param.Set(param_byte::kUnitOfMeasure, c.unit);
        s.run(std::string(kToEntries) + kPadsTwoAndThree + c.pick + kCornerTwoAndThree + "pick 2100 100\n" +
              c.answers + kDone);
        const auto& entries = s.stored().entries;
        ASSERT_EQ(entries.size(), 3u) << c.name;
        for (int n : {2, 3}) {
            EXPECT_EQ(entries.at(n).cm, c.cm) << c.name << " " << n;
            EXPECT_EQ(entries.at(n).cl, c.cl) << c.name << " " << n;
            EXPECT_EQ(entries.at(n).hole, c.hole) << c.name << " " << n;
            EXPECT_EQ(entries.at(n).category, c.category) << c.name << " " << n;
        }
        // Entry 1 lies outside the box.
        EXPECT_EQ(entries.at(1).cm, 60) << c.name;
        EXPECT_EQ(entries.at(1).hole, 30) << c.name;
        EXPECT_EQ(entries.at(1).category, 1) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
    }
}

TEST(BlockEntries, PadEditSetsOrClearsTheShapeOfOneLayerGroup) {
    struct Case {
        const char* name;
        int16_t before;
        const char* answers;
        int16_t after;
        int beeps;
    };
    // Entry 7 of the pad menu is the component layer's shape, group 2 (bit 4).
    const Case cases[] = {
        {"square", 0, "type S\nkey ENTER\n", 4, 0},
        {"round keeps the other groups", 4 | 32, "type R\nkey ENTER\n", 32, 0},
        {"another answer asked again", 0, "type Q\nkey ENTER\ntype s\nkey ENTER\n", 4, 1},
        {"no change", 2, "key ENTER\n", 2, 0},
    };
    for (const Case& c : cases) {
        EditorSession s;
        for (int16_t n : {1, 2, 3}) s.kernel().DbSymbols.SetEntryShape(s.symbol(), n, c.before, 63);
        s.run(std::string(kToEntries) + kPadsTwoAndThree + "menu 12 7\n" + kCornerTwoAndThree +
              "pick 2100 100\nexpect Type: <S>quare. <R>ound. <Enter> no change\n" + c.answers + kDone);
        const auto& entries = s.stored().entries;
        EXPECT_EQ(entries.at(1).shape, c.before) << c.name;
        EXPECT_EQ(entries.at(2).shape, c.after) << c.name;
        EXPECT_EQ(entries.at(3).shape, c.after) << c.name;
        EXPECT_EQ(entries.at(2).cm, 60) << c.name;
        EXPECT_EQ(s.beeps(), c.beeps) << c.name;
    }
}

// From the conductor block (menu 56) a box around the lone line, or from the outline block (menu
// 51) a box around the outline arc's start point (500, 0).
constexpr const char* kConductorBlock = "menu 20 12\nmenu 36 6\n";
constexpr const char* kOutlineBlock = "menu 20 13\nmenu 30 6\n";

// The trace width item with the widths 5, 10, ... 80 for the menu values 0 to 15, or only four.
void traceWidths(EditorSession& s, int16_t count) {
    KernelClient& k = s.kernel();
    k.Item.Delete(kernel_item::kTraceWidthItem);
    k.Item.Store(kernel_item::kTraceWidthItem, "LINE    ");
    for (int16_t w = 1; w <= count; ++w)
        k.Item.AppendEntry(kernel_item::kTraceWidthItem, -1, 0, 0, 1, w * 5, 0);
}

TEST(BlockAttributes, LayerAndWidthOfTheElementsInABox) {
    struct Case {
        const char* name;
        const char* pick;
        int16_t widths;
        int16_t layer, width;
    };
    const Case cases[] = {
        {"layer 7", "menu 102 10\n", 16, 7, 10},
        {"width of menu value 3", "menu 29 5\n", 16, 1, 20},
        // A value the width table has no width for is no width: the element keeps its own.
        {"width beyond the table", "menu 29 9\n", 4, 1, 10},
    };
    for (const Case& c : cases) {
        EditorSession s;
        traceWidths(s, c.widths);
        s.run(std::string(kConductorBlock) + "menu 100 10\nmove 3100 900\n" + c.pick +
              "pick 3400 1100\npick 3400 1100\n" + kDone);
        EXPECT_EQ(s.element(f::kLoneLine).layer, c.layer) << c.name;
        EXPECT_EQ(s.element(f::kLoneLine).width, c.width) << c.name;
        // Elements outside the box keep theirs.
        EXPECT_EQ(s.element(f::kPadTwoLine).layer, 1) << c.name;
        EXPECT_EQ(s.element(f::kPadTwoLine).width, 10) << c.name;
        // Layer 7, hidden before, is shown with the element that went there.
        s.kernel().Layer.GetVisible(7);
        EXPECT_EQ(s.shell().result().x, c.layer == 7 ? 1 : 0) << c.name;
    }
}

TEST(BlockAttributes, InquiryShowsLayerAndWidthUntilAPick) {
    {
        EditorSession s;
        s.run(std::string(kConductorBlock) + "move 3100 900\nmenu 27 7\npick 3400 1100\npick 3400 1100\n" +
              "expect Layer 1 WIDTH=.010\"/.254mm\npick 3400 1100\n" + kDone);
        EXPECT_EQ(s.element(f::kLoneLine).layer, 1);
        EXPECT_EQ(s.menu(27).current, 0);
    }
    {
        // The circle at (1000, 1500) on layer 0: the layer's name only.
        EditorSession s;
        s.run(std::string(kOutlineBlock) + "move 900 1400\nmenu 27 7\npick 1100 1600\npick 1100 1600\n" +
              "expect Outline 0\npick 1100 1600\n" + kDone);
        EXPECT_EQ(s.messageLine().find("WIDTH"), std::string::npos);
    }
}

TEST(BlockAttributes, FlipSwapsTheOutlineLayersOfTheBox) {
    EditorSession s;
    // Layer 0 hidden first: the flipped arc shows it again.
    s.run(std::string(kOutlineBlock) +
          "menu 100 17\nmove 400 -100\nmenu 51 12\npick 600 100\npick 600 100\n" + kDone);
    EXPECT_EQ(s.element(f::kOutlineArc).layer, 0);
    // The conductor line with its midpoint in the box is of the other class.
    EXPECT_EQ(s.element(f::kPadTwoLine).layer, 1);
    EXPECT_EQ(s.element(f::kFrame).layer, 0);
    s.kernel().Layer.GetVisible(0);
    EXPECT_EQ(s.shell().result().x, 1);
}

TEST(BlockEntries, NumbersAndLabelMarksAreDrawnAndStoreNothing) {
    EditorSession s;
    const std::vector<resident::PadEntry> before = entryList(s);
    s.run(std::string(kToEntries) + "menu 52 13\nmenu 52 12\n" + kDone);
    EXPECT_EQ(entryList(s), before);
}

}  // namespace
}  // namespace aw
