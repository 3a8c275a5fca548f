// The aperture check over the database the builder made of a generated board: the session of
// build_database.aws up to its end, a table without some of the sizes the database needs, the
// postprocessing stand-in, the check and its printed table, the editor, and the check again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "apertures/aperture_usage.h"
#include "kernel/parameter_map.h"
#include "resident/database_ops.h"
#include "setup/aperture_table_file.h"
#include "setup/field_reader.h"
#include "support/test_machine.h"
#include "tests/scenarios/builder_board.h"

namespace aw {

using namespace aw::resident;
namespace {

const std::filesystem::path kScenarios = std::filesystem::path(AW_SOURCE_DIR) / "tests" / "scenarios";

// What the database needs, by size: traces and pads (bits 0x01, 0x02, 0x04, 0x08).
std::map<int, uint16_t> neededSizes(ResidentKernel& k) {
    const Database& db = kernelDatabase(k);
    std::map<int, uint16_t> need;
    auto add = [&](int size, uint16_t bit) {
        if (size >= 1 && size <= 255) need[size] |= bit;
    };
    db.traces().forEach([&](int16_t, const Trace& t) {
        for (int n = 1; n < t.points.size(); ++n) add(t.points.at(n).width, usage_bit::kTrace);
    });
    db.components().forEach([&](int16_t, const Component& c) {
        if (const Symbol* s = db.symbols().find(c.symbol))
            s->entries.forEach([&](int, auto, const PadEntry& e) {
                const std::pair<int16_t, int16_t> pads[] = {
                    {e.ml, 8}, {e.cl, 4}, {e.sl, 16}, {e.cm, 2}, {e.sm, 32}};
                for (auto [size, bit] : pads)
                    add(size, (e.shape & bit) ? usage_bit::kSquarePad : usage_bit::kRoundPad);
            });
    });
    if (db.vias().count() > 0) {
        const ViaDefaults& v = db.viaDefaults();
        for (int16_t size : {v.cm, v.cl, v.ml, v.sl, v.sm}) add(size, usage_bit::kViaPad);
    }
    // The board outline and silk-screen widths of the parameter item.
    if (const NamedItem* outline = k.items().find(kernel_item::kOutlineWidthItem);
        outline && !outline->entries.empty()) {
        add(outline->entries[0][3], usage_bit::kOutline);
        add(outline->entries[0][4], usage_bit::kSilk);
    }
    return need;
}

ApertureRows readTable(const std::string& text) {
    ApertureRows rows{};
    FieldReader fields = FieldReader::overText(text);
    readApertureRecords(
        fields, [&](int size, const ApertureRow& row) { rows[static_cast<std::size_t>(size)] = row; });
    return rows;
}

TEST(ApertureCheckSession, TheMissingSizesOfTheBuildersDatabaseAreFoundAndMended) {
    test::TestMachine m;
    // The builder's database with components recreated by the component program and then, reached
    // from there, vias by the via program.
    std::string vias = test::readFile(kScenarios / "sessions" / "vias_after_the_builder.aws");
    const std::size_t builderHandOver = vias.find("menu 60 9\n");
    ASSERT_NE(builderHandOver, std::string::npos);
    vias.replace(builderHandOver, 10, "menu 60 12\n");
    test::WriteComponentSessionDevice(m);
    test::RunOnBuilderBoard(
        m, test::BuilderSessionUpToHandOver() +
               test::readFile(kScenarios / "sessions" / "components_after_the_builder.aws") + vias);
    ASSERT_FALSE(HasFailure()) << "the builder's, the component program's and the via program's sessions";
    ASSERT_EQ(kernelDatabase(m->kernel()).components().count() -
                  test::ArtworkFlashes(kernelDatabase(m->kernel())).size(),
              4u)
        << "the recreated components";
    ASSERT_EQ(kernelDatabase(m->kernel()).texts().usage().records, 0) << "no texts: no text widths needed";
    ASSERT_GT(kernelDatabase(m->kernel()).vias().count(), 1000) << "the recreated vias";
    const std::map<int, uint16_t> need = neededSizes(m->kernel());
    ASSERT_GE(need.size(), 3u);

    // The table without two of the needed sizes.
    const std::string tableName = test::readFile(m.hostFile("C:\\AW\\A_PER.PRM")).substr(0, 5);
    ASSERT_EQ(tableName, "BOARD");
    ApertureRows rows = readTable(test::readFile(m.hostFile("C:\\AW\\BOARD.APT")));
    // The size the vias ask for first, so that the check is seen to read the recreated vias.
    const int viaSize = kernelDatabase(m->kernel()).viaDefaults().cl;
    ASSERT_NE(need.count(viaSize), 0u);
    ASSERT_NE(need.at(viaSize) & usage_bit::kViaPad, 0);
    ASSERT_NE(rows[static_cast<std::size_t>(viaSize)], ApertureRow{});
    rows[static_cast<std::size_t>(viaSize)] = {};
    std::vector<int> removed{viaSize};
    for (const auto& [size, bits] : need) {
        if (removed.size() == 2) break;
        if (rows[static_cast<std::size_t>(size)] == ApertureRow{}) continue;
        rows[static_cast<std::size_t>(size)] = {};
        removed.push_back(size);
    }
    ASSERT_EQ(removed.size(), 2u);
    test::writeFile(m.hostFile("C:\\AW\\BOARD.APT"), formatApertureTable(rows));
    // Every need of a size whose column has no D-code in the table as it is now.
    uint16_t missingBits = 0;
    for (const auto& [size, bits] : need)
        for (std::size_t k = 0; k < kUsageColumnMap.size(); ++k)
            if ((bits & (1u << k)) &&
                rows[static_cast<std::size_t>(size)][static_cast<std::size_t>(kUsageColumnMap[k])] == 0)
                missingBits |= static_cast<uint16_t>(1u << k);
    for (int size : removed) EXPECT_NE(missingBits & need.at(size), 0) << size;

    m->kernel().params().setByte(param_byte::kPrinterPageLength, 11);
    m.run("ZORPLOT",
          "expect POSTPROCESSING (ZORPLOT)\n"
          "zone 1\n"
          "expect LIST OF POSTPROCESSING PARAMETERS\n"
          "zone 1\n"
          "zone 1003\n"
          "zone 1000\n"
          "zone 100\n"
          "expect D-codes missing for:\n"
          "expect This board would not be plotted.\n");
    ASSERT_FALSE(HasFailure());
    const NamedItem* item = m->kernel().items().find(kernel_item::kApertureCheckItem);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->entries.at(0)[4], missingBits) << "the missing bits are the removed sizes' needs";
    // The printed table lists every needed size, with "undef" in the columns of the removed ones.
    const std::string spool = test::readFile(m->drive().printerSpool());
    for (const auto& [size, bits] : need) {
        const std::string sizeText = "\xB3" + ApertureSizeText(size) + "\xBA";
        const std::size_t at = spool.find(sizeText);
        ASSERT_NE(at, std::string::npos) << size;
        const std::string line = spool.substr(at, 79);
        // A removed size, or one whose needed column the generator's table never had.
        const ApertureRow& row = rows[static_cast<std::size_t>(size)];
        const bool lacking = ((bits & 0x1151) && row[0] == 0) || ((bits & 0x0A0A) && row[1] == 0) ||
                             ((bits & 0x0404) && row[2] == 0);
        EXPECT_EQ(line.find("undef") != std::string::npos, lacking) << size;
        if (std::find(removed.begin(), removed.end(), size) != removed.end()) {
            EXPECT_TRUE(lacking) << size;
        }
    }

    // The editor: each lacking D-code typed into its cell, found by its size; the table saved over
    // its file and under a new name; the check is clean then.
    m->kernel().params().setByte(param_byte::kUnitOfMeasure, 1);
    std::string edits;
    int dcode = 900;
    ApertureRows mended = rows;
    for (const auto& [size, bits] : need) {
        for (int column = 0; column < 3; ++column) {
            // The column every usage bit of the size asks for (a silk-screen width asks for a line
            // D-code, though the printed table leaves its cell blank).
            bool asked = false;
            for (std::size_t k = 0; k < kUsageColumnMap.size(); ++k)
                if ((bits & (1u << k)) && kUsageColumnMap[k] == column) asked = true;
            if (!asked) continue;
            if (mended[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)] != 0) continue;
            mended[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)] =
                static_cast<int16_t>(dcode);
            char typed[16];
            std::snprintf(typed, sizeof typed, "%.3f", size / 1000.0);
            edits += std::string("zone 2001\ntype ") + typed + "\nkey ENTER\nzone " +
                     std::to_string(size + 300 * column) + "\ntype D" + std::to_string(dcode++) +
                     "*\nkey ENTER\n";
        }
    }
    ASSERT_GT(dcode, 900);
    m.run("ZORPLOT", "zone 1\nzone 5\n" + edits +
                         "zone 2002\ntype Y\nkey ENTER\n"
                         "zone 2002\ntype N\nkey ENTER\ntype MENDED\nkey ENTER\n"
                         "expect Update selected Aperture Table file:  MENDED\n"
                         "zone 1000\nzone 1\nzone 1003\nzone 1000\nzone 100\n"
                         "expect No D-code missing - this board would be plotted.\n");
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(m->kernel().items().find(kernel_item::kApertureCheckItem)->entries.at(0)[4], 0);
    const std::string expected = formatApertureTable(mended);
    EXPECT_EQ(test::readFile(m.hostFile("C:\\AW\\BOARD.APT")), expected);
    EXPECT_EQ(test::readFile(m.hostFile("C:\\AW\\MENDED.APT")), expected);
    EXPECT_EQ(readTable(expected), mended) << "read back to the same columns";
    EXPECT_EQ(test::readFile(m.hostFile("C:\\AW\\A_PER.PRM")), "MENDED\r\n");
    // The second printed check has no "undef" left.
    const std::string again = test::readFile(m->drive().printerSpool()).substr(spool.size());
    EXPECT_NE(again.find("Database check against Aperture Table file: MENDED"), std::string::npos);
    EXPECT_EQ(again.find("undef"), std::string::npos);
}

}  // namespace
}  // namespace aw
