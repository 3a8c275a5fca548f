/*
 * Finds the net at a board point, puts its name on the message line and draws it. The pin search
 * runs first and the trace search only when that fails; both leave the net number in `net` for the
 * naming and drawing that follow. Kernel results arrive in the shared status and register words,
 * so they are read before a later call replaces them.
 */
#include "recreate/net_info.h"

#include <string>

#include "view/view_control.h"

namespace aw {

namespace {
// Net flags of a named net: from the schematic, or a power or ground net.
constexpr int16_t kNamedBits = 24;
}  // namespace

void NetInfo(Shell& sh, int16_t x, int16_t y, int16_t tolerance) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    int16_t net = 0;
    k.DbComponents.FindPinAt(0, 1, x, y, tolerance, tolerance);
    if (sh.result().status == 0) {
        // The pin search left the component in R10 and the pin in R3; on success this call leaves
        // the net in R10.
        k.DbNets.FindAtPinByComponent(0, w.R(10), w.R(3));
        if (sh.result().status != 0) {
            sh.MessageText = std::string(kUnconnected);
            sh.MessageLine();
            k.Gfx.Refresh();
            return;
        }
        net = w.R(10);
    } else {
        // A vertex at the point is preferred, a segment is the second choice; with neither, the
        // routine ends without a message.
        k.DbTraces.FindVertexAt(0, -1, x, y);
        if (sh.result().status != 0) k.DbTraces.FindSegmentAt(0, -1, x, y);
        if (sh.result().status != 0) return;
        k.DbTraces.Info(w.R(10));
        if (sh.result().status != 0) return;
        net = w.R(2);
    }
    k.DbNets.GetName(net);
    if (sh.result().status != 0) return;
    std::string text = "In - " + k.Xfer.Get();
    k.DbNets.Info(net);
    if (sh.result().status == 0) text += (w.R(6) & kNamedBits) != 0 ? " NAMED" : " UNNAMED";
    sh.MessageText = text;
    sh.MessageLine();
    pickClick(sh);
    k.Gfx.SetDrawState(0, 0);
    k.DbTraces.DrawNet(1, 7, net);
    k.Gfx.SetDrawState(1, 1);
    k.DbNets.Draw(net);
    k.Gfx.Refresh();
    k.Gfx.SetDrawState(0, 1);
    k.DbTraces.DrawNet(1, 7, net);
    k.Gfx.SetDrawState(1, 1);
}

}  // namespace aw
