/*
 * Tests the settings that outlast a single program: which layers are visible, the library
 * directories and the unit of measure. Layer states go through a kernel item with one entry per
 * layer, directories through string slots and, when typed in, also through the file menu's texts.
 * The tests set the kernel up by hand, call one function and read the state back, partly through
 * shown and showOnly.
 */
#include "recreate/layer_states.h"

#include <gtest/gtest.h>

#include "recreate/menu_files.h"
#include "view/view_session.h"

namespace aw {

using namespace aw::resident;
namespace {

using test::ViewSession;

// GetVisible puts its answer in x of the shell result, so x has to be read before another kernel
// call.
int16_t shown(ViewSession& s, int layer) {
    s.k().Layer.GetVisible(layer);
    return s.sh().result().x;
}

// Shows all layers first and then hides the listed ones, so earlier states cannot leak in; an
// empty list shows everything.
void showOnly(ViewSession& s, std::initializer_list<int> hidden) {
    for (int l = 0; l < kLayerCount; ++l) s.k().Layer.SetVisible(l, 1);
    for (int l : hidden) s.k().Layer.SetVisible(l, 0);
}

TEST(LayerStates, SavedStatesComeBackAtTheNextStart) {
    ViewSession s;
    showOnly(s, {2, 9, 15});
    LayerStateSave(s.sh());
    const NamedItem* item = s.kernel().items().find(kernel_item::kLayerVisibilityItem);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->entries.size(), 16u);
    // The entry's position is the layer number and its fourth number the visibility: hidden layer
    // 2 has 0, shown layer 3 has 1.
    EXPECT_EQ(item->entries[2], (ItemEntry{0, 0, 0, 0, 0}));
    EXPECT_EQ(item->entries[3], (ItemEntry{0, 0, 0, 1, 0}));

    // With everything shown again, a layer found hidden after the restore can have got that only
    // from the item.
    showOnly(s, {});
    LayerStateRestore(s.sh());
    for (int l = 0; l < kLayerCount; ++l) EXPECT_EQ(shown(s, l), l == 2 || l == 9 || l == 15 ? 0 : 1) << l;
}

TEST(LayerStates, RestoreTakesOnlyWhatTheItemHolds) {
    ViewSession s;
    // One hidden layer makes both mistakes visible: a restore without an item must neither show
    // layer 7 nor hide the others.
    showOnly(s, {7});
    LayerStateRestore(s.sh());
    for (int l = 0; l < kLayerCount; ++l) EXPECT_EQ(shown(s, l), l == 7 ? 0 : 1) << "no item: " << l;

    // Three entries restore layers 0..2; entries beyond the sixteenth name no layer.
    s.k().Item.Store(kernel_item::kLayerVisibilityItem, "LAYERS");
    for (int n = 0; n < 3; ++n) s.k().Item.AppendEntry(kernel_item::kLayerVisibilityItem, -1, 0, 0, 0, 0, 0);
    LayerStateRestore(s.sh());
    // Layers 0 to 2 are hidden by the three zero entries, and layer 7 is still hidden from before
    // because no entry reaches it.
    for (int l = 0; l < kLayerCount; ++l) EXPECT_EQ(shown(s, l), l <= 2 || l == 7 ? 0 : 1) << "three: " << l;

    showOnly(s, {});
    // Deleting the item first drops the three old entries; otherwise the twenty would not start at
    // layer 0.
    s.k().Item.Delete(kernel_item::kLayerVisibilityItem);
    s.k().Item.Store(kernel_item::kLayerVisibilityItem, "LAYERS");
    for (int n = 0; n < 20; ++n)
        s.k().Item.AppendEntry(kernel_item::kLayerVisibilityItem, -1, 0, 0, 0, n % 2, 0);
    LayerStateRestore(s.sh());
    for (int l = 0; l < kLayerCount; ++l) EXPECT_EQ(shown(s, l), l % 2) << "twenty: " << l;
}

TEST(Directories, ReadFromTheirSlots) {
    ViewSession s;
    const std::pair<int, const char*> slots[] = {{7, "C:\\LIB\\"}, {8, "C:\\JOBS\\"}, {9, "C:\\DEV\\"}};
    for (const auto& [n, text] : slots) {
        // Slot.Write stores what the transfer buffer holds, so the text has to be put there first.
        s.k().Xfer.Put(text);
        s.k().Slot.Write(n);
    }
    LibraryDirectories d = ReadDirectorySlots(s.k());
    EXPECT_EQ(d.symbol, "C:\\LIB\\");
    EXPECT_EQ(d.job, "C:\\JOBS\\");
    EXPECT_EQ(d.device, "C:\\DEV\\");
}

TEST(Directories, UnitsOfMeasure) {
    ViewSession s;
    s.k().Param.Set(21, 0);
    UnitValues mm = UnitSetup(s.k());
    EXPECT_EQ(mm.unitsPerInch, 1000);
    // Input factors turn a typed length into units: 1000 / 25.4 = 39.37 units for a millimetre,
    // 1000 for an inch. Display factors go from inches to the unit shown, 25.4 or 1.
    EXPECT_NEAR(mm.inputFactor, 39.37, 0.001);
    EXPECT_FLOAT_EQ(mm.displayFactor, 25.4f);
    EXPECT_EQ(mm.label, " <mm>");
    EXPECT_EQ(mm.shortLabel, "mm");
    s.k().Param.Set(21, 1);
    UnitValues inch = UnitSetup(s.k());
    EXPECT_EQ(inch.unitsPerInch, 1000);
    EXPECT_FLOAT_EQ(inch.inputFactor, 1000);
    EXPECT_FLOAT_EQ(inch.displayFactor, 1);
    EXPECT_EQ(inch.label, " <inch>");
    EXPECT_EQ(inch.shortLabel, "\" ");
}

struct CheckCase {
    std::string typed;
    int16_t status;
    std::string path;     // afterwards
    const char* message;  // nullptr: the message line is left alone
};

TEST(Directories, CheckNormalisesAndProbesWithoutWriting) {
    ViewSession s;
    auto& drive = s.machine().drive();
    drive.makeDirectory("C:\\JOBS");
    drive.makeDirectory("C:\\PROBED");
    // The directory already holds a file with the name of the probe, so a check that wrote or
    // deleted its probe file would change it.
    const auto probe = s.testMachine().hostFile("C:\\PROBED\\$$$.$$$");
    test::writeFile(probe, "keep");
    // A missing backslash is added and the letter case is kept. A path that is too short, or too
    // long like the 33 characters here, is refused silently and left unchanged. A directory that
    // cannot be reached has its backslash added before it is reported.
    const CheckCase cases[] = {
        {"C:\\JOBS", 0, "C:\\JOBS\\", nullptr},
        {"c:\\jobs\\", 0, "c:\\jobs\\", nullptr},
        {"C:\\PROBED", 0, "C:\\PROBED\\", nullptr},
        {"C", 1, "C", nullptr},
        {"C:\\" + std::string(30, 'A'), 1, "C:\\" + std::string(30, 'A'), nullptr},
        {"C:\\NOPE", 1, "C:\\NOPE\\", "<C:\\NOPE\\> not available"},
        {"C:\\BAD|NAME", 1, "C:\\BAD|NAME\\", "<C:\\BAD|NAME\\> not available"},
    };
    for (const CheckCase& c : cases) {
        // Puts a known text on the message line, so that a silent case can be told from one that
        // cleared or replaced it.
        s.sh().MessageText = "untouched";
        s.sh().MessageLine();
        // Only the cases with a message wait for ENTER; the others must finish without a step.
        s.script(c.message ? std::string("expect ") + c.message + "\nkey ENTER\n" : "");
        std::string path = c.typed;
        EXPECT_EQ(DirectoryCheck(s.sh(), path), c.status) << c.typed;
        EXPECT_EQ(s.sh().result().status, c.status) << c.typed;
        EXPECT_EQ(path, c.path) << c.typed;
        EXPECT_EQ(s.beeps(), c.message ? 1 : 0) << c.typed;
        if (!c.message) {
            EXPECT_EQ(s.messageLine(), "untouched") << c.typed;
        }
    }
    EXPECT_EQ(test::readFile(probe), "keep");
    // The check must not leave a probe file behind in a directory that had none.
    EXPECT_FALSE(drive.fileExists("C:\\JOBS\\$$$.$$$"));
}

TEST(Directories, InputStoresTheCheckedDirectory) {
    ViewSession s;
    s.machine().drive().makeDirectory("C:\\JOBS");
    LibraryDirectories d{"C:\\LIB\\", "C:\\OLD\\", "C:\\DEV\\"};
    s.script(
        "expect Job directory - \n"
        "type X\nkey ENTER\n"  // one character: asked again without a word
        "type C:\\JOBS\nkey ENTER\n");
    DirectoryInput(s.sh(), d, 3, "Job directory");
    EXPECT_EQ(d.job, "C:\\JOBS\\");
    // An accepted directory ends up in three places, the structure, the kernel slot and the menu
    // text, and they must agree.
    EXPECT_EQ(s.kernel().slot(string_slot::kJobDirSlot).text, "C:\\JOBS\\");
    EXPECT_EQ(MenuFieldText(s.k(), kFileMenu, 3), "C:\\JOBS\\");
    EXPECT_EQ(s.entryText(kFileMenu, 2), "C:\\JOBS\\") << "shown as the whole text of the entry above";

    s.script("key ENTER\n");
    // Entry 5 stands for the device directory as entry 3 does for the job directory; ENTER alone
    // keeps the old value.
    DirectoryInput(s.sh(), d, 5, "Device directory");
    EXPECT_EQ(d.device, "C:\\DEV\\") << "an empty line changes nothing";
}

}  // namespace
}  // namespace aw
