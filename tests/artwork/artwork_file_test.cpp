/*
 * Checks the artwork format at two levels: single 11-byte items, and whole files of 20-item
 * records with the graphics first and then the pad, line and hole lists, each opening its own
 * record. Gerber strings go through the conversion into a store in memory, whose records are
 * compared raw or read back as tables. SmallArtwork supplies the file that the reading, damage and
 * rewriting tests share, so a change to its text moves the record and item numbers they rely on. A
 * rewrite needs the header and tables that a read has filled in.
 */
#include "artwork/artwork_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/artwork/artwork_test_support.h"

namespace aw {
namespace {

using testing_support::Convert;
using testing_support::Record;

using Bytes = std::vector<uint8_t>;

// The 11 bytes of an item, written out: type, aperture low and high, X and Y in MBF.
Bytes ItemBytes(uint8_t type, std::array<uint8_t, 2> aperture = {0, 0},
                std::array<uint8_t, 4> x = {0, 0, 0, 0}, std::array<uint8_t, 4> y = {0, 0, 0, 0}) {
    // Spelled out without EncodeArtworkItem, so that an error in the encoder cannot hide in the
    // expected bytes.
    Bytes bytes = {type, aperture[0], aperture[1]};
    bytes.insert(bytes.end(), x.begin(), x.end());
    bytes.insert(bytes.end(), y.begin(), y.end());
    return bytes;
}

// Items followed by blanks to the end of the record.
Bytes RecordOf(std::initializer_list<Bytes> items) {
    Bytes record;
    for (const Bytes& item : items) record.insert(record.end(), item.begin(), item.end());
    // One item leaves 220 - 11 = 209 blanks. The items must fit in one record, because resize
    // would also cut off an excess.
    record.resize(kArtworkRecordSize, ' ');
    return record;
}

// MBF keeps its exponent in the last byte, biased by 128, and the sign takes the place of the
// mantissa's leading bit. 100 is 0.78125 * 2^7, so the exponent byte is 87 hex and the mantissa
// byte C8 becomes 48. -50 is one power lower, 86, and keeps C8 because its sign bit is set. The
// aperture -2 is the little-endian word FE FF.
TEST(ArtworkItem, Layout) {
    uint8_t bytes[kArtworkItemSize];
    EncodeArtworkItem({ArtworkItemType::Draw, -2, 100.0f, -50.0f}, bytes);
    EXPECT_EQ(Bytes(bytes, bytes + kArtworkItemSize),
              ItemBytes(7, {0xFE, 0xFF}, {0x00, 0x00, 0x48, 0x87}, {0x00, 0x00, 0xC8, 0x86}));
    const ArtworkItem item = DecodeArtworkItem(bytes);
    EXPECT_EQ(item, (ArtworkItem{ArtworkItemType::Draw, -2, 100.0f, -50.0f}));
}

// A Gerber file without draws or flashes: four records, 880 bytes.
TEST(ArtworkFile, WithoutGraphicsIsFourRecords) {
    // The empty text belongs here too: a missing M02 still completes the conversion.
    for (const char* gerber : {"M02*", "G04 nothing here*G90*M02*", ""}) {
        auto converted = Convert(gerber);
        ASSERT_EQ(converted.result.outcome, ConversionOutcome::Completed);
        // 2 is 0.5 * 2^2 and 3 is 0.75 * 2^2, both with exponent byte 82; 4 is 0.5 * 2^3, with 83.
        // They are the record numbers of the pad, line and hole lists.
        const std::array<uint8_t, 4> two = {0, 0, 0, 0x82}, three = {0, 0, 0x40, 0x82},
                                     four = {0, 0, 0, 0x83};
        Bytes expected = RecordOf({ItemBytes(1), ItemBytes(2), ItemBytes(3, {0, 0}, two, three),
                                   ItemBytes(4, {0, 0}, four), ItemBytes(9)});
        // An empty list still takes a record for its end item; the end-of-file item 99 shares the
        // record of the hole list's end item 39.
        for (const Bytes& record :
             {RecordOf({ItemBytes(19)}), RecordOf({ItemBytes(29)}), RecordOf({ItemBytes(39), ItemBytes(99)})})
            expected.insert(expected.end(), record.begin(), record.end());
        EXPECT_EQ(converted.artwork.bytes(), expected) << gerber;
        EXPECT_EQ(converted.result.header, (ArtworkHeader{0, 0, 0, 0, 2, 3, 4}));
    }
}

// 19 pad apertures and their end item fill one record exactly: no record of blanks follows, and the
// 19 holes with their end item fill the next but one, so that the end-of-file item opens a record.
TEST(ArtworkFile, ListThatFillsARecordAddsNoBlankRecord) {
    std::string gerber;
    for (int d = 10; d < 29; ++d) gerber += "D" + std::to_string(d) + "*X" + std::to_string(d) + "Y1D03*";
    gerber += "M02*";
    auto converted = Convert(gerber);
    ASSERT_EQ(converted.result.outcome, ConversionOutcome::Completed);
    // 4 header items, 19 flashes and the end item: records 1 and 2.
    EXPECT_EQ(converted.result.header.pad_list_record, 3);
    // A blank record after the full pad list would make this 5.
    EXPECT_EQ(converted.result.header.line_list_record, 4);
    EXPECT_EQ(converted.result.header.hole_list_record, 5);
    ASSERT_EQ(converted.artwork.count(), 6);
    const Bytes pads = Record(converted.artwork, 3);
    EXPECT_EQ(pads[19 * kArtworkItemSize], 19);
    EXPECT_EQ(pads[0], 10);
    EXPECT_EQ(Record(converted.artwork, 4), RecordOf({ItemBytes(29)}));
    const Bytes holes = Record(converted.artwork, 5);
    EXPECT_EQ(holes[0], 30);
    EXPECT_EQ(holes[19 * kArtworkItemSize], 39);
    EXPECT_EQ(Record(converted.artwork, 6), RecordOf({ItemBytes(99)}));
}

// Records the store was asked to write, in order.
class RecordingStore final : public RecordStore {
public:
    // Reads pass through without being noted, so puts holds writes alone.
    void get(int n, std::span<uint8_t, kArtworkRecordSize> record) override { store.get(n, record); }
    void put(int n, std::span<const uint8_t, kArtworkRecordSize> record) override {
        puts.push_back(n);
        store.put(n, record);
    }
    int count() const override { return store.count(); }

    MemoryRecordStore store;
    std::vector<int> puts;
};

// The conversion writes record 1 with placeholders and, at the end, rewrites only its first 44 bytes.
TEST(ArtworkFile, HeaderIsRewrittenInPlace) {
    std::string gerber = "D10*";
    // Draw i goes to 10i,-i, so its coordinates tell its place in the file, and the extents are X
    // 10 to 300 and Y -30 to -1.
    for (int i = 1; i <= 30; ++i) gerber += "X" + std::to_string(i * 10) + "Y-" + std::to_string(i) + "D01*";
    gerber += "M02*";
    RecordingStore artwork;
    MemoryGerberSource source(testing_support::AsBytes(gerber));
    ConversionHooks hooks;
    const auto result = GerberPreprocessor({}, DefaultArtworkApertureTables()).run(source, artwork, hooks);
    ASSERT_EQ(result.outcome, ConversionOutcome::Completed);
    // 4 placeholders, 30 draws and the end: records 1 and 2; then the three lists; then record 1.
    EXPECT_EQ(artwork.puts, (std::vector<int>{1, 2, 3, 4, 5, 1}));
    const Bytes record = Record(artwork.store, 1);
    uint8_t expected[kArtworkItemSize];
    // Behind the 4 header items record 1 has room for 16 draws. Draw i starts at byte 33 + 11i,
    // the first at 44 and the last at 209. Finding them intact shows that the second write of
    // record 1 kept what follows the header.
    for (int i = 1; i <= 16; ++i) {
        EncodeArtworkItem({ArtworkItemType::Draw, 10, i * 10.0f, -static_cast<float>(i)}, expected);
        EXPECT_EQ(Bytes(record.begin() + 33 + i * 11, record.begin() + 44 + i * 11),
                  Bytes(expected, expected + kArtworkItemSize));
    }
    EXPECT_EQ(result.header, (ArtworkHeader{10, -30, 300, -1, 3, 4, 5}));
    uint8_t header_items[4][kArtworkItemSize];
    for (int i = 0; i < 4; ++i)
        EncodeArtworkItem(ArtworkHeaderItems(result.header)[static_cast<std::size_t>(i)], header_items[i]);
    EXPECT_EQ(Bytes(record.begin(), record.begin() + 44),
              Bytes(&header_items[0][0], &header_items[0][0] + 44));
    ArtworkItemReader reader(artwork.store);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    ASSERT_TRUE(ArtworkListsRead(reader, header, tables));
    EXPECT_EQ(header, result.header);
}

// partEnd fills the record with blanks, so the 19 items behind the flash decode with type 32, not
// 0. The 20 items of record 1 leave pastEnd false; it takes the read of a 21st to set it.
TEST(ArtworkItemReader, ReadsPastTheEndAsZeros) {
    MemoryRecordStore store;
    ArtworkItemWriter writer(store);
    writer.write({ArtworkItemType::Flash, 20, 1, 2});
    writer.partEnd();
    ArtworkItemReader reader(store);
    EXPECT_EQ(reader.read(), (ArtworkItem{ArtworkItemType::Flash, 20, 1, 2}));
    for (int i = 1; i < kArtworkItemsPerRecord; ++i) EXPECT_EQ(static_cast<int>(reader.read().type), ' ');
    EXPECT_FALSE(reader.pastEnd());
    EXPECT_EQ(static_cast<int>(reader.read().type), 0);
    EXPECT_TRUE(reader.pastEnd());
    EXPECT_EQ(reader.record(), 2);
}

// The callback fires when a record goes to the store, not for each item: of 45 items, 40 fill
// records 1 and 2, and the last 5 wait in the writer until partEnd. After positionAt(2) the next
// record out is 2, which exists already, so the count stays 3.
TEST(ArtworkItemWriter, TellsEveryRecordWritten) {
    MemoryRecordStore store;
    std::vector<int> told;
    ArtworkItemWriter writer(store, [&](int record) { told.push_back(record); });
    for (int i = 0; i < 45; ++i) writer.write({ArtworkItemType::Move, 0, 0, 0});
    EXPECT_EQ(told, (std::vector<int>{1, 2}));
    writer.partEnd();
    writer.partEnd();  // nothing left to end
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3}));
    writer.positionAt(2);
    writer.write({ArtworkItemType::Draw, 0, 0, 0});
    writer.partEnd();
    EXPECT_EQ(told, (std::vector<int>{1, 2, 3, 2}));
    EXPECT_EQ(store.count(), 3);
}

// An artwork with two pad apertures (one drawn as well) and one line aperture.
testing_support::Converted SmallArtwork() {
    // The 4 header items and 7 graphics items (three flashes, a move, two draws and the end) stay
    // within record 1, which puts the pad list in record 2, the lines in 3 and the holes in 4.
    return Convert("D20*X10Y10D03*X20Y10D03*D29*X5Y5D03*D20*X10Y10D02*X30Y10D01*D10*X50Y50D01*M02*",
                   DefaultArtworkApertureTables());
}

TEST(ArtworkListsRead, ReadsWhatTheConversionWrote) {
    auto converted = SmallArtwork();
    ASSERT_EQ(converted.result.outcome, ConversionOutcome::Completed);
    ArtworkItemReader reader(converted.artwork);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    ASSERT_TRUE(ArtworkListsRead(reader, header, tables));
    // The extents follow the coordinates and not the pad sizes: the 55-mil pad at 5,5 leaves the
    // lower bound at 5.
    EXPECT_EQ(header, (ArtworkHeader{5, 5, 50, 50, 2, 3, 4}));
    ASSERT_EQ(tables.pads.size(), 2u);
    EXPECT_EQ(tables.pads[0], (PadAperture{55, 20, 2, PadShape::Round, 35, 20, 0}));
    EXPECT_EQ(tables.pads[1], (PadAperture{55, 29, 1, PadShape::Square, 35, 29, 0}));
    // Entries do not come in the order of use: D20 is drawn before D10.
    ASSERT_EQ(tables.lines.size(), 2u);
    EXPECT_EQ(tables.lines[0], (LineAperture{5, 10, 1}));
    EXPECT_EQ(tables.lines[1], (LineAperture{255, 20, 1}));  // D20 drawn: unknown as a line aperture
    // The reader stands at the first graphics item.
    EXPECT_EQ(reader.read(), (ArtworkItem{ArtworkItemType::Flash, 20, 10, 10}));
}

// One item of SmallArtwork's file and what replaces it. The positions depend on that file's
// layout.
struct Damage {
    const char* name;
    int record;  // 1-based record and item of the item to change
    int item;
    ArtworkItem replacement;
};

class DamagedArtwork : public ::testing::TestWithParam<Damage> {};

// A damaged artwork is refused ("ARTWRK file - wrong format"), the tables stay as they were.
TEST_P(DamagedArtwork, IsRefused) {
    const Damage& damage = GetParam();
    auto converted = SmallArtwork();
    std::vector<uint8_t> bytes = converted.artwork.bytes();
    // Record 4, item 3 gives 3 * 220 + 2 * 11 = 682.
    const auto at =
        static_cast<std::size_t>((damage.record - 1) * kArtworkRecordSize + (damage.item - 1) * 11);
    EncodeArtworkItem(damage.replacement,
                      std::span<uint8_t, kArtworkItemSize>(bytes.data() + at, kArtworkItemSize));
    MemoryRecordStore store(bytes);
    ArtworkItemReader reader(store);
    // Seven different values, so that a header half filled before the refusal would show.
    ArtworkHeader header{1, 2, 3, 4, 5, 6, 7};
    ArtworkApertureTables tables = DefaultArtworkApertureTables();
    EXPECT_FALSE(ArtworkListsRead(reader, header, tables));
    EXPECT_EQ(header, (ArtworkHeader{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(tables, DefaultArtworkApertureTables());
}

using T = ArtworkItemType;
// List items reuse the graphics fields: the aperture carries the size or hole diameter, X the
// D-code, Y the count or hole category. In header items X and Y are record numbers. Of the bad
// values, 0.4 rounds to record 0, 9 lies beyond the four records, and 40000 exceeds the 32767 of a
// signed word. The last two rows leave one hole, or three, against two pads.
INSTANTIATE_TEST_SUITE_P(
    Table, DamagedArtwork,
    ::testing::Values(Damage{"pad list record 0", 1, 3, {T::HeaderLists, 0, 0, 3}},
                      Damage{"line list record negative", 1, 3, {T::HeaderLists, 0, 2, -3}},
                      Damage{"hole list record below a half", 1, 4, {T::HeaderHoles, 0, 0.4f, 0}},
                      Damage{"hole list past the end", 1, 4, {T::HeaderHoles, 0, 9, 0}},
                      Damage{"header record number beyond an int", 1, 3, {T::HeaderLists, 0, 3e9f, 3}},
                      Damage{"pad list item of a wrong type", 2, 1, {T::Line, 55, 20, 2}},
                      Damage{"pad D-code beyond a word", 2, 1, {T::RoundPad, 55, 40000, 2}},
                      Damage{"negative count", 3, 1, {T::Line, 5, 10, -1}},
                      Damage{"hole category 8", 4, 1, {T::Hole, 35, 20, 8}},
                      Damage{"hole list shorter than the pad list", 4, 2, {T::HoleListEnd, 0, 0, 0}},
                      Damage{"hole list longer than the pad list", 4, 3, {T::Hole, 35, 20, 0}}),
    [](const auto& row) {
        // GoogleTest wants unique names of letters, digits and underscores, so two rows may not
        // differ in punctuation alone.
        std::string name = row.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

// Rewriting a list from the tables it was read into gives the file back byte for byte; edited
// entries change only their own list.
TEST(ArtworkListRewrite, RewritesInPlace) {
    auto converted = SmallArtwork();
    const std::vector<uint8_t> original = converted.artwork.bytes();
    ArtworkItemReader reader(converted.artwork);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    ASSERT_TRUE(ArtworkListsRead(reader, header, tables));
    std::vector<int> told;
    for (ArtworkList list : {ArtworkList::Pads, ArtworkList::Lines, ArtworkList::Holes}) {
        ASSERT_TRUE(ArtworkListRewrite(converted.artwork, header, list, tables,
                                       [&](int record) { told.push_back(record); }));
        EXPECT_EQ(converted.artwork.bytes(), original);
    }
    EXPECT_EQ(told, (std::vector<int>{2, 3, 4}));

    // Sizes are floats in the tables but whole numbers in the file: 61.6 is read back as 62 and
    // 12.4 as 12. The shape travels in the item's type, while diameter and category go into the
    // hole list, so a full edit of a pad takes the rewriting of two lists.
    tables.pads[1].size = 61.6f;
    tables.pads[1].shape = PadShape::Round;
    tables.pads[0].hole_diameter = 28;
    tables.pads[0].hole_category = 3;
    tables.lines[1].width = 12.4f;
    for (ArtworkList list : {ArtworkList::Pads, ArtworkList::Lines, ArtworkList::Holes})
        ASSERT_TRUE(ArtworkListRewrite(converted.artwork, header, list, tables));
    EXPECT_EQ(Record(converted.artwork, 1), Bytes(original.begin(), original.begin() + kArtworkRecordSize));
    ArtworkItemReader again(converted.artwork);
    ArtworkHeader header_again;
    ArtworkApertureTables read;
    ASSERT_TRUE(ArtworkListsRead(again, header_again, read));
    EXPECT_EQ(read.pads[1], (PadAperture{62, 29, 1, PadShape::Round, 35, 29, 0}));
    EXPECT_EQ(read.pads[0], (PadAperture{55, 20, 2, PadShape::Round, 28, 20, 3}));
    EXPECT_EQ(read.lines[1], (LineAperture{12, 20, 1}));
    EXPECT_EQ(converted.artwork.bytes().size(), original.size());
    // The item behind the two holes ends the list and the next one ends the file; rewriting the
    // last list has to keep both.
    EXPECT_EQ(converted.artwork.bytes()[3 * kArtworkRecordSize + 2 * 11], 39);
    EXPECT_EQ(converted.artwork.bytes()[3 * kArtworkRecordSize + 3 * 11], 99);
}

// A list that would no longer fit, or a header that does not match the file, leaves the file as it was.
TEST(ArtworkListRewrite, RefusesWhatWouldNotFit) {
    auto converted = SmallArtwork();
    const std::vector<uint8_t> original = converted.artwork.bytes();
    ArtworkItemReader reader(converted.artwork);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    ASSERT_TRUE(ArtworkListsRead(reader, header, tables));

    ArtworkApertureTables longer = tables;
    // 22 entries and the end item need 23 places, but the list has just the 20 of record 3 before
    // the holes begin in record 4.
    for (int d = 100; d < 120; ++d) longer.lines.push_back({10, static_cast<int16_t>(d), 1});
    EXPECT_FALSE(ArtworkListRewrite(converted.artwork, header, ArtworkList::Lines, longer));
    ArtworkHeader beyond = header;
    // The file has 4 records. The wrong hole list number also stops the rewriting of the line
    // list, whose own number is right.
    beyond.hole_list_record = 9;
    EXPECT_FALSE(ArtworkListRewrite(converted.artwork, beyond, ArtworkList::Holes, tables));
    EXPECT_FALSE(ArtworkListRewrite(converted.artwork, beyond, ArtworkList::Lines, tables));
    ArtworkHeader crossed = header;
    // Both lists now claim record 2, which leaves the pads no room before the next list.
    crossed.line_list_record = crossed.pad_list_record;
    EXPECT_FALSE(ArtworkListRewrite(converted.artwork, crossed, ArtworkList::Pads, tables));
    ArtworkHeader out_of_order = header;  // a pad list running over the hole list
    // Going by the line list alone, the pads would have records 2 and 3, but the holes start in 3.
    out_of_order.pad_list_record = 2;
    out_of_order.line_list_record = 4;
    out_of_order.hole_list_record = 3;
    EXPECT_FALSE(ArtworkListRewrite(converted.artwork, out_of_order, ArtworkList::Pads, tables));
    ArtworkHeader over_header = header;  // a pad list in record 1 would overwrite the header
    over_header.pad_list_record = 1;
    EXPECT_FALSE(ArtworkListRewrite(converted.artwork, over_header, ArtworkList::Pads, tables));
    // One comparison covers all six refusals: a partial write by any of them would show here.
    EXPECT_EQ(converted.artwork.bytes(), original);
}

}  // namespace
}  // namespace aw
