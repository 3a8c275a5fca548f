/*
 * Checks which kernel calls PushSetupValues makes from the contents of a setup file, and what
 * state the kernel is in after AWMENU has run with that file on the drive. fixture() writes
 * GSETUP.PRM to the test machine and parses it. push() sends the parsed values through an
 * InterceptingVector and returns the recorded calls, which are compared by name, words and
 * transfer text. The tests that run AWMENU leave the recording out and read the parameters, slots
 * and grid of the kernel itself.
 */
#include "mainmenu/setup_push.h"

#include <gtest/gtest.h>

#include "menu_test_support.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::InterceptingVector;
using test::MenuMachine;
using test::RecordedCall;

// The fixture holds P(n) = n, except P(5) = 3, P(28) = -300, P(50 + i) = (20 + i) x 256 + 30 + i and
// P(60 + i) = (40 + i) x 256 + 50 + i; the directories SCHEM, LAYSYM, DEVICES, JOBS, BACKUPS and
// PARAMS (each between backslashes) and the drivers PLOTTER, SLOT3 and KEYCURS.
SetupFileContents fixture(MenuMachine& m) {
    // The file stays on the drive after the call, so a test that discards the returned values has
    // still prepared a run of AWMENU.
    m.write("C:\\AW\\GSETUP.PRM",
            test::readFile(std::string(AW_SOURCE_DIR) + "/tests/mainmenu/fixtures/GSETUP.PRM"));
    SetupFileRead read = readSetupFile(m->drive(), "C:\\AW\\");
    EXPECT_EQ(read.state, SetupFileState::Read);
    return read.parse.values;
}

// The push over a kernel whose selected grid is `selected`; the calls as the kernel saw them.
std::vector<RecordedCall> push(MenuMachine& m, const SetupFileContents& values, int16_t selected) {
    InterceptingVector v(m->kernel());
    v.answer([selected](const RecordedCall& c, InterceptingVector& k) {
        // False hands the call on to the kernel. Grid.Get alone is answered here, so the grid the
        // push sees as selected is the test's choice and not the kernel's state.
        if (c.name != "Grid.Get") return false;
        k.set(2, selected);
        k.set(5, 10);
        k.status(0);
        return true;
    });
    KernelClient k(v);
    ResultBlock result;
    // This must come before the push: the vector notes the addresses of the seven result words
    // from this registration, and set() drops a value for which it has no address.
    k.Reg.ResultBlock(result);
    PushSetupValues(k, result, values);
    // The registered words live in the local `result`, while the kernel belongs to `m` and
    // outlives this function, so the registration must not stay behind.
    m->kernel().dropRegistrations();
    // Only the string slots take the transfer buffer.
    for (auto& c : v.calls)
        if (c.name != "Slot.Write") c.transfer.clear();
    return v.calls;
}

// An expected call. The empty default for the transfer text matches push(), which clears it for
// everything but Slot.Write.
RecordedCall call(std::string name, std::vector<int16_t> words, std::string transfer = {}) {
    return {std::move(name), std::move(words), std::move(transfer)};
}

TEST(SetupPush, PushesTheSetupFileWordByWordInItsOrder) {
    MenuMachine m;
    // Since P(n) = n for most parameters, many values tell which parameter they came from. P(28) =
    // -300 is split into two bytes: -300 = -2 x 256 + 212, so byte 0 gets the low part 212 and
    // byte 1 gets -2.
    std::vector<RecordedCall> want = {
        call("Param.Set", {3, 14}),   call("Param.Set", {2, 15}),   call("Param.Set", {4, 16}),
        call("Param.Set", {5, 17}),   call("Grid.Set", {0, 15}),    call("Param.Set", {48, 25}),
        call("Param.Set", {42, 26}),  call("Param.Set", {43, 27}),  call("Grid.Set", {1, 1}),
        call("Grid.Set", {2, 2}),     call("Grid.Set", {3, 3}),     call("Grid.Set", {4, 4}),
        call("Grid.Set", {10, 6}),    call("Grid.Set", {11, 7}),    call("Grid.Set", {12, 8}),
        call("Grid.Set", {13, 9}),    call("Param.Set", {0, 212}),  call("Param.Set", {1, -2}),
        call("Param.Set", {21, 29}),  call("Param.Set", {196, 24}), call("Param.Set", {973, 21}),
        call("Param.Set", {168, 48}), call("Param.Set", {169, 49}), call("Param.Set", {7, 23}),
        call("Param.Set", {170, 71}), call("Param.Set", {171, 72}), call("Param.Set", {172, 73}),
        call("Param.Set", {173, 74}), call("Param.Set", {174, 75}), call("Param.Set", {175, 76}),
        call("Param.Set", {176, 77}), call("Param.Set", {20, 3}),   call("AuxParam.Set", {216, 20}),
        call("Param.Set", {53, 0}),   call("Param.Set", {839, 84}), call("Param.Set", {833, 80}),
        call("Param.Set", {834, 81}), call("Param.Set", {835, 82}), call("Param.Set", {837, 83}),
    };
    for (int16_t i = 1; i <= 7; ++i) {
        // One word carries two values, the low byte going out first. For i = 1, P(51) = 21 x 256 +
        // 31 gives the words 1, 31, 21, and P(61) = 41 x 256 + 51 gives 1, 51, 41.
        want.push_back(
            call("TextStyle.SetLayout", {i, static_cast<int16_t>(30 + i), static_cast<int16_t>(20 + i)}));
        want.push_back(
            call("TextStyle.SetSchematic", {i, static_cast<int16_t>(50 + i), static_cast<int16_t>(40 + i)}));
    }
    // Byte 20 was set to 3 further up, so the order counts: the later 0 is what stays in the
    // kernel.
    for (int16_t b : {20, 14, 15}) want.push_back(call("Param.Set", {b, 0}));
    // The words P(51) to P(57) go out once more, this time unsplit, to the even addresses 150 to
    // 162.
    for (int16_t i = 1; i <= 7; ++i)
        want.push_back(call("AuxParam.Set", {static_cast<int16_t>(148 + 2 * i),
                                             static_cast<int16_t>((20 + i) * 256 + 30 + i)}));
    for (int16_t i = 0; i < 16; ++i)
        want.push_back(
            call("AuxParam.Set", {static_cast<int16_t>(220 + 2 * i), static_cast<int16_t>(30 + i)}));
    // Bytes 170 to 176 get the same values a second time. Both rounds must be in the list, because
    // the number of calls is compared as well.
    for (int16_t i = 0; i < 7; ++i)
        want.push_back(call("Param.Set", {static_cast<int16_t>(170 + i), static_cast<int16_t>(71 + i)}));
    for (int16_t layer = 0; layer < 16; ++layer) {
        want.push_back(call("Layer.SetVisible", {layer, static_cast<int16_t>(100 + layer)}));
        want.push_back(call("Layer.SetColour", {layer, static_cast<int16_t>(120 + layer)}));
    }
    for (auto [b, v] : std::initializer_list<std::pair<int16_t, int16_t>>{{10, 11}, {13, 12}, {29, 13}})
        want.push_back(call("Param.Set", {b, v}));
    // Grid 2 is selected in this test, so no Grid.Set stands between this call and the next.
    want.push_back(call("Grid.Get", {0}));
    want.push_back(call("Param.Set", {12, 1}));
    // The words of a Slot.Write hold just the slot number; its text travels in the transfer
    // buffer, which is why push() keeps the buffer for these calls.
    const std::pair<int16_t, const char*> slots[] = {
        {6, "PLOTTER"},  {3, "SLOT3"},       {2, "KEYCURS"},      {7, "\\LAYSYM\\"},
        {8, "\\JOBS\\"}, {9, "\\DEVICES\\"}, {10, "\\BACKUPS\\"}, {11, "\\PARAMS\\"}};
    for (auto [slot, text] : slots) want.push_back(call("Slot.Write", {slot}, text));

    std::vector<RecordedCall> got = push(m, fixture(m), 2);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].name, want[i].name) << "call " << i;
        EXPECT_EQ(got[i].words, want[i].words) << "call " << i << " " << want[i].name;
        EXPECT_EQ(got[i].transfer, want[i].transfer) << "call " << i << " " << want[i].name;
    }
}

TEST(SetupPush, ASelectedGridOfOneToFourSurvivesAnyOtherIsReplaced) {
    MenuMachine m;
    SetupFileContents values = fixture(m);
    // The values 1, 2 and 4 lie in the range that is kept; 0, 5, 15 and -1 lie on both sides of
    // it.
    for (int16_t selected : {1, 2, 4, 0, 5, 15, -1}) {
        std::vector<RecordedCall> got = push(m, values, selected);
        auto grid = std::find(got.begin(), got.end(), call("Grid.Get", {0}));
        ASSERT_NE(grid, got.end());
        // A replacement shows as a Grid.Set of entry 0 to 3 straight after the Grid.Get. The end
        // is tested first, so that the iterator is not read past the last call.
        const bool replaced = std::next(grid) != got.end() && *std::next(grid) == call("Grid.Set", {0, 3});
        EXPECT_EQ(replaced, selected < 1 || selected > 4) << selected;
    }
}

TEST(SetupPush, TheMainMenuLeavesTheSetupFileInTheKernel) {
    MenuMachine m;
    fixture(m);
    m.menuSetLoaded();
    // The script is empty, so the checks below see what the menu has done before any input.
    m.run("AWMENU", "");
    ResidentKernel& k = m->kernel();
    EXPECT_EQ(k.params().byte(3), 14);
    EXPECT_EQ(k.params().byte(0), 212);
    // The high byte of -300 was pushed as -2 and reads back unsigned, as 256 - 2 = 254.
    EXPECT_EQ(k.params().byte(1), 254);
    EXPECT_EQ(k.params().byte(973), 21);
    EXPECT_EQ(k.params().word(216), 20);
    EXPECT_EQ(k.params().word(150), 21 * 256 + 31);
    EXPECT_EQ(k.params().word(162), 27 * 256 + 37);
    EXPECT_EQ(k.params().word(220), 30) << "the default trace widths of boxes B..Q";
    EXPECT_EQ(k.params().word(250), 45);
    EXPECT_EQ(k.params().byte(20), 0);
    EXPECT_EQ(k.params().byte(12), 1);
    EXPECT_EQ(k.params().word(970), 0);
    EXPECT_EQ(k.slot(2).text, "KEYCURS");
    EXPECT_EQ(k.slot(7).text, "\\LAYSYM\\");
    EXPECT_EQ(k.slot(9).text, "\\DEVICES\\");
    EXPECT_EQ(k.slot(11).text, "\\PARAMS\\");
    EXPECT_TRUE(k.serviceEnabled(ServiceKind::Pointer)) << "the driver of the setup file";
}

// A trace width word keeps a high byte in the setup file; only the width reaches the kernel.
TEST(SetupPush, TheDefaultTraceWidthsAreTheLowBytes) {
    MenuMachine m;
    SetupFileContents values = fixture(m);
    // 0x0314 is 3 x 256 + 20, so word 220 must get 20 and lose the 3.
    values.parameters.P(30) = 0x0314;
    // The low byte 0xC8 must arrive as the unsigned 200, not as -56; P(45) is the last of the
    // sixteen widths and goes to word 250.
    values.parameters.P(45) = -56;  // 0xFFC8
    std::vector<RecordedCall> got = push(m, values, 2);
    EXPECT_NE(std::find(got.begin(), got.end(), call("AuxParam.Set", {220, 20})), got.end());
    EXPECT_NE(std::find(got.begin(), got.end(), call("AuxParam.Set", {250, 200})), got.end());
}

TEST(SetupPush, ASelectedGridOfTheKernelSurvivesTheMainMenu) {
    MenuMachine m;
    fixture(m);
    m.menuSetLoaded();
    KernelClient k(m->kernel());
    ResultBlock result;
    k.Reg.ResultBlock(result);
    // Selects grid 2 before the menu runs; the push would put 3 here if it did not respect a valid
    // selection.
    k.Grid.Set(0, 2);
    m->kernel().dropRegistrations();
    m.run("AWMENU", "");
    // The registration was dropped before the run, so the block has to be registered again before
    // results can be read into it.
    k.Reg.ResultBlock(result);
    k.Grid.Get(0);
    EXPECT_EQ(result.item, 2);
    // Entry 3 shows that the menu did push the file, so the selection of 2 did not survive merely
    // because nothing was sent.
    k.Grid.Get(3);
    EXPECT_EQ(result.x, 3) << "grid entry 3 from the file";
    m->kernel().dropRegistrations();
}

}  // namespace
}  // namespace aw
