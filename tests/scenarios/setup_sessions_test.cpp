// Sessions of the default parameters setup (scenarios/setup/) on one drive: every default set on its
// screen and shown again, the setup file written position by position, and the defaults in use.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/dos_drive.h"
#include "resident/database/database_file.h"
#include "setup/field_reader.h"
#include "setup/setup_file.h"
#include "support/aw_process.h"

namespace aw {
namespace {

namespace fs = std::filesystem;

class SetupSessions : public testing::Test {
protected:
    SetupSessions() {
        root = dir.path() / "root";
        fs::create_directories(dir.path() / "out");
        fs::create_directories(root / "AW");
    }
    int session(const char* script, std::string* out) {
        const fs::path file = fs::path(AW_SOURCE_DIR) / "tests/scenarios/setup" / script;
        return test::runAw("--headless --root " + root.string() + " --script " + file.string(), out,
                           dir.path());
    }
    SetupFileContents setupFile() {
        DosDrive drive(root);
        const SetupFileRead read = readSetupFile(drive, "C:\\AW\\");
        EXPECT_EQ(read.state, SetupFileState::Read);
        return read.parse.values;
    }
    // The colour of a pixel of a snapshot, 0xRRGGBB.
    uint32_t pixel(const fs::path& png, int x, int y) {
        cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
        EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
        cairo_surface_flush(image);
        const unsigned char* data = cairo_image_surface_get_data(image);
        const int stride = cairo_image_surface_get_stride(image);
        uint32_t value = 0;
        if (data) value = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF;
        cairo_surface_destroy(image);
        return value;
    }

    test::TempDir dir;
    fs::path root;
};

TEST_F(SetupSessions, EveryDefaultIsSetShownAgainAndUsed) {
    // The shipped setup file, with marks in three positions that the suite does not use.
    const std::string shipped = test::readFile(fs::path(AW_SOURCE_DIR) / "data/GSETUP.PRM");
    {
        DosDrive drive(root);
        FieldReader fields = FieldReader::overText(shipped);
        SetupParse parse = parseSetupFile(fields);
        ASSERT_TRUE(parse.complete);
        parse.values.parameters.P(46) = 4646;
        parse.values.parameters.P(99) = -99;
        parse.values.parameters.P(200) = 777;
        writeSetupFile(drive, "C:\\AW\\", parse.values);
    }
    const SetupFileContents before = setupFile();

    std::string out;
    ASSERT_EQ(session("1_every_default.aws", &out), 0) << out;
    const SetupFileContents after = setupFile();
    // Position: the value the session set; every other position is as it was.
    const std::map<int, int16_t> set{{1, 2},       {5, 2},   {11, 2},   {12, 4},  {13, 1},  {20, 30},
                                     {24, 240},    {26, 1},  {28, 640}, {29, 0},  {30, 12}, {45, 252},
                                     {51, 0x0D0F}, {77, 39}, {80, 79},  {83, 39}, {84, 2},  {103, 0},
                                     {120, 14},    {121, 6}, {162, 9}};
    for (int position = 1; position <= ParameterBlock::kSize; ++position) {
        const auto it = set.find(position);
        const int16_t want = it == set.end() ? before.parameters.P(position) : it->second;
        EXPECT_EQ(after.parameters.P(position), want) << "position " << position;
    }
    EXPECT_EQ(after.parameters.P(46), 4646);
    EXPECT_EQ(after.parameters.P(200), 777);
    EXPECT_EQ(after.directories.jobFiles, "\\JOBS\\");
    EXPECT_EQ(after.directories.layoutLibrary, before.directories.layoutLibrary);
    EXPECT_EQ(after.drivers, before.drivers);
    EXPECT_TRUE(fs::is_directory(root / "JOBS"));

    // The display options as the second entry showed them: the blue background, layer 1's swatch brown.
    const fs::path colours = dir.path() / "out" / "colours.png";
    EXPECT_EQ(pixel(colours, 100, 101), 0x0000AAu);
    EXPECT_EQ(pixel(colours, 101, 100), 0x0000AAu);
    EXPECT_EQ(pixel(colours, 1045, 429), 0xAA5500u);

    // A new database of the builder carries the default trace widths that were typed.
    ASSERT_EQ(session("2_new_database.aws", &out), 0) << out;
    std::ifstream in(root / "JOBS" / "WIDTHS.FLA", std::ios::binary);
    resident::Database db;
    std::vector<resident::SavedItem> items;
    ASSERT_TRUE(resident::loadDatabaseFile(in, db, items).ok());
    const resident::SavedItem* widths = nullptr;
    for (const auto& item : items)
        if (item.number == 2001) widths = &item;
    ASSERT_NE(widths, nullptr);
    ASSERT_EQ(widths->entries.size(), 16u);
    const int16_t want[16] = {12, 8, 13, 16, 20, 30, 40, 50, 62, 70, 75, 86, 90, 100, 150, 252};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(widths->entries[static_cast<std::size_t>(i)][3], want[i]) << i;

    // The Gerber input presents an artwork on the blue background and asks the sizes of its
    // apertures in millimetres; the builder shows the pads in layer 1's brown, the traces in layer
    // 2's light green.
    fs::copy(fs::path(AW_SOURCE_DIR) / "tests/scenarios/build_database.root/CADJOB/BOARDC.GBR",
             root / "JOBS");
    fs::copy(fs::path(AW_SOURCE_DIR) / "tests/scenarios/build_database.root/AW/BOARD.APT", root / "AW");
    ASSERT_EQ(session("3_artwork.aws", &out), 0) << out;
    const fs::path artwork = dir.path() / "out" / "artwork.png";
    EXPECT_EQ(pixel(artwork, 300, 150), 0x0000AAu) << "the background";
    EXPECT_EQ(pixel(artwork, 200, 230), 0xFFFFFFu) << "a trace of the artwork";
    const fs::path built = dir.path() / "out" / "built.png";
    EXPECT_EQ(pixel(built, 300, 150), 0x0000AAu);
    EXPECT_EQ(pixel(built, 518, 105), 0xAA5500u) << "a pad";
    EXPECT_EQ(pixel(built, 200, 230), 0x55FF55u) << "a trace";
}

// Without a setup file the setup program builds the defaults, asks for the device and writes the
// file; the marker file asks for the setup once; F1 leads to it from the main menu.
TEST_F(SetupSessions, TheWaysIntoTheSetupProgram) {
    std::string out;
    ASSERT_EQ(session("0_start.aws", &out), 0) << out;
    fs::remove(root / "AW" / "GSETUP.PRM");
    ASSERT_EQ(session("5_missing_setup.aws", &out), 0) << out;
    const SetupFileContents made = setupFile();
    EXPECT_EQ(made.parameters.P(11), 10) << "the default zoom";
    EXPECT_EQ(made.parameters.P(20), 1);
    EXPECT_EQ(made.parameters.P(45), 200);
    EXPECT_EQ(made.parameters.P(28), 0) << "the ratio the kernel held: nothing was pushed";
    EXPECT_EQ(made.directories.jobFiles, "\\CADJOB\\");
    EXPECT_EQ(made.drivers.interaction, "MOUSE");
    EXPECT_FALSE(fs::exists(root / "AW" / "GSETUP.BAD")) << "a missing file is no defective one";

    test::writeFile(root / "AW" / "SETUP.CHK", "");
    ASSERT_EQ(session("6_setup_request.aws", &out), 0) << out;
    EXPECT_FALSE(fs::exists(root / "AW" / "SETUP.CHK")) << "the request acts once";
    EXPECT_EQ(setupFile(), made) << "nothing changed, nothing written";
}

}  // namespace
}  // namespace aw
