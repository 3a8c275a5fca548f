#include "recreate/trace_rebuild.h"

#include <vector>

#include "view/view_control.h"

namespace aw {

namespace {

// The new traces made from one trace: each is kept when it has 2 points or more, and all of them go
// again when the trace cannot be finished.
class Pieces final {
public:
    explicit Pieces(Shell& sh) : sh_(sh), k_(sh.kernel()) {}

    // A new empty trace; 0 when the memory is full.
    int16_t open() {
        k_.DbTraces.Create(0);
        if (sh_.result().status != 0) return 0;
        made_.push_back(sh_.words().R(10));
        return made_.back();
    }
    bool append(int16_t trace, const TracePointRecord& p, int16_t flags) {
        return TracePointAppend(sh_, trace, p, flags);
    }
    // Drawn in colour 7, or deleted when it holds fewer than 2 points.
    void close(int16_t trace) {
        if (trace == 0) return;
        k_.DbTraces.Info(trace);
        if (sh_.result().status == 0 && sh_.words().R(1) < 2) {
            k_.DbTraces.Delete(trace);
            return;
        }
        k_.DbTraces.Draw(trace, 7);
    }
    // Every piece erased from the screen and deleted.
    void discard() {
        k_.Gfx.SetDrawState(0, 0);
        for (int16_t t : made_) {
            k_.DbTraces.Info(t);
            if (sh_.result().status != 0) continue;
            k_.DbTraces.Draw(t, 7);
            k_.DbTraces.Delete(t);
        }
        k_.Gfx.SetDrawState(0, 1);
        made_.clear();
    }

private:
    Shell& sh_;
    KernelClient& k_;
    std::vector<int16_t> made_;
};

void lackingSpace(Shell& sh) {
    sh.MessageText = std::string(kLackingSpace);
    sh.MessageLine();
}

}  // namespace

bool TracePointRead(Shell& sh, int16_t trace, int16_t n, TracePointRecord& p) {
    sh.kernel().DbTraces.GetPoint(trace, n);
    if (sh.result().status != 0) return false;
    const RegisteredWords& w = sh.words();
    p = {w.R(1), w.R(2), w.R(6), w.R(7), w.R(8), w.R(4), w.R(5)};
    return true;
}

bool TracePointAppend(Shell& sh, int16_t trace, const TracePointRecord& p, int16_t flags) {
    KernelClient& k = sh.kernel();
    const RegisteredWords& w = sh.words();
    k.DbTraces.AppendPoint(trace, -1, flags, p.layer, p.width, p.x, p.y);
    if (sh.result().status != 0) return false;
    if (p.linkA == 0) return true;
    k.DbTraces.Info(trace);
    const int16_t n = w.R(1);
    k.DbTraces.LinkPoint(trace, n, p.linkA, p.linkB);
    // A pin or via that is gone leaves the copy without the link.
    if (sh.result().status != 0) return true;
    k.DbTraces.GetPoint(trace, n);
    if (w.R(1) == p.x && w.R(2) == p.y) return true;
    // The pin or via was moved after the point was linked: the copy keeps the point's place and goes
    // without the link, which the kernel cannot write there.
    k.DbTraces.DeletePoint(trace, n);
    k.DbTraces.AppendPoint(trace, -1, flags, p.layer, p.width, p.x, p.y);
    return sh.result().status == 0;
}

int16_t TraceSplit(Shell& sh, int16_t trace, int16_t k) {
    Pieces pieces(sh);
    const int16_t a = pieces.open();
    const int16_t b = a == 0 ? int16_t{0} : pieces.open();
    bool full = b == 0;
    TracePointRecord p;
    for (int16_t n = 1; !full && TracePointRead(sh, trace, n, p); ++n)
        full = !pieces.append(n <= k ? a : b, p, p.flags);
    if (full) {
        pieces.discard();
        lackingSpace(sh);
        sh.result().status = 1;
        return 1;
    }
    sh.MessageLineClear();
    sh.kernel().DbTraces.Delete(trace);
    pieces.close(a);
    pieces.close(b);
    sh.result().status = 0;
    return 0;
}

int16_t MarkedSegmentDeletion(Shell& sh, int16_t traceBit, bool drawForGood) {
    KernelClient& k = sh.kernel();
    if (drawForGood) k.Gfx.SetDrawState(0, 1);
    constexpr int16_t kBoth = kSegmentStartMark | kSegmentEndMark;
    for (;;) {
        k.DbTraces.NextFlagged(0, traceBit, traceBit);
        if (sh.result().status != 0) break;
        const int16_t trace = sh.words().R(10);
        Pieces pieces(sh);
        int16_t current = 0;
        bool full = false;
        TracePointRecord p;
        for (int16_t i = 1; !full && TracePointRead(sh, trace, i, p); ++i) {
            // A point that ends a selected segment and starts none begins a new piece.
            if ((p.flags & kBoth) == kSegmentEndMark) {
                pieces.close(current);
                current = 0;
            }
            if (current == 0) current = pieces.open();
            full = current == 0 || !pieces.append(current, p, static_cast<int16_t>(p.flags & kLinkBits));
            if (full || (p.flags & kBoth) != kBoth) continue;
            // The points inside a run of selected segments go with them.
            TracePointRecord q;
            while (TracePointRead(sh, trace, static_cast<int16_t>(i + 1), q) && (q.flags & kBoth) == kBoth)
                ++i;
        }
        if (full) {
            pieces.discard();
            lackingSpace(sh);
            warningBeep(sh);
            sh.result().status = 1;
            return 1;
        }
        pieces.close(current);
        k.DbTraces.Delete(trace);
    }
    sh.result().status = 0;
    return 0;
}

}  // namespace aw
