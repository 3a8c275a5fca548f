#pragma once
// AWNETS, the wirelist recreation: one pass over the traces that belong to no net. The traces that
// touch one another, share a pin or a via, form a group; each group gets a new net "UN" and a number
// holding the pin positions its pads stand on, or the net of the schematic (or of an earlier run)
// that already holds one of those positions. Traces of fewer than two points go, and a pin that a
// trace's pad gives to another net leaves the net it was in. Then back to the trace program.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

class AwNets final : public Program {
public:
    static constexpr std::string_view kOwnName = "AWNETS";
    static constexpr ProgramProfile kProfile{
        .name = kOwnName,
        .shell = {.registersKeyCode = false, .legendOff = true},
    };
    static constexpr std::string_view kStart = "Recreating Wirelist Informations";
    static constexpr std::string_view kItems = "Items to search";
    static constexpr std::string_view kCreated = "Created Net: ";
    static constexpr std::string_view kEmptyTest = "Test for empty traces";
    static constexpr std::string_view kNetsFull = "No place for more NETs - wirelist incomplete";

    explicit AwNets(ProgramContext& context);
    void run() override;

    // The pass itself: false when the nets partition refused a net or a pin (the message stands).
    bool WirelistRecreation();

private:
    void message(std::string_view text);
    void prompt(std::string_view text);
    void countDown();
    void flood(int16_t seed);
    // The group's new net with the pin positions of its pads: 0 when the nets partition is full.
    int16_t newNet(const std::string& name);
    // The net the group ends in: an older net that shares a pin position takes its pins; 0 when a
    // pin could not be added there.
    int16_t merge(int16_t net);
    // Every pad position of the group's traces not yet a pin of the net is added; false when refused.
    bool addPadPins(int16_t net);
    bool addPin(int16_t net, int16_t x, int16_t y);
    void emptyTraceTest();
    void refused();

    Shell sh_;
    KernelClient& k_;
    int itemsToSearch_ = 0;
    int16_t nextNumber_ = 1;
};

}  // namespace aw
