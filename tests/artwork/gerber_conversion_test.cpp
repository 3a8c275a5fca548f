/*
 * Converts short Gerber texts in memory into artworks in memory, with no menus, drive or program
 * around them. Most texts go through Convert(), a few straight through GerberPreprocessor::run(),
 * and the tests then compare the outcome, the items, the aperture lists, the extents or the raw
 * bytes. Hooks stand between the converter and its caller: they supply continuation files and can
 * stop the work after any record. When a conversion does not complete, the tests also check that
 * readers refuse what it left behind.
 */
#include "artwork/gerber_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/artwork/artwork_test_support.h"

namespace aw {
namespace {

using testing_support::AsBytes;
using testing_support::Convert;
using testing_support::GraphicsItems;
using T = ArtworkItemType;

struct ItemsCase {
    const char* name;
    const char* gerber;  // "M02*" is added
    std::vector<ArtworkItem> items;
    ArtworkHeader extents;  // only the extents are compared
};

// GoogleTest finds this overload by the type of its argument and uses it to print the parameter,
// so a failing row is reported by its description and not as a dump of bytes.
void PrintTo(const ItemsCase& c, std::ostream* out) {
    *out << c.name;
}

class GerberToItems : public ::testing::TestWithParam<ItemsCase> {};

TEST_P(GerberToItems, WritesTheirItems) {
    const ItemsCase& c = GetParam();
    auto converted = Convert(std::string(c.gerber) + "M02*", DefaultArtworkApertureTables());
    // An assertion that ends the test, because the items of an artwork that was not completed
    // cannot be read back.
    ASSERT_EQ(converted.result.outcome, ConversionOutcome::Completed);
    EXPECT_EQ(GraphicsItems(converted.artwork), c.items);
    const ArtworkHeader& header = converted.result.header;
    // The extents are whole numbers small enough for a float to hold exactly, so they can be
    // compared for equality; as arrays, all four appear in one failure message.
    EXPECT_EQ((std::array<float, 4>{header.xmin, header.ymin, header.xmax, header.ymax}),
              (std::array<float, 4>{c.extents.xmin, c.extents.ymin, c.extents.xmax, c.extents.ymax}));
}

// A move is held back and written only when a draw follows. In the second row the moves to 1,1 and
// 2,2 are replaced by 3,3, which is written in front of the draw to 4,4; the extents still begin
// at 1,1, because every move counts for them. A flash does not set the starting point for a
// reader, so a draw after a flash needs a move to the flash first. An item lists type, D-code, x
// and y, with D-code 0 for a move.
const ItemsCase kItemsCases[] = {
    {"a flash, then a draw: a move to the flash comes first",
     "D20*X1Y1D03*D10*X5Y1D01*",
     {{T::Flash, 20, 1, 1}, {T::Move, 0, 1, 1}, {T::Draw, 10, 5, 1}},
     {1, 1, 5, 1}},
    {"several moves write only the last, in front of the draw",
     "D10*X1Y1D02*X2Y2D02*X3Y3D02*X4Y4D01*X5Y4*",
     {{T::Move, 0, 3, 3}, {T::Draw, 10, 4, 4}, {T::Draw, 10, 5, 4}},
     {1, 1, 5, 4}},
    {"a move followed by a flash writes nothing for the move",
     "D20*X1Y1D02*X2Y2D03*X3Y3D02*",
     {{T::Flash, 20, 2, 2}},
     {1, 1, 3, 3}},
    {"moves alone write nothing but widen the extents", "X-7Y9D02*X3Y-2D02*", {}, {-7, -2, 3, 9}},
    {"D04 to D09 write nothing and leave the extents",
     "D10*X1Y1D01*X90Y90D07*X2Y2D01*",
     {{T::Draw, 10, 1, 1}, {T::Draw, 10, 2, 2}},
     {1, 1, 2, 2}},
    {"comments and parameter sections write nothing",
     "%FSLAX23Y23*%G04 X500 Y500 D03*D10*X1Y1D01*G04 X-900*",
     {{T::Draw, 10, 1, 1}},
     {1, 1, 1, 1}},
    {"negative coordinates keep their sign",
     "D20*X-1500Y-250D03*",
     {{T::Flash, 20, -1500, -250}},
     {-1500, -250, -1500, -250}},
    {"a select between draws writes no move",
     "D10*X1Y1D01*D11*X2Y2D01*",
     {{T::Draw, 10, 1, 1}, {T::Draw, 11, 2, 2}},
     {1, 1, 2, 2}},
    {"bare coordinates after a flash are a move",
     "D20*X1Y1D03*X2Y2*X4Y2D01*",
     {{T::Flash, 20, 1, 1}, {T::Move, 0, 2, 2}, {T::Draw, 20, 4, 2}},
     {1, 1, 4, 2}},
};

INSTANTIATE_TEST_SUITE_P(Table, GerberToItems, ::testing::ValuesIn(kItemsCases));

TEST(GerberPreprocessor, CountsApertureUseAndAddsUnknownDcodes) {
    // D20 is flashed twice and drawn once; D99, which the built-in tables do not have, is flashed
    // once and drawn once.
    auto converted =
        Convert("D20*X1Y1D03*X2Y2D03*X3Y3D01*D99*X4Y4D03*X5Y5D01*M02*", DefaultArtworkApertureTables());
    ASSERT_EQ(converted.result.outcome, ConversionOutcome::Completed);
    const ArtworkApertureTables& tables = converted.result.tables;
    ArtworkApertureTables expected = DefaultArtworkApertureTables();
    expected.pads[2].count = 2;  // D20, 55 mils
    // An aperture without a known size is entered with size 255.
    expected.pads.push_back(NewPadAperture(255, 99, PadShape::Round));
    expected.pads.back().count = 1;
    // The tables are kept apart by use: D20 is known as a pad only, so drawing with it adds a line
    // of size 255 and does not borrow the 55 of the pad.
    expected.lines.push_back({255, 20, 1});  // D20 drawn as well: an entry in each table
    expected.lines.push_back({255, 99, 1});
    EXPECT_EQ(tables, expected);
}

TEST(GerberPreprocessor, SecondRunGivesTheSameArtwork) {
    const std::string gerber = "D20*X1Y1D03*D77*X2Y2D01*X3Y3D03*M02*";
    MemoryGerberSource first(AsBytes(gerber));
    MemoryGerberSource second(AsBytes(gerber));
    MemoryRecordStore artwork1;
    MemoryRecordStore artwork2;
    ConversionHooks hooks;
    // One preprocessor serves both runs. Each run must start from the tables given here; counts or
    // D-codes kept from the first would change the lists of the second.
    GerberPreprocessor preprocessor({}, DefaultArtworkApertureTables());
    const auto result1 = preprocessor.run(first, artwork1, hooks);
    const auto result2 = preprocessor.run(second, artwork2, hooks);
    EXPECT_EQ(artwork1.bytes(), artwork2.bytes());
    EXPECT_EQ(result1.tables, result2.tables);
}

// Hooks that answer the continuation question with the next of a list of inputs.
class Continuations final : public ConversionHooks {
public:
    explicit Continuations(std::vector<std::string> files) : files_(std::move(files)) {}
    // The hooks own the source they hand out, and the next call replaces it, so the returned
    // pointer is good only until then. Null means that there are no more files.
    GerberSource* continuation() override {
        ++asked;
        if (next_ == files_.size()) return nullptr;
        source_ = std::make_unique<MemoryGerberSource>(AsBytes(files_[next_++]), 3);
        return source_.get();
    }
    // Returning false stops the conversion, after the record has already been written.
    bool recordWritten(int record) override {
        records.push_back(record);
        return record != stop_at;
    }

    // Counts the question itself, including the one answered with null.
    int asked = 0;
    // Records are numbered from 1, so the initial 0 matches none and lets the conversion run to
    // its end.
    int stop_at = 0;
    std::vector<int> records;

private:
    std::vector<std::string> files_;
    std::size_t next_ = 0;
    std::unique_ptr<MemoryGerberSource> source_;
};

// A continuation file adds to the same artwork: the result is the artwork of both files in one.
TEST(GerberPreprocessor, ContinuationFileAddsToTheSameArtwork) {
    std::string part1 = "D20*";
    for (int i = 0; i < 30; ++i) part1 += "X" + std::to_string(i) + "Y1D03*";
    part1 += "D10*X7Y7D01*X8Y8";  // the cut block is lost with the end of the input
    const std::string part2 = "X9Y9*D21*X1Y2D03*X4Y4D01*M02*";
    Continuations hooks({part2});
    auto continued = Convert(part1, DefaultArtworkApertureTables(), {}, &hooks);
    ASSERT_EQ(continued.result.outcome, ConversionOutcome::Completed);
    EXPECT_EQ(hooks.asked, 1);
    // Four characters are cut off, exactly the unfinished "X8Y8", so the whole text holds what the
    // two files should amount to.
    auto whole = Convert(part1.substr(0, part1.size() - 4) + part2, DefaultArtworkApertureTables());
    EXPECT_EQ(continued.artwork.bytes(), whole.artwork.bytes());
    // "X9Y9" after the draw of the first file draws again: the input end did not become the operation.
    const auto items = GraphicsItems(continued.artwork);
    ASSERT_GE(items.size(), 33u);
    // Items 0 to 29 are the flashes and item 30 is the move to the last of them, which puts the
    // draw to 7,7 at 31.
    EXPECT_EQ(items[31], (ArtworkItem{T::Draw, 10, 7, 7}));
    EXPECT_EQ(items[32], (ArtworkItem{T::Draw, 10, 9, 9}));
    // The count covers all that was read from both files, including the cut block that left no
    // item.
    EXPECT_EQ(continued.result.bytes, part1.size() + part2.size());
}

TEST(GerberPreprocessor, InputEndWithoutContinuationFinishesTheArtwork) {
    Continuations hooks({});
    // The M02 shares its block with a move, and the input counts as ended without it: the hooks
    // are still asked once.
    auto converted = Convert("D10*X1Y1D01*X0Y0D02M02*", {}, {}, &hooks);
    EXPECT_EQ(converted.result.outcome, ConversionOutcome::Completed);
    EXPECT_EQ(hooks.asked, 1);
    EXPECT_EQ(converted.result.header.pad_list_record, 2);
    // One record holds the graphics and three hold the lists. The hooks are told of the list
    // records too, not only of the graphics.
    EXPECT_EQ(hooks.records, (std::vector<int>{1, 2, 3, 4}));
}

// Whatever stops a conversion, the artwork keeps its placeholder header and is refused by readers.
void ExpectUnfinished(MemoryRecordStore& artwork) {
    ArtworkItemReader reader(artwork);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    EXPECT_FALSE(ArtworkListsRead(reader, header, tables));
}

TEST(GerberPreprocessor, StopsAtTheAperturesTheTablesCanHold) {
    struct Case {
        const char* name;
        const char* op;
        std::size_t limit;
        ConversionOutcome full;
    };
    for (const Case& c : {Case{"line", "D01", kLineApertureCapacity, ConversionOutcome::LineAperturesFull},
                          Case{"pad", "D03", kPadApertureCapacity, ConversionOutcome::PadAperturesFull}}) {
        std::string gerber;
        // The codes run upwards from D10 without a repeat, so each block needs an entry of its
        // own; at a limit of 255 the last is D264.
        for (std::size_t d = 0; d < c.limit; ++d)
            gerber += "D" + std::to_string(10 + d) + "*X1Y1" + c.op + "*";
        auto at_limit = Convert(gerber + "M02*");
        EXPECT_EQ(at_limit.result.outcome, ConversionOutcome::Completed) << c.name;
        // D9999 lies outside that run and so is always one aperture too many.
        auto beyond = Convert(gerber + "D9999*X2Y2" + c.op + "*M02*");
        EXPECT_EQ(beyond.result.outcome, c.full) << c.name;
        ExpectUnfinished(beyond.artwork);
        // The conversion began with empty tables, so the sum shows two things: the extra aperture
        // was not entered, and nothing went into the other table.
        EXPECT_EQ(beyond.result.tables.lines.size() + beyond.result.tables.pads.size(), c.limit) << c.name;
    }
    EXPECT_STREQ(ConversionMessage(ConversionOutcome::LineAperturesFull),
                 "More than 255 line apertures - Preprocessing stopped");
}

TEST(GerberPreprocessor, HooksCanStopIt) {
    std::string gerber = "D10*";
    for (int i = 0; i < 100; ++i) gerber += "X" + std::to_string(i) + "Y1D01*";
    Continuations hooks({});
    hooks.stop_at = 2;
    auto converted = Convert(gerber + "M02*", {}, {}, &hooks);
    EXPECT_EQ(converted.result.outcome, ConversionOutcome::Stopped);
    EXPECT_EQ(hooks.records, (std::vector<int>{1, 2}));
    // Record 2 is in the artwork although the hook refused to go on, for it is asked after the
    // writing; nothing is added afterwards, not even the lists.
    EXPECT_EQ(converted.artwork.count(), 2);
    ExpectUnfinished(converted.artwork);
}

TEST(GerberPreprocessor, StopsWhenTheArtworkIsFull) {
    std::string gerber = "D10*";
    for (int i = 0; i < 100; ++i) gerber += "X" + std::to_string(i) + "Y1D01*";
    gerber += "M02*";
    // 104 items and the end item take 6 records, the three lists 3 more.
    for (const auto& [limit, outcome] :
         {std::pair{5, ConversionOutcome::ArtworkFull}, std::pair{8, ConversionOutcome::ArtworkFull},
          std::pair{9, ConversionOutcome::Completed}}) {
        MemoryGerberSource source(AsBytes(gerber));
        MemoryRecordStore artwork;
        ConversionHooks hooks;
        GerberPreprocessor preprocessor({}, {});
        // The three limits try different places: 5 runs out while the graphics need 6 records, 8
        // runs out among the lists, which end at record 9, and 9 is just enough.
        preprocessor.setRecordLimit(limit);
        const auto result = preprocessor.run(source, artwork, hooks);
        EXPECT_EQ(result.outcome, outcome) << limit;
        EXPECT_LE(artwork.count(), limit);
    }
}

// A coordinate of more digits than the format holds means the format is wrong: the conversion stops
// there and names the block, in the file being read, with its word and the format.
TEST(GerberPreprocessor, StopsAtACoordinateOfMoreDigitsThanTheFormatHolds) {
    // Blocks are counted from 1 in the file being read. In the first row D10 is block 1, the move
    // 2, the draw with five digits, still allowed in 2.3, is 3, and the six digits stand in 4. A
    // parameter section counts as a block too, as the third row shows, and a continuation file
    // starts again at 1.
    const struct {
        const char* name;
        std::string first, continuation;
        GerberFormat format;
        const char* message;
    } cases[] = {
        {"six digits in 2.3",
         "D10*X1Y1D02*X12345Y1D01*X123456D01*M02*",
         "",
         {},
         "Block 4: X has more digits than format 2.3 - Preprocessing stopped"},
        {"twenty digits of Y in 4.5, trailing zeros omitted",
         "D10*Y12345678901234567890D01*M02*",
         "",
         {4, 5, ZeroSuppression::Trailing, 1},
         "Block 2: Y has more digits than format 4.5 - Preprocessing stopped"},
        {"a million digits",
         "%FSLAX23Y23*%D10*X" + std::string(1000000, '9') + "D01*M02*",
         "",
         {},
         "Block 3: X has more digits than format 2.3 - Preprocessing stopped"},
        {"in a continuation file, numbered in it",
         "D10*X1Y1D01*X2Y2D01*",
         "X3Y3D01*Y333333D01*M02*",
         {},
         "Block 2: Y has more digits than format 2.3 - Preprocessing stopped"},
    };
    for (const auto& c : cases) {
        // An empty text means that there is no continuation file, not that there is an empty one.
        Continuations hooks(c.continuation.empty() ? std::vector<std::string>{}
                                                   : std::vector<std::string>{c.continuation});
        auto converted = Convert(c.first, DefaultArtworkApertureTables(), c.format, &hooks);
        EXPECT_EQ(converted.result.outcome, ConversionOutcome::TooManyDigits) << c.name;
        EXPECT_EQ(ConversionMessage(converted.result), c.message) << c.name;
        ExpectUnfinished(converted.artwork);
    }
    // Exactly n + m digits convert.
    EXPECT_EQ(Convert("D10*X99999Y00001D01*M02*").result.outcome, ConversionOutcome::Completed);
    // A result counts as completed until something says otherwise.
    ConversionResult completed;
    EXPECT_EQ(ConversionMessage(completed), "Preprocessing Completed");
}

class FailingSource final : public GerberSource {
public:
    GerberRead read(std::span<uint8_t> buffer) override {
        // The first read delivers twelve characters, two whole blocks, so the error strikes when
        // the conversion is well under way. The buffer must have room for them.
        if (calls_++ == 0) {
            const std::string_view text = "D10*X1Y1D01*";
            std::copy(text.begin(), text.end(), buffer.begin());
            return {text.size(), 0};
        }
        // No bytes come with the error code, so the converter has to look at the code to tell this
        // from an ordinary end of input.
        return {0, 57};
    }

private:
    int calls_ = 0;
};

// A read error is not taken for the end of the file.
TEST(GerberPreprocessor, ReadErrorIsReported) {
    FailingSource source;
    MemoryRecordStore artwork;
    ConversionHooks hooks;
    const auto result = GerberPreprocessor({}, {}).run(source, artwork, hooks);
    EXPECT_EQ(result.outcome, ConversionOutcome::ReadError);
    EXPECT_EQ(result.error, 57);
    ExpectUnfinished(artwork);
}

TEST(ArtworkApertureTables, FromTheApertureTable) {
    ApertureDcodes apertures;
    // The three values are the D-codes of line, round pad and square pad for one size, and 0 gives
    // no entry: size 10 yields a line and two pads, size 255 only a square pad.
    apertures.by_size[10] = {11, 12, 13};
    apertures.by_size[255] = {0, 0, 40};
    apertures.by_size[20] = {50, 0, 0};
    const ArtworkApertureTables tables = ArtworkTablesFromApertures(apertures);
    // Size 255 was set before size 20, yet the lists run by rising size, and within one size the
    // round pad precedes the square one.
    EXPECT_EQ(tables.lines, (std::vector<LineAperture>{{10, 11, 0}, {20, 50, 0}}));
    EXPECT_EQ(tables.pads, (std::vector<PadAperture>{{10, 12, 0, PadShape::Round, 35, 12, 0},
                                                     {10, 13, 0, PadShape::Square, 35, 13, 0},
                                                     {255, 40, 0, PadShape::Square, 35, 40, 0}}));
    const ArtworkApertureTables defaults = DefaultArtworkApertureTables();
    EXPECT_EQ(defaults.lines.size(), 10u);
    EXPECT_EQ(defaults.pads.size(), 14u);
    EXPECT_EQ(defaults.pads[12], (PadAperture{62, 72, 0, PadShape::Square, 35, 72, 0}));
}

}  // namespace
}  // namespace aw
