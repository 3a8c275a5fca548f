/*
 * Checks what the file and list menus hand to the utilities program. A request leaves its function
 * numbers and arguments in named kernel items and then chains, which reaches the test as an
 * exception, so chainTarget or a catch block picks up the target. The items are read after that
 * and compared with a table. A cancelled request must neither chain nor leave a call item.
 */
#include "recreate/database_requests.h"

#include <gtest/gtest.h>

#include "browser/handover_items.h"
#include "platform/run_error.h"
#include "recreate/frame_session.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::chainTarget;
using test::FrameSession;

// Arguments are counted from 1 and the item table from 0, so argument 1 is kUtilityArgItems[0].
std::string argument(FrameSession& s, int i) {
    return s.itemText(kernel_item::kUtilityArgItems[i - 1]);
}

// Gives the first entry of the call item. A missing item or one without entries gives -1
// throughout, which cannot equal an expected entry such as {0, 0, 1, 1, 1}.
ItemEntry request(FrameSession& s) {
    const NamedItem* item = s.kernel().items().find(kernel_item::kUtilityCallItem);
    return item && !item->entries.empty() ? item->entries[0] : ItemEntry{-1, -1, -1, -1, -1};
}

// When sent is false, a1 and entry are not looked at, so those rows leave them empty.
struct FileCase {
    const char* name;
    DatabaseFile kind;
    const char* job;
    const char* script;
    bool sent;
    const char* a1;
    ItemEntry entry;  // (0, wait, keep graphics, function, sub-function)
};

// Loads ask for function 1, sub-function 1, and saves for 2 and 0. A typed load name is brought to
// eight characters, "JOB7" by padding and "ABCDEFGHIJ" by cutting; a save name is cut to eight but
// not padded, and ends at its first blank. A leading blank therefore leaves no name and cancels
// the save. The browser load sends eight blanks and is the one case that does not keep the
// graphics.
TEST(DatabaseFileRequest, WhatTheUtilitiesAreAsked) {
    const FileCase cases[] = {
        {"load by name",
         DatabaseFile::LoadByName,
         "BACKUP",
         "expect TOLVANE name - \ntype JOB7\nkey ENTER\n",
         true,
         "JOB7    ",
         {0, 0, 1, 1, 1}},
        {"load by a long name",
         DatabaseFile::LoadByName,
         "BACKUP",
         "type ABCDEFGHIJ\nkey ENTER\n",
         true,
         "ABCDEFGH",
         {0, 0, 1, 1, 1}},
        {"load cancelled", DatabaseFile::LoadByName, "BACKUP", "key ENTER\n", false, "", {}},
        {"load from the browser",
         DatabaseFile::LoadFromBrowser,
         "BACKUP",
         "",
         true,
         "        ",
         {0, 0, 0, 1, 1}},
        {"save under two words",
         DatabaseFile::SaveUnderTypedName,
         "BACKUP",
         "expect FILE NAME -\ntype TWO WORDS\nkey ENTER\n",
         true,
         "TWO",
         {0, 0, 1, 2, 0}},
        {"save under a long name",
         DatabaseFile::SaveUnderTypedName,
         "BACKUP",
         "type ABCDEFGHIJ\nkey ENTER\n",
         true,
         "ABCDEFGH",
         {0, 0, 1, 2, 0}},
        {"save cancelled", DatabaseFile::SaveUnderTypedName, "BACKUP", "key ENTER\n", false, "", {}},
        {"save under a name that starts with a blank",
         DatabaseFile::SaveUnderTypedName,
         "BACKUP",
         "type  LEAD\nkey ENTER\n",
         false,
         "",
         {}},
        {"save without a job asks for a name",
         DatabaseFile::SaveUnderJobName,
         "BACKUP",
         "expect FILE NAME -\ntype NEWJOB\nkey ENTER\n",
         true,
         "NEWJOB",
         {0, 0, 1, 2, 0}},
        {"save under the job name",
         DatabaseFile::SaveUnderJobName,
         "BOARD7",
         "",
         true,
         "BOARD7",
         {0, 0, 1, 2, 0}},
    };
    for (const FileCase& c : cases) {
        FrameSession s;
        s.start();
        // The script is set after the start-up, so its steps are there for the request's own
        // prompt.
        s.script(c.script);
        // The chain to the utilities ends the request.
        const auto sent = chainTarget([&] { DatabaseFileRequest(s.sh(), c.kind, c.job); });
        EXPECT_EQ(sent.has_value(), c.sent) << c.name;
        if (!c.sent) {
            // Without this check, a request that stored its item before the prompt was cancelled
            // would go unnoticed.
            EXPECT_EQ(s.kernel().items().find(kernel_item::kUtilityCallItem), nullptr) << c.name;
            continue;
        }
        // The chain goes to AWTOOLS, while the call item is named after the calling program, here
        // the session's default AWHOLES.
        EXPECT_EQ(sent, "AWTOOLS") << c.name;
        EXPECT_EQ(s.itemText(kernel_item::kUtilityCallItem), "AWHOLES") << c.name;
        EXPECT_EQ(request(s), c.entry) << c.name;
        EXPECT_EQ(argument(s, 1), c.a1) << c.name;
        EXPECT_EQ(argument(s, 2), ".FLA") << c.name;
        EXPECT_EQ(argument(s, 3), "") << c.name;
    }
}

TEST(DatabaseFileRequest, ASavedDatabaseCarriesTheTraceWidthsInForce) {
    FrameSession s;
    s.start();
    // The first and last of the sixteen widths are set, at parameters 110 and 140. With two
    // numbers per width, 110 + 2 * 15 = 140, so the pair catches a wrong start or step.
    s.k().AuxParam.Set(110, 33);
    s.k().AuxParam.Set(140, 47);
    chainTarget([&] { DatabaseFileRequest(s.sh(), DatabaseFile::SaveUnderJobName, "BOARD7"); });
    // The item is written on the way to the chain, so it can be read once chainTarget has
    // returned. The width stands in the fourth number of an entry.
    const NamedItem* widths = s.kernel().items().find(2001);
    ASSERT_NE(widths, nullptr);
    ASSERT_EQ(widths->entries.size(), 16u);
    EXPECT_EQ(widths->entries[0][3], 33);
    EXPECT_EQ(widths->entries[15][3], 47);
}

// Entries 12 and 17 lie just outside the ones tested and must give no value instead of falling
// back to a load or save.
TEST(DatabaseFileRequest, EntriesOfTheFileMenu) {
    EXPECT_EQ(databaseFileOf(13), DatabaseFile::SaveUnderJobName);
    EXPECT_EQ(databaseFileOf(16), DatabaseFile::LoadByName);
    EXPECT_EQ(databaseFileOf(12), std::nullopt);
    EXPECT_EQ(databaseFileOf(17), std::nullopt);
}

// prefixSwitch says which entry of menu 3 is selected before the request: 9 asks for a name
// prefix, 8 does not.
struct ListCase {
    const char* name;
    int16_t entry;
    bool prefixSwitch;
    const char* script;
    const char* kind;
    const char* prefix;
};

// The kind is four characters wide, hence "NET " and "DEVI". A typed prefix is padded to eight,
// but an empty one stays empty. The file list ignores the switch, and an entry that names no list
// still chains, with an empty kind.
TEST(ListRequest, WhatTheUtilitiesAreAsked) {
    const ListCase cases[] = {
        {"file lists ask no prefix", 12, true, "", "FILE", ""},
        {"symbols without the prefix switch", 16, false, "", "SYM ", ""},
        {"components with a prefix", 14, true, "expect Name prefix ? - \ntype U1\nkey ENTER\n", "COMP",
         "U1      "},
        {"devices with an empty prefix", 15, true, "key ENTER\n", "DEVI", ""},
        {"nets", 13, false, "", "NET ", ""},
        {"an entry that names no list", 11, false, "", "", ""},
    };
    for (const ListCase& c : cases) {
        FrameSession s;
        s.start();
        s.k().Menu.Select(3, c.prefixSwitch ? 9 : 8);
        s.script(c.script);
        EXPECT_EQ(chainTarget([&] { ListRequest(s.sh(), c.entry); }), "AWTOOLS") << c.name;
        // The function is 3 whatever the list; the kind in argument 1 tells the lists apart. The
        // extra parentheses keep the macro from splitting the braces at their commas.
        EXPECT_EQ(request(s), (ItemEntry{0, 0, 0, 3, 0})) << c.name;
        EXPECT_EQ(argument(s, 1), c.kind) << c.name;
        EXPECT_EQ(argument(s, 2), "") << c.name;
        EXPECT_EQ(argument(s, 3), c.prefix) << c.name;
    }
}

TEST(ListRequest, StatisticsGoToTheirProgramWithAReturnAddress) {
    FrameSession s;
    s.start();
    try {
        ListRequest(s.sh(), 10);
        // Reached only if ListRequest returns normally, which would mean that no chain took place.
        ADD_FAILURE() << "no chain";
    } catch (const ChainRequest& chain) {
        EXPECT_EQ(chain.program(), "AWCOUNT");
    }
    // Statistics use a return item naming the caller in place of the utility call item, which must
    // not exist.
    EXPECT_EQ(s.itemText(kernel_item::kReturnModuleItem), "AWHOLES");
    EXPECT_EQ(s.kernel().items().find(kernel_item::kUtilityCallItem), nullptr);

    // With a statistics program there, the chain reaches it by its name.
    FrameSession t;
    t.start();
    // The factory yields a null program, which is enough because the test looks only at the name
    // of the target.
    t.machine().programs().add("AWCOUNT", [] { return std::unique_ptr<Program>(); });
    EXPECT_EQ(chainTarget([&] { ListRequest(t.sh(), 10); }), "AWCOUNT");
}

}  // namespace
}  // namespace aw
