/*
 * Reads three kinds of text file (menus, texts and entry comments) into maps, accepting a file
 * whole or not at all. A public reader hands its parser to reading(); the parser pulls checked
 * lines from Lines, tests the two header lines, skips remarks and stores records. The first fault
 * is thrown out to reading(), which turns it into the result's problem. Words and lines are views
 * into the caller's text until checkedText() copies what is kept, so that text must outlive the
 * parse.
 */
#include "resident/menus/menu_files.h"

#include <cctype>
#include <charconv>
#include <vector>

#include "platform/text_lines.h"

namespace aw::resident {

namespace {

// Thrown by fail() and caught in reading(), so it does not leave this file.
struct Fault {
    FileProblem problem;
};

[[noreturn]] void fail(int line, std::string message) {
    throw Fault{{line, std::move(message)}};
}

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The lines of a file, bounded in size and line length, with no control characters but tabs.
class Lines {
public:
    explicit Lines(std::string_view text) : lines_(text) {
        if (text.size() > kMenuFileMaxBytes)
            fail(0, "the file is larger than " + std::to_string(kMenuFileMaxBytes) + " bytes");
    }
    // Returns false only at the end of the text; a line that breaks a limit throws. The loop reads
    // unsigned characters so that bytes above 127 are not taken for negative values and refused as
    // control characters.
    bool next(std::string_view& line) {
        if (!lines_.next(line)) return false;
        if (line.size() > kMenuFileMaxLine)
            fail(number(), "the line is longer than " + std::to_string(kMenuFileMaxLine) + " characters");
        for (unsigned char c : line)
            if (c < 32 && c != '\t') fail(number(), "control character " + std::to_string(c) + " in the line");
        return true;
    }
    int number() const { return lines_.number(); }

private:
    TextLines lines_;
};

// Runs of blanks and tabs count as one separator, so no field is empty. The fields are views into
// s, not copies.
std::vector<std::string_view> fields(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// A value too large for int, such as 99999999999, is reported as not a whole number, since
// from_chars fails on it before the range is tested. lo and hi must lie within int16_t for the
// final cast to keep the value.
int16_t number(std::string_view field, int lo, int hi, const char* what, int line) {
    int v = 0;
    auto [p, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    if (ec != std::errc() || p != field.data() + field.size())
        fail(line, std::string(what) + " '" + std::string(field) + "' is not a whole number");
    if (v < lo || v > hi)
        fail(line, std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
                       std::to_string(hi));
    return static_cast<int16_t>(v);
}

std::string checkedText(std::string_view text, int line) {
    if (text.size() > kMenuTextMaxLength)
        fail(line, "the text is longer than " + std::to_string(kMenuTextMaxLength) + " characters");
    return std::string(text);
}

// Both lines are compared case by case, unlike record names, and no remark may come before or
// between them. Only the first line may carry trailing blanks that fields() would otherwise drop.
void header(Lines& lines, const char* kind) {
    std::string_view line;
    if (!lines.next(line) || trimRight(line) != kind) fail(1, std::string("the first line must be ") + kind);
    if (!lines.next(line) || fields(line) != std::vector<std::string_view>{"VERSION", "1"})
        fail(2, "the second line must be VERSION 1");
}

// A ';' counts only as the first character after the indent; further along it belongs to the
// record, so texts may contain it.
bool remark(std::string_view line) {
    std::string_view t = line;
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    return t.empty() || t.front() == ';';
}

// A record with an optional text after '|'.
struct Record {
    std::vector<std::string_view> words;
    // No bar and a bar with nothing behind it differ: the first leaves this unset, the second
    // gives an empty text.
    std::optional<std::string_view> text;
};

Record splitRecord(std::string_view line) {
    Record r;
    std::size_t bar = line.find('|');
    r.words = fields(bar == std::string_view::npos ? line : line.substr(0, bar));
    if (bar != std::string_view::npos) {
        std::string_view t = line.substr(bar + 1);
        // Just one blank is dropped, so further indentation is kept: "|  Main" gives " Main". Only
        // the first bar divides the line, and later ones are part of the text.
        if (!t.empty() && t.front() == ' ') t.remove_prefix(1);
        r.text = t;
    }
    return r;
}

constexpr int kMenuNumberMax = 32767;
constexpr int kTextNumberMax = 32767;

// The menu is added only after its whole line has passed. The return menu may be defined further
// down, so parentLines just remembers the line for the check at the end of parseMenuFile().
void parseMenu(const Record& r, int line, MenuFileData& out, std::map<int16_t, int>& parentLines) {
    const auto& w = r.words;
    if (w.size() != 5 && !(w.size() == 6 && upper(w[5]) == "LAYERS"))
        fail(line,
             "MENU takes a menu number, heading text, heading value, return menu and optionally LAYERS");
    int16_t m = number(w[1], 0, kMenuNumberMax, "menu", line);
    if (out.menus.count(m)) fail(line, "menu " + std::to_string(m) + " is defined twice");
    if (out.menus.size() >= kMaxMenus) fail(line, "more than " + std::to_string(kMaxMenus) + " menus");
    Menu menu;
    menu.headingText = number(w[2], 0, kTextNumberMax, "heading text", line);
    menu.headingValue = number(w[3], -32768, 32767, "heading value", line);
    // With "-" the parent keeps its default and is not looked up later.
    if (w[4] != "-") {
        menu.parent = number(w[4], 0, kMenuNumberMax, "return menu", line);
        parentLines[m] = line;
    }
    menu.layerMenu = w.size() == 6;
    if (r.text) menu.headingEntryText = checkedText(*r.text, line);
    out.menus.emplace(m, std::move(menu));
}

// The MENU line must come first, because the entry is stored in that menu and its LAYERS mark
// decides which values are allowed.
void parseEntry(const Record& r, int line, MenuFileData& out,
                std::map<std::pair<int16_t, int16_t>, int>& links) {
    const auto& w = r.words;
    if (w.size() < 6) fail(line, "ENTRY takes a menu, entry, text number, value and kind");
    int16_t m = number(w[1], 0, kMenuNumberMax, "menu", line);
    auto it = out.menus.find(m);
    if (it == out.menus.end()) fail(line, "entry of menu " + std::to_string(m) + " before its MENU line");
    Menu& menu = it->second;
    int16_t e = number(w[2], 1, kMaxEntryNumber, "entry", line);
    if (menu.entries.count(e))
        fail(line, "entry " + std::to_string(e) + " of menu " + std::to_string(m) + " is defined twice");
    if (menu.entries.size() >= kMaxEntriesPerMenu)
        fail(line, "menu " + std::to_string(m) + " has more than " + std::to_string(kMaxEntriesPerMenu) +
                       " entries");
    MenuEntry entry;
    entry.text = number(w[3], 0, kTextNumberMax, "text number", line);
    entry.value = number(w[4], -32768, 32767, "value", line);
    if (menu.layerMenu && (entry.value < 0 || entry.value > 15))
        fail(line, "the value of an entry of layer menu " + std::to_string(m) + " must be a layer 0..15");
    std::string kind = upper(w[5]);
    // The number of words the kind allows, which is also the index of the first surplus one.
    // "ENTRY 1 2 10 0 COMMAND 5" has seven words where six are expected, so w[6], the "5", is
    // named in the message.
    std::size_t expected = 6;
    if (kind == "COMMAND") {
        entry.kind = EntryKind::Command;
    } else if (kind == "SELECT") {
        entry.kind = EntryKind::Selectable;
    } else if (kind == "LINK") {
        if (w.size() < 7) fail(line, "LINK needs the menu it opens");
        entry.kind = EntryKind::Link;
        entry.target = number(w[6], 0, kMenuNumberMax, "linked menu", line);
        links[{m, e}] = line;
        expected = 7;
    } else {
        fail(line, "unknown entry kind '" + std::string(w[5]) + "' (COMMAND, SELECT or LINK)");
    }
    if (w.size() != expected)
        fail(line, "unexpected '" + std::string(w[expected]) + "' after the entry kind");
    if (r.text) entry.entryText = checkedText(*r.text, line);
    menu.entries.emplace(e, std::move(entry));
}

MenuFileData parseMenuFile(std::string_view text) {
    Lines lines(text);
    header(lines, "MENUFILE");
    MenuFileData out;
    std::map<int16_t, int> parentLines;
    std::map<std::pair<int16_t, int16_t>, int> links;
    std::string_view line;
    while (lines.next(line)) {
        if (remark(line)) continue;
        Record r = splitRecord(line);
        // Happens when the line begins with a bar, which is no remark but leaves no words in front
        // of the text.
        if (r.words.empty()) fail(lines.number(), "a record without a name");
        std::string kind = upper(r.words[0]);
        if (kind == "MENU")
            parseMenu(r, lines.number(), out, parentLines);
        else if (kind == "ENTRY")
            parseEntry(r, lines.number(), out, links);
        else
            fail(lines.number(), "unknown record '" + std::string(r.words[0]) + "' (MENU or ENTRY)");
    }
    // Links and return menus must name menus of the file, or the operator could reach nothing.
    for (const auto& [m, at] : parentLines) {
        // at() finds its menu here, since a menu that noted a return line was also stored, or the
        // parse had already ended. The map runs by menu number, so of several faults the one in
        // the lowest menu is reported, not the one on the earliest line.
        int16_t p = out.menus.at(m).parent;
        if (!out.menus.count(p)) fail(at, "return menu " + std::to_string(p) + " is not defined");
    }
    for (const auto& [key, at] : links) {
        int16_t target = out.menus.at(key.first).entries.at(key.second).target;
        if (!out.menus.count(target)) fail(at, "linked menu " + std::to_string(target) + " is not defined");
    }
    return out;
}

// Works on the raw line and not through splitRecord(), so a bar is an ordinary character in a
// text. The OWNER line may stand anywhere among the records, but only once.
TextFileData parseTextFile(std::string_view text) {
    Lines lines(text);
    header(lines, "TEXTFILE");
    TextFileData out;
    bool owner = false;
    std::string_view line;
    while (lines.next(line)) {
        if (remark(line)) continue;
        int at = lines.number();
        // The record name must start in the first column: a leading blank makes it empty, and the
        // line is refused as unknown.
        std::size_t sp = line.find_first_of(" \t");
        std::string kind = upper(line.substr(0, sp));
        std::string_view rest = sp == std::string_view::npos ? std::string_view{} : line.substr(sp + 1);
        if (kind == "OWNER") {
            auto w = fields(rest);
            if (w.size() != 1 || w[0].size() > 8) fail(at, "OWNER takes one name of up to 8 characters");
            if (owner) fail(at, "a second OWNER line");
            owner = true;
            out.owner = std::string(w[0]);
        } else if (kind == "TEXT") {
            std::size_t end = rest.find_first_of(" \t");
            // One blank separates TEXT from its number; a second would leave this empty, and
            // number() would refuse it.
            std::string_view num = rest.substr(0, end);
            int16_t n = number(num, 1, kTextNumberMax, "text number", at);
            if (n == kOwnerText) fail(at, "text 801 comes from the OWNER line");
            if (out.texts.count(n)) fail(at, "text " + std::to_string(n) + " is defined twice");
            // What follows the single separator is kept as it is: "TEXT 12  Save" stores " Save",
            // and "TEXT 12" stores an empty text.
            std::string_view body = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
            out.texts.emplace(n, checkedText(body, at));
        } else {
            fail(at, "unknown record '" + std::string(line.substr(0, sp)) + "' (OWNER or TEXT)");
        }
    }
    // Can be tested only after the last line, and has no line to blame, hence 0.
    if (!owner) fail(0, "the file has no OWNER line");
    return out;
}

// Entry 0 is accepted here, while ENTRY records start at 1. The numbers are checked for range and
// for duplicates only, not against the menus that exist.
CommentFileData parseCommentFile(std::string_view text) {
    Lines lines(text);
    header(lines, "COMMENTFILE");
    CommentFileData out;
    std::string_view line;
    while (lines.next(line)) {
        if (remark(line)) continue;
        int at = lines.number();
        // COMMENT m e text: the text is what follows the entry number and one blank.
        std::vector<std::string_view> w;
        // The words are picked out by hand and not with fields(), because pos must end up just
        // behind the entry number, where the text begins.
        std::size_t pos = 0;
        for (int i = 0; i < 3; ++i) {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            std::size_t start = pos;
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
            if (pos == start) break;
            w.push_back(line.substr(start, pos - start));
        }
        if (w.empty() || upper(w[0]) != "COMMENT") fail(at, "unknown record (COMMENT)");
        if (w.size() < 3) fail(at, "COMMENT takes a menu, an entry and the text");
        int16_t m = number(w[1], 0, kMenuNumberMax, "menu", at);
        int16_t e = number(w[2], 0, kMaxEntryNumber, "entry", at);
        if (out.comments.count({m, e}))
            fail(at, "the comment of entry " + std::to_string(e) + " of menu " + std::to_string(m) +
                         " is given twice");
        // pos stands on the separator, so one character is skipped and the rest kept, further
        // blanks included. A line that ends after the entry number gives an empty comment.
        std::string_view body = pos < line.size() ? line.substr(pos + 1) : std::string_view{};
        out.comments.emplace(std::make_pair(m, e), checkedText(body, at));
    }
    return out;
}

// Runs a parser and turns its Fault into a result. The data is assigned only when the parser
// returns, so records read before a fault are dropped with it; exceptions of other types pass
// through.
template <class T, class F>
FileReading<T> reading(F parse, std::string_view text) {
    FileReading<T> r;
    try {
        r.data = parse(text);
    } catch (const Fault& f) {
        r.problem = f.problem;
    }
    return r;
}

}  // namespace

FileReading<MenuFileData> readMenuFile(std::string_view text) {
    return reading<MenuFileData>(parseMenuFile, text);
}
FileReading<TextFileData> readTextFile(std::string_view text) {
    return reading<TextFileData>(parseTextFile, text);
}
FileReading<CommentFileData> readCommentFile(std::string_view text) {
    return reading<CommentFileData>(parseCommentFile, text);
}

std::string describeProblem(std::string_view fileName, const FileProblem& problem) {
    std::string s(fileName);
    if (problem.line > 0) s += " line " + std::to_string(problem.line);
    return s + ": " + problem.message;
}

}  // namespace aw::resident
