/*
 * Keeps trace segments as lines of a symbol that belongs to a net, and counts the links of the
 * trace points. A caller gets the symbol with NetSymbolGet, can ask NetLineDuplicate whether a
 * segment is there already, and adds it with NetLineAdd. These three return 0 or 1 and leave the
 * same answer in the shared status word, overwriting what their last kernel call left there.
 * TraceRecount builds its counters from the database, and LinkCountersShow puts such counters into
 * the menu.
 */
#include "recreate/net_symbols.h"

#include <cmath>

#include "platform/basic_number.h"
#include "recreate/menu_files.h"
#include "view/view_control.h"

namespace aw {

namespace {
constexpr int16_t kLine = 3;
constexpr int16_t kText = 22;
void click(Shell& sh) {
    sh.context().speaker.sound(38, 1);
}
void message(Shell& sh, std::string_view text) {
    sh.MessageText = std::string(text);
    sh.MessageLine();
}
}  // namespace

void LinkCountersShow(Shell& sh, const LinkCounters& c) {
    MenuEntryValueShow(sh, 0, 12, basicIntegerText(c.pads), 3);
    MenuEntryValueShow(sh, 0, 10, basicIntegerText(c.vias), 3);
    MenuEntryValueShow(sh, 0, 8, basicIntegerText(c.breaks), 3);
}

int16_t NetSymbolGet(Shell& sh, const CurrentNet& net) {
    KernelClient& k = sh.kernel();
    const int16_t handle = net.handle();
    k.DbComponents.Info(handle);
    // Status 0 means that the symbol exists already, so it is used as it is and gets no second
    // "SPL0" text.
    if (sh.result().status == 0) return 0;
    k.DbSymbols.Create(handle, net.name);
    if (sh.result().status != 0) {
        message(sh, kSymbolMemoryFull);
        warningBeep(sh);
        sh.result().status = 1;
        return 1;
    }
    k.DbSymbols.AddElement(handle, kText, 0, 0, 0, 1, 0, "SPL0");
    if (sh.result().status == 0) {
        const int16_t element = sh.words().R(14);
        k.DbSymbols.SetElementFlags(handle, element, 8, 9);
        k.DbSymbols.SetElementConnection(handle, element, 1);
    }
    // The result depends on Create alone: a text element that could not be added still gives 0.
    sh.result().status = 0;
    return 0;
}

int16_t NetLineAdd(Shell& sh, int16_t handle, int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t layer,
                   int16_t width, int16_t& element) {
    KernelClient& k = sh.kernel();
    click(sh);
    k.DbSymbols.AddElement(handle, kLine, x1, y1, x2, y2, layer, width);
    if (sh.result().status != 0) {
        message(sh, kSymbolMemoryFull);
        sh.result().status = 1;
        return 1;
    }
    element = sh.words().R(14);
    k.Gfx.SetDrawState(0, 1);
    k.DbSymbols.DrawElement(handle, element, 15, 0, 0, 4, 0, 0);
    sh.result().status = 0;
    return 0;
}

int16_t NetLineDuplicate(Shell& sh, const CurrentNet& net, int16_t x1, int16_t y1, int16_t x2, int16_t y2,
                         int16_t layer) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    // The search point is the middle of the segment, which is the same for both directions. The
    // difference is taken in int, so long segments do not overflow: from -20000 to 30000 it is
    // 50000, half is 25000, and the middle is 5000.
    const auto mx = static_cast<int16_t>(nearestInteger(x1 + (x2 - x1) * 0.5));
    const auto my = static_cast<int16_t>(nearestInteger(y1 + (y2 - y1) * 0.5));
    for (int16_t continuation = 0;;) {
        k.DbSymbols.FindElementAt(net.handle(), continuation, 7, mx, my, 1, 1);
        if (sh.result().status != 0) break;
        // R15 is where the next search resumes. It has to be taken before the `continue` lines
        // below, or the same element would be found again without end.
        continuation = w.R(15);
        if (w.R(10) != kLine || w.R(7) != layer) continue;
        const int16_t a = w.R(1), b = w.R(2), c = w.R(3), d = w.R(4);
        const bool same =
            (a == x1 && b == y1 && c == x2 && d == y2) || (a == x2 && b == y2 && c == x1 && d == y1);
        if (!same) continue;
        message(sh, "Trace segment covers " + net.name + " conductor");
        sh.result().status = 1;
        return 1;
    }
    sh.result().status = 0;
    return 0;
}

LinkCounters TraceRecount(Shell& sh) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    LinkCounters c;
    message(sh, "WAIT - counter reset");
    for (int16_t position = 0;;) {
        k.DbTraces.Next(position);
        if (sh.result().status != 0) break;
        const int16_t trace = w.R(10);
        // The position of the next trace is saved before the points are read through the same
        // register words and before this trace may be deleted.
        position = w.R(13);
        int16_t points = 0;
        for (int16_t p = 1;; ++p) {
            k.DbTraces.GetPoint(trace, p);
            if (sh.result().status != 0) break;
            points = p;
            const int16_t flags = w.R(6);
            // The flags are tested independently, so a point with flags 5 adds one to the breaks
            // and one to the pads.
            if (flags & kBreakPoint) ++c.breaks;
            if (flags & kViaLinked) ++c.vias;
            if (flags & kPadLinked) ++c.pads;
        }
        // `points` is the last index that could be read. It stays 0 when even point 1 fails, so
        // empty traces go as well as single points.
        if (points < 2) {
            k.DbTraces.Delete(trace);
            click(sh);
        }
    }
    return c;
}

}  // namespace aw
