/*
 * Checks how one program hands control and data to another through numbered items in the kernel.
 * The caller stores a request and chains; the chain leaves the call as a ChainRequest exception,
 * which chainedTo() catches and turns into the target's name, so no target program runs. The
 * called side is then played by the test itself, which reads the items or stores a reply. Since
 * taking an address or a reply removes its item, the order of these calls matters.
 */
#include "support/suite_profiles.h"
#include "browser/handover_items.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/program_loader.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

// Gives a registered name something to create; run() has no work because the tests stop at the
// chain request.
class Idle final : public Program {
public:
    void run() override {}
};

// The machine with a registry of the test's own, so that only the programs a test names exist.
class HandoverTest : public testing::Test {
protected:
    // Replaces the previous shell, so a reference from an earlier call must not be used after this
    // one.
    Shell& shell(const std::string& program) {
        sh = std::make_unique<Shell>(context, test::profileOf(program));
        sh->InitCommon();
        return *sh;
    }
    void registerProgram(const std::string& name) {
        programs.add(name, [] { return std::make_unique<Idle>(); });
    }
    const NamedItem* item(int16_t n) { return m->kernel().items().find(n); }
    // The program a chain went to; empty when the call did not chain.
    template <class F>
    std::string chainedTo(F&& f) {
        // Only a chain request is caught. Other exceptions, such as a RunError for a missing
        // program, pass through to the test.
        try {
            f();
        } catch (const ChainRequest& c) {
            return c.program();
        }
        return {};
    }

    // The context is initialised from the machine and the registry, so both must be declared
    // before it.
    test::TestMachine m;
    ProgramRegistry programs;
    ProgramContext context{m->kernel(), m->screen(), m->keyboard(), m->speaker(), m->drive(), programs};
    std::unique_ptr<Shell> sh;
};

TEST_F(HandoverTest, TheReturnAddressCarriesTheCallersName) {
    registerProgram("AWDCODES");
    Shell& caller = shell("AWJOBPAR");
    // An old address is left in place on purpose: the call must overwrite it with the caller's
    // name.
    m->kernel().items().store(kernel_item::kReturnModuleItem, "STALE");
    EXPECT_EQ(chainedTo([&] { ReturnAddressSet(caller, "AWDCODES"); }), "AWDCODES");
    ASSERT_NE(item(kernel_item::kReturnModuleItem), nullptr);
    EXPECT_EQ(item(kernel_item::kReturnModuleItem)->name, "AWJOBPAR");

    Shell& service = shell("AWDCODES");
    EXPECT_EQ(ReturnAddressTake(service), "AWJOBPAR");
    EXPECT_EQ(item(kernel_item::kReturnModuleItem), nullptr) << "taken once";
    EXPECT_EQ(ReturnAddressTake(service), "AWMENU") << "started from outside the suite";
}

TEST_F(HandoverTest, AFailedChainToTheServiceIsTheCallersError) {
    Shell& caller = shell("AWJOBPAR");
    try {
        ReturnAddressSet(caller, "NOSUCH");
        // Reached only when the call returns normally, which would mean that the missing program
        // went unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), kFileNotFound);
    }
}

TEST_F(HandoverTest, TheUtilitiesGetTheRequestAndItsArguments) {
    registerProgram("AWTOOLS");
    Shell& caller = shell("AWCOMPS");
    // Arguments go to items 9981 to 9989, so 9985 is the fifth one. This call does not set it, and
    // the old text must still be replaced by an empty name.
    m->kernel().items().store(9985, "LEFT OVER");
    UtilityCall call;
    call.keepGraphicsFlag = 1;
    call.function = utility_function::kLoadDatabase;
    call.subFunction = 1;
    call.arguments[0] = "MYJOB   ";
    call.arguments[1] = ".FLA";
    EXPECT_EQ(chainedTo([&] { CallUtilities(caller, call); }), "AWTOOLS");

    const NamedItem* request = item(kernel_item::kUtilityCallItem);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->name, "AWCOMPS");
    ASSERT_EQ(request->entries.size(), 1u);
    EXPECT_EQ(request->entries[0], (ItemEntry{0, 0, 1, 1, 1}));
    EXPECT_EQ(item(9981)->name, "MYJOB   ");
    EXPECT_EQ(item(9982)->name, ".FLA");
    for (int16_t n = 9983; n <= 9989; ++n) {
        ASSERT_NE(item(n), nullptr) << n;
        EXPECT_EQ(item(n)->name, "") << n;
        EXPECT_TRUE(item(n)->entries.empty());
    }
}

TEST_F(HandoverTest, TheLibraryProgramFitsItsArgumentsToEightCharacters) {
    registerProgram("AWTOOLS");
    Shell& caller = shell("AWSYMLIB");
    UtilityCall call;
    call.function = utility_function::kSaveSymbolFiles;
    call.arguments[0] = "ALL";
    call.arguments[1] = ".LAY";
    call.arguments[2] = "TWELVE CHARS";
    // Each argument becomes exactly eight characters: ALL gets five blanks, TWELVE CHARS is cut to
    // TWELVE C, and unset arguments become eight blanks instead of an empty name.
    call.fitArguments = true;
    chainedTo([&] { CallUtilities(caller, call); });
    EXPECT_EQ(item(9981)->name, "ALL     ");
    EXPECT_EQ(item(9982)->name, ".LAY    ");
    EXPECT_EQ(item(9983)->name, "TWELVE C");
    EXPECT_EQ(item(9989)->name, "        ");
    EXPECT_EQ(fitUtilityArgument("FILE     "), "FILE    ");
}

// AWTOOLS is not registered here, so the chain goes to the caller's own program. The items are
// removed first, or the restarted program would find its own request.
TEST_F(HandoverTest, WithoutTheUtilitiesTheCallerStartsAfreshWithNoItemsLeft) {
    registerProgram("AWBUILD");
    Shell& caller = shell("AWBUILD");
    UtilityCall call;
    call.function = utility_function::kLists;
    call.arguments[0] = "FILE     ";
    EXPECT_EQ(chainedTo([&] { CallUtilities(caller, call); }), "AWBUILD");
    for (int16_t n = 9980; n <= 9989; ++n) EXPECT_EQ(item(n), nullptr) << n;
}

TEST_F(HandoverTest, ClearingTheBlockRemovesRequestReplyAndArguments) {
    Shell& caller = shell("AWHOLES");
    // Stores one item on each side of the block 9980 to 9989, so clearing too much shows up as
    // well as clearing too little.
    for (int16_t n = 9979; n <= 9990; ++n) m->kernel().items().store(n, "X");
    ClearUtilityBlock(caller);
    for (int16_t n = 9980; n <= 9989; ++n) EXPECT_EQ(item(n), nullptr) << n;
    EXPECT_NE(item(9979), nullptr) << "the return address is not part of it";
    EXPECT_NE(item(9990), nullptr);
}

TEST_F(HandoverTest, TheReplyIsReadOnceAndIsZeroWhenAbsent) {
    Shell& caller = shell("AWSYMLIB");
    auto& items = m->kernel().items();
    items.store(kernel_item::kUtilityCallItem, "PARAMETR");
    // The last three values are read as result 1, function 8 and subfunction 0.
    items.append(kernel_item::kUtilityCallItem, ItemEntry{0, 0, 1, 8, 0});
    UtilityReply reply = UtilityReplyRead(caller);
    EXPECT_EQ(reply.result, 1);
    EXPECT_EQ(reply.function, 8);
    EXPECT_EQ(reply.subFunction, 0);
    EXPECT_EQ(item(kernel_item::kUtilityCallItem), nullptr);

    reply = UtilityReplyRead(caller);
    EXPECT_EQ(reply.function, 0);
    EXPECT_EQ(reply.result, 0);

    // An item without an entry reads as zeros, like a missing one, but it is still removed.
    items.store(kernel_item::kUtilityCallItem, "PARAMETR");  // no entry
    reply = UtilityReplyRead(caller);
    EXPECT_EQ(reply.function, 0);
    EXPECT_EQ(item(kernel_item::kUtilityCallItem), nullptr);
}

}  // namespace
}  // namespace aw
