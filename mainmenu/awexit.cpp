#include "mainmenu/awexit.h"

namespace aw {

void AwExit::run() {
    sh_.InitCommon();
    KernelClient& k = sh_.kernel();
    int state = k.Param.Get(200);
    if (state >= kScreenStateThreshold) {
        k.Gfx.Screen(0);
        sh_.context().screen.setColour(7, 0);
        sh_.context().screen.clear();
    }
}

}  // namespace aw
