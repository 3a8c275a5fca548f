#pragma once
// Numbers as the programs' language writes and reads them: STR$ and PRINT # of a single or an
// integer, and the VAL-like reading that INPUT # applies to a numeric field.
#include <string>
#include <string_view>

namespace aw {

// STR$ of a single: " 5", "-.25", " 1.234568E+07", " 1E-08" (a leading blank stands for the sign of a
// non-negative number). Seven significant digits; fixed form for 0.01 <= |v| < 1E7, exponent form beyond.
std::string basicSingleText(float v);

// STR$ of an integer: " 5", "-5".
std::string basicIntegerText(int v);

// Reads a number the way INPUT # and VAL do: leading blanks, a sign, digits, a point, an exponent
// with E or D. Text after the number is ignored. Returns false (and value 0) when no digit starts the
// text; a number too large for a double gives an infinite value.
bool parseBasicNumber(std::string_view text, double& value);

}  // namespace aw
