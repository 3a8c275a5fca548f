#pragma once
// HELP of the main menu: the help drawing AWINFO1.LAY shown alone on the graphics screen until the
// operator picks.
#include <string>

#include "setup/setup_file.h"
#include "shell/shell.h"

namespace aw {

inline constexpr int16_t kHelpSymbol = -30000;

class HelpViewer final {
public:
    HelpViewer(Shell& shell, const ParameterBlock& setup) : sh_(shell), setup_(setup) {}

    // True when the drawing was shown (the caller draws its menu screen again); false when a message
    // on row 21 told why not (the caller goes on polling over its screen as it stands).
    bool run();

private:
    bool failed(const std::string& message);

    Shell& sh_;
    const ParameterBlock& setup_;
};

}  // namespace aw
