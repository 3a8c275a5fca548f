#pragma once
// The kernel's configuration: what is set before the suite starts (the module slots with their load
// numbers and the system directory slot, the size of the drawing area, the capacities of the stores and the
// built-in services that a module file may switch on). Read from AWKERNEL.CFG in the system directory.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/parameter_map.h"

namespace aw::resident {

enum class ServiceKind : uint8_t { Sort, Startup, Pointer, Printer };

struct SlotPreset {
    std::string text;
    int16_t number = 0;
};

struct KernelConfig {
    std::map<int, SlotPreset> slots{{string_slot::kStartupModuleSlot, {"AWSTART", 1}},
                                    {string_slot::kInteractionDriverSlot, {"MOUSE", 2}},
                                    {string_slot::kSortModuleSlot, {"", 5}},
                                    {string_slot::kPrinterDriverSlot, {"DOTPRINT", 6}},
                                    {string_slot::kSystemDirSlot, {"C:\\AW\\", 0}}};
    int windowWidth = 800;
    int windowHeight = 560;
    // Capacities, by store name (ITEMS, ITEMENTRIES, DIRLIST, SYMBOLS, COMPONENTS, ...).
    std::map<std::string, int, std::less<>> capacities{
        {"ITEMS", 4096}, {"ITEMENTRIES", 16384}, {"DIRLIST", 4096}, {"DISPLISTS", 64}};
    // Module base names the kernel knows as its built-in services.
    std::map<std::string, ServiceKind, std::less<>> services{
        {"QSORT", ServiceKind::Sort},       {"AWSTART", ServiceKind::Startup},
        {"MOUSE", ServiceKind::Pointer},    {"KEYCURS", ServiceKind::Pointer},
        {"DOTPRINT", ServiceKind::Printer}, {"PLOTTER", ServiceKind::Printer}};
    // Initial words and bytes of the ParameterArea (offset -> value), e.g. default trace widths.
    std::map<int, int> initialWords;
    std::map<int, int> initialBytes;

    // Whether the capacities go beyond what a machine with standard memory holds: kMemoryConfiguration
    // then reports the expanded configuration.
    bool expandedMemory() const;

    int capacity(std::string_view store, int fallback) const {
        auto it = capacities.find(store);
        return it == capacities.end() ? fallback : it->second;
    }
};

struct ConfigProblem {
    int line = 0;
    std::string message;
};

// Parses the configuration text over the defaults; a bad line is reported and skipped, so a damaged
// file never keeps the kernel from loading.
KernelConfig parseKernelConfig(std::string_view text, std::vector<ConfigProblem>* problems = nullptr);

}  // namespace aw::resident
