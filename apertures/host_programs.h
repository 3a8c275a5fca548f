#pragma once
// Stand-ins for the host CAD system's layout program ZORBOARD and postprocessing program ZORPLOT,
// which start the aperture program with their names in the return item. They are not part of the
// workstation and say so; they let the operator reach the aperture check and go back to the main
// menu, and the postprocessing stand-in shows what the aperture check item says about plotting.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

// What a missing-usage word of the aperture check item lacks, one name per bit, "" when nothing.
std::string MissingUsageText(uint16_t missing);

class HostProgramStandIn : public Program {
public:
    static constexpr int16_t kApertureCheckZone = 1;
    static constexpr int16_t kMainMenuZone = 2;

    void run() override;

protected:
    HostProgramStandIn(ProgramContext& context, const ProgramProfile& profile, std::string_view title,
                       bool showsCheck)
        : sh_(context, profile), title_(title), showsCheck_(showsCheck) {}

private:
    void checkLines();

    Shell sh_;
    std::string_view title_;
    bool showsCheck_;
};

class ZorBoard final : public HostProgramStandIn {
public:
    static constexpr ProgramProfile kProfile{.name = "ZORBOARD"};
    explicit ZorBoard(ProgramContext& context)
        : HostProgramStandIn(context, kProfile, " LAYOUT (ZORBOARD)", false) {}
};

class ZorPlot final : public HostProgramStandIn {
public:
    static constexpr ProgramProfile kProfile{.name = "ZORPLOT"};
    explicit ZorPlot(ProgramContext& context)
        : HostProgramStandIn(context, kProfile, " POSTPROCESSING (ZORPLOT)", true) {}
};

}  // namespace aw
