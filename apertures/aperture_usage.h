#pragma once
// What each aperture size is needed for (the usage flags the diagnostics put into column 3 of the
// kernel's aperture table), what the current table lacks for it, and the texts the check screens,
// the editor and the printed table show of a size.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "setup/aperture_table_file.h"

namespace aw {

class Shell;

namespace usage_bit {
inline constexpr uint16_t kTrace = 0x01;
inline constexpr uint16_t kRoundPad = 0x02;
inline constexpr uint16_t kSquarePad = 0x04;
inline constexpr uint16_t kViaPad = 0x08;
inline constexpr uint16_t kOutline = 0x10;
inline constexpr uint16_t kSilk = 0x20;
inline constexpr uint16_t kText = 0x40;
// Bits 0..4 of a smaller size, moved up by 8, mark the size an airgap plot needs.
inline constexpr uint16_t kAirgapShift = 8;
inline constexpr uint16_t kAirgapSource = 0x1F;
inline constexpr uint16_t kSpecialWidth = 0x100;
}  // namespace usage_bit

// The aperture table column (0 line, 1 round, 2 square) that usage bit k (0..12) needs.
inline constexpr std::array<int, 13> kUsageColumnMap{0, 1, 2, 1, 0, 0, 0, 0, 0, 1, 2, 1, 0};
// The usage bits that need the line, round and square column of a size.
inline constexpr std::array<uint16_t, 3> kColumnNeeds{0x1151, 0x0A0A, 0x0404};

using UsageWords = std::array<uint16_t, kApertureSizes>;  // sizes 0..255; 0 is no size

struct ApertureCheck {
    uint16_t needed = 0;   // every usage bit of sizes 1..255
    uint16_t missing = 0;  // the bits k of a size whose column kUsageColumnMap[k] has no D-code
};
ApertureCheck CheckApertures(const UsageWords& usage, const ApertureRows& rows);

// The airgap bits: bits 8..15 of every size cleared, then bits 0..4 of each size set, moved up by
// 8, on the size plus the doubled airgap (at most 255).
void AddAirgapBits(UsageWords& usage, int doubledAirgap);

// "S" for a need of the standard plot, "S A" when the airgap plot needs the size too, "  A" for
// the airgap plot alone, "" for none; `bit` is one of bits 0..6.
std::string UsageMark(uint16_t usage, uint16_t bit);
// The D-code cell: "D", the digits, "*", blank-padded to 5; for no D-code "undef" when the size
// needs that column, else five blanks.
std::string DcodeCellText(int dcode, uint16_t usage, int column);
// The size in inch and millimetre, 12 characters: "  .060/ 1.524".
std::string ApertureSizeText(int size);
// The airgap as the screens show it: ".025\"" and "  .635mm" forms, each right-aligned in 5.
std::string AirgapInchText(int doubledAirgap);
std::string AirgapMillimetreText(int doubledAirgap);

// A D-code typed into the editor: "D" in upper case, digits, "*" within the first 5 characters;
// 10..999; what follows the "*" is ignored.
std::optional<int> DcodeEntryCheck(std::string_view text);
// A typed number: optional sign, digits with at most one point; nothing for anything else.
std::optional<double> TypedNumber(std::string_view text);
// A new table name: 1 to 8 characters of a DOS base name, no dot, no path, drive or device.
bool TableNameCheck(std::string_view name);

// The kernel's usage column and its D-code columns.
UsageWords UsageFromKernel(Shell& sh);
void UsageToKernel(Shell& sh, const UsageWords& usage);

}  // namespace aw
