/*
 * Works on one usage word per aperture size and turns it into checks, airgap marks and display
 * texts. Bits 0 to 6 are the needs of the standard plot, and bits 8 to 12 repeat bits 0 to 4 for
 * the airgap plot. UsageFromKernel and UsageToKernel copy the words from and to column 3 of the
 * kernel's table, so the calculations between them can work on plain arrays.
 */
#include "apertures/aperture_usage.h"

#include <algorithm>
#include <cstdlib>

#include "artwork/aperture_list_screens.h"
#include "setup/base_name.h"
#include "shell/shell.h"

namespace aw {

namespace {
constexpr int kUsageColumn = 3;
constexpr int kLargestSize = kApertureSizes - 1;
}  // namespace

// Both masks are collected over sizes 1 to 255, so they tell which kinds of need exist or lack a
// D-code, not which size. Usage 0x0A on a size without a round D-code adds 0x0A to missing, since
// bits 1 and 3 both map to column 1.
ApertureCheck CheckApertures(const UsageWords& usage, const ApertureRows& rows) {
    ApertureCheck check;
    for (int size = 1; size <= kLargestSize; ++size) {
        const uint16_t u = usage[static_cast<std::size_t>(size)];
        if (u == 0) continue;
        check.needed |= u;
        for (std::size_t k = 0; k < kUsageColumnMap.size(); ++k) {
            const auto bit = static_cast<uint16_t>(1u << k);
            if ((u & bit) == 0) continue;
            if (rows[static_cast<std::size_t>(size)][static_cast<std::size_t>(kUsageColumnMap[k])] == 0)
                check.missing |= bit;
        }
    }
    return check;
}

void AddAirgapBits(UsageWords& usage, int doubledAirgap) {
    // The upper bits are cleared in a loop of their own: with a positive airgap the targets lie
    // above their sources, so clearing on the way would wipe marks just set.
    for (int size = 1; size <= kLargestSize; ++size) usage[static_cast<std::size_t>(size)] &= 0xFF;
    if (doubledAirgap == 0) return;
    for (int size = 1; size <= kLargestSize; ++size) {
        const uint16_t b = usage[static_cast<std::size_t>(size)] & usage_bit::kAirgapSource;
        if (b == 0) continue;
        // With a doubled airgap of 50, the round pad bit 0x02 on size 60 becomes 0x200 on size
        // 110, while size 240 is held at 255.
        const int target = std::min(size + doubledAirgap, kLargestSize);
        usage[static_cast<std::size_t>(target)] |= static_cast<uint16_t>(b << usage_bit::kAirgapShift);
    }
}

std::string UsageMark(uint16_t usage, uint16_t bit) {
    const bool standard = (usage & bit) != 0;
    // Silk and text lie outside kAirgapSource, so their airgap bit is 0 and they can show no A.
    const auto airgapBit = static_cast<uint16_t>((bit & usage_bit::kAirgapSource) << usage_bit::kAirgapShift);
    const bool airgap = airgapBit != 0 && (usage & airgapBit) != 0;
    if (!standard && !airgap) return "";
    const std::string mark = standard ? "S" : "";
    if (!airgap) return mark;
    const std::string text = "   " + mark + " A";
    return text.substr(text.size() - 3);
}

std::string DcodeCellText(int dcode, uint16_t usage, int column) {
    if (dcode != 0) {
        std::string text = "D" + std::to_string(dcode) + "*";
        text.resize(5, ' ');
        return text;
    }
    return (usage & kColumnNeeds[static_cast<std::size_t>(column)]) != 0 ? "undef" : "     ";
}

std::string ApertureSizeText(int size) {
    return RightAligned(FixedDecimalFormatter(static_cast<float>(size) / 1000.0f, 3), 5) + "/" +
           RightAligned(FixedDecimalFormatter(static_cast<float>(size) * 25.4f / 1000.0f, 3), 6);
}

std::string AirgapInchText(int doubledAirgap) {
    return RightAligned(FixedDecimalFormatter(static_cast<float>(doubledAirgap) / 2000.0f, 3), 5) + "\"";
}

std::string AirgapMillimetreText(int doubledAirgap) {
    return RightAligned(FixedDecimalFormatter(static_cast<float>(doubledAirgap) * 0.0127f, 3), 5) + "mm";
}

std::optional<int> DcodeEntryCheck(std::string_view text) {
    // The star may stand at index 4 at most, as in D999*. Once the front is known to be D, the
    // star is at 1 or later and star - 1 cannot wrap below zero.
    const std::size_t star = text.find('*');
    if (text.empty() || star == std::string_view::npos || star >= 5 || text.front() != 'D')
        return std::nullopt;
    const std::string_view digits = text.substr(1, star - 1);
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    const int dcode = std::atoi(std::string(digits).c_str());
    if (dcode < 10 || dcode > 999) return std::nullopt;
    return dcode;
}

std::optional<double> TypedNumber(std::string_view text) {
    // The whole text is checked before strtod, which would stop at the first odd character and
    // would accept exponents. "5." and ".5" pass; ".", "1e3" and an empty text do not.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    bool digit = false;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit) return std::nullopt;
    return std::strtod(std::string(text).c_str(), nullptr);
}

bool TableNameCheck(std::string_view name) {
    return !name.empty() && name.size() <= 8 && name.find('.') == std::string_view::npos &&
           isDosBaseName(name);
}

UsageWords UsageFromKernel(Shell& sh) {
    UsageWords usage{};
    for (int size = 1; size <= kLargestSize; ++size) {
        sh.kernel().ApertureTable.Get(size, kUsageColumn);
        usage[static_cast<std::size_t>(size)] = static_cast<uint16_t>(sh.result().x);
    }
    return usage;
}

void UsageToKernel(Shell& sh, const UsageWords& usage) {
    for (int size = 1; size <= kLargestSize; ++size)
        sh.kernel().ApertureTable.Set(size, kUsageColumn,
                                      static_cast<int16_t>(usage[static_cast<std::size_t>(size)]));
}

}  // namespace aw
