/*
 * Cuts names and texts to their stored lengths and matches names against a prefix, which first
 * loses its trailing blanks so that padding can't spoil a match.
 */
#include "resident/database/names.h"

#include "resident/database/limits.h"

namespace aw::resident {

std::string trimTrailingBlanks(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

std::string recordName(std::string_view s) {
    // The cut comes before the trim, so a blank in eighth place goes too: "ABCDEFG HI" is stored
    // as "ABCDEFG".
    return trimTrailingBlanks(s.substr(0, limits::kNameLength));
}

bool nameHasPrefix(std::string_view name, std::string_view prefix) {
    std::string p = trimTrailingBlanks(prefix);
    return name.substr(0, p.size()) == p;
}

std::optional<long> numericSuffix(std::string_view name, std::string_view prefix) {
    std::string p = trimTrailingBlanks(prefix);
    // A name equal to the prefix has no number, which differs from the number 0.
    if (!nameHasPrefix(name, p) || name.size() == p.size()) return std::nullopt;
    long v = 0;
    for (char ch : name.substr(p.size())) {
        if (ch < '0' || ch > '9') return std::nullopt;
        v = v * 10 + (ch - '0');  // names are at most 8 characters: no overflow
    }
    return v;
}

std::string cutText(std::string_view s) {
    return std::string(s.substr(0, limits::kTextLength));
}

}  // namespace aw::resident
