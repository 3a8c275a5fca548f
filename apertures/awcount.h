#pragma once
#include <cstdint>
#include <string>

#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

// AWCOUNT: a read-only report on the layout database the kernel holds: how full each partition is,
// the board's statistics and how the segments spread over the conductor layers. The processing
// programs chain to it with their name in the return item; it chains back.
class AwCount final : public Program {
public:
    static constexpr ProgramProfile kProfile{
        .name = "AWCOUNT",
        .shell = {.registersKeyCode = false, .fetchesVersion = true, .textScreenProgram = true},
    };
    static constexpr int16_t kMemoryZone = 1;
    static constexpr int16_t kBoardZone = 2;
    static constexpr int16_t kTraceChartZone = 3;
    static constexpr int16_t kConductorChartZone = 4;
    static constexpr int16_t kGroundplaneChartZone = 5;
    static constexpr int16_t kReturnZone = 100;

    explicit AwCount(ProgramContext& context) : sh_(context, kProfile) {}
    void run() override;

private:
    void menuScreen();
    void memoryUsageScreen();

    Shell sh_;
    std::string caller_;
    std::string jobName_;
};

// A partition's usage in tenths of a per cent as the memory screen shows it: the per cent with one
// decimal, right-aligned in 10 columns, and "% ".
std::string UsageText(int16_t permille);
// Above 90.0 % the usage is shown on red, else on green.
int UsageBackground(int16_t permille);

}  // namespace aw
