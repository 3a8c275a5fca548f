/*
 * Turns the configuration text into a KernelConfig, starting from the defaults and overriding them
 * line by line. A line loses its remark, is split into words and is matched by its first word in
 * upper case; one that fits no form is noted with its number and the loop goes on. The capacities
 * that result are what expandedMemory() later compares with its table of standard sizes.
 */
#include "resident/kernel_config.h"

#include <cctype>
#include <charconv>
#include <sstream>

namespace aw::resident {

namespace {
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::string w;
    for (char c : line) {
        if (c == ' ' || c == '\t' || c == '\r') {
            // The clear is needed because a moved-from string may hold anything.
            if (!w.empty()) out.push_back(std::move(w)), w.clear();
        } else {
            w += c;
        }
    }
    if (!w.empty()) out.push_back(std::move(w));
    return out;
}

// The word must be used up to its last character and lie in lo..hi: "-5" can pass, while "12x" and
// "+5" fail, as from_chars takes no plus sign. v may be overwritten even when the range test
// fails.
bool number(const std::string& s, int& v, int lo, int hi) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && v >= lo && v <= hi;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

bool KernelConfig::expandedMemory() const {
    // Only stores listed here count, and only when strictly larger. The default ITEMS of 4096
    // already exceeds 1024, so the defaults alone give true.
    static const std::map<std::string, int, std::less<>> kStandard{
        {"ITEMS", 1024}, {"ITEMENTRIES", 4096}, {"DIRLIST", 4096}, {"SYMBOLS", 1000}, {"COMPONENTS", 2000},
        {"TRACES", 2000}, {"VIAS", 2000},    {"NETS", 1000},        {"TEXTS", 1000},   {"DEVICES", 500}};
    for (const auto& [store, n] : capacities) {
        auto it = kStandard.find(store);
        if (it != kStandard.end() && n > it->second) return true;
    }
    return false;
}

KernelConfig parseKernelConfig(std::string_view text, std::vector<ConfigProblem>* problems) {
    KernelConfig cfg;
    int lineNo = 0;
    auto bad = [&](std::string m) {
        if (problems) problems->push_back({lineNo, std::move(m)});
    };
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Without a final newline, end is the text's size and pos goes one past it, which ends the
        // loop.
        pos = end + 1;
        ++lineNo;
        if (auto semi = line.find(';'); semi != std::string_view::npos) line = line.substr(0, semi);
        auto w = words(line);
        if (w.empty()) continue;
        std::string key = upper(w[0]);
        int a = 0, b = 0;
        // A number that fails inside these conditions drops through to the last branch and is
        // reported as an unreadable line.
        if (key == "SLOT" && (w.size() == 3 || w.size() == 4) && number(w[1], a, 0, 16)) {
            SlotPreset p;
            // Splitting at blanks cannot yield an empty word, so "-" stands for an empty text.
            p.text = w[2] == "-" ? "" : w[2];
            if (w.size() == 4 && !number(w[3], b, -32768, 32767)) {
                bad("bad slot number");
                continue;
            }
            p.number = static_cast<int16_t>(w.size() == 4 ? b : 0);
            // The preset is replaced whole: a SLOT line without a number sets the number to 0 and
            // does not keep the default one.
            cfg.slots[a] = p;
        } else if (key == "WINDOW" && w.size() == 3 && number(w[1], a, 64, 4096) && number(w[2], b, 64, 4096)) {
            cfg.windowWidth = a;
            cfg.windowHeight = b;
        } else if (key == "CAPACITY" && w.size() == 3 && number(w[2], a, 1, 10000000)) {
            cfg.capacities[upper(w[1])] = a;
        } else if (key == "SERVICE" && w.size() == 3) {
            std::string kind = upper(w[2]);
            ServiceKind k;
            if (kind == "SORT")
                k = ServiceKind::Sort;
            else if (kind == "STARTUP")
                k = ServiceKind::Startup;
            else if (kind == "POINTER")
                k = ServiceKind::Pointer;
            else if (kind == "PRINTER")
                k = ServiceKind::Printer;
            else {
                bad("unknown service kind " + w[2]);
                continue;
            }
            cfg.services[upper(w[1])] = k;
        } else if (key == "WORD" && w.size() == 3 && number(w[1], a, 0, 1022) && a % 2 == 0 &&
                   number(w[2], b, -32768, 32767)) {
            // The offset is even and at most 1022, so both bytes of the word lie within the
            // 0..1023 that BYTE can address.
            cfg.initialWords[a] = b;
        } else if (key == "BYTE" && w.size() == 3 && number(w[1], a, 0, 1023) && number(w[2], b, 0, 255)) {
            cfg.initialBytes[a] = b;
        } else {
            bad("cannot read: " + std::string(line));
        }
    }
    return cfg;
}

}  // namespace aw::resident
