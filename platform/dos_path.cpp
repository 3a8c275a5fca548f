/*
 * Turns a path typed by a program into upper-case folder and file names on drive C:, working on
 * strings alone and never asking the host whether anything exists. Resolution splits the path,
 * applies "." and ".." to a folder list, and passes the other segments through the 8.3 check,
 * which cuts long names and throws on bad ones. The host-name test reuses that same check, so both
 * agree on what a legal name is. Wildcards pass through resolution as plain characters and gain
 * meaning only in the matcher, which compares fixed 11-cell forms.
 */
#include "platform/dos_path.h"

#include <array>

#include "platform/run_error.h"

namespace aw {

namespace {

constexpr size_t kBaseLength = 8;
constexpr size_t kExtensionLength = 3;

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string upper(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = upper(c);
    return result;
}

// The characters DOS takes in a name besides letters and digits. Bytes of 128 and above are code
// page characters that the host would see in some other encoding: they are refused.
bool isNameCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    // A blank is not in the list, so "A B.TXT" is refused, while "AB .TXT" passes because trailing
    // blanks are cut off before this test.
    constexpr std::string_view kSpecial = "!#$%&'()-@^_`{}~";
    return kSpecial.find(c) != std::string_view::npos;
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

[[noreturn]] void badName(std::string_view name) {
    throw RunError(kBadFileName, "Bad file name: " + std::string(name));
}

std::string_view dropTrailingBlanks(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// One part of a name, checked; the characters after a "*" are ignored as DOS ignores them.
std::string namePart(std::string_view part, size_t length, bool allowWildcards, std::string_view whole) {
    std::string result;
    for (char c : part) {
        bool wildcard = allowWildcards && (c == '?' || c == '*');
        if (!wildcard && !isNameCharacter(c)) badName(whole);
        // Characters past the length are dropped but still checked, so an illegal one in the
        // cut-off tail refuses the whole name.
        if (result.size() < length) result += upper(c);
    }
    return result;
}

// A name as the 11 blank-padded characters of a DOS directory entry; "*" fills its part with "?".
std::array<char, kBaseLength + kExtensionLength> padded(std::string_view name) {
    std::array<char, kBaseLength + kExtensionLength> cells;
    cells.fill(' ');
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    auto fill = [&cells](std::string_view part, size_t first, size_t length) {
        for (size_t i = 0; i < part.size() && i < length; ++i) {
            if (part[i] == '*') {
                // "A*.C" becomes A, seven "?", C and two blanks; returning here is what ignores
                // the rest of the part.
                for (size_t j = i; j < length; ++j) cells[first + j] = '?';
                return;
            }
            cells[first + i] = upper(part[i]);
        }
    };
    fill(base, 0, kBaseLength);
    fill(extension, kBaseLength, kExtensionLength);
    return cells;
}

}  // namespace

std::string DosPath::text() const {
    std::string result = "C:\\";
    for (const std::string& folder : folders) result += folder + "\\";
    return result + name;
}

bool isDeviceName(std::string_view name) {
    std::string base = upper(name.substr(0, name.find('.')));
    if (base == "PRN" || base == "CON" || base == "NUL" || base == "AUX" || base == "CLOCK$") return true;
    // The size test comes first so that base[3] exists; COM0 and COM10 are ordinary names.
    return base.size() == 4 && (base.starts_with("LPT") || base.starts_with("COM")) && base[3] >= '1' &&
           base[3] <= '9';
}

std::string dosName(std::string_view name, bool allowWildcards) {
    size_t dot = name.find('.');
    std::string_view base = name.substr(0, dot);
    std::string_view extension;
    if (dot != std::string_view::npos) {
        extension = name.substr(dot + 1);
        if (extension.find('.') != std::string_view::npos) badName(name);
    }
    // Names are blank-padded in a DOS directory entry, so blanks at the end of a part are no part of it.
    base = dropTrailingBlanks(base);
    extension = dropTrailingBlanks(extension);
    if (base.empty()) badName(name);

    std::string result = namePart(base, kBaseLength, allowWildcards, name);
    // Only the base is tested, so "PRN.TXT" is refused and "TXT.PRN" is accepted.
    if (isDeviceName(result)) badName(name);
    if (!extension.empty()) result += "." + namePart(extension, kExtensionLength, allowWildcards, name);
    return result;
}

bool isExactDosName(std::string_view hostName) {
    if (hostName.empty() || hostName.back() == '.' || hostName.back() == ' ') return false;
    try {
        // Equality means nothing was cut or dropped: "readme.txt" passes, but "index.html" comes
        // back as INDEX.HTM and fails. Case is ignored, so host names differing only in case both
        // pass.
        return dosName(hostName) == upper(hostName);
    } catch (const RunError&) {
        return false;
    }
}

DosPath resolveDosPath(std::string_view path, const DosPath& currentDirectory, bool allowWildcards) {
    if (path.empty()) badName(path);
    std::string_view rest = path;
    if (rest.size() >= 2 && rest[1] == ':') {
        char drive = upper(rest[0]);
        if (drive < 'A' || drive > 'Z') badName(path);
        if (drive != 'C') throw RunError(kPathNotFound, "Path not found: " + std::string(path));
        rest.remove_prefix(2);
    }

    DosPath result;
    // "C:ART" and a bare "C:" start from the current folder, "C:\ART" from the root.
    if (rest.empty() || !isSeparator(rest.front())) result.folders = currentDirectory.folders;

    // Split at the separators; repeated separators count as one.
    std::vector<std::string_view> segments;
    size_t start = 0;
    // The index runs one past the end so that the last segment is closed without a trailing
    // separator.
    for (size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || isSeparator(rest[i])) {
            if (i > start) segments.push_back(rest.substr(start, i - start));
            start = i + 1;
        }
    }
    // A trailing separator, or a final "." or ".." below, makes the path name a folder and leaves
    // the name empty. From C:\AW, "..\ART\*.ART" pops AW, pushes ART and keeps "*.ART" as the
    // name.
    bool endsWithName = !rest.empty() && !isSeparator(rest.back());

    for (size_t i = 0; i < segments.size(); ++i) {
        std::string_view segment = segments[i];
        bool last = i + 1 == segments.size();
        if (segment == ".") {
            if (last) endsWithName = false;
            continue;
        }
        if (segment == "..") {
            if (result.folders.empty()) throw RunError(kPathNotFound, "Path not found: " + std::string(path));
            result.folders.pop_back();
            if (last) endsWithName = false;
            continue;
        }
        // A wildcard in a folder segment is refused even when wildcards are allowed.
        std::string name = dosName(segment, allowWildcards && last && endsWithName);
        if (last && endsWithName)
            result.name = std::move(name);
        else
            result.folders.push_back(std::move(name));
    }
    return result;
}

bool matchesDosPattern(std::string_view name, std::string_view pattern) {
    auto cells = padded(name);
    auto wanted = padded(pattern);
    // Cells compare by position, and "?" also accepts a padding blank. "AB?" therefore matches
    // "AB", but "A?B" does not: its B meets the blank in the third cell.
    for (size_t i = 0; i < cells.size(); ++i)
        if (wanted[i] != '?' && wanted[i] != cells[i]) return false;
    return true;
}

}  // namespace aw
