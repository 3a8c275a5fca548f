// Entries in a session: typed as "X,Y" (invalid lines asked again), added at the cursor with the
// default pad, renumbered by picks (and a renumbering cancelled), and the pad editor on one entry
// (a size beyond .255 inch and a hole category of 9 refused and asked again).
#include <gtest/gtest.h>

#include "editor/awedit.h"
#include "recreate/parameter_items.h"
#include "tests/editor/editor_session.h"

namespace aw {
namespace {

using test::EditorSession;

struct At {
    int16_t x, y;
    bool operator==(const At&) const = default;
};

std::vector<At> positions(EditorSession& s) {
    std::vector<At> v;
    const auto& entries = s.stored().entries;
    for (int i = 1; i <= entries.size(); ++i) v.push_back({entries.at(i).x, entries.at(i).y});
    return v;
}

TEST(EditorEntriesSession, TypedAndAddedEntriesTakeTheDefaultPad) {
    EditorSession s;
    KernelClient& k = s.kernel();
    k.Param.Set(param_byte::kPadSizes[0], 70);
    k.Param.Set(param_byte::kPadSizes[1], 80);
    k.Param.Set(param_byte::kPadSizes[2], 90);
    k.Param.Set(param_byte::kPadHole, 35);
    k.Param.Set(param_byte::kPadShapeBits, 1);
    DefaultPadItemCreate(s.shell());
    s.run(
        "menu 20 11\n"
        "menu 31 11\n"
        "expect X,Y<inch> for entry 4 - \n"
        "type 1.5,-0.25\n"
        "key ENTER\n"
        "expect X,Y<inch> for entry 5 - \n"
        "type ,5\n"
        "key ENTER\n"
        "expect Invalid. <ENTER> to continue\n"
        "key ENTER\n"
        "type 5,\n"
        "key ENTER\n"
        "key ENTER\n"
        "type +1,1\n"
        "key ENTER\n"
        "key ENTER\n"
        "type 15\n"
        "key ENTER\n"
        "key ENTER\n"
        "key ENTER\n"  // an empty line: the same entry again
        "expect X,Y<inch> for entry 5 - \n"
        "type /\n"
        "key ENTER\n"
        "menu 9 13\n"
        "menu 31 11\n"
        "type 25.4,0\n"
        "key ENTER\n"
        "type /\n"
        "key ENTER\n"
        "move 3000 -500\n"
        "menu 31 14\n"
        "move 3000 -1000\n"
        "pick 3000 -1000\n"
        "menu 20 4\n");
    EXPECT_EQ(positions(s),
              (std::vector<At>{{0, 0}, {1000, 0}, {2000, 0}, {1500, -250}, {1000, 0}, {3000, -1000}}));
    const auto& e = s.stored().entries.at(4);
    const auto& d = s.stored().entries.at(6);
    for (const auto* p : {&e, &d}) {
        EXPECT_EQ((std::array<int16_t, 7>{p->cm, p->sm, p->cl, p->sl, p->ml, p->hole, p->category}),
                  (std::array<int16_t, 7>{70, 70, 80, 80, 90, 35, 0}));
        EXPECT_EQ(p->shape, 2 + 32) << "square masks";
    }
    EXPECT_EQ(s.beeps(), 4);
}

TEST(EditorEntriesSession, RenumberingByPicksAndACancelledOne) {
    EditorSession s;
    s.run(
        "menu 20 11\n"
        "menu 31 12\n"
        "expect Select Pad/Entry No: 1\n"
        "pick 2000 0\n"
        "expect Select Pad/Entry No: 2\n"
        "pick 2000 0\n"  // already given its number: not there any more
        "expect Select Pad/Entry No: 2\n"
        "pick 0 0\n"
        "pick 1000 0\n"
        "expect Renumbering Executed\n"
        "menu 31 12\n"
        "pick 1000 0\n"
        "key F10\n"
        "expect CANCELED\n"
        "menu 20 4\n");
    EXPECT_EQ(positions(s), (std::vector<At>{{2000, 0}, {0, 0}, {1000, 0}}));
    // The connections follow the new numbers: the lines at the old entry 1 now run to entry 2.
    EXPECT_EQ(s.element(test::fixture::kPadOneLine).connection, -2);
    EXPECT_EQ(s.stored().elements.size(), 12);
}

// An entry moved onto another is told "same position" and goes on following the cursor.
TEST(EditorEntriesSession, AnEntryIsNeverDroppedOntoAnother) {
    EditorSession s;
    s.run(
        "menu 20 11\n"
        "move 2000 0\n"
        "menu 31 7\n"
        "pick 1000 0\n"
        "expect Entry/Pad # 2 same position\n"
        "pick 1500 500\n"
        "menu 20 4\n");
    EXPECT_EQ(positions(s), (std::vector<At>{{0, 0}, {1000, 0}, {1500, 500}}));
    EXPECT_EQ(s.beeps(), 1);
}

TEST(EditorEntriesSession, ThePadEditorRefusesWhatDoesNotFit) {
    EditorSession s;
    s.kernel().Param.Set(param_byte::kUnitOfMeasure, 1);  // the panel in inches
    s.run(
        "menu 20 11\n"
        "move 0 0\n"
        "menu 23 12\n"
        "menu 10 14\n"
        "type .3\n"
        "key ENTER\n"
        "expect P.CL - \n"
        "type .1\n"
        "key ENTER\n"
        "menu 10 3\n"
        "type 9\n"
        "key ENTER\n"
        "type 2\n"
        "key ENTER\n"
        "menu 10 1\n"
        "menu 20 4\n");
    s.kernel().DbSymbols.GetEntry(s.symbol(), 1);
    RegisteredWords& w = s.shell().words();
    EXPECT_EQ(w.R(3), 100) << "P.CL";
    EXPECT_EQ(w.R(4), 60) << "P.CM";
    EXPECT_EQ(w.R(8), 2) << "H.cat";
    EXPECT_EQ(s.beeps(), 2) << "the size and the category refused";
}

}  // namespace
}  // namespace aw
