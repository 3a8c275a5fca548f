/*
 * Keeps one compile-time row of start-up traits per program and finds a row by the program's name.
 * The row values are positional, so their order must follow the fields of ProgramTraits: two
 * neighbouring bools swapped by mistake still compile and change how that program starts. A caller
 * gets its own copy of the row, and the name inside it views a string literal, so it stays valid
 * for the whole run.
 */
#include "shell/program_table.h"

namespace aw {

namespace {
using enum StartForm;
using enum KeyTraps;
// name, form, key word, record block, traps, pi, bytes 106/182, version, legend off, text screen,
// quiet flush, pound as hash, restarts itself
constexpr ProgramTraits kPrograms[] = {
    {"AWEDIT", Full, true, true, Graphics, true, false, false, false, false, false, true, false},
    {"AWBLOCK", Full, true, true, GraphicsAll58, true, false, false, false, false, false, false, false},
    {"AWCOMPS", Full, true, true, Graphics, true, true, false, false, false, false, true, false},
    {"AWCONFIG", Short, true, false, F1Counter, false, false, true, false, true, false, true, false},
    {"AWSHAPE", Full, true, true, Graphics, true, false, false, false, false, false, true, false},
    {"AWBUILD", Full, true, true, Graphics, true, true, false, false, false, false, true, false},
    {"AWIMPORT", Full, true, true, Graphics, true, true, false, false, false, false, true, false},
    {"AWDCODES", Full, false, true, None, false, false, true, false, true, false, true, false},
    {"AWSYMLIB", Full, true, true, F10Only, true, false, false, false, false, true, true, false},
    {"AWTOOLS", Full, false, true, F10OwnWord, false, false, false, true, false, true, true, false},
    {"AWSWEEP", Full, true, true, Graphics, true, true, false, false, false, false, true, false},
    {"AWTRACKS", Full, true, true, Graphics, true, true, false, false, false, false, true, false},
    {"AWHOLES", Full, true, true, Graphics, true, true, false, false, false, false, true, false},
    {"AWJOBPAR", Short, true, false, None, false, false, true, false, true, false, true, false},
    {"AWMENU", Short, true, true, F1Menu, false, false, true, true, true, false, true, true},
    {"AWCOUNT", Full, false, true, None, false, false, true, false, true, false, true, false},
    {"AWBOOT", Own, false, false, None, false, false, false, true, true, false, true, false},
    {"AWNETS", Full, false, true, None, false, false, false, true, false, false, true, false},
    {"AWEXIT", Short, true, true, None, false, false, false, false, true, false, true, false},
};
}  // namespace

// The comparison takes the whole name and its case: "AWEDIT" finds the first row, while "awedit"
// or "AWEDIT.EXE" finds none.
std::optional<ProgramTraits> programTraits(std::string_view name) {
    // The first match wins, so a second row with the same name would never be reached.
    for (const auto& p : kPrograms)
        if (p.name == name) return p;
    // An empty name ends here too, since no row has one.
    return std::nullopt;
}

}  // namespace aw
