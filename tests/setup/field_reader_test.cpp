/*
 * Checks the splitting of comma-separated text into text fields and number fields, and the
 * conversion of a field to a 16-bit integer. The reader works through one text from front to back,
 * so each call continues where the last one stopped. A field that is there but empty is kept apart
 * from the end of the text, and a failed conversion is turned into an error number by a second
 * function.
 */
#include "setup/field_reader.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/run_error.h"

namespace aw {
namespace {

// Every text field of a text, "<none>" for the end.
std::vector<std::string> textFields(std::string_view text, bool quotes, int count) {
    FieldReader fields = FieldReader::overText(text);
    std::vector<std::string> out;
    // The count is fixed by the caller, so a test can ask past the end and see that the answer is
    // the end and not an empty field.
    for (int i = 0; i < count; ++i) out.push_back(fields.textField(quotes).value_or("<none>"));
    return out;
}

TEST(FieldReader, TextFieldsEndAtACommaOrTheLineEnd) {
    using V = std::vector<std::string>;
    EXPECT_EQ(textFields("A,B\r\nC", false, 4), (V{"A", "B", "C", "<none>"}));
    // Blanks before a field go but those after it stay, two commas enclose an empty field, a run
    // of line ends counts as one, and a lone carriage return also ends a line.
    EXPECT_EQ(textFields("  A ,, B\n\n\nC\rD", false, 5), (V{"A ", "", "B", "C", "D"}));
    EXPECT_EQ(textFields("A,", false, 3), (V{"A", "", "<none>"})) << "an empty last field after a comma";
    EXPECT_EQ(textFields("A,\r\n", false, 3), (V{"A", "", "<none>"}));
    EXPECT_EQ(textFields("A\r\n", false, 2), (V{"A", "<none>"}));
    // What stands between the closing quote and the comma, here " x", is dropped.
    EXPECT_EQ(textFields("\"A,B\" x,C", true, 3), (V{"A,B", "C", "<none>"}));
    EXPECT_EQ(textFields("\"A,B\",C", false, 3), (V{"\"A", "B\"", "C"}))
        << "quotes count only where they are meant";
    EXPECT_EQ(textFields("", false, 1), (V{"<none>"}));
}

TEST(FieldReader, NumericFieldsEndAtABlankTooAndTakeTheirComma) {
    // The blank after 5 and its comma are one separator, so no empty field follows. Between -3 and
    // 7 the blank alone separates. The comma that opens the second line does give an empty field.
    FieldReader fields = FieldReader::overText(" 5 , -3 7,8\r\n,9");
    std::vector<std::string> got;
    while (auto f = fields.numberField()) got.push_back(*f);
    EXPECT_EQ(got, (std::vector<std::string>{"5", "-3", "7", "8", "", "9"}));
}

TEST(FieldReader, ALineLongerThanTheLimitIsADeviceError) {
    FieldReader fields = FieldReader::overText("1\r\n" + std::string(40000, '7'));
    // The short first line still reads normally; the error comes only when the long line is
    // reached.
    EXPECT_EQ(fields.numberField(), "1");
    try {
        fields.numberField();
        ADD_FAILURE() << "no error";
    } catch (const RunError& e) {
        EXPECT_EQ(e.number(), kDeviceIoError);
    }
}

TEST(FieldReader, Integers) {
    const std::pair<const char*, std::optional<int16_t>> cases[] = {
        {"0", 0},      {"-0", 0},      {"+12", 12},         {"32767", 32767}, {"-32768", -32768},
        {"32768", {}}, {"-32769", {}}, {"99999999999", {}}, {"", {}},         {"-", {}},
        {"1.5", {}},   {"1e3", {}},    {"12a", {}},         {" 1", {}},       {"0x10", {}},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseInteger16(text), value) << text;
    EXPECT_EQ(integerFieldError(std::nullopt), kInputPastEnd);
    EXPECT_EQ(integerFieldError(std::string("40000")), kOverflow);
    // The text is not numeric, so this is a type mismatch, whereas 40000 is a proper number
    // outside -32768 to 32767 and so an overflow.
    EXPECT_EQ(integerFieldError(std::string("4x")), kTypeMismatch);
}

}  // namespace
}  // namespace aw
