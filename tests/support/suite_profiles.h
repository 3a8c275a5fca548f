#pragma once
// The profiles of the suite's programs by name, for tests that run one routine as several programs.
// A name the suite does not hold gets the default profile, as a user-coded program does.
#include <array>
#include <string_view>

#include "apertures/awcount.h"
#include "apertures/awdcodes.h"
#include "artwork/awbuild.h"
#include "artwork/awimport.h"
#include "editor/awblock.h"
#include "editor/awedit_profile.h"
#include "editor/awshape.h"
#include "editor/awsymlib.h"
#include "mainmenu/awboot.h"
#include "mainmenu/awexit.h"
#include "mainmenu/awmenu.h"
#include "mainmenu/zormenu.h"
#include "recreate/awcomps_profile.h"
#include "recreate/awholes.h"
#include "recreate/awnets.h"
#include "recreate/awsweep.h"
#include "recreate/awtracks.h"
#include "setup/awconfig.h"
#include "setup/awjobpar.h"
#include "utilities/awtools.h"

namespace aw::test {

inline constexpr std::array<const GraphicsProfile*, 9> kGraphicsProfiles{
    &kAwCompsProfile,    &AwHoles::kProfile, &AwTracks::kProfile, &AwSweep::kProfile, &AwBuild::kProfile,
    &AwImport::kProfile, &kAwEditProfile,  &kAwBlockProfile,  &kAwShapeProfile};

inline constexpr std::array<const ProgramProfile*, 11> kTextProfiles{
    &AwBoot::kProfile,  &AwExit::kProfile, &AwMenu::kProfile, &ZorMenu::kProfile,
    &AwTools::kProfile, &AwNets::kProfile, &AwDcodes::kProfile, &AwCount::kProfile,
    &AwSymlib::kProfile,  &AwConfig::kProfile, &AwJobpar::kProfile};

// The graphics profile of `name`; the recreation programs' defaults under that name otherwise.
inline GraphicsProfile graphicsProfileOf(std::string_view name) {
    for (const GraphicsProfile* p : kGraphicsProfiles)
        if (p->program.name == name) return *p;
    return GraphicsProfile{.program = {.name = name, .shell = kRecreationShellTraits}};
}

inline ProgramProfile profileOf(std::string_view name) {
    for (const GraphicsProfile* p : kGraphicsProfiles)
        if (p->program.name == name) return p->program;
    for (const ProgramProfile* p : kTextProfiles)
        if (p->name == name) return *p;
    return ProgramProfile{.name = name};
}

}  // namespace aw::test
