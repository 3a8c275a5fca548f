#pragma once
// A whole machine on a fresh temporary root, strict binding, input from a script text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "host/machine.h"
#include "platform/script_source.h"
#include "resident/graphics/snapshot.h"

namespace aw::test {

using namespace aw::resident;

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("aw-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeFile(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << text;
}

inline std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The program that `f` chains to, or nothing when it returns; any other exception goes on to the test.
template <class F>
std::optional<std::string> chainTarget(F&& f) {
    try {
        f();
    } catch (const ChainRequest& chain) {
        return chain.program();
    }
    return std::nullopt;
}

class TestMachine {
public:
    explicit TestMachine(std::vector<std::string> configLines = {}) {
        MachineOptions o;
        o.root = dir_.path() / "root";
        o.strict = true;
        o.configLines = std::move(configLines);
        machine_ = std::make_unique<Machine>(o);
    }
    Machine& operator*() { return *machine_; }
    Machine* operator->() { return machine_.get(); }
    const std::filesystem::path& root() const { return root_ = dir_.path() / "root"; }
    std::filesystem::path hostFile(const std::string& dos) { return machine_->drive().hostPath(dos); }

    // Feeds the script to the machine; the source lives as long as this object.
    void script(const std::string& text) {
        source_ = std::make_unique<ScriptSource>(
            parseScript(text),
            ScriptSource::Hooks{[this] { return machine_->visibleText(); },
                                [this](const std::string& name) {
                                    if (onScreen) onScreen(name);
                                },
                                [this](const std::string& file) {
                                    std::string why;
                                    if (!writeScreenPicture(machine_->kernel(), file, &why))
                                        throw ScriptFailure(why);
                                }});
        machine_->setInput(source_.get());
    }
    // Runs one program over `vector` with the script as input, as the loader would start it; returns
    // the program it chained to, or an empty text when it ended or the input was used up.
    template <class P>
    std::string runOver(KernelVector& vector, const std::string& scriptText) {
        script(scriptText);
        ProgramContext context{vector,           machine_->screen(), machine_->keyboard(),
                               machine_->speaker(), machine_->drive(),  machine_->programs()};
        std::string next;
        try {
            P program(context);
            program.run();
        } catch (const ChainRequest& chain) {
            next = chain.program();
        } catch (const ProgramEnd&) {
        } catch (const SessionEnded&) {
        }
        // The program's registered words are gone with it.
        machine_->kernel().dropRegistrations();
        return next;
    }
    // What a script's `screen NAME` does in a test: the test looks at the screen as it stands there.
    std::function<void(const std::string&)> onScreen;
    // Every command of the last script was taken: a key that nothing waited for is left over.
    bool scriptUsedUp() const { return source_ && source_->finished(); }
    // Runs the suite from `first` with the script; a failed expect fails the test.
    void run(const std::string& first, const std::string& scriptText) {
        script(scriptText);
        try {
            machine_->run(first);
            source_->finish();
        } catch (const ScriptFailure& e) {
            ADD_FAILURE() << e.what();
        }
    }

private:
    TempDir dir_;
    mutable std::filesystem::path root_;
    std::unique_ptr<Machine> machine_;
    std::unique_ptr<ScriptSource> source_;
};

}  // namespace aw::test
