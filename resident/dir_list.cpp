/*
 * Keeps a numbered list of names with three words each in memory and carries it to and from a
 * strict text file. Saving formats the first n entries and writes them through the drive. Loading
 * reads the whole file, parses it into a separate result and replaces the list only when every
 * line was accepted. The capacity fixed at construction bounds both growth in memory and what the
 * parser accepts. Saving and loading share one problem text, which each clears at its start.
 */
#include "resident/dir_list.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/text_lines.h"
#include "platform/run_error.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

// The writer and the reader share this line, and the reader wants an exact match, so changing it
// makes files already saved unreadable.
constexpr std::string_view kMagic = "DIRLIST 1";
// The longest line a well-formed file has: a number, three words and a name of 255 escaped bytes.
constexpr std::size_t kMaxLine = 64 + 4 * kDirListNameLimit;

constexpr char kHex[] = "0123456789ABCDEF";

std::string quotedName(std::string_view name) {
    std::string out = "\"";
    for (char ch : name) {
        // The byte must be unsigned: with a signed char, 0xE9 would be negative and b >> 4 would
        // index before the start of kHex. As written it comes out as \xE9.
        auto b = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (b < 0x20 || b > 0x7E) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else {
            out += ch;
        }
    }
    out += '"';
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

using Lines = TextLines;

// One whole number ending at a blank (consumed) or, with `last`, at the end of the text.
bool takeNumber(std::string_view& s, long lo, long hi, long& v, bool last = false) {
    std::size_t end = s.find(' ');
    // With last set a blank must be absent, otherwise it must be present. From "12 34" a plain
    // call takes 12 and leaves "34", while a call with last fails.
    if (last != (end == std::string_view::npos)) return false;
    std::string_view token = s.substr(0, end);
    if (token.empty()) return false;
    auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
    // Comparing p with the end of the token rejects trailing characters such as "12x". On failure
    // s is left unconsumed, but v may already have been changed.
    if (ec != std::errc() || p != token.data() + token.size() || v < lo || v > hi) return false;
    s.remove_prefix(last ? s.size() : end + 1);
    return true;
}

bool takeName(std::string_view s, std::string& name) {
    if (s.size() < 2 || s.front() != '"') return false;
    name.clear();
    for (std::size_t i = 1; i < s.size(); ++i) {
        char ch = s[i];
        if (ch == '"') return i + 1 == s.size();  // nothing may follow the closing quote
        // The limit counts decoded bytes, and the closing quote is looked for first, so a name of
        // exactly 255 bytes is still accepted.
        if (name.size() >= kDirListNameLimit) return false;
        auto b = static_cast<unsigned char>(ch);
        if (b < 0x20 || b > 0x7E) return false;
        if (ch != '\\') {
            name += ch;
            continue;
        }
        if (++i >= s.size()) return false;
        if (s[i] == '\\' || s[i] == '"') {
            name += s[i];
        } else if (s[i] == 'x' && i + 2 < s.size() && hexDigit(s[i + 1]) >= 0 && hexDigit(s[i + 2]) >= 0) {
            name += static_cast<char>(hexDigit(s[i + 1]) * 16 + hexDigit(s[i + 2]));
            // Skips the two hex digits; the loop's own increment then moves past the last of them.
            i += 2;
        } else {
            return false;
        }
    }
    return false;  // no closing quote
}

}  // namespace

std::string formatDirListFile(std::span<const DirListEntry> entries) {
    std::string out;
    out += kMagic;
    out += "\r\nCOUNT " + std::to_string(entries.size()) + "\r\n";
    std::size_t i = 0;
    for (const DirListEntry& e : entries) {
        out += std::to_string(++i) + ' ' + std::to_string(e.w1) + ' ' + std::to_string(e.w2) + ' ' +
               std::to_string(e.w3) + ' ' + quotedName(e.name) + "\r\n";
    }
    out += "END\r\n";
    return out;
}

DirListFileContents parseDirListFile(std::string_view text, std::size_t capacity) {
    DirListFileContents out;
    Lines lines(text);
    std::string_view line;
    auto fail = [&](std::string why) {
        out.entries.clear();
        out.errorLine = std::max(lines.number(), 1);
        out.error = std::move(why);
        return out;
    };
    // False both at the end of the text and for a line that is too long, which is why the entry
    // message names both causes.
    auto nextLine = [&]() { return lines.next(line) && line.size() <= kMaxLine; };

    if (!nextLine() || line != kMagic) return fail("not a directory list file");
    long count = 0;
    if (!nextLine() || !line.starts_with("COUNT ")) return fail("no entry count");
    line.remove_prefix(6);
    // The count is held to the capacity before it is used to reserve memory, so a huge number in
    // the file is refused here.
    if (!takeNumber(line, 0, static_cast<long>(capacity), count, true))
        return fail("bad entry count (the list holds " + std::to_string(capacity) + ")");
    out.entries.reserve(static_cast<std::size_t>(count));
    for (long i = 1; i <= count; ++i) {
        if (!nextLine()) return fail("entry " + std::to_string(i) + " missing or too long");
        long number = 0, w1 = 0, w2 = 0, w3 = 0;
        DirListEntry e;
        // A range of i to i forces the entries to be numbered 1, 2, 3 without gaps or repeats. The
        // word ranges make the later casts to int16_t lossless.
        if (!takeNumber(line, i, i, number) || !takeNumber(line, -32768, 32767, w1) ||
            !takeNumber(line, -32768, 32767, w2) || !takeNumber(line, -32768, 32767, w3) ||
            !takeName(line, e.name))
            return fail("bad entry " + std::to_string(i));
        e.w1 = static_cast<int16_t>(w1);
        e.w2 = static_cast<int16_t>(w2);
        e.w3 = static_cast<int16_t>(w3);
        out.entries.push_back(std::move(e));
    }
    if (!nextLine() || line != "END") return fail("no END after the entries");
    // This calls lines.next directly because nextLine would also answer false for an overlong
    // line, and such a line after END would go unnoticed.
    if (lines.next(line)) return fail("text after END");
    return out;
}

DirList::DirList(ResidentKernel& kernel)
    : kernel_(kernel),
      capacity_(static_cast<std::size_t>(std::max(kernel.config().capacity("DIRLIST", 4096), 0))) {
    // The callback keeps this pointer, so the list must stay at its address for as long as the
    // kernel may run it.
    kernel_.onStart([this] { clear(); });
}

const DirListEntry* DirList::get(int index) const {
    // Index 0 would pass the size test and then reach the element before the first, so the lower
    // bound is needed. The pointer returned goes stale when the entries are resized or replaced.
    if (index < 1 || static_cast<std::size_t>(index) > entries_.size()) return nullptr;
    return &entries_[static_cast<std::size_t>(index) - 1];
}

bool DirList::put(int index, DirListEntry e) {
    if (index < 1 || static_cast<std::size_t>(index) > capacity_) return false;
    // With three entries, storing at 6 makes the size 6 and leaves 4 and 5 empty.
    if (static_cast<std::size_t>(index) > entries_.size()) entries_.resize(static_cast<std::size_t>(index));
    entries_[static_cast<std::size_t>(index) - 1] = std::move(e);
    return true;
}

bool DirList::set(int index, DirListEntry e) {
    if (!get(index)) return false;
    entries_[static_cast<std::size_t>(index) - 1] = std::move(e);
    return true;
}

bool DirList::sort(int n) {
    if (n < 0 || static_cast<std::size_t>(n) > entries_.size()) return false;
    std::stable_sort(
        entries_.begin(), entries_.begin() + n, [](const DirListEntry& a, const DirListEntry& b) {
            // Bytes are compared as unsigned, so 0xE9 sorts after "z" even where char is signed. A
            // name that is the start of another comes first: "AB" before "ABC".
            return std::lexicographical_compare(
                a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
        });
    return true;
}

int DirList::save(std::string_view path, int n) {
    problem_.clear();
    if (n < 0 || static_cast<std::size_t>(n) > entries_.size()) {
        problem_ = "the list has no entry " + std::to_string(n);
        return 1;
    }
    DosDrive* drive = kernel_.devices().drive;
    // Without a drive the answer is 1 and the problem text stays empty.
    if (!drive) return 1;
    try {
        SequentialOutput out(*drive, path);
        out.print(formatDirListFile(std::span(entries_).first(static_cast<std::size_t>(n))));
        // Closing inside the try block lets an error raised at that point become the return value
        // as well.
        out.close();
    } catch (const RunError& e) {
        problem_ = e.what();
        return e.number();
    }
    return 0;
}

int DirList::load(std::string_view path) {
    problem_.clear();
    DosDrive* drive = kernel_.devices().drive;
    if (!drive) return 1;
    std::string text;
    std::string name(path);
    try {
        name = drive->canonical(path);
        std::filesystem::path host = drive->hostPath(path);
        std::error_code error;
        if (!std::filesystem::is_regular_file(host, error)) {
            // The folder decides between the two DOS errors: if it exists, only the file is
            // missing.
            const bool folder = drive->directoryExists(drive->resolve(path).folder().text());
            problem_ = name + (folder ? ": file not found" : ": path not found");
            return folder ? kFileNotFound : kPathNotFound;
        }
        // The largest file a full list can need; anything larger is not one of ours.
        const std::uintmax_t limit = 64 + (capacity_ + 2) * (kMaxLine + 2);
        // The size is checked before anything is read. For a capacity of 4096 the limit is 64 +
        // 4098 * 1086 = 4,450,492 bytes.
        std::uintmax_t size = std::filesystem::file_size(host, error);
        if (error || size > limit) {
            problem_ = name + ": not a directory list file";
            return 1;
        }
        // Binary mode keeps the line ends and bytes as they are stored. A stream that failed to
        // open is neither good nor at its end, so it gives the device error below.
        std::ifstream in(host, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), {});
        if (!in.good() && !in.eof()) {
            problem_ = name + ": cannot be read";
            return kDeviceIoError;
        }
    } catch (const RunError& e) {
        problem_ = e.what();
        return e.number();
    }
    DirListFileContents contents = parseDirListFile(text, capacity_);
    if (!contents.ok()) {
        problem_ = name + " line " + std::to_string(contents.errorLine) + ": " + contents.error;
        return 1;
    }
    // The only place where loading touches the list; each earlier return leaves the old entries in
    // force.
    entries_ = std::move(contents.entries);
    return 0;
}

}  // namespace aw::resident
