#pragma once
// The database builder on a whole machine: artwork files written as a test needs them into the job
// directory, the builder reached from the main menu, the script as the operator, and the database
// the builder made, read back from the kernel.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "artwork/artwork_file.h"
#include "artwork_file_support.h"
#include "resident/database/database.h"
#include "resident/database_ops.h"
#include "support/test_machine.h"

namespace aw::test {

using namespace aw::resident;

// An artwork file as a test draws it: items, and the apertures whose counts follow from them.
struct ArtworkDraft {
    std::vector<ArtworkItem> items;
    std::vector<PadAperture> pads;
    std::vector<LineAperture> lines;
    std::optional<std::array<float, 4>> extents;  // xmin, ymin, xmax, ymax; else those of the items

    ArtworkDraft& pad(int16_t dcode, float size, PadShape shape = PadShape::Round, float hole = 35,
                      int16_t category = 0) {
        PadAperture p;
        p.dcode = dcode;
        p.size = size;
        p.shape = shape;
        p.hole_diameter = hole;
        p.hole_dcode = dcode;
        p.hole_category = category;
        pads.push_back(p);
        return *this;
    }
    ArtworkDraft& line(int16_t dcode, float width) {
        lines.push_back(LineAperture{width, dcode, 0});
        return *this;
    }
    ArtworkDraft& flash(int16_t dcode, float x, float y) {
        items.push_back({ArtworkItemType::Flash, dcode, x, y});
        return *this;
    }
    ArtworkDraft& move(float x, float y) {
        items.push_back({ArtworkItemType::Move, 0, x, y});
        return *this;
    }
    ArtworkDraft& draw(int16_t dcode, float x, float y) {
        items.push_back({ArtworkItemType::Draw, dcode, x, y});
        return *this;
    }
};

inline std::vector<uint8_t> artworkBytes(ArtworkDraft d) {
    ArtworkApertureTables tables{d.lines, d.pads};
    ArtworkHeader header;
    bool first = true;
    for (const ArtworkItem& item : d.items) {
        if (item.type == ArtworkItemType::Flash)
            for (auto& p : tables.pads) p.count += p.dcode == item.aperture;
        if (item.type == ArtworkItemType::Draw)
            for (auto& l : tables.lines) l.count += l.dcode == item.aperture;
        header.xmin = first ? item.x : std::min(header.xmin, item.x);
        header.ymin = first ? item.y : std::min(header.ymin, item.y);
        header.xmax = first ? item.x : std::max(header.xmax, item.x);
        header.ymax = first ? item.y : std::max(header.ymax, item.y);
        first = false;
    }
    if (d.extents) {
        header.xmin = (*d.extents)[0];
        header.ymin = (*d.extents)[1];
        header.xmax = (*d.extents)[2];
        header.ymax = (*d.extents)[3];
    }
    return MakeArtwork(header, d.items, tables);
}

// What an artwork pad component holds: its flashes (the symbol's entries but the reference one).
struct PadComponent {
    int16_t handle = 0;
    int16_t symbol = 0;
    std::vector<PadEntry> flashes;
    bool referenceEntry = false;  // entry 1 at 0,0 with nothing in it
};

class BuilderSession {
public:
    static constexpr const char* kJobDirectory = "C:\\CADJOB\\";
    // From the banner through the main menu into the builder.
    static constexpr const char* kToBuilder = "type C\nzone 5\n";

    // `direct`: the builder is the first program, without the main menu's set-up; its job directory
    // is then the current one.
    explicit BuilderSession(std::vector<std::string> config = {}, bool direct = false)
        : machine_(std::move(config)), direct_(direct) {}

    void artwork(const std::string& name, const ArtworkDraft& draft) {
        const std::vector<uint8_t> bytes = artworkBytes(draft);
        writeFile(machine_.hostFile(std::string(direct_ ? "C:\\AW\\" : kJobDirectory) + name + ".ART"),
                  std::string(bytes.begin(), bytes.end()));
        names_.push_back(name);
        std::sort(names_.begin(), names_.end());
        names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    }
    // The picks that choose an artwork in the browser.
    std::string select(const std::string& name) const {
        const auto at = std::find(names_.begin(), names_.end(), name) - names_.begin() + 1;
        return "menu 5 12\nzone " + std::to_string(at) + "\nzone -1500\n";
    }

    // The session from the start into the builder, then the script.
    void run(const std::string& script) {
        if (direct_)
            machine_.run("AWBUILD", script);
        else
            machine_.run("AWBOOT", kToBuilder + script);
    }
    // Kernel text of entry e of the builder's menu m.
    std::string entryText(int m, int e) {
        return machine_->kernel().texts()[static_cast<int16_t>(1000 + 100 * m + e)];
    }

    TestMachine& machine() { return machine_; }
    Database& db() { return kernelDatabase(machine_->kernel()); }
    std::string messageLine() { return machine_->kernel().graphics().messageLine; }
    std::string promptField() { return machine_->kernel().graphics().promptField; }
    const std::vector<std::string>& history() { return machine_->loader().history(); }
    int tonesOf(int hertz) {
        int n = 0;
        for (const Tone& t : machine_->speaker().tones()) n += t.hertz == hertz;
        return n;
    }
    // The warning beeps since the builder was reached (the start-up beeps once on its way).
    int beeps() { return tonesOf(800) - (direct_ ? 0 : startBeeps()); }

    // The artwork pad components by name.
    std::map<std::string, PadComponent> padComponents() {
        std::map<std::string, PadComponent> out;
        db().components().forEach([&](int16_t h, const Component& c) {
            auto mark = c.strings.find(1);
            if (mark == c.strings.end() || mark->second != "@GRB") return;
            PadComponent p;
            p.handle = h;
            p.symbol = c.symbol;
            if (const Symbol* s = db().symbols().find(c.symbol)) {
                s->entries.forEach([&](int n, auto, const PadEntry& e) {
                    if (n == 1 && e == PadEntry{}) {
                        p.referenceEntry = true;
                        return;
                    }
                    p.flashes.push_back(e);
                });
            }
            out[c.name] = std::move(p);
        });
        return out;
    }
    int flashCount() {
        int n = 0;
        for (const auto& [name, p] : padComponents()) n += static_cast<int>(p.flashes.size());
        return n;
    }
    // The flash entry at a board position, if any.
    std::optional<PadEntry> flashAt(int16_t x, int16_t y) {
        for (const auto& [name, p] : padComponents())
            for (const PadEntry& e : p.flashes)
                if (e.x == x && e.y == y) return e;
        return std::nullopt;
    }
    // Every trace but the board outline, as its points.
    std::vector<std::vector<TracePoint>> traces() {
        std::vector<std::vector<TracePoint>> out;
        db().traces().forEach([&](int16_t h, const Trace& t) {
            if (h == 1) return;
            std::vector<TracePoint> points;
            t.points.forEach([&](int, auto, const TracePoint& p) { points.push_back(p); });
            out.push_back(std::move(points));
        });
        return out;
    }
    std::vector<TracePoint> outline() {
        std::vector<TracePoint> points;
        if (const Trace* t = db().traces().find(1))
            t->points.forEach([&](int, auto, const TracePoint& p) { points.push_back(p); });
        return points;
    }

private:
    static int startBeeps() {
        static const int beeps = [] {
            BuilderSession plain;
            plain.run("");
            return plain.tonesOf(800);
        }();
        return beeps;
    }

    TestMachine machine_;
    bool direct_ = false;
    std::vector<std::string> names_;
};

}  // namespace aw::test
