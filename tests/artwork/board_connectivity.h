#pragma once
// Copper connectivity of a converted board, to hold a generated board against its true netlist: the
// flashes and draws of each layer are shapes; shapes that touch are joined, a flash at the same place
// on both layers is a plated hole, and pins are found by their pad positions.
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "artwork/artwork_file.h"

namespace aw::testing_support {

struct Shape {
    enum Kind { kRound, kSquare, kTrace } kind;
    double x0, y0, x1, y1;  // a flash has one point
    double half;            // radius, half side or half width
};

inline double PointSegment(double px, double py, double ax, double ay, double bx, double by) {
    const double dx = bx - ax, dy = by - ay;
    const double length = dx * dx + dy * dy;
    double t = length == 0 ? 0 : ((px - ax) * dx + (py - ay) * dy) / length;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

inline double PointBox(double px, double py, const Shape& box) {
    const double dx = std::max(std::abs(px - box.x0) - box.half, 0.0);
    const double dy = std::max(std::abs(py - box.y0) - box.half, 0.0);
    return std::hypot(dx, dy);
}

inline bool SegmentsCross(const Shape& a, const Shape& b) {
    const auto side = [](double ax, double ay, double bx, double by, double px, double py) {
        const double cross = (bx - ax) * (py - ay) - (by - ay) * (px - ax);
        return (cross > 0) - (cross < 0);
    };
    return side(a.x0, a.y0, a.x1, a.y1, b.x0, b.y0) * side(a.x0, a.y0, a.x1, a.y1, b.x1, b.y1) < 0 &&
           side(b.x0, b.y0, b.x1, b.y1, a.x0, a.y0) * side(b.x0, b.y0, b.x1, b.y1, a.x1, a.y1) < 0;
}

// The distance between two shapes' outlines, 0 or less when they touch.
inline double Gap(const Shape& a, const Shape& b) {
    if (a.kind == Shape::kTrace && b.kind != Shape::kTrace) return Gap(b, a);
    if (a.kind == Shape::kRound && b.kind == Shape::kRound)
        return std::hypot(a.x0 - b.x0, a.y0 - b.y0) - a.half - b.half;
    if (a.kind == Shape::kSquare && b.kind == Shape::kSquare)
        return std::max(std::abs(a.x0 - b.x0) - a.half - b.half, std::abs(a.y0 - b.y0) - a.half - b.half);
    if (a.kind == Shape::kSquare && b.kind == Shape::kRound) return PointBox(b.x0, b.y0, a) - b.half;
    if (a.kind == Shape::kRound && b.kind == Shape::kSquare) return PointBox(a.x0, a.y0, b) - a.half;
    if (a.kind == Shape::kRound) return PointSegment(a.x0, a.y0, b.x0, b.y0, b.x1, b.y1) - a.half - b.half;
    if (a.kind == Shape::kSquare) {
        // A trace and a box: the nearest points are an end of the trace or a corner of the box.
        double gap = std::min(PointBox(b.x0, b.y0, a), PointBox(b.x1, b.y1, a));
        for (double sx : {-1.0, 1.0})
            for (double sy : {-1.0, 1.0})
                gap = std::min(gap,
                               PointSegment(a.x0 + sx * a.half, a.y0 + sy * a.half, b.x0, b.y0, b.x1, b.y1));
        const bool inside = std::abs(b.x0 - a.x0) <= a.half && std::abs(b.y0 - a.y0) <= a.half;
        return inside ? -1 : gap - b.half;
    }
    if (SegmentsCross(a, b)) return -1;
    const double gap = std::min(
        {PointSegment(a.x0, a.y0, b.x0, b.y0, b.x1, b.y1), PointSegment(a.x1, a.y1, b.x0, b.y0, b.x1, b.y1),
         PointSegment(b.x0, b.y0, a.x0, a.y0, a.x1, a.y1), PointSegment(b.x1, b.y1, a.x0, a.y0, a.x1, a.y1)});
    return gap - a.half - b.half;
}

// The shapes of an artwork's graphics items; false when the artwork cannot be read.
inline bool ArtworkShapes(RecordStore& artwork, std::vector<Shape>& shapes) {
    ArtworkItemReader reader(artwork);
    ArtworkHeader header;
    ArtworkApertureTables tables;
    if (!ArtworkListsRead(reader, header, tables)) return false;
    double x = 0, y = 0;
    for (;;) {
        const ArtworkItem item = reader.read();
        if (item.type == ArtworkItemType::GraphicsEnd) return true;
        if (item.type == ArtworkItemType::Move) {
            x = item.x;
            y = item.y;
        } else if (item.type == ArtworkItemType::Draw) {
            const auto line = std::find_if(tables.lines.begin(), tables.lines.end(),
                                           [&](const LineAperture& l) { return l.dcode == item.aperture; });
            if (line == tables.lines.end()) return false;
            shapes.push_back({Shape::kTrace, x, y, item.x, item.y, line->width / 2});
            x = item.x;
            y = item.y;
        } else if (item.type == ArtworkItemType::Flash) {
            const auto pad = std::find_if(tables.pads.begin(), tables.pads.end(),
                                          [&](const PadAperture& p) { return p.dcode == item.aperture; });
            if (pad == tables.pads.end()) return false;
            shapes.push_back({pad->shape == PadShape::Square ? Shape::kSquare : Shape::kRound, item.x,
                              item.y, item.x, item.y, pad->size / 2});
        } else {
            return false;
        }
    }
}

class UnionFind {
public:
    explicit UnionFind(std::size_t size) : parent_(size) { std::iota(parent_.begin(), parent_.end(), 0); }
    std::size_t find(std::size_t i) {
        while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
        return i;
    }
    void join(std::size_t a, std::size_t b) { parent_[find(a)] = find(b); }

private:
    std::vector<std::size_t> parent_;
};

// Nets as sets of pin names: from copper (groups of at least two pins) or from a netlist file.
using Nets = std::set<std::set<std::string>>;

// Groups the pins named in a placement file ("PIN name x y mount") by the copper of both layers.
inline Nets CopperNets(const std::vector<Shape>& component, const std::vector<Shape>& solder,
                       const std::string& placement, std::string& problems) {
    std::vector<Shape> all = component;
    all.insert(all.end(), solder.begin(), solder.end());
    UnionFind groups(all.size());
    const auto join_touching = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            for (std::size_t j = i + 1; j < end; ++j)
                if (Gap(all[i], all[j]) <= 1e-6) groups.join(i, j);
    };
    join_touching(0, component.size());
    join_touching(component.size(), all.size());
    for (std::size_t i = 0; i < component.size(); ++i)
        for (std::size_t j = component.size(); j < all.size(); ++j)
            if (all[i].kind != Shape::kTrace && all[j].kind != Shape::kTrace && all[i].x0 == all[j].x0 &&
                all[i].y0 == all[j].y0)
                groups.join(i, j);

    std::map<std::size_t, std::set<std::string>> by_group;
    std::istringstream lines(placement);
    std::string word;
    while (lines >> word) {
        if (word != "PIN") continue;
        std::string name, mount;
        double x = 0, y = 0;
        lines >> name >> x >> y >> mount;
        const auto pad =
            std::find_if(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(component.size()),
                         [&](const Shape& s) { return s.kind != Shape::kTrace && s.x0 == x && s.y0 == y; });
        if (pad == all.begin() + static_cast<std::ptrdiff_t>(component.size())) {
            problems += "no pad for " + name + "; ";
            continue;
        }
        by_group[groups.find(static_cast<std::size_t>(pad - all.begin()))].insert(name);
    }
    Nets nets;
    for (const auto& [group, pins] : by_group)
        if (pins.size() >= 2) nets.insert(pins);
    return nets;
}

inline Nets NetlistNets(const std::string& netlist) {
    Nets nets;
    std::istringstream lines(netlist);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, name, pin;
        if (!(words >> keyword >> name) || keyword != "NET") continue;
        std::set<std::string> pins;
        while (words >> pin) pins.insert(pin);
        nets.insert(pins);
    }
    return nets;
}

}  // namespace aw::testing_support
