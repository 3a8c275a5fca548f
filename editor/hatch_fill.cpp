/*
 * Fills a closed outline with parallel hatch segments. Elements are first added one by one, which
 * turns them into edges and arcs and widens the outline's box. Then a hatch line is stepped across
 * the box; for each position the crossings with the arcs and edges are gathered in order along the
 * line, cleaned of corners that are only touched, and joined in pairs. Pairing rests on the line
 * being inside between the first and second crossing, the third and fourth, and so on, so one
 * crossing too many or too few shifts the rest of that line.
 */
#include "editor/hatch_fill.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "editor/element_types.h"

namespace aw {
namespace {

using namespace element_type;

constexpr double kDegree = std::numbers::pi / 180.0;
constexpr int kField = 16000;

// Extends the box by p when it lies in the field; false when it does not.
bool extend(HatchOutline& o, long x, long y) {
    // A point outside the field leaves the box as it was. The test comes before the casts, which
    // therefore cannot overflow.
    if (std::labs(x) > kField || std::labs(y) > kField) return false;
    o.minX = static_cast<int16_t>(std::min<long>(o.minX, x));
    o.maxX = static_cast<int16_t>(std::max<long>(o.maxX, x));
    o.minY = static_cast<int16_t>(std::min<long>(o.minY, y));
    o.maxY = static_cast<int16_t>(std::max<long>(o.maxY, y));
    return true;
}

// Narrows without a check, so the coordinates must already fit in 16 bits.
PointI point(long x, long y) {
    return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Where a crossing lies on the outline: inside an edge or an arc's sweep, or at an end from which
// the element goes on to one side of the hatch line (0) or the other (1).
enum CrossingKind : int { kSideBelow = 0, kSideAbove = 1, kInside = 2 };

struct Crossing {
    long x, y;
    int kind;
};

// One hatch line: y = m x + b, or the vertical x = x1.
struct HatchLine {
    bool vertical;
    double m, b;  // m = 0 for horizontal and vertical lines
    double x1, y1;
};

// With m = 0, a point 5 higher gives -5 and kind 0, a point 5 lower gives kind 1. The cleaning
// compares kinds only for equality, so what counts is that the two sides of the line differ.
int sideKind(const HatchLine& l, double dx, double dy) {
    const double side = l.vertical ? dx : l.m * dx - dy;
    return side < 0 ? kSideBelow : kSideAbove;
}

class LineCrossings {
public:
    explicit LineCrossings(const HatchLine& l) : l_(l) {}

    // Keeps the list in order along the line.
    void insert(double x, double y, int kind) {
        // Rounded first, so that the order and the later corner tests work on whole mils. The list
        // runs by rising x; y rises with it for m >= 0 and falls for a negative slope. On a
        // vertical line x is equal throughout and y alone gives the order.
        const Crossing c{std::lround(x), std::lround(y), kind};
        auto at = std::find_if(list_.begin(), list_.end(), [&](const Crossing& o) {
            return o.x >= c.x && (l_.m >= 0 ? o.y >= c.y : o.y <= c.y);
        });
        list_.insert(at, c);
    }
    void overlap(const HatchEdge& e) { overlaps_.push_back(e); }

    void arc(const HatchArc& a) {
        const double r = a.r, s = a.start / 4.0, e = a.sweep / 4.0;
        std::vector<std::pair<double, double>> points;
        bool tangent = false;
        if (!l_.vertical) {
            // Coordinates are taken from the arc's centre, where the line is v = m u + k, and put
            // into u² + v² = r². For r = 100, m = 0 and k = 60, delta is 25600 and q is 160, which
            // gives the crossings (-80, 60) and (80, 60).
            const double k = (l_.y1 - a.yc) - l_.m * (l_.x1 - a.xc);
            const double n = 1 + l_.m * l_.m;
            const double delta = 4 * r * r * n - 4 * k * k;
            if (delta <= -1) return;
            const double q = std::sqrt(std::abs(delta));
            // This is half the distance in x between the two solutions; at 1 mil or less they
            // count as a single touching point.
            if (q / (2 * n) <= 1) {
                tangent = true;
                const double u = -l_.m * k / n;
                points.push_back({u, l_.m * u + k});
            } else {
                for (double sign : {-1.0, 1.0}) {
                    const double u = (-2 * l_.m * k + sign * q) / (2 * n);
                    points.push_back({u, l_.m * u + k});
                }
            }
        } else {
            // On a vertical line u is fixed: with r = 100 and u = 60 the crossings lie at v = -80
            // and 80.
            const double u = l_.x1 - a.xc, t = r * r - u * u;
            if (t <= -1) return;
            if (std::abs(t) <= 1) {
                tangent = true;
                points.push_back({u, 0});
            } else {
                points.push_back({u, -std::sqrt(t)});
                points.push_back({u, std::sqrt(t)});
            }
        }
        // A point the line only touches is no crossing, not even at an arc's end: alone it would
        // pair with the next crossing across the outside.
        if (tangent) return;
        // The ends are rounded to whole mils, as the stored end points of neighbouring edges are.
        auto on = [&](double degrees) {
            return std::pair<double, double>{std::lround(r * std::cos(degrees * kDegree)),
                                             std::lround(r * std::sin(degrees * kDegree))};
        };
        const auto start = on(s), end = on(s + e);
        for (const auto& crossing : points) {
            const double u = crossing.first, v = crossing.second;
            // A squared distance below 5 means within about 2.2 mils.
            auto near = [&](std::pair<double, double> p) {
                return (p.first - u) * (p.first - u) + (p.second - v) * (p.second - v) < 5;
            };
            // An end's side is taken from the crossing towards a point a little way along the arc.
            auto endKind = [&](double degrees) {
                const double px = r * std::cos(degrees * kDegree), py = r * std::sin(degrees * kDegree);
                return sideKind(l_, px - u, py - v);
            };
            double angle = std::atan2(v, u) / kDegree;
            if (angle < 0) angle += 360;
            // The angle is measured from the arc's start, so a sweep across 0 works: start 270 and
            // crossing at 10 give -260, then 100, which lies inside a sweep of 180.
            double rel = angle - s;
            if (rel < 0) rel += 360;
            // The ends are tested before the sweep, so a crossing is entered once at most. An end
            // needs its side, because the neighbouring element adds a crossing at the same corner
            // and the cleaning compares the two.
            if (near(start))
                insert(a.xc + u, a.yc + v, endKind(s + e / 10));
            else if (near(end))
                insert(a.xc + u, a.yc + v, endKind(s + std::lround(0.9 * e)));
            else if (rel <= e)
                insert(a.xc + u, a.yc + v, kInside);
        }
    }

    void edge(const HatchEdge& e) {
        const double xa = e.a.x, ya = e.a.y, xb = e.b.x, yb = e.b.y;
        double px = 0, py = 0;
        // Parallel lines have no single crossing. An edge lying on the hatch line is only noted,
        // for the cleaning to settle.
        if (xa == xb && l_.vertical) {
            if (std::abs(l_.x1 - xa) < 0.5) overlap(e);
            return;
        }
        if (xa == xb) {
            px = xa;
            py = l_.m * xa + l_.b;
        } else {
            const double me = (yb - ya) / (xb - xa), be = ya - me * xa;
            if (l_.vertical) {
                px = l_.x1;
                py = me * l_.x1 + be;
            } else if (std::abs(me - l_.m) < 0.001) {
                // A horizontal edge lies on a horizontal line within half a mil; a sloped one when
                // its distance in y and in x adds up to less than 3.
                const bool on = l_.m == 0
                                    ? std::abs(ya - l_.y1) < 0.5
                                    : std::abs(ya - l_.m * xa - l_.b) + std::abs((ya - l_.b) / l_.m - xa) < 3;
                if (on) overlap(e);
                return;
            } else {
                // The slopes differ by at least 0.001 here, so the division is well defined.
                px = (l_.b - be) / (me - l_.m);
                py = l_.m * px + l_.b;
            }
        }
        // Squared distances from the crossing to both ends. Near an end the kind comes from the
        // direction of the other end, the side to which the edge leaves the line.
        const double da = (xa - px) * (xa - px) + (ya - py) * (ya - py);
        const double db = (xb - px) * (xb - px) + (yb - py) * (yb - py);
        if (da < 5) {
            insert(px, py, sideKind(l_, xb - px, yb - py));
        } else if (db <= 5) {
            insert(px, py, sideKind(l_, xa - px, ya - py));
        } else {
            // Compared along the longer axis, since the shorter one may have no extent at all. On
            // an edge from (0, 0) to (100, 0) crossed at x = 40 the differences are -40 and 60:
            // opposite signs, so the crossing lies between the ends.
            const bool byY = std::abs(ya - yb) > std::abs(xa - xb);
            const double sa = byY ? ya - py : xa - px, sb = byY ? yb - py : xb - px;
            if ((sa < 0) != (sb < 0)) insert(px, py, kInside);
        }
    }

    // Corners the line only touches, and edges it runs along, are no crossings.
    void clean() {
        for (std::size_t i = 0; i + 1 < list_.size();) {
            const Crossing &p = list_[i], &q = list_[i + 1];
            if (std::labs(p.x - q.x) <= 1 && std::labs(p.y - q.y) <= 1) {
                // At a corner two elements each add a crossing. If both leave on the same side,
                // the line only touches the corner and both go; if on opposite sides, the line
                // passes through and one stays. The index does not advance, so the survivor is
                // compared with its new neighbour.
                const bool same = p.kind == q.kind;
                list_.erase(list_.begin() + static_cast<long>(i),
                            list_.begin() + static_cast<long>(i + (same ? 2 : 1)));
                continue;
            }
            ++i;
        }
        // For an edge along the hatch line, the crossings at its two corners come from the
        // elements next to it. The one at a goes in either case. The one at b goes too when both
        // neighbours lie on the same side; otherwise it stays as the single place where the line
        // passes through the outline.
        for (const HatchEdge& e : overlaps_) {
            auto at = std::find_if(list_.begin(), list_.end(),
                                   [&](const Crossing& c) { return c.x == e.a.x && c.y == e.a.y; });
            if (at == list_.end()) continue;
            const int kind = at->kind;
            list_.erase(at);
            auto other = std::find_if(list_.begin(), list_.end(), [&](const Crossing& c) {
                return std::labs(c.x - e.b.x) <= 1 && std::labs(c.y - e.b.y) <= 1;
            });
            if (other != list_.end() && other->kind == kind) list_.erase(other);
        }
    }

    void pairs(std::vector<HatchSegment>& out) const {
        // Crossings at x = 0, 40, 60 and 100 give the segments 0 to 40 and 60 to 100, leaving a
        // hole between them empty. A last crossing without a partner is dropped.
        for (std::size_t i = 0; i + 1 < list_.size(); i += 2)
            out.push_back({point(list_[i].x, list_[i].y), point(list_[i + 1].x, list_[i + 1].y)});
    }

private:
    // Held by reference, so the hatch line must outlive this object.
    const HatchLine& l_;
    std::vector<Crossing> list_;
    std::vector<HatchEdge> overlaps_;
};

}  // namespace

// Returns false when the element reaches beyond the field. The box may already have been widened
// by part of it, so a caller should not go on to hatch that outline as if the element had been
// left out.
bool FillOutlineAdd(HatchOutline& o, const ElementGeometry& e) {
    const auto& g = e.g;
    switch (e.type) {
        case kRect: {
            // Width and height may be negative: x = 10 with width -4 gives the sides 6 and 10.
            const long x1 = std::min<long>(g[0], g[0] + g[2]), x2 = std::max<long>(g[0], g[0] + g[2]);
            const long y1 = std::min<long>(g[1], g[1] + g[3]), y2 = std::max<long>(g[1], g[1] + g[3]);
            o.edges.push_back({point(x1, y1), point(x1, y2)});
            o.edges.push_back({point(x1, y2), point(x2, y2)});
            o.edges.push_back({point(x2, y2), point(x2, y1)});
            o.edges.push_back({point(x2, y1), point(x1, y1)});
            const bool first = extend(o, x1, y1);
            return extend(o, x2, y2) && first;
        }
        case kCircle: {
            const bool first = extend(o, g[0] - g[2], g[1] + g[2]);
            const bool second = extend(o, g[0] + g[2], g[1] - g[2]);
            // A circle is stored as an arc from 0 with a full sweep of 1440 quarter degrees, so
            // the crossing code needs no case for it.
            o.arcs.push_back({g[0], g[1], g[2], 0, 1440});
            return first && second;
        }
        case kArc: {
            int start = g[3], sweep = g[4];
            // A negative sweep is turned round to run forwards from its other end: start 100 and
            // sweep -200 become start -100, then 1340, and sweep 200. The crossing test needs a
            // sweep that is not negative.
            if (sweep < 0) {
                sweep = -sweep;
                start -= sweep;
            }
            if (start < 0) start += 1440;
            if (start >= 1440) start -= 1440;
            const double r = g[2];
            auto at = [&](int quarter) {
                const double a = quarter / 4.0 * kDegree;
                return std::pair<long, long>{std::lround(g[0] + r * std::cos(a)),
                                             std::lround(g[1] + r * std::sin(a))};
            };
            bool ok = true;
            auto [px, py] = at(start);
            ok = extend(o, px, py) && ok;
            std::tie(px, py) = at(start + sweep);
            ok = extend(o, px, py) && ok;
            // Tells whether the arc passes k, one of the four axis directions where a circle
            // reaches its extremes. Start 300 and sweep 120 pass 360, since 60 is less than 120,
            // so the top of the circle belongs to the box.
            auto inSweep = [&](int k) {
                int t = k - start;
                if (t < 0) t += 1440;
                return sweep > t;
            };
            // px and py still hold the arc's end point. Only a coordinate whose extreme is passed
            // is replaced; the other keeps a value already in the box and changes nothing.
            if (inSweep(0)) px = g[0] + g[2];
            if (inSweep(360)) py = g[1] + g[2];
            ok = extend(o, px, py) && ok;
            if (inSweep(720)) px = g[0] - g[2];
            if (inSweep(1080)) py = g[1] - g[2];
            ok = extend(o, px, py) && ok;
            if (ok)
                o.arcs.push_back(
                    {g[0], g[1], g[2], static_cast<int16_t>(start), static_cast<int16_t>(sweep)});
            return ok;
        }
        // Texts add no outline, but they are no reason to refuse the fill either.
        case kText:
            return true;
        default: {
            const bool first = extend(o, g[0], g[1]);
            const bool ok = extend(o, g[2], g[3]) && first;
            if (ok) o.edges.push_back({point(g[0], g[1]), point(g[2], g[3])});
            return ok;
        }
    }
}

// The density is the distance between neighbouring lines in mils, the angle is in degrees. When
// goOn returns false, the segments found so far are returned.
std::vector<HatchSegment> HatchLines(const HatchOutline& o, int density, int angle,
                                     const std::function<bool()>& goOn) {
    std::vector<HatchSegment> out;
    // An outline to which nothing has been added has no area to step across.
    if (o.minX > o.maxX || o.minY > o.maxY) return out;
    const double d = density <= 0 ? 8 : density;
    const double a = angle * kDegree;
    // With whole degrees this holds only for multiples of 180, as the sine of 1 degree is already
    // about 0.017. It keeps the slope, used as a divisor below, away from 0.
    const bool horizontal = std::abs(std::sin(a)) < 0.01;
    const bool vertical = !horizontal && std::abs(std::cos(a)) < 0.01;
    const double m = horizontal || vertical ? 0 : std::tan(a);
    // The first line runs through a corner of the box and is never filled: the step comes first.
    double x1 = o.minX, y1 = o.minY, x2 = o.maxX, step = d;
    if (vertical) {
        x2 = o.minX;
    } else if (!horizontal) {
        // x1 is where the line meets the bottom of the box and x2 where it meets the top, w apart.
        // A box from (0, 0) to (100, 50) at 45 degrees starts with x1 = -50 and x2 = 0. The step
        // runs along x, so the distance is divided by the sine: 10 mils at 30 degrees become a
        // step of 20.
        const double w = o.maxY / m - o.minY / m;
        step = std::abs(d / std::sin(a));
        x1 = w > 0 ? o.minX - w : o.minX;
        x2 = w > 0 ? o.minX : o.minX + w;
    }
    for (;;) {
        if (horizontal) {
            y1 += step;
            if (y1 > o.maxY) break;
        } else if (vertical) {
            x1 += step;
            x2 = x1;
            if (x1 > o.maxX) break;
        } else {
            x1 += step;
            x2 += step;
            // A sloped line has left the box only when both its bottom and its top end are past
            // the right side.
            if (x1 > o.maxX && x2 > o.maxX) break;
        }
        if (goOn && !goOn()) break;
        const HatchLine line{vertical, m, y1 - m * x1, x1, y1};
        LineCrossings crossings(line);
        for (const HatchArc& arc : o.arcs) crossings.arc(arc);
        for (const HatchEdge& edge : o.edges) crossings.edge(edge);
        // Cleaning needs the crossings of every arc and edge, since the two parts of a corner may
        // come from different elements, and it must come before the pairing.
        crossings.clean();
        crossings.pairs(out);
    }
    return out;
}

}  // namespace aw
