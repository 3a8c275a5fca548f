/*
 * Converts numbers to the text the programs print and reads such text back. Writing takes seven
 * rounded digits and a decimal exponent from snprintf and puts the fixed or the exponent form
 * together by hand. Reading copies the characters that belong to the number into a form from_chars
 * accepts; a value that from_chars reports as out of range is then sorted into infinity or zero by
 * its decimal size.
 */
#include "platform/basic_number.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

namespace aw {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The decimal exponent and the seven significant digits of |v| (v finite and not zero), rounded as
// the conversion to text rounds.
void sevenDigits(float v, std::string& digits, int& exponent) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(std::fabs(v)));
    // buffer is "d.dddddde+XX"
    digits.assign(1, buffer[0]);
    digits.append(buffer + 2, 6);
    // Index 9 is the exponent's sign: one digit, the point, six digits and the "e" come before it.
    exponent = std::atoi(buffer + 9);
}

// Roughly the decimal exponent of a number in from_chars form; tells an overflow from an underflow
// when from_chars reports the value out of range.
long decimalMagnitude(const std::string& number) {
    size_t e = number.find('e');
    std::string_view mantissa(number.data(), e == std::string::npos ? number.size() : e);
    long exponent = 0;
    if (e != std::string::npos) {
        bool negative = number[e + 1] == '-';
        // The exponent stops growing once it reaches 100000, so a long run of digits cannot
        // overflow the long.
        for (size_t i = e + 1; i < number.size(); ++i)
            if (isDigit(number[i]) && exponent < 100000) exponent = exponent * 10 + (number[i] - '0');
        if (negative) exponent = -exponent;
    }
    size_t point = mantissa.find('.');
    if (point == std::string_view::npos) point = mantissa.size();
    size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) return -1;  // zero never overflows
    // The place of the first non-zero digit against the point: "12e400" gives 2 + 400 = 402,
    // "0.001e-400" gives -2 - 400 = -402.
    long placed = first < point ? static_cast<long>(point - first) : -static_cast<long>(first - point - 1);
    return placed + exponent;
}

}  // namespace

std::string basicSingleText(float v) {
    if (std::isnan(v) || v == 0.0f) return " 0";
    // An infinity is written as the largest single, " 3.402823E+38".
    if (std::isinf(v)) v = std::copysign(std::numeric_limits<float>::max(), v);

    std::string digits;
    int exponent = 0;
    sevenDigits(v, digits, exponent);
    std::string text = v < 0 ? "-" : " ";

    // The exponent is the one after rounding: the single nearest 0.01 lies just below it, but its
    // digits round to "1000000" with exponent -2, so it still gets the fixed form " .01".
    if (exponent >= -2 && exponent <= 6) {
        std::string whole;
        std::string fraction;
        if (exponent >= 0) {
            // 12.5 has the digits "1250000" and the exponent 1: they split into "12" and "50000",
            // which is trimmed to "5".
            whole = digits.substr(0, exponent + 1);
            fraction = digits.substr(exponent + 1);
        } else {
            fraction = std::string(-exponent - 1, '0') + digits;
        }
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
        text += whole;
        if (!fraction.empty()) text += "." + fraction;
        return text;
    }

    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    text += digits.substr(0, 1);
    if (digits.size() > 1) text += "." + digits.substr(1);
    std::string exponentDigits = std::to_string(std::abs(exponent));
    if (exponentDigits.size() < 2) exponentDigits.insert(0, "0");
    return text + (exponent < 0 ? "E-" : "E+") + exponentDigits;
}

std::string basicIntegerText(int v) {
    std::string text = std::to_string(v);
    return v < 0 ? text : " " + text;
}

bool parseBasicNumber(std::string_view text, double& value) {
    value = 0;
    size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // The number is copied into the form from_chars reads: digits, point, "e", exponent.
    std::string number;
    bool anyDigit = false;
    while (i < text.size() && isDigit(text[i])) number += text[i++], anyDigit = true;
    if (i < text.size() && text[i] == '.') {
        number += text[i++];
        while (i < text.size() && isDigit(text[i])) number += text[i++], anyDigit = true;
    }
    if (!anyDigit) return false;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
        // An E or D with no digit after it is not part of the number, so "5EX" reads as 5.
        if (j < text.size() && isDigit(text[j])) {
            while (j < text.size() && isDigit(text[j])) exponent += text[j++];
            number += exponent;
        }
    }

    double parsed = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (error == std::errc::result_out_of_range)
        parsed = decimalMagnitude(number) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    value = negative ? -parsed : parsed;
    return true;
}

}  // namespace aw
