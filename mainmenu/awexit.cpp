/*
 * Compares the kernel's screen state byte with 24; below that, the run ends after InitCommon with
 * the display untouched.
 */
#include "mainmenu/awexit.h"

#include "kernel/parameter_map.h"

namespace aw {

void AwExit::run() {
    sh_.InitCommon();
    KernelClient& k = sh_.kernel();
    int state = k.Param.Get(param_byte::kScreenState200);
    if (state >= kScreenStateThreshold) {
        k.Gfx.Screen(0);
        sh_.context().screen.setColour(7, 0);
        sh_.context().screen.clear();
    }
}

}  // namespace aw
