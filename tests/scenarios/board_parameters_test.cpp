// The board parameters program over the builder's database of the generated board, started as the
// library update program's hand-over leaves the kernel: its return address set, from the loader.
#include <gtest/gtest.h>

#include "kernel/parameter_map.h"
#include "mainmenu/menu_test_support.h"
#include "resident/aperture_table.h"
#include "resident/database_ops.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

// The builder's session up to its hand-over to the component recreation, then back to the main menu
// and out of the job: the loader's prompt, the board's database in the kernel.
std::string builderSession() {
    return test::BuilderSessionUpToHandOver() + "menu 0 1\nexpect M A I N    M E N U\nzone 11\n";
}

std::vector<ItemEntry> entries(ResidentKernel& k, int16_t item) {
    const NamedItem* found = k.items().find(item);
    return found ? found->entries : std::vector<ItemEntry>{};
}

class BoardParameters : public ::testing::Test {
protected:
    void SetUp() override {
        if (!machine_) {
            machine_ = new test::TestMachine();
            (*machine_)->programs().add(
                "AWSYMLIB", [] { return std::make_unique<test::StubProgram>(symlibRuns_, "AWSYMLIB"); });
            test::RunOnBuilderBoard(*machine_, builderSession());
            sessionFailed_ = HasFailure();
        }
        ASSERT_FALSE(sessionFailed_) << "the builder's session failed";
    }
    static void TearDownTestSuite() {
        delete machine_;
        machine_ = nullptr;
    }
    ResidentKernel& k() { return (*machine_)->kernel(); }
    // The library program's hand-over: its name in the return address item.
    void fromTheLibrary() { k().items().store(kernel_item::kReturnModuleItem, "AWSYMLIB"); }
    void run(const std::string& first, const std::string& script) { machine_->run(first, script); }

    static inline test::TestMachine* machine_ = nullptr;
    static inline bool sessionFailed_ = false;
    static inline std::vector<std::string> symlibRuns_;
};

// Every editor of the program changes its values and "Accept settings" stores the four items and goes
// back to the library; the database saved and loaded again carries them into the next recreation
// program's working values.
TEST_F(BoardParameters, TheChangedValuesTravelWithTheDatabase) {
    fromTheLibrary();
    k().params().setByte(param_byte::kViewResetPending, 0);
    const std::size_t libraryRuns = symlibRuns_.size();
    run("AWJOBPAR",
        "expect CURRENT BOARD POSTPROCESSING PARAMETERS\n"
        // Box B .012, class 1 .100 high (code 17), the mask pad .080 and square on the layers, the
        // outline .008 and the silk screen .010, class 1's line .015.
        "zone 1\nzone 1\ntype .012\nkey ENTER\nzone 100\n"
        "zone 2\nzone 1\ntype .1\nkey ENTER\nzone 20\n"
        "zone 3\nzone 1\ntype .08\nkey ENTER\nzone 102\nzone 5\n"
        "zone 4\nexpect BOARD/SILK SCREEN OUTLINE WIDTH\nzone 1\ntype .008\nkey ENTER\nzone 2\ntype .010\n"
        "key ENTER\nzone 100\n"
        "zone 5\nzone 1\ntype .015\nkey ENTER\nzone 100\n"
        "zone 7\n");
    EXPECT_EQ(symlibRuns_.size(), libraryRuns + 1) << "back to the library";
    EXPECT_EQ(k().items().find(kernel_item::kReturnModuleItem), nullptr);
    EXPECT_EQ(k().params().byte(param_byte::kViewResetPending), 1);

    const std::vector<ItemEntry> widths = entries(k(), 2001);
    ASSERT_EQ(widths.size(), 16u);
    EXPECT_EQ(widths[0], (ItemEntry{0, 0, 1, 12, 0}));
    EXPECT_EQ(widths[15][3], 200);
    const std::vector<ItemEntry> texts = entries(k(), 2002);
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], (ItemEntry{0, 0, 1, 17 * 256 + 10, 15}));
    EXPECT_EQ(entries(k(), 2004), (std::vector<ItemEntry>{{0, 0, 1, 8, 10}}));
    EXPECT_EQ(
        entries(k(), 2007),
        (std::vector<ItemEntry>{{0, 0, 1, 2, 80}, {0, 0, 1, 2, 62}, {0, 0, 1, 2, 55}, {0, 0, 1, 2, 35}}));

    // Saved by the builder, a new database, loaded again; the via program's start takes the values.
    run("AWMENU",
        "zone 5\nmenu 4 14\nexpect FILE NAME -\ntype BOARDP\nkey ENTER\n"
        "menu 0 8\nexpect Existing Database will be erased\nmenu 7 2\n"
        "menu 4 16\nexpect TOLVANE name -\ntype BOARDP\nkey ENTER\n"
        "menu 0 1\nexpect M A I N    M E N U\nzone 7\n");
    EXPECT_EQ(entries(k(), 2004), (std::vector<ItemEntry>{{0, 0, 1, 8, 10}})) << "loaded with the database";
    EXPECT_EQ(k().params().word(110), 12) << "box B";
    EXPECT_EQ(k().params().byte(142), 15) << "the line width of class 1";
    EXPECT_EQ(k().params().byte(180), 8);
    EXPECT_EQ(k().params().byte(181), 10);
    EXPECT_EQ(k().params().byte(830), 80);
    EXPECT_EQ(k().params().byte(838), 2);
}

// Accepted without a change, the items are written again as they were, and the next graphics
// program keeps its view; a table selected takes effect at once.
TEST_F(BoardParameters, AcceptWithoutAChangeAndATableSelected) {
    std::map<int16_t, NamedItem> before;
    for (int16_t item : {2001, 2002, 2004, 2007}) before[item] = *k().items().find(item);
    k().room<ApertureTableState>().set(5, 0, 0);
    fromTheLibrary();
    run("AWJOBPAR",
        "zone 6\nexpect Select Current Aperture Table file:\nzone 2\nzone -1500\n"
        "expect Selected Aperture Table file: STANDARD\nzone 7\n");
    for (int16_t item : {2001, 2002, 2004, 2007}) EXPECT_EQ(*k().items().find(item), before[item]) << item;
    EXPECT_EQ(k().params().byte(param_byte::kViewResetPending), 0);
    EXPECT_EQ(k().room<ApertureTableState>().get(5, 0), 10) << "STANDARD's line D-code of 5 mils";
    EXPECT_EQ(test::readFile(machine_->hostFile("C:\\AW\\A_PER.PRM")), "STANDARD\r\n");
}

}  // namespace

// Items that are missing give the working values of the kernel, as the synchronisation does.
TEST(BoardParametersAlone, MissingItemsGiveTheWorkingValues) {
    test::MenuMachine m;
    m.stub("AWMENU");
    ResidentKernel& k = m->kernel();
    for (int i = 0; i < 16; ++i) k.params().setWord(110 + 2 * i, 33 + i);
    k.params().setByte(180, 7);
    k.params().setByte(181, 9);
    k.params().setByte(830, 71);
    k.params().setByte(836, 31);
    k.params().setByte(838, 5);
    k.params().setByte(142, 11);
    k.items().store(2004, "SILKBOAR");  // present, without its entry
    m.run("AWJOBPAR", "zone 7\n");
    EXPECT_EQ(m.row(3).substr(19, 39), "CURRENT BOARD POSTPROCESSING PARAMETERS");
    EXPECT_EQ(m.row(5).substr(21, 41), "Current Trace Width Table (Graphics Menu)");
    EXPECT_EQ(m.row(17).substr(21, 15), "Accept settings");
    EXPECT_EQ(m.row(24).substr(9, 44), " Selected Aperture Table file: STANDARD     ");
    EXPECT_EQ(m->screen().cell(24, 41).bg, 2) << "the table's name on green";
    EXPECT_EQ(m.tones(40), 1) << "the tone of the hint";
    EXPECT_EQ(m.history(), (std::vector<std::string>{"AWJOBPAR", "AWMENU"})) << "no return address";
    EXPECT_EQ(entries(k, 2001)[0], (ItemEntry{0, 0, 1, 33, 0}));
    EXPECT_EQ(entries(k, 2001)[15], (ItemEntry{0, 0, 1, 48, 0}));
    EXPECT_EQ(entries(k, 2002)[0][4], 11);
    EXPECT_EQ(entries(k, 2004), (std::vector<ItemEntry>{{0, 0, 1, 7, 9}}));
    EXPECT_EQ(entries(k, 2007)[0], (ItemEntry{0, 0, 1, 5, 71}));
    EXPECT_EQ(entries(k, 2007)[3], (ItemEntry{0, 0, 1, 5, 31}));
}

// The outline widths in millimetres: .2 mm is 8 mils (7.874 rounded), .02 mm (0.79 mils) is refused.
TEST(BoardParametersAlone, TheOutlineWidthsInMillimetres) {
    test::MenuMachine m;
    m.stub("AWMENU");
    ResidentKernel& k = m->kernel();
    k.params().setByte(param_byte::kUnitOfMeasure, 0);
    k.items().store(2004, "SILKBOAR");
    k.items().append(2004, ItemEntry{0, 0, 1, 0x0305, 13});
    m.run("AWJOBPAR",
          "zone 4\nexpect in range: .025 to 6.4 mm\nzone 1\ntype .2\nkey ENTER\nzone 2\ntype .02\n"
          "key ENTER\nzone 100\nzone 7\n");
    EXPECT_EQ(entries(k, 2004), (std::vector<ItemEntry>{{0, 0, 1, 0x0308, 13}})) << "the high byte kept";
    EXPECT_EQ(m.tones(800), 1);
    EXPECT_EQ(k.params().byte(param_byte::kViewResetPending), 1);
}

}  // namespace aw
