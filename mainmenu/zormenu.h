#pragma once
#include <cstdint>
#include <string_view>

#include "platform/program_loader.h"
#include "shell/shell.h"

namespace aw {

// ZORMENU stands where the host CAD system's postprocessing menu stood, which the main menu hands
// over to after a run-time error. That menu is not part of the workstation: this program says so and
// lets the operator go back to the main menu, end at the loader's prompt, or go to the host's layout
// and postprocessing stand-ins, which hand over to the aperture program.
class ZorMenu final : public Program {
public:
    static constexpr std::string_view kOwnName = "ZORMENU";
    static constexpr int16_t kMainMenuZone = 1;
    static constexpr int16_t kEndZone = 2;
    static constexpr int16_t kLayoutZone = 3;
    static constexpr int16_t kPostprocessingZone = 4;

    // The stand-in keeps the default profile.
    static constexpr ProgramProfile kProfile{.name = kOwnName};

    explicit ZorMenu(ProgramContext& context) : sh_(context, kProfile) {}
    void run() override;

private:
    Shell sh_;
};

}  // namespace aw
