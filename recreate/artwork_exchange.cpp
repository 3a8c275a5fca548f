#include "recreate/artwork_exchange.h"

#include <cstdlib>
#include <vector>

#include "recreate/trace_rebuild.h"
#include "view/picking.h"

namespace aw {

namespace {

constexpr int16_t kLine = 3;
constexpr int16_t kRect = 4;
constexpr int16_t kAnyFlags = 7;
// Layers of the conductor lines; the others (0, 1, 15) hold the outline. A line on layer 1 stands
// for a trace there too (the builder can load traces on it): a trace is looked for first.
constexpr int16_t kOutlineLayerWithTraces = 1;
constexpr int16_t kFirstConductorLayer = 2;
constexpr int16_t kLastConductorLayer = 14;

struct Point {
    int16_t x = 0;
    int16_t y = 0;
    bool operator==(const Point&) const = default;
};

struct Segment {
    Point a, b;
    // Equal either way round.
    bool sameAs(Point p, Point q) const { return (a == p && b == q) || (a == q && b == p); }
    // Rounded to whole mils; a half mil rounds away from zero.
    Point midpoint() const { return {half(a.x, b.x), half(a.y, b.y)}; }
    static int16_t half(int16_t u, int16_t v) {
        const int twice = u + v;
        return static_cast<int16_t>(twice >= 0 ? (twice + 1) / 2 : -((-twice + 1) / 2));
    }
};

// One element of the component's symbol as it lies on the board.
struct PlacedElement {
    int16_t number = 0;
    int16_t type = 0;
    int16_t layer = 0;
    std::array<int16_t, 4> g{};
};

class Exchange {
public:
    Exchange(Shell& shell, int16_t component)
        : sh_(shell), k_(shell.kernel()), w_(shell.words()), c_(component) {}

    void run() {
        flashes();
        const std::vector<PlacedElement> elements = placedElements();
        std::vector<const PlacedElement*> outline;
        for (const PlacedElement& e : elements) {
            const bool conductor = e.layer >= kFirstConductorLayer && e.layer <= kLastConductorLayer;
            if (e.type == kLine && (conductor || e.layer == kOutlineLayerWithTraces)) {
                if (conductorPiece(e) || conductor) continue;
            }
            if (!conductor) outline.push_back(&e);
        }
        for (const PlacedElement* e : outline) outlineElement(*e);
    }

private:
    std::vector<PlacedElement> placedElements() {
        k_.DbComponents.Info(c_);
        const int16_t symbol = w_.R(1);
        k_.DbComponents.GetData(c_);
        const int16_t x = w_.R(1), y = w_.R(2), p = w_.R(8), r = w_.R(9), mi = w_.R(7);
        std::vector<PlacedElement> out;
        for (int16_t continuation = 0;;) {
            k_.DbSymbols.ScanElements(symbol, continuation, x, y, p, r, mi, kAnyFlags);
            if (sh_.result().status != 0) return out;
            continuation = w_.R(15);
            out.push_back({w_.R(14), w_.R(10), w_.R(7), {w_.R(1), w_.R(2), w_.R(3), w_.R(4)}});
        }
    }

    // The artwork pad component's flash at the point, other than its reference entry: its pin, 0 for
    // none.
    int16_t flashAt(int16_t x, int16_t y, int16_t& padComponent) {
        k_.DbComponents.FindPinAt(0, 1, x, y, 1, 1);
        if (sh_.result().status != 0) return 0;
        padComponent = w_.R(10);
        const int16_t pin = w_.R(3);
        if (pin == 1 || ComponentStringGet(sh_, padComponent, 1) != kArtworkPadMark) return 0;
        return pin;
    }

    void flashes() {
        k_.DbComponents.SetShown(c_, 2);
        k_.Gfx.SetDrawState(0, 0);
        for (int16_t pin = 1;; ++pin) {
            k_.DbComponents.GetPin(c_, pin);
            if (sh_.result().status != 0) break;
            const int16_t x = w_.R(1), y = w_.R(2);
            // Two flashes may lie on one spot: the search is made again until none is left.
            for (int16_t pad = 0, flash; (flash = flashAt(x, y, pad)) != 0;) {
                k_.DbComponents.Info(pad);
                const int16_t padSymbol = w_.R(1);
                k_.DbComponents.GetData(pad);
                k_.DbSymbols.DrawEntry(padSymbol, flash, w_.R(1), w_.R(2), w_.R(8), w_.R(9), w_.R(7));
                k_.DbSymbols.DeleteEntry(padSymbol, flash);
                if (sh_.result().status != 0) break;
            }
        }
        k_.DbComponents.SetShown(c_, 1);
    }

    // The trace segment the conductor line lies on, taken out of its trace: true when one was.
    bool conductorPiece(const PlacedElement& e) {
        const Segment line{{e.g[0], e.g[1]}, {e.g[2], e.g[3]}};
        const Point m = line.midpoint();
        k_.DbTraces.FindSegmentAt(0, e.layer, m.x, m.y);
        if (sh_.result().status != 0) return false;
        const int16_t trace = w_.R(10);
        const int16_t p = w_.R(3);
        const Point end{w_.R(1), w_.R(2)};
        const int16_t q = static_cast<int16_t>(p - 1);
        k_.DbTraces.GetPointAlt(trace, q);
        if (sh_.result().status != 0 || w_.R(7) != e.layer) return false;
        if (!line.sameAs(Point{w_.R(1), w_.R(2)}, end)) return false;
        return split(trace, q, p);
    }

    // A copy of points from..to of the trace (to = 0: to its last), drawn; deleted again when it has
    // fewer than two points. 0 when it could not be built (what was built is gone again).
    int16_t piece(int16_t trace, int16_t from, int16_t to) {
        k_.DbTraces.Create(0);
        if (sh_.result().status != 0) return 0;
        const int16_t copy = w_.R(10);
        TracePointRecord point;
        for (int16_t n = from; (to == 0 || n <= to) && TracePointRead(sh_, trace, n, point); ++n) {
            if (!TracePointAppend(sh_, copy, point, point.flags)) {
                k_.DbTraces.Delete(copy);
                return 0;
            }
        }
        k_.DbTraces.Info(copy);
        if (w_.R(1) < 2) {
            k_.DbTraces.Delete(copy);
            return -1;
        }
        return copy;
    }

    bool split(int16_t trace, int16_t q, int16_t p) {
        const int16_t first = piece(trace, 1, q);
        const int16_t second = first == 0 ? int16_t{0} : piece(trace, p, 0);
        if (first == 0 || second == 0) {
            if (first > 0) k_.DbTraces.Delete(first);
            return false;
        }
        k_.Gfx.SetDrawState(0, 0);
        k_.DbTraces.Draw(trace, 7);
        k_.DbTraces.Delete(trace);
        k_.Gfx.SetDrawState(0, 1);
        for (int16_t t : {first, second})
            if (t > 0) k_.DbTraces.Draw(t, 7);
        return true;
    }

    void removed(int16_t element) {
        k_.DbSymbols.DeleteElement(kArtworkSymbol, element);
        sh_.context().speaker.sound(50, 1);
    }

    // The artwork line with the end points on the layer: deleted, true.
    bool artworkLine(int16_t layer, Point a, Point b) {
        const Point m = Segment{a, b}.midpoint();
        for (int16_t continuation = 0;;) {
            k_.DbSymbols.FindElementAt(kArtworkSymbol, continuation, kAnyFlags, m.x, m.y, 1, 1);
            if (sh_.result().status != 0) return false;
            continuation = w_.R(15);
            if (w_.R(10) != kLine || w_.R(7) != layer) continue;
            if (!Segment{{w_.R(1), w_.R(2)}, {w_.R(3), w_.R(4)}}.sameAs(a, b)) continue;
            removed(w_.R(14));
            return true;
        }
    }

    // The artwork box of the same centre and size: deleted, true. The centres are compared doubled,
    // so that a box of odd size matches its equal.
    bool artworkBox(int16_t layer, int16_t x, int16_t y, int16_t dx, int16_t dy) {
        for (int16_t continuation = 0;;) {
            k_.DbSymbols.FindElementAt(kArtworkSymbol, continuation, kAnyFlags, x, y, 1, 1);
            if (sh_.result().status != 0) return false;
            continuation = w_.R(15);
            if (w_.R(10) != kRect || w_.R(7) != layer) continue;
            const int r1 = w_.R(1), r2 = w_.R(2), r3 = w_.R(3), r4 = w_.R(4);
            if (2 * r1 + r3 != 2 * x + dx || 2 * r2 + r4 != 2 * y + dy) continue;
            if (std::abs(r3) != std::abs(dx) || std::abs(r4) != std::abs(dy)) continue;
            removed(w_.R(14));
            return true;
        }
    }

    void outlineElement(const PlacedElement& e) {
        const auto& g = e.g;
        if (e.type == kLine) {
            artworkLine(e.layer, {g[0], g[1]}, {g[2], g[3]});
            return;
        }
        if (e.type != kRect) return;
        if (artworkBox(e.layer, g[0], g[1], g[2], g[3])) return;
        const auto x2 = static_cast<int16_t>(g[0] + g[2]);
        const auto y2 = static_cast<int16_t>(g[1] + g[3]);
        artworkLine(e.layer, {g[0], g[1]}, {x2, g[1]});
        artworkLine(e.layer, {g[0], g[1]}, {g[0], y2});
        artworkLine(e.layer, {g[0], y2}, {x2, y2});
        artworkLine(e.layer, {x2, g[1]}, {x2, y2});
    }

    Shell& sh_;
    KernelClient& k_;
    RegisteredWords& w_;
    int16_t c_;
};

}  // namespace

int16_t PadCoverTest(Shell& shell, int16_t component) {
    KernelClient& k = shell.kernel();
    RegisteredWords& w = shell.words();
    k.DbComponents.SetShown(component, 2);
    int16_t bits = 0;
    for (int16_t pin = 1;; ++pin) {
        k.DbComponents.GetPin(component, pin);
        if (shell.result().status != 0) break;
        k.DbComponents.FindPinAt(0, 1, w.R(1), w.R(2), 1, 1);
        if (shell.result().status != 0) {
            bits |= pad_cover::kNothing;
            continue;
        }
        const int16_t found = w.R(10);
        const int16_t foundPin = w.R(3);
        if (ComponentStringGet(shell, found, 1) == kArtworkPadMark)
            bits |= foundPin == 1 ? pad_cover::kNothing : pad_cover::kArtworkPad;
        else
            bits |= pad_cover::kLayoutPin;
    }
    k.DbComponents.SetShown(component, 1);
    return bits;
}

void ExchangeAndPlace(Shell& shell, int16_t component) {
    Exchange(shell, component).run();
}

}  // namespace aw
