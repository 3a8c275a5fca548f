/*
 * Cleans a symbol in the kernel's store by walking its elements and entries through kernel calls,
 * whose answers come back in the registered words. One pass deletes collapsed elements, another
 * shifts the symbol to its entry 1 and then runs the connectivity pass. That pass copies the
 * conductors into a local table, floods outwards from one conductor to those it touches, numbers
 * the group and finally hands groups to entries. Word 0 is the status, with 0 for found, and word
 * 15 the cursor for the next call, so needed words are copied before another kernel call is made.
 */
#include "editor/exit_passes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

// Flag bits of the connectivity pass.
constexpr int16_t kSpecialTextMark = 8;
// The conductor has been taken off the search stack into the current group; cleared once the group
// has its number.
constexpr int16_t kInGroup = 16;
// The conductor was found touching the group and waits on the stack for its own search.
constexpr int16_t kToSearch = 32;
// The conductor has not been reached by a group yet. Seeds and candidates are searched by this
// bit, so clearing it is what keeps an element from being taken twice.
constexpr int16_t kUngrouped = 64;
constexpr int16_t kTakingPart = 128;
// Conductors touch within this distance, and attach to an entry within it.
constexpr int16_t kTouch = 2;

// The farthest an extent may lie from the origin, in either direction, after the move.
constexpr int16_t kField = 16000;

bool conductorLayer(int16_t layer) {
    return layer >= 1 && layer <= 14;
}

// An element as the walk read it from the record block.
struct Element {
    // The meaning of g depends on the type. A line holds two end points, a rectangle a corner and
    // its signed width and height, a circle its centre and radius, an arc its centre, radius,
    // start and sweep in quarter degrees.
    int16_t number = 0;
    int16_t type = 0;
    int16_t layer = 0;
    std::array<int16_t, 5> g{};
    int16_t connection = 0;
};

// Takes a copy, so the element stays valid when later kernel calls refill the words. Call it right
// after the walk's status has been checked.
Element readElement(const RegisteredWords& w) {
    Element e;
    e.number = w.R(14);
    e.type = w.R(10);
    e.layer = w.R(7);
    for (int i = 0; i < 5; ++i) e.g[static_cast<std::size_t>(i)] = w.R(i + 1);
    e.connection = w.R(11);
    return e;
}

// Gives the name shown to the operator, or null for an element that stays. A rectangle goes only
// when both sizes are 0; with one size left it is kept. An arc goes when either its radius or its
// sweep is 0.
const char* degenerateKind(const Element& e) {
    const auto& g = e.g;
    switch (e.type) {
        case kText:
            return g[2] == 0 ? "TXT" : nullptr;
        case kArc:
            return g[4] == 0 || g[2] == 0 ? "ARC" : nullptr;
        case kCircle:
            return g[2] == 0 ? "CIRCLE" : nullptr;
        case kLine:
            return g[0] == g[2] && g[1] == g[3] ? "LINE" : nullptr;
        case kRect:
            return g[2] == 0 && g[3] == 0 ? "RECT" : nullptr;
        default:
            return nullptr;
    }
}

struct Point {
    double x, y;
};

// A box by its centre and half sizes, as the touch rule of rectangles compares them.
struct CentreBox {
    long cx, cy, hx, hy;
};

// Signed sizes are allowed: a rectangle at (10, 20) with size (-4, 6) gives centre (8, 23) and
// half sizes (2, 3). Types other than the rectangle are read as two end points, so arcs and
// circles must not come here.
CentreBox centreBox(const Element& e) {
    const auto& g = e.g;
    if (e.type == kRect)
        return {std::lround(g[0] + g[2] / 2.0), std::lround(g[1] + g[3] / 2.0),
                std::lround(std::abs(g[2]) / 2.0), std::lround(std::abs(g[3]) / 2.0)};
    return {std::lround((g[0] + g[2]) / 2.0), std::lround((g[1] + g[3]) / 2.0),
            std::lround(std::abs(g[2] - g[0]) / 2.0), std::lround(std::abs(g[3] - g[1]) / 2.0)};
}

// Boxes touch when the centres are no farther apart on both axes than the half sizes together. A
// line takes part with its whole box, and no touch distance is added.
bool boxesTouch(const Element& a, const Element& b) {
    const CentreBox p = centreBox(a), q = centreBox(b);
    return std::labs(p.cx - q.cx) <= p.hx + q.hx && std::labs(p.cy - q.cy) <= p.hy + q.hy;
}

// Angles are in quarter degrees: radius 100 around (0, 0), start 0 and sweep 360 (90 degrees) give
// the ends (100, 0) and (0, 100). A negative sweep simply puts the second end on the other side of
// the start.
std::array<Point, 2> arcEnds(const Element& e) {
    const double r = std::abs(e.g[2]);
    const double s = e.g[3] / 4.0 * std::numbers::pi / 180.0;
    const double t = (e.g[3] + e.g[4]) / 4.0 * std::numbers::pi / 180.0;
    return {Point{e.g[0] + r * std::cos(s), e.g[1] + r * std::sin(s)},
            Point{e.g[0] + r * std::cos(t), e.g[1] + r * std::sin(t)}};
}

// Rounds and clamps, so that a point computed outside the 16-bit range stays at its edge instead
// of wrapping to the opposite side.
int16_t word(double v) {
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// The touch test of two conductors on one layer. Lines and rectangles follow the rule of the
// layout; an arc touches by its two end points, a circle by its ring.
class TouchTest {
public:
    explicit TouchTest(Shell& sh) : sh_(sh) {}

    bool operator()(const Element& a, const Element& b) {
        // Curves come first: their g holds a radius or angles where the two rules below expect a
        // second point or a size.
        if (a.type == kArc || a.type == kCircle || b.type == kArc || b.type == kCircle) return curved(a, b);
        if (a.type == kRect || b.type == kRect) return boxesTouch(a, b);
        return segments(a.g[0], a.g[1], a.g[2], a.g[3], b.g[0], b.g[1], b.g[2], b.g[3], kTouch);
    }

    // Whether an entry at p attaches to the conductor e.
    bool atEntry(const Element& e, Point p) {
        switch (e.type) {
            // For a rectangle the kernel's search around the entry, which offered it as a
            // candidate, is the whole test.
            case kRect:
                return true;
            case kLine:
                return segments(word(p.x), word(p.y), word(p.x), word(p.y), e.g[0], e.g[1], e.g[2], e.g[3],
                                kTouch);
            case kArc:
                for (const Point& end : arcEnds(e))
                    if (std::hypot(end.x - p.x, end.y - p.y) <= kTouch) return true;
                return false;
            case kCircle:
                return std::abs(std::hypot(p.x - e.g[0], p.y - e.g[1]) - std::abs(e.g[2])) <= kTouch;
            default:
                return false;
        }
    }

private:
    // The kernel answers through the shell's result, where status 0 means the segments come within
    // d of each other. A single point is passed as a segment whose two ends are equal.
    bool segments(int16_t ax1, int16_t ay1, int16_t ax2, int16_t ay2, int16_t bx1, int16_t by1, int16_t bx2,
                  int16_t by2, int16_t d) {
        sh_.kernel().DbTraces.SegmentsTouch(ax1, ay1, ax2, ay2, bx1, by1, bx2, by2, d);
        return sh_.result().status == 0;
    }

    // Whether the point p lies on the outline of e (a circle's ring, an arc's end, a line, a
    // rectangle's area) within the touch distance.
    bool pointOn(Point p, const Element& e) {
        switch (e.type) {
            case kArc:
                for (const Point& end : arcEnds(e))
                    if (std::hypot(end.x - p.x, end.y - p.y) <= kTouch) return true;
                return false;
            case kCircle:
                return std::abs(std::hypot(p.x - e.g[0], p.y - e.g[1]) - std::abs(e.g[2])) <= kTouch;
            // Unlike the box rule for two straight elements, this one widens the rectangle by the
            // touch distance.
            case kRect: {
                const CentreBox b = centreBox(e);
                return std::abs(p.x - b.cx) <= b.hx + kTouch && std::abs(p.y - b.cy) <= b.hy + kTouch;
            }
            default:
                return segments(word(p.x), word(p.y), word(p.x), word(p.y), e.g[0], e.g[1], e.g[2], e.g[3],
                                kTouch);
        }
    }

    // A circle's ring meets a line or a rectangle when the nearest point of the other lies inside
    // the ring's outer edge and the farthest outside its inner edge.
    bool ringMeets(const Element& c, const Element& o) {
        // With radius 100 around (0, 0), a line from (0, 0) to (50, 0) is near enough, but its
        // farthest end at 50 is short of 98, so it lies inside the ring without meeting it. Drawn
        // on to (99, 0) it meets the ring.
        const double r = std::abs(c.g[2]);
        const int16_t reach = word(std::min(r + kTouch, 32767.0));
        std::vector<Point> corners;
        bool near = false;
        if (o.type == kRect) {
            const CentreBox b = centreBox(o);
            // The gap between the circle's centre and the box on this axis, 0 when the centre lies
            // within the box's span.
            const double dx = std::max(0.0, std::abs(static_cast<double>(c.g[0] - b.cx)) - b.hx);
            const double dy = std::max(0.0, std::abs(static_cast<double>(c.g[1] - b.cy)) - b.hy);
            near = std::hypot(dx, dy) <= r + kTouch;
            for (int sx : {-1, 1})
                for (int sy : {-1, 1})
                    corners.push_back(
                        {static_cast<double>(b.cx + sx * b.hx), static_cast<double>(b.cy + sy * b.hy)});
        } else {
            // The centre is passed as a segment of no length with the outer radius as touch
            // distance, which asks whether the line comes that close to the centre.
            near = segments(c.g[0], c.g[1], c.g[0], c.g[1], o.g[0], o.g[1], o.g[2], o.g[3], reach);
            corners = {{static_cast<double>(o.g[0]), static_cast<double>(o.g[1])},
                       {static_cast<double>(o.g[2]), static_cast<double>(o.g[3])}};
        }
        // The farthest point of a line or a rectangle from any centre is one of its ends or
        // corners, so testing those is enough.
        double farthest = 0;
        for (const Point& p : corners) farthest = std::max(farthest, std::hypot(p.x - c.g[0], p.y - c.g[1]));
        return near && farthest >= r - kTouch;
    }

    // Arcs are handled first, then circles, and the arguments are swapped until the curve stands
    // in a. This ends only because at least one of the two is an arc or a circle, which the caller
    // has checked. Of two arcs, the ends of a are compared with the ends of b.
    bool curved(const Element& a, const Element& b) {
        if (a.type == kArc) {
            for (const Point& end : arcEnds(a))
                if (pointOn(end, b)) return true;
            return false;
        }
        if (b.type == kArc) return curved(b, a);
        if (a.type != kCircle) return curved(b, a);
        if (b.type == kCircle) {
            const double d = std::hypot(a.g[0] - b.g[0], a.g[1] - b.g[1]);
            const double ra = std::abs(a.g[2]), rb = std::abs(b.g[2]);
            // Two rings meet when the centres are neither too far apart nor one ring wholly inside
            // the other: radii 100 and 40 meet at centre distances from 58 to 142.
            return d <= ra + rb + kTouch && d >= std::abs(ra - rb) - kTouch;
        }
        return ringMeets(a, b);
    }

    Shell& sh_;
};

// The boxes (centre, half sizes) around which a seed's candidates are searched.
std::vector<std::array<int16_t, 4>> searchBoxes(const Element& e) {
    // Adds the touch distance and caps the sum at the largest 16-bit value.
    auto half = [](long v) { return word(std::min(v + kTouch, 32767L)); };
    switch (e.type) {
        case kArc: {
            std::vector<std::array<int16_t, 4>> boxes;
            for (const Point& end : arcEnds(e))
                boxes.push_back({word(end.x), word(end.y), kTouch + 1, kTouch + 1});
            return boxes;
        }
        case kCircle: {
            const int16_t r = half(std::abs(e.g[2]));
            return {{e.g[0], e.g[1], r, r}};
        }
        default: {
            const CentreBox b = centreBox(e);
            return {{word(b.cx), word(b.cy), half(b.hx + 1), half(b.hy + 1)}};
        }
    }
}

}  // namespace

void DegenerateItemCleanup(Shell& sh, int16_t symbol, const ElementErase& erase) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    // The marks must be set before the walk below, which may delete texts. A key that finds no
    // text gives a status other than 0 and is passed over.
    for (int16_t key = 1; key <= 3; ++key) {
        k.DbSymbols.NextByKey(symbol, 0, kSpecialTextMark, key);
        if (w.R(0) == 0) k.DbSymbols.SetElementFlags(symbol, w.R(14), kSpecialTextMark, 15);
    }
    int16_t c = 0;
    for (;;) {
        k.DbSymbols.NextElement(symbol, c);
        if (w.R(0) != 0) break;
        const Element e = readElement(w);
        c = w.R(15);
        const char* kind = degenerateKind(e);
        if (!kind) continue;
        // The callback may be empty; the element is then deleted without being erased from the
        // screen. It gets the number while that still belongs to this element.
        if (erase) erase(e.number);
        k.DbSymbols.DeleteElement(symbol, e.number);
        sh.MessageText = std::string("**") + kind;
        sh.MessageLine();
        // The elements after it have moved down by one: the next one now has its number.
        c = e.number;
    }
}

// With entry 1 already at (0, 0) the move is skipped, but the conductors are still grouped.
bool Normalization(Shell& sh, int16_t symbol) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    k.DbSymbols.GetEntry(symbol, 1);
    if (w.R(0) != 0) return false;
    const int ox = w.R(1), oy = w.R(2);
    if (ox != 0 || oy != 0) {
        // The limits start reversed, so the first extents merged replace them. Extents the kernel
        // cannot give are left out.
        int xmin = 32000, ymin = 32000, xmax = -32000, ymax = -32000;
        auto merge = [&] {
            if (w.R(0) != 0) return;
            xmin = std::min<int>(xmin, w.R(1));
            ymin = std::min<int>(ymin, w.R(2));
            xmax = std::max<int>(xmax, w.R(3));
            ymax = std::max<int>(ymax, w.R(4));
        };
        k.DbSymbols.EntryExtents(symbol, 1, 0, 0, 4, 0, 0);
        merge();
        k.DbSymbols.ElementExtents(symbol, 0, 0, 4, 0, 0, 15);
        merge();
        // Tested on the extents as they would be after the move, and before anything is written,
        // so a refusal leaves the symbol untouched. With entry 1 at x = 9000 and the left edge at
        // -8000, the edge would land at -17000, beyond 16000.
        if (std::abs(xmax - ox) > kField || std::abs(ymax - oy) > kField || std::abs(ox - xmin) > kField ||
            std::abs(oy - ymin) > kField) {
            // The exit chains on at once: the operator must have read it first.
            sh.AskLine("Too large to normalize");
            return false;
        }
        // Entry 1 is moved first and becomes (0, 0); the shift of the others therefore comes from
        // the copies ox and oy, not from the stored entry.
        for (int16_t i = 1;; ++i) {
            k.DbSymbols.GetEntry(symbol, i);
            if (w.R(0) != 0) break;
            k.DbSymbols.MoveEntry(symbol, i, w.R(1) - ox, w.R(2) - oy);
        }
        int16_t c = 0;
        for (;;) {
            k.DbSymbols.NextElement(symbol, c);
            if (w.R(0) != 0) break;
            Element e = readElement(w);
            c = w.R(15);
            e.g[0] = static_cast<int16_t>(e.g[0] - ox);
            e.g[1] = static_cast<int16_t>(e.g[1] - oy);
            // Only a line has a second point in g[2] and g[3]. In the other types these words are
            // sizes, a radius or an angle, which a move does not change.
            if (e.type == kLine) {
                e.g[2] = static_cast<int16_t>(e.g[2] - ox);
                e.g[3] = static_cast<int16_t>(e.g[3] - oy);
            }
            k.DbSymbols.SetElementGeometry(symbol, e.number, e.g[0], e.g[1], e.g[2], e.g[3], e.g[4]);
        }
    }
    ConnectivityPass(sh, symbol);
    return true;
}

void ConnectivityPass(Shell& sh, int16_t symbol) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    // Bits left from an earlier run would make the flag search offer elements that are not in the
    // conductor table.
    k.DbSymbols.ClearElementFlags(symbol, 0, kInGroup | kToSearch | kUngrouped);
    sh.MessageText = "Establishing connectivity ...";
    sh.MessageLine();

    // The kernel's searches see only shown layers: every layer is shown for the whole pass.
    std::array<int16_t, 16> shown{};
    // The old visibility is kept for the restore at the end. An early return between the two would
    // leave the operator with every layer shown.
    for (int16_t l = 0; l < 16; ++l) {
        k.Layer.GetVisible(l);
        shown[static_cast<std::size_t>(l)] = sh.result().x;
        k.Layer.SetVisible(l, 1);
    }

    // The conductors by element number (the pass deletes nothing, so the numbers hold).
    std::vector<Element> conductors(1);
    // Index 0 means "no conductor", which is why the conductor list starts with an unused element.
    std::vector<int> indexOf(1, 0);
    for (int16_t c = 0;;) {
        k.DbSymbols.NextElement(symbol, c);
        if (w.R(0) != 0) break;
        const Element e = readElement(w);
        c = w.R(15);
        // Relies on the walk giving rising element numbers: a lower one would shrink the table and
        // lose entries.
        indexOf.resize(static_cast<std::size_t>(e.number) + 1, 0);
        // A text's connection word is its special text number: texts never join.
        if (!conductorLayer(e.layer) || e.type == kText) continue;
        k.DbSymbols.SetElementConnection(symbol, e.number, 0);
        // The mask 240 covers the four bits 16 to 128, so this sets 64 and 128 and clears 16 and
        // 32 in one call.
        k.DbSymbols.SetElementFlags(symbol, e.number, kUngrouped | kTakingPart, 240);
        indexOf[static_cast<std::size_t>(e.number)] = static_cast<int>(conductors.size());
        conductors.push_back(e);
        conductors.back().connection = 0;
    }

    // The conductor of element number n, or none (an outline element, a text).
    auto conductor = [&](int16_t n) -> Element* {
        // The pointers handed out stay valid because the conductor list no longer grows once the
        // walk above is done.
        if (n <= 0 || n >= static_cast<int>(indexOf.size())) return nullptr;
        const int i = indexOf[static_cast<std::size_t>(n)];
        return i == 0 ? nullptr : &conductors[static_cast<std::size_t>(i)];
    };
    // Each conductor the kernel offers in the box (centre, half sizes) for the mask.
    auto eachCandidate = [&](int16_t mask, const std::array<int16_t, 4>& box, auto&& take) {
        for (int16_t c = 0;;) {
            k.DbSymbols.FindElementAt(symbol, c, mask, box[0], box[1], box[2], box[3]);
            if (w.R(0) != 0) return;
            // The cursor is saved before take runs, since take makes kernel calls of its own that
            // refill the words.
            c = w.R(15);
            if (Element* e = conductor(w.R(14))) take(*e);
        }
    };
    TouchTest touch(sh);
    std::unordered_map<int16_t, std::vector<int16_t>> members;
    std::vector<int16_t> group, toSearch;
    // Each round starts a group from a conductor not yet reached. Those the flood has taken have
    // lost the searched bit, so the walk passes over them.
    for (int16_t next = 0;;) {
        k.DbSymbols.NextFlagged(symbol, next, kUngrouped);
        if (w.R(0) != 0) break;
        next = w.R(15);
        group.clear();
        toSearch.assign(1, w.R(14));
        // Spreads step by step: if A touches B and B touches C, A finds B, B finds C, and the
        // three share a group though A and C do not touch.
        while (!toSearch.empty()) {
            const int16_t seedNumber = toSearch.back();
            toSearch.pop_back();
            group.push_back(seedNumber);
            k.DbSymbols.SetElementFlags(symbol, seedNumber, kInGroup, kInGroup | kToSearch | kUngrouped);
            // Not tested for null: the ungrouped bit is set only on elements entered in the table,
            // and the stack holds only those.
            const Element seed = *conductor(seedNumber);
            for (const auto& box : searchBoxes(seed))
                eachCandidate(kUngrouped, box, [&](Element& candidate) {
                    if (candidate.layer != seed.layer || !touch(seed, candidate)) return;
                    // The bit changes as soon as the candidate is found, not when it is searched,
                    // so another member cannot push it a second time.
                    k.DbSymbols.SetElementFlags(symbol, candidate.number, kToSearch,
                                                kInGroup | kToSearch | kUngrouped);
                    toSearch.push_back(candidate.number);
                });
        }
        k.DbSymbols.NewConnection(symbol, 7);
        const int16_t number = w.R(1);
        for (int16_t n : group) {
            k.DbSymbols.SetElementConnection(symbol, n, number);
            k.DbSymbols.SetElementFlags(symbol, n, 0, kInGroup);
            // The local copy must follow the kernel's record, because the entry loop below reads
            // the connection from the copy.
            conductor(n)->connection = number;
        }
        members[number] = group;
    }

    // Groups to entries: the first entry a group runs through takes it.
    for (int16_t entry = 1;; ++entry) {
        k.DbSymbols.GetEntry(symbol, entry);
        if (w.R(0) != 0) break;
        const int16_t x = w.R(1), y = w.R(2);
        eachCandidate(7, {x, y, kTouch, kTouch}, [&](Element& candidate) {
            const int16_t groupNumber = candidate.connection;
            // A group already given to an entry has a negative number and is passed over, so the
            // lowest entry keeps it. One entry may still take several groups, for instance on
            // different layers.
            if (groupNumber <= 0 ||
                !touch.atEntry(candidate, {static_cast<double>(x), static_cast<double>(y)}))
                return;
            // The whole group changes at once: when entry 2 touches one conductor of group 5,
            // every member goes from 5 to -2.
            for (int16_t m : members[groupNumber]) {
                conductor(m)->connection = static_cast<int16_t>(-entry);
                k.DbSymbols.SetElementConnection(symbol, m, static_cast<int16_t>(-entry));
            }
        });
    }

    for (int16_t l = 0; l < 16; ++l) k.Layer.SetVisible(l, shown[static_cast<std::size_t>(l)]);
    k.DbSymbols.ClearElementFlags(symbol, 0, kInGroup | kToSearch | kUngrouped | kTakingPart);
}

}  // namespace aw
