#pragma once
// A board of traces built straight into the kernel's database beside the pads and vias of the via
// program's session, read back as lists of points.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/recreate/awholes_session.h"

namespace aw::test {

// A point as the trace holds it.
struct P {
    int16_t x = 0, y = 0;
    int16_t flags = 1;
    int16_t layer = 1;
    int16_t width = 10;
    bool operator==(const P&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const P& p) {
    return o << "(" << p.x << "," << p.y << " f" << p.flags << " L" << p.layer << " w" << p.width << ")";
}
using TracePoints = std::vector<P>;

class TraceSession : public ViaSession {
public:
    using ViaSession::ViaSession;

    // AWTRACKS (or `first`) started with the script.
    void run(const std::string& script, const std::string& first = "AWTRACKS") {
        ViaSession::run(script, first);
    }

    int16_t trace(const TracePoints& points, int16_t flags = 0, int16_t net = 0) {
        resident::TraceContent c;
        c.flags = flags;
        c.net = net;
        for (const P& p : points) c.points.push_back({p.x, p.y, p.flags, p.layer, p.width, {}});
        return db().traces().adopt(0, c);
    }
    // Every trace but the board outline, in creation order.
    std::vector<TracePoints> traces() {
        std::vector<TracePoints> out;
        db().traces().forEach([&](int16_t t, const resident::Trace& tr) {
            if (t == 1) return;
            TracePoints r;
            tr.points.forEach([&](int, uint32_t, const resident::TracePoint& p) {
                r.push_back({p.x, p.y, p.flags, p.layer, p.width});
            });
            out.push_back(r);
        });
        return out;
    }
    const resident::Trace* find(int16_t t) { return db().traces().find(t); }
    int16_t net(const std::string& name, int16_t flags,
                const std::vector<std::pair<int16_t, int16_t>>& pins) {
        const int16_t n = db().nets().create(name);
        db().nets().setFlags(n, flags, -1);
        for (auto [x, y] : pins) db().nets().addPin(n, -1, 1, x, y);
        return n;
    }
    // Point n of the trace linked to pin `pin` of the component (flag 4), or to the via (flag 2).
    void linkPin(int16_t t, int n, int16_t component, int16_t pin) {
        db().traces().linkPoint(t, n, component, pin);
        db().traces().setPointFlags(t, n, 4, 7);
    }
    void linkVia(int16_t t, int n, int16_t via) {
        db().traces().linkPoint(t, n, via, 0);
        db().traces().setPointFlags(t, n, 2, 7);
    }
    using PinSet = std::set<std::pair<int, int>>;
    // The nets by name with their pin positions.
    std::map<std::string, PinSet> nets() {
        std::map<std::string, PinSet> out;
        db().nets().forEach([&](int16_t, const resident::Net& n) {
            PinSet& pins = out[n.name];
            for (const resident::NetPin& p : n.pins) pins.insert({p.x, p.y});
        });
        return out;
    }
    // The name of the trace's net ("" none, "?" a trace that is gone).
    std::string netOf(int16_t t) {
        const resident::Trace* tr = find(t);
        if (!tr) return "?";
        const resident::Net* n = db().nets().find(tr->net);
        return n ? n->name : "";
    }
};

}  // namespace aw::test
