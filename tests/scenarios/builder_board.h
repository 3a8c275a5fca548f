#pragma once
// What the sessions on the builder's generated board share: its files on a machine's drive, the run
// of a session over them, and the flashes the database holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "resident/database/database.h"
#include "resident/database/device_file.h"
#include "resident/database_ops.h"
#include "support/test_machine.h"

namespace aw::test {

inline const std::filesystem::path kScenarioDir =
    std::filesystem::path(AW_SOURCE_DIR) / "tests" / "scenarios";

// The builder's session of build_database.aws up to its hand-over to the component recreation.
inline std::string BuilderSessionUpToHandOver() {
    const std::string s = readFile(kScenarioDir / "build_database.aws");
    const auto cut = s.find("# The hand-over to the component recreation");
    EXPECT_NE(cut, std::string::npos);
    return s.substr(0, cut);
}

// The device description sessions/components_after_the_builder.aws places by, in the device directory.
inline void WriteComponentSessionDevice(TestMachine& machine) {
    std::ostringstream dev;
    EXPECT_TRUE(resident::writeDeviceFile(resident::DeviceDescription{"DIP14", 0, 14, {"DIP14"}}, dev).ok());
    std::filesystem::create_directories(machine.hostFile("C:\\CADDEV"));
    writeFile(machine.hostFile("C:\\CADDEV\\DIP14.DEV"), dev.str());
}

// The machine with the files of build_database.aws on its drive runs the script from AWBOOT; a
// session that stops is a failure of the calling test.
inline void RunOnBuilderBoard(TestMachine& machine, const std::string& script) {
    std::filesystem::copy(
        kScenarioDir / "build_database.root", machine->drive().hostPath("C:\\"),
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
    try {
        machine.run("AWBOOT", script);
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the session stopped: " << e.what();
    } catch (...) {
        ADD_FAILURE() << "the session stopped";
    }
}

// Every flash the database holds: the entries of the artwork pad components but their reference
// entries, by component name.
inline std::map<std::string, std::vector<resident::PadEntry>> ArtworkFlashes(resident::Database& db) {
    std::map<std::string, std::vector<resident::PadEntry>> out;
    db.components().forEach([&](int16_t, const resident::Component& c) {
        auto mark = c.strings.find(1);
        if (mark == c.strings.end() || mark->second != "@GRB") return;
        auto& list = out[c.name];
        db.symbols().find(c.symbol)->entries.forEach([&](int n, auto, const resident::PadEntry& e) {
            if (n > 1) list.push_back(e);
        });
    });
    return out;
}

}  // namespace aw::test
