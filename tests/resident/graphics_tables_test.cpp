// Display lists, text styles, the layer table and the screen hardcopy.
#include "graphics_test_support.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::GraphicsTest;

// Entries are numbered from 1, and a position of -1 appends. After the three inserts the list
// reads (5,6) at 30,40, then (1,2) at 10,20, then (3,4) at 30,40, which is the order the later
// lookups rely on.
TEST_F(GraphicsTest, DisplayListsInsertFindAndRenumber) {
    k.DispList.Create(7);
    ASSERT_EQ(w.result.status, 0);
    k.DispList.AppendEntry(7, -1, 0, 1, 2, 10, 20);
    k.DispList.AppendEntry(7, -1, 0, 3, 4, 30, 40);
    k.DispList.AppendEntry(7, 1, 0, 5, 6, 30, 40);  // before entry 1
    k.DispList.GetEntry(7, 1);
    EXPECT_EQ(w.result.menu, 5);
    EXPECT_EQ(w.result.value, 6);
    EXPECT_EQ(w.result.x, 30);
    EXPECT_EQ(w.result.y, 40);
    // Entry 1 also lies at 30,40, so a search that ignored its starting entry would answer 1
    // instead of 3.
    k.DispList.Find(7, 2, 30, 40);
    EXPECT_EQ(w.result.status, 0);
    EXPECT_EQ(w.result.item, 3) << "the first match from entry 2 on";
    // Entries 2 and 3 move down to 1 and 2, so the match at 30,40 is now entry 2 and entry 3 no
    // longer exists.
    k.DispList.DeleteEntry(7, 1);
    k.DispList.Find(7, 0, 30, 40);
    EXPECT_EQ(w.result.item, 2) << "renumbered";
    k.DispList.GetEntry(7, 3);
    EXPECT_NE(w.result.status, 0) << "past the end";
    k.DispList.AppendEntry(7, 9, 0, 0, 0, 0, 0);
    EXPECT_NE(w.result.status, 0) << "no entry 9 to insert before";

    k.DispList.Create(7);
    k.DispList.GetEntry(7, 2);
    EXPECT_EQ(w.result.status, 0) << "creating an existing list keeps its entries";
    // A second delete of the same list must do no harm. The append then proves the list is gone,
    // because -1 would fit any list that exists.
    k.DispList.Delete(7);
    k.DispList.Delete(7);
    k.DispList.AppendEntry(7, -1, 0, 0, 0, 0, 0);
    EXPECT_NE(w.result.status, 0) << "no list";
}

TEST(DisplayListCapacity, FullStoresSayStatusNotZero) {
    // Room for two lists and three entries in total, not three entries for each list.
    DisplayLists lists(2, 3);
    EXPECT_TRUE(lists.create(1));
    EXPECT_TRUE(lists.create(2));
    EXPECT_FALSE(lists.create(3));
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(lists.insert(1, -1, {}));
    EXPECT_FALSE(lists.insert(2, -1, {})) << "the entries of all lists share the capacity";
    // Removing list 1 gives its three entries back to the shared store, so list 2 can take one.
    lists.remove(1);
    EXPECT_TRUE(lists.insert(2, -1, {}));
}

TEST_F(GraphicsTest, TextStylesTakeCodesOf1To100) {
    k.TextStyle.SetLayout(3, 8, 10);
    k.TextStyle.GetLayout(3);
    EXPECT_EQ(w.result.x, 8);
    EXPECT_EQ(w.result.y, 10);
    k.TextStyle.SetLayout(3, 101, 10);
    EXPECT_NE(w.result.status, 0);
    k.TextStyle.GetLayout(3);
    EXPECT_EQ(w.result.x, 8) << "unchanged";
    // Style 8 was never set. The zeros matter because the result words still hold 8 and 10 from
    // the call before.
    k.TextStyle.GetLayout(8);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(w.result.x, 0);
    EXPECT_EQ(w.result.y, 0);
    k.TextStyle.SetSchematic(3, 2, 2);
    k.TextStyle.GetLayout(3);
    EXPECT_EQ(w.result.x, 8) << "the schematic classes are kept apart";
}

TEST_F(GraphicsTest, TheLayerTableAnswersForLayers0To15Only) {
    // 2 is binary 10, so its low bit is 0 and the layer is hidden; 3 is binary 11 and shows it
    // again below.
    k.Layer.SetVisible(4, 2);  // only the low bit counts
    k.Layer.SetColour(4, 9);
    k.Layer.GetVisible(4);
    EXPECT_EQ(w.result.x, 0);
    EXPECT_EQ(w.result.y, 9);
    k.Layer.SetVisible(4, 3);
    k.Layer.GetVisible(4);
    EXPECT_EQ(w.result.x, 1);
    k.Layer.SetColour(4, 16);
    k.Layer.GetVisible(4);
    EXPECT_EQ(w.result.y, 9) << "not a colour";
    // Layer 16 is one past the table. Reading it must clear x and y, which still hold 1 and 9 from
    // layer 4.
    k.Layer.SetVisible(16, 0);
    k.Layer.GetVisible(16);
    EXPECT_NE(w.result.status, 0);
    EXPECT_EQ(w.result.x, 0);
    EXPECT_EQ(w.result.y, 0);
}

TEST_F(GraphicsTest, TheHardcopyNeedsAPrinterDriverAndPrintsHeaderAndPicture) {
    // At scale 1 the pad is 8 pixels wide; the fixture's scale of 5 would shrink it to under 2.
    k.View.Set(0, 0, 1);
    k.Gfx.DrawPad(0, 0, 8, 1);
    k.Printer.SendLine(66, "HEADER\r\n");
    EXPECT_NE(w.result.status, 0) << "no driver loaded";

    kernel.enableService(6, ServiceKind::Printer, "DOTPRINT");
    k.Printer.SendLine(10, "HEADER\r\n");
    ASSERT_EQ(w.result.status, 0);
    std::string spool = test::readFile(drive.printerSpool());
    // Searching backwards from position 0 can match only there, so this tests that the spool
    // starts with the header.
    EXPECT_EQ(spool.rfind("HEADER\r\n", 0), 0u);
    // The pad at the centre of the 800 x 560 area: column 50, band 17 of the raster.
    std::size_t pos = 0;
    std::vector<std::string> lines;
    while (pos < spool.size()) {
        std::size_t end = spool.find("\r\n", pos);
        if (end == std::string::npos) end = spool.size();
        lines.push_back(spool.substr(pos, end - pos));
        pos = end + 2;
    }
    int marks = 0, feeds = 0;
    for (const auto& l : lines) {
        for (char ch : l) {
            marks += ch == '#';
            feeds += ch == '\f';
        }
    }
    EXPECT_GE(marks, 1);
    EXPECT_LE(marks, 4) << "a pad of 8 pixels covers a cell or its neighbours";
    // One header line and 35 raster lines make 36, which at 10 lines a page fill pages of 10, 10,
    // 10 and 6. The last, partly filled page is fed out too, which gives four feeds.
    EXPECT_EQ(feeds, 4) << "35 raster lines and the header paged at 10 lines";
}

TEST_F(GraphicsTest, TheHardcopyPictureGoesWithThePrintOrNotAtAll) {
    kernel.enableService(6, ServiceKind::Printer, "DOTPRINT");
    k.Gfx.DrawPad(0, 0, 8, 1);
    // A directory standing where the spool file belongs makes the write fail.
    std::filesystem::create_directories(drive.printerSpool());
    k.Printer.SendLine(66, "HEADER\r\n");
    EXPECT_NE(w.result.status, 0) << "the spool cannot be written";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "HCOPY001.PNG"));
    std::filesystem::remove(drive.printerSpool());
    k.Printer.SendLine(66, "HEADER\r\n");
    ASSERT_EQ(w.result.status, 0);
    // The number is still 001, so the failed print used none up.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "HCOPY001.PNG"));
    k.Gfx.Screen(0);
    k.Printer.SendLine(66, "TEXT\r\n");
    ASSERT_EQ(w.result.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "HCOPY002.PNG")) << "the text screen has no picture";
    const std::string spool = test::readFile(drive.printerSpool());
    EXPECT_NE(spool.find("TEXT\r\n"), std::string::npos);
    // The search starts at the TEXT header, so marks from the board printed earlier cannot upset
    // it.
    EXPECT_EQ(spool.find('#', spool.find("TEXT\r\n")), std::string::npos) << "rows of text, not the raster";
}

}  // namespace
}  // namespace aw
