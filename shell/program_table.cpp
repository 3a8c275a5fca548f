#include "shell/program_table.h"

namespace aw {

namespace {
using enum StartForm;
using enum KeyTraps;
// name, form, key word, record block, traps, pi, bytes 106/182, version, legend off, text screen
constexpr ProgramTraits kPrograms[] = {
    {"AWEDIT", Full, true, true, Graphics, true, false, false, false, false},
    {"AWBLOCK", Full, true, true, GraphicsAll58, true, false, false, false, false},
    {"AWCOMPS", Full, true, true, Graphics, true, true, false, false, false},
    {"AWCONFIG", Short, true, false, F1Counter, false, false, true, false, true},
    {"AWSHAPE", Full, true, true, Graphics, true, false, false, false, false},
    {"AWBUILD", Full, true, true, Graphics, true, true, false, false, false},
    {"AWIMPORT", Full, true, true, Graphics, true, true, false, false, false},
    {"AWDCODES", Full, false, true, None, false, false, true, false, true},
    {"AWSYMLIB", Full, true, true, F10Only, true, false, false, false, false},
    {"AWTOOLS", Full, false, true, F10OwnWord, false, false, false, true, false},
    {"AWSWEEP", Full, true, true, Graphics, true, true, false, false, false},
    {"AWTRACKS", Full, true, true, Graphics, true, true, false, false, false},
    {"AWHOLES", Full, true, true, Graphics, true, true, false, false, false},
    {"AWJOBPAR", Short, true, false, None, false, false, true, false, true},
    {"AWMENU", Short, true, true, F1Menu, false, false, true, true, true},
    {"AWCOUNT", Full, false, true, None, false, false, true, false, true},
    {"AWBOOT", Own, false, false, None, false, false, false, true, true},
    {"AWNETS", Full, false, true, None, false, false, false, true, false},
    {"AWEXIT", Short, true, true, None, false, false, false, false, true},
};
}  // namespace

std::optional<ProgramTraits> programTraits(std::string_view name) {
    for (const auto& p : kPrograms)
        if (p.name == name) return p;
    return std::nullopt;
}

}  // namespace aw
