#pragma once
// A layout database written from the generator's placement and netlist, as the component, trace and
// wirelist programs would recreate it: a symbol and a device for every package, a placed component
// for every reference, and a net for every net of the netlist. The pins of every third net are left
// unconnected but its first, as a trace still to be drawn; the pins in no net stand in one net "NC",
// unconnected.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench/board_generator.h"
#include "resident/database/database.h"
#include "resident/database/database_file.h"

namespace aw::test {

struct GeneratedBoard {
    std::vector<std::string> references;  // in the order of the placement
    std::vector<std::string> packages;
    std::map<std::string, std::vector<std::string>> nets;  // name: pins as REF.NUMBER
    std::map<std::string, std::string> packageOf;          // reference: package
    std::set<std::string> unconnected;                     // pins as REF.NUMBER
};

// Fills `db` from the generated board and tells what it holds.
inline GeneratedBoard BuildGeneratedBoard(const BoardSpec& spec, resident::Database& db) {
    std::ostringstream c, s, a, n, p;
    BoardStreams streams{c, s, a, n, p};
    GenerateBoard(spec, streams);
    GeneratedBoard board;
    struct Placed {
        std::string package;
        int x, y;
        std::vector<std::pair<int, std::pair<int, int>>> pins;  // number, position
    };
    std::map<std::string, Placed> placed;
    std::istringstream placement(p.str());
    for (std::string line; std::getline(placement, line);) {
        std::istringstream words(line);
        std::string tag, name, package, mount;
        int x = 0, y = 0;
        words >> tag;
        if (tag == "COMP" && words >> name >> package >> mount >> x >> y) {
            placed[name] = {package, x, y, {}};
            board.references.push_back(name);
            board.packageOf[name] = package;
        } else if (tag == "PIN" && words >> name >> x >> y) {
            const auto dot = name.find('.');
            placed[name.substr(0, dot)].pins.push_back({std::stoi(name.substr(dot + 1)), {x, y}});
        }
    }
    std::map<std::string, int16_t> symbolOf, deviceOf, componentOf;
    for (const std::string& ref : board.references) {
        const Placed& pl = placed[ref];
        if (!symbolOf.count(pl.package)) {
            board.packages.push_back(pl.package);
            const int16_t symbol = db.symbols().create(0, pl.package);
            auto pins = pl.pins;
            std::sort(pins.begin(), pins.end());
            for (const auto& [number, at] : pins)
                EXPECT_EQ(db.symbols().addEntry(symbol, -1,
                                                {.x = static_cast<int16_t>(at.first - pl.x),
                                                 .y = static_cast<int16_t>(at.second - pl.y),
                                                 .cl = 60,
                                                 .cm = 60,
                                                 .sl = 60,
                                                 .sm = 60,
                                                 .ml = 60}),
                          number);
            symbolOf[pl.package] = symbol;
            resident::DeviceDescription d;
            d.name = pl.package;
            d.pinCount = static_cast<int16_t>(pins.size());
            d.symbols = {pl.package};
            deviceOf[pl.package] = db.devices().add(0, d);
        }
        const int16_t component = db.components().create(ref);
        db.components().setSymbol(component, symbolOf[pl.package]);
        db.components().setDevice(component, deviceOf[pl.package]);
        db.components().move(component, static_cast<int16_t>(pl.x), static_cast<int16_t>(pl.y));
        componentOf[ref] = component;
    }
    std::set<std::string> inNets;
    std::istringstream netlist(n.str());
    int count = 0;
    auto addNet = [&](const std::string& name, const std::vector<std::string>& pins, bool partly) {
        resident::Net net;
        net.name = name;
        for (std::size_t i = 0; i < pins.size(); ++i) {
            const auto dot = pins[i].find('.');
            const std::string ref = pins[i].substr(0, dot);
            const auto number = static_cast<int16_t>(std::stoi(pins[i].substr(dot + 1)));
            const bool connected = partly ? i == 0 : name != "NC";
            if (!connected) board.unconnected.insert(pins[i]);
            const auto& at = placed[ref].pins;
            auto pin = std::find_if(at.begin(), at.end(), [&](const auto& q) { return q.first == number; });
            net.pins.push_back({componentOf[ref], number, static_cast<int16_t>(pin->second.first),
                                static_cast<int16_t>(pin->second.second),
                                static_cast<int16_t>(connected ? 1 : 0)});
        }
        EXPECT_NE(db.nets().adopt(0, net), 0) << name;
        board.nets[name] = pins;
    };
    for (std::string line; std::getline(netlist, line);) {
        std::istringstream words(line);
        std::string tag, name;
        if (!(words >> tag >> name) || tag != "NET") continue;
        std::vector<std::string> pins;
        for (std::string pin; words >> pin;) {
            pins.push_back(pin);
            inNets.insert(pin);
        }
        addNet(name, pins, ++count % 3 == 0);
    }
    std::vector<std::string> loose;
    for (const std::string& ref : board.references)
        for (const auto& [number, at] : placed[ref].pins)
            if (!inNets.count(ref + "." + std::to_string(number)))
                loose.push_back(ref + "." + std::to_string(number));
    addNet("NC", loose, false);
    return board;
}

}  // namespace aw::test
