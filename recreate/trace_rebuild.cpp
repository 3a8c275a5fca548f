#include "recreate/trace_rebuild.h"

#include <vector>

#include "view/view_control.h"

namespace aw {

namespace {

struct PointRecord {
    int16_t x = 0, y = 0, flags = 0, layer = 0, width = 0;
};

// Point n of the trace, when it exists.
bool readPoint(Shell& sh, int16_t trace, int16_t n, PointRecord& p) {
    sh.kernel().DbTraces.GetPoint(trace, n);
    if (sh.result().status != 0) return false;
    const RegisteredWords& w = sh.words();
    p = {w.R(1), w.R(2), w.R(6), w.R(7), w.R(8)};
    return true;
}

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
    bool append(int16_t trace, const PointRecord& p, int16_t flags) {
        k_.DbTraces.AppendPoint(trace, -1, flags, p.layer, p.width, p.x, p.y);
        return sh_.result().status == 0;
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

int16_t TraceSplit(Shell& sh, int16_t trace, int16_t k) {
    Pieces pieces(sh);
    const int16_t a = pieces.open();
    const int16_t b = a == 0 ? int16_t{0} : pieces.open();
    bool full = b == 0;
    PointRecord p;
    for (int16_t n = 1; !full && readPoint(sh, trace, n, p); ++n)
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
        PointRecord p;
        for (int16_t i = 1; !full && readPoint(sh, trace, i, p); ++i) {
            // A point that ends a selected segment and starts none begins a new piece.
            if ((p.flags & kBoth) == kSegmentEndMark) {
                pieces.close(current);
                current = 0;
            }
            if (current == 0) current = pieces.open();
            full = current == 0 || !pieces.append(current, p, static_cast<int16_t>(p.flags & kLinkBits));
            if (full || (p.flags & kBoth) != kBoth) continue;
            // The points inside a run of selected segments go with them.
            PointRecord q;
            while (readPoint(sh, trace, static_cast<int16_t>(i + 1), q) && (q.flags & kBoth) == kBoth) ++i;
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
