/*
 * Sends requests from a test caller to the utilities program and checks how it answers, refuses or
 * gives up. Each test adjusts the machine first, then lets call() run the request with the
 * expected messages and keys. Afterwards the history tells which programs ran, and the reply item
 * tells the outcome: 0 for done, 1 for failed, -1 when no reply was written. The two are checked
 * together, since a reply may exist although the caller never ran again.
 */
#include "utilities/awtools.h"

#include <gtest/gtest.h>

#include "utility_test_support.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::TestRequest;
using test::UtilityMachine;

// Programs in the order they started; the second TCALLER is the return to the caller.
const std::vector<std::string> kRoundTrip{"TCALLER", "AWTOOLS", "TCALLER"};
const std::vector<std::string> kNoReturn{"TCALLER", "AWTOOLS"};

// reentry is the value stored before the call, reentryAfter the one expected when the caller is
// back.
struct ReplyCase {
    int16_t function;
    int16_t subFunction;
    int reentry;  // -1: no ReentryItem
    int16_t reentryAfter;
};

// A REENTRY item that is already there keeps its value, be it 7 or 0; only when there is none does
// one appear with 1. The reply carries function and sub-function in its last two fields, so
// request 6, 3 comes back as {0, 0, 0, 6, 3}.
TEST(AwTools, RepliesInPlaceOfTheRequestAndChainsBack) {
    const ReplyCase cases[] = {{6, 3, 7, 7}, {9, 0, -1, 1}, {42, 1, 0, 0}};
    for (const auto& c : cases) {
        UtilityMachine u;
        if (c.reentry >= 0) {
            u.m->kernel().items().store(100, "REENTRY");
            u.m->kernel().items().append(100, {0, 0, 0, static_cast<int16_t>(c.reentry), 0});
        }
        TestRequest r;
        r.function = c.function;
        r.subFunction = c.subFunction;
        r.arguments = {"A1", "A2"};
        u.call(r, "");
        EXPECT_EQ(u.history(), kRoundTrip) << c.function;
        const NamedItem* reply = u.item(9980);
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(reply->name, "PARAMETR");
        EXPECT_EQ(reply->entries, (std::vector<ItemEntry>{{0, 0, 0, c.function, c.subFunction}}));
        ASSERT_NE(u.item(9982), nullptr) << "the arguments are left for the caller";
        const NamedItem* reentry = u.item(100);
        ASSERT_NE(reentry, nullptr);
        EXPECT_EQ(reentry->name, "REENTRY");
        EXPECT_EQ(reentry->entries, (std::vector<ItemEntry>{{0, 0, 0, c.reentryAfter, 0}}));
        EXPECT_EQ(u.m->kernel().words().unregisteredWrites(), 0);
    }
}

// Three ways to be incomplete: no item, an item without an entry, and function number 0. Each ends
// after one key, with neither a reply nor a chain back.
TEST(AwTools, RefusesARequestWithoutItsItemEntryOrFunction) {
    TestRequest noItem, noEntry, noFunction;
    noItem.raw = noEntry.raw = noFunction.raw = true;
    noItem.withItem = false;
    noEntry.withEntry = false;
    noFunction.function = 0;
    for (const auto& r : {noItem, noEntry, noFunction}) {
        UtilityMachine u;
        u.call(r,
               "expect Inproper Input Parameters for General Utilities Module\n"
               "expect Strike any key to continue\n"
               "key ENTER\n");
        EXPECT_EQ(u.history(), kNoReturn);
        EXPECT_EQ(u.replyResult(), -1) << "no reply";
        EXPECT_FALSE(u.m->kernel().graphics().holdsScreen);
    }
}

// The return fails only at the very end, so a result of 0 stands beside a history without the
// second TCALLER.
TEST(AwTools, ACallerThatCannotBeStartedIsReported) {
    UtilityMachine u;
    TestRequest r;
    r.raw = true;
    r.caller = "NOSUCH";
    u.call(r, "expect Calling Program Not Found\nexpect Strike any key to continue\nkey ENTER\n");
    EXPECT_EQ(u.history(), kNoReturn);
    EXPECT_EQ(u.replyResult(), 0) << "the reply was written before the chain";
}

// The first eight characters are "TCALLER" and one blank; the blank must not keep the program from
// being found.
TEST(AwTools, CallerNameIsTheFirstEightCharactersOfTheItem) {
    UtilityMachine u;
    TestRequest r;
    r.raw = true;
    r.caller = "TCALLER EXTRA";
    u.call(r, "");
    EXPECT_EQ(u.history(), kRoundTrip);
}

TEST(AwTools, AMissingSetupFileEndsTheProgram) {
    UtilityMachine u;
    // Taken away before the call, so the program meets the gap when it starts. It ends there
    // instead of returning to the caller.
    std::filesystem::remove(u.m.hostFile("C:\\AW\\GSETUP.PRM"));
    u.call({}, "expect GSETUP.PRM file not available or defective\nkey ENTER\n");
    EXPECT_EQ(u.history(), kNoReturn);
    EXPECT_EQ(u.replyResult(), -1);
    const TextScreen& screen = u.m->screen();
    EXPECT_EQ(screen.cell(1, 1).fg, 4);
}

TEST(AwTools, AShortSetupFileIsDefective) {
    UtilityMachine u;
    // The file exists but stops after 600 characters, which must give the same message as no file
    // at all.
    test::writeFile(u.m.hostFile("C:\\AW\\GSETUP.PRM"), test::setupFileText().substr(0, 600));
    u.call({}, "expect GSETUP.PRM file not available or defective\nkey ENTER\n");
    EXPECT_EQ(u.replyResult(), -1);
}

// Unlike a missing setup file, a missing module fails only the request: the caller is started
// again and finds result 1.
TEST(AwTools, AMissingSortModuleFailsTheRequest) {
    UtilityMachine u;
    std::filesystem::remove(u.m.hostFile("C:\\AW\\QSORT.BIN"));
    TestRequest r;
    r.keepGraphics = 1;
    r.function = 1;
    u.call(r, "expect Module QSORT.BIN not found\nkey ENTER\n");
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.replyResult(), 1);
}

TEST(AwTools, TextScreenMessagesWaitForContinue) {
    UtilityMachine u;
    TestRequest r;
    std::filesystem::remove(u.m.hostFile("C:\\AW\\DOTPRINT.BIN"));
    r.function = 4;
    // The script answers the Continue prompt with a zone instead of a key. The message stays on
    // row 22 with the prompt below it, so both can still be read from the screen after the run.
    u.call(r, "expect Driver:DOTPRINT.BIN not found\nexpect Continue....\nzone 1\n");
    EXPECT_EQ(u.replyResult(), 1);
    EXPECT_EQ(u.history(), kRoundTrip);
    EXPECT_EQ(u.m->screen().textAt(22, 1, 29), "Driver:DOTPRINT.BIN not found");
    EXPECT_EQ(u.m->screen().textAt(23, 2, 12), "Continue....");
    EXPECT_EQ(u.m->screen().cell(22, 1).fg, 10);
    EXPECT_EQ(u.m->screen().cell(22, 1).bg, 1);
}

// Having nothing to pick from is no failure: after the notice the caller gets result 0.
TEST(AwTools, SavingPickedSymbolsFromAnEmptyLibrarySaysSo) {
    UtilityMachine u;
    TestRequest r;
    r.function = 5;
    r.arguments = {"", ".LAY"};
    u.call(r, "expect Select Symbols to save\nexpect Not symbol(s)\nzone 1\n");
    EXPECT_EQ(u.replyResult(), 0);
    EXPECT_EQ(u.history(), kRoundTrip);
}

}  // namespace
}  // namespace aw
