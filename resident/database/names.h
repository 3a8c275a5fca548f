#pragma once
// Record names: at most 8 characters, trailing blanks ignored when stored and compared, case kept.
#include <optional>
#include <string>
#include <string_view>

namespace aw::resident {

std::string trimTrailingBlanks(std::string_view s);
// The stored form of a name: cut to 8 characters, trailing blanks dropped.
std::string recordName(std::string_view s);
// The prefix of a MarkByPrefix: trailing blanks dropped (an empty prefix matches every name).
bool nameHasPrefix(std::string_view name, std::string_view prefix);
// The number that follows `prefix` in `name` when the rest is all digits.
std::optional<long> numericSuffix(std::string_view name, std::string_view prefix);
// Texts (element texts, strings, job names) keep at most the transfer buffer's 255 bytes.
std::string cutText(std::string_view s);

}  // namespace aw::resident
