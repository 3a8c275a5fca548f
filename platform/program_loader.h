#pragma once
// The program registry and the loader: programs run one after the other and hand over by chaining.
// A chain names a program of the registry or fails; it never starts anything outside the suite.
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"
#include "platform/text_screen.h"

namespace aw {

class Program {
public:
    virtual ~Program() = default;
    // Runs until the program ends (returns) or chains (throws ChainRequest).
    virtual void run() = 0;
};

// Unwinds the running program to the loader, which starts the named one. Not a run-time error, so no
// program trap takes it.
class ChainRequest : public std::exception {
public:
    explicit ChainRequest(std::string program) : program_(std::move(program)) {}
    const std::string& program() const { return program_; }
    const char* what() const noexcept override { return "chain"; }

private:
    std::string program_;
};

// END: the program stops without chaining and the operator is left at the loader's prompt.
class ProgramEnd : public std::exception {
public:
    const char* what() const noexcept override { return "end of program"; }
};

class ProgramRegistry final {
public:
    using Factory = std::function<std::unique_ptr<Program>()>;

    // Names are upper case, at most 8 characters.
    void add(std::string name, Factory factory);
    // A program of the suite that is not built: its name is never taken for a user-coded program,
    // and a chain to it fails as to any missing program.
    void reserve(std::string name);
    // A name of the suite, built or reserved, as against a user-coded program's.
    bool isSuiteProgram(std::string_view name) const;
    // Asked for a name no program of the suite holds (the user-coded programs, whose list the
    // operator may change during a session); returns an empty factory for an unknown name.
    void setResolver(std::function<Factory(const std::string&)> resolver) { resolver_ = std::move(resolver); }
    bool contains(std::string_view name) const;
    std::unique_ptr<Program> make(std::string_view name) const;
    std::vector<std::string> names() const;

    // Ends the running program and starts `name`. A name the registry does not hold raises the
    // file-not-found error (53) inside the caller, where its fallback or trap handles it.
    [[noreturn]] void chain(std::string_view name) const;

    // The name as a program name: trimmed, upper case.
    static std::string normalise(std::string_view name);

private:
    Factory find(std::string_view name) const;

    std::map<std::string, Factory, std::less<>> factories_;
    std::set<std::string, std::less<>> reserved_;
    std::function<Factory(const std::string&)> resolver_;
};

class ProgramLoader final {
public:
    ProgramLoader(ProgramRegistry& registry, TextScreen& screen, Keyboard& keyboard)
        : registry_(registry), screen_(screen), keyboard_(keyboard) {}

    // Called between two programs: the kernel drops its registrations, the traps are cleared.
    void setBetweenPrograms(std::function<void()> hook) { between_ = std::move(hook); }

    // Runs programs from `first` until the operator leaves at the prompt; throws SessionEnded when the
    // input is used up.
    void run(std::string first);

    const std::string& current() const { return current_; }
    // The names of the programs started so far, in order (for tests and the demonstration).
    const std::vector<std::string>& history() const { return history_; }

private:
    // The prompt where a program that stops without chaining leaves the operator. Returns the
    // program to run, or an empty string when the operator leaves.
    std::string prompt();

    ProgramRegistry& registry_;
    TextScreen& screen_;
    Keyboard& keyboard_;
    std::function<void()> between_;
    std::string current_;
    std::vector<std::string> history_;
};

}  // namespace aw
