#pragma once
// The figures that a layout is made of by the thousand (flashes, traces, hole circles, outlines),
// described row by row for rasterising them straight into a plane: for the rows j0..j1 of pixel
// centres at heights j + offset, `rows` calls row(j, lo, hi) with the closed intervals of x that
// the figure covers there, apart from one another. A figure lies within `left`..`right` and
// `top`..`bottom`.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace aw::resident {

// floor(v) kept within lo..hi (lo where v is not a number), without a library call: it runs for
// every row of every figure. A truncation towards zero of a positive number rounds it down.
inline int floorWithin(double v, int lo, int hi) {
    const double t = std::min(static_cast<double>(hi), std::max(static_cast<double>(lo), v));
    return static_cast<int>(t - lo) + lo;
}

// Cairo holds the points of a path in 1/256 of a pixel: figures drawn straight into a plane put
// theirs on the same grid, so that a side lying on a row of pixel centres (as those of marks and
// outlines on whole pixels do) falls where Cairo's would.
inline double onCairoGrid(double v) {
    const double t = std::clamp(v, -1e9, 1e9) * 256;
    return static_cast<double>(static_cast<int64_t>(t + (t >= 0 ? 0.5 : -0.5))) / 256;
}

struct Span {
    double lo = 0;
    double hi = -1;
    bool empty() const { return !(lo <= hi); }
    void join(const Span& o) {
        if (o.empty()) return;
        if (empty()) {
            *this = o;
            return;
        }
        lo = std::min(lo, o.lo);
        hi = std::max(hi, o.hi);
    }
};

// The rows of a figure that gives its span at a height.
template <class Figure, class Row>
void rowsOf(const Figure& f, int j0, int j1, double offset, Row&& row) {
    for (int j = j0; j <= j1; ++j) {
        const Span s = f.at(j + offset);
        row(j, s.lo, s.hi);
    }
}

// A round flash: the disc of radius r around (cx, cy).
struct DiscFigure {
    double cx, cy, r;
    double left() const { return cx - r; }
    double right() const { return cx + r; }
    double top() const { return cy - r; }
    double bottom() const { return cy + r; }
    Span at(double y) const {
        double dy = y - cy;
        double q = r * r - dy * dy;
        if (!(q >= 0)) return {};
        double h = std::sqrt(q);
        return {cx - h, cx + h};
    }
    template <class Row>
    void rows(int j0, int j1, double offset, Row&& row) const {
        rowsOf(*this, j0, j1, offset, row);
    }
};

// A square flash or any upright rectangle.
struct BoxFigure {
    double x0, y0, x1, y1;
    double left() const { return x0; }
    double right() const { return x1; }
    double top() const { return y0; }
    double bottom() const { return y1; }
    Span at(double y) const { return y >= y0 && y <= y1 ? Span{x0, x1} : Span{}; }
    template <class Row>
    void rows(int j0, int j1, double offset, Row&& row) const {
        rowsOf(*this, j0, j1, offset, row);
    }
};

// A ring: the points between radius ri and ro from (cx, cy); a disc where ri is 0 or less. Along a
// row it is one interval, or two where the row passes through the hole.
struct RingFigure {
    double cx, cy, ri, ro;
    double left() const { return cx - ro; }
    double right() const { return cx + ro; }
    double top() const { return cy - ro; }
    double bottom() const { return cy + ro; }
    template <class Row>
    void rows(int j0, int j1, double offset, Row&& row) const {
        for (int j = j0; j <= j1; ++j) {
            const double dy = j + offset - cy;
            const double qo = ro * ro - dy * dy;
            if (!(qo >= 0)) continue;
            const double ho = std::sqrt(qo);
            const double qi = ri > 0 ? ri * ri - dy * dy : -1;
            if (qi > 0) {
                const double hi = std::sqrt(qi);
                row(j, cx - ho, cx - hi);
                row(j, cx + hi, cx + ho);
            } else {
                row(j, cx - ho, cx + ho);
            }
        }
    }
};

// The outline of an upright rectangle, a pixel wide, centred on the rectangle's sides. A rectangle
// of no width or no height is the one side it has, without ends.
struct FrameFigure {
    double x0, y0, x1, y1;  // the corners, x0 <= x1, y0 <= y1
    double left() const { return x0 - (y1 > y0 ? 0.5 : 0); }
    double right() const { return x1 + (y1 > y0 ? 0.5 : 0); }
    double top() const { return y0 - (x1 > x0 ? 0.5 : 0); }
    double bottom() const { return y1 + (x1 > x0 ? 0.5 : 0); }
    template <class Row>
    void rows(int j0, int j1, double offset, Row&& row) const {
        // Between the inner edges the row holds the two sides; elsewhere, a whole top or bottom.
        const bool hollow = x1 - x0 > 1 && y1 - y0 > 1;
        for (int j = j0; j <= j1; ++j) {
            const double y = j + offset;
            if (!(y >= top() && y <= bottom())) continue;
            if (hollow && y >= y0 + 0.5 && y <= y1 - 0.5) {
                row(j, x0 - 0.5, x0 + 0.5);
                row(j, x1 - 0.5, x1 + 0.5);
            } else {
                row(j, left(), right());
            }
        }
    }
};

// A stroke with round ends: every point within r of the segment from (ax, ay) to (bx, by). Along a
// row it is the union of the two end discs and the band between them, which, the figure being
// convex, is one interval.
class CapsuleFigure {
public:
    CapsuleFigure(double ax, double ay, double bx, double by, double r)
        : ax_(ax), ay_(ay), bx_(bx), by_(by), rr_(r * r), r_(r) {
        const double dx = bx - ax, dy = by - ay;
        const double length = std::sqrt(dx * dx + dy * dy);
        // The band is where the distance along the segment is 0..length and the distance across
        // it -r..r; on a row each is an interval of x whose ends move linearly with y. Where the
        // segment is upright or level, one of them holds for a range of rows and any x instead.
        if (!(length > 0)) {
            rows_ = {};  // a dot: only the end discs
            return;
        }
        if (std::abs(dx) > kFlat * length) {
            // along = ((x - ax) dx + ry dy) / length, in 0..length.
            const double perDx = 1 / dx;
            const double end = length * length * perDx;
            along_ = {-dy * perDx, std::min(0.0, end), std::max(0.0, end)};
        } else {
            rows_ = {std::max(rows_.lo, std::min(ay, by)), std::min(rows_.hi, std::max(ay, by))};
        }
        if (std::abs(dy) > kFlat * length) {
            // across = (ry dx - (x - ax) dy) / length, in -r..r.
            const double perDy = 1 / dy;
            const double reach = r * length * std::abs(perDy);
            across_ = {dx * perDy, -reach, reach};
        } else {
            rows_ = {std::max(rows_.lo, ay - r), std::min(rows_.hi, ay + r)};
        }
    }
    double left() const { return std::min(ax_, bx_) - r_; }
    double right() const { return std::max(ax_, bx_) + r_; }
    double top() const { return std::min(ay_, by_) - r_; }
    double bottom() const { return std::max(ay_, by_) + r_; }
    // Calls row(j, lo, hi) for the rows j0..j1 at heights j + offset.
    template <class Row>
    void rows(int j0, int j1, double offset, Row&& row) const {
        const RowRange band = within(rows_.lo, rows_.hi, offset, j0, j1);
        const RowRange a = within(ay_ - r_, ay_ + r_, offset, j0, j1);
        const RowRange b = within(by_ - r_, by_ + r_, offset, j0, j1);
        // In locals, which the stores of the runs cannot touch.
        const double ax = ax_, bx = bx_, rr = rr_, ab = ay_ - by_;
        const double alongSlope = along_.slope, acrossSlope = across_.slope;
        double ry = j0 + offset - ay_;
        double alo = ax + ry * alongSlope + along_.lo, ahi = ax + ry * alongSlope + along_.hi;
        double clo = ax + ry * acrossSlope + across_.lo, chi = ax + ry * acrossSlope + across_.hi;
        for (int j = j0; j <= j1; ++j) {
            double lo = std::max(alo, clo), hi = std::min(ahi, chi);
            const bool meets = band.holds(j) && lo <= hi;
            lo = meets ? lo : INFINITY;
            hi = meets ? hi : -INFINITY;
            // The end discs, which reach few rows of a long stroke.
            if (a.holds(j)) {
                const double h = std::sqrt(std::max(0.0, rr - ry * ry));
                lo = std::min(lo, ax - h);
                hi = std::max(hi, ax + h);
            }
            if (b.holds(j)) {
                const double ryb = ry + ab;
                const double h = std::sqrt(std::max(0.0, rr - ryb * ryb));
                lo = std::min(lo, bx - h);
                hi = std::max(hi, bx + h);
            }
            row(j, lo, hi);
            ry += 1;
            alo += alongSlope;
            ahi += alongSlope;
            clo += acrossSlope;
            chi += acrossSlope;
        }
    }

private:
    static constexpr double kFlat = 1e-9;
    // x - ax within slope * (y - ay) + [lo, hi].
    struct Slab {
        double slope = 0, lo = -INFINITY, hi = INFINITY;
    };
    struct RowRange {
        int first, last;
        bool holds(int j) const { return j >= first && j <= last; }
    };
    // The rows among j0..j1 whose heights j + offset lie in [lo, hi].
    static RowRange within(double lo, double hi, double offset, int j0, int j1) {
        return {-floorWithin(offset - lo, -j1 - 1, -j0 + 1), floorWithin(hi - offset, j0 - 1, j1 + 1)};
    }

    double ax_, ay_, bx_, by_, rr_, r_;
    Slab along_, across_;
    Span rows_{-INFINITY, INFINITY};
};

// Two figures of one interval a row drawn as one, so that a pixel they share is drawn once (an XOR
// drawing inverts it once).
template <class A, class B>
struct UnionFigure {
    A a;
    B b;
    double left() const { return std::min(a.left(), b.left()); }
    double right() const { return std::max(a.right(), b.right()); }
    double top() const { return std::min(a.top(), b.top()); }
    double bottom() const { return std::max(a.bottom(), b.bottom()); }
    template <class Row>
    void rows(int j0, int j1, double offset, Row&& row) const {
        for (int j = j0; j <= j1; ++j) {
            Span sa, sb;
            a.rows(j, j, offset, [&](int, double lo, double hi) { sa = {lo, hi}; });
            b.rows(j, j, offset, [&](int, double lo, double hi) { sb = {lo, hi}; });
            if (!sa.empty() && !sb.empty() && sa.lo <= sb.hi && sb.lo <= sa.hi) {
                sa.join(sb);
                row(j, sa.lo, sa.hi);
                continue;
            }
            if (!sa.empty()) row(j, sa.lo, sa.hi);
            if (!sb.empty()) row(j, sb.lo, sb.hi);
        }
    }
};

}  // namespace aw::resident
