#pragma once
// A whole machine in a folder of its own for the benchmarks that run a program over a large board:
// the board is built with kernel calls under a program's shell, then the program runs over an input.
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "host/machine.h"
#include "platform/script_source.h"
#include "shell/shell.h"

namespace aw {

class BenchMachine {
public:
    BenchMachine(const std::string& name, std::vector<std::string> config)
        : dir_(std::filesystem::temp_directory_path() /
               (name + "-" + std::to_string(std::random_device{}()))) {
        MachineOptions o;
        o.root = dir_ / "root";
        o.configLines = std::move(config);
        machine_ = std::make_unique<Machine>(o);
    }
    ~BenchMachine() {
        machine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    BenchMachine(const BenchMachine&) = delete;
    BenchMachine& operator=(const BenchMachine&) = delete;

    Machine& machine() { return *machine_; }
    // `build` under a shell of the program's profile, with no input.
    void build(const ProgramProfile& profile, const std::function<void(Shell&)>& build) {
        ScriptSource none(parseScript(""), {});
        machine_->setInput(&none);
        {
            Shell sh(machine_->context(), profile);
            sh.InitCommon();
            build(sh);
        }
        machine_->kernel().dropRegistrations();
        machine_->setInput(nullptr);
    }
    // The program from the loader with the input until it is used up.
    void run(const std::string& program, InputSource& input) {
        machine_->setInput(&input);
        machine_->run(program);
        machine_->setInput(nullptr);
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Machine> machine_;
};

}  // namespace aw
