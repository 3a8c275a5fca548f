#pragma once
// User-coded programs: the names listed in USERCODE.GER that are no program of the suite. Each is a
// shared library NAME.SO in the system directory exporting the entry of kernel/user_program_abi.h;
// it is the only code the suite ever loads, and only for a listed name shaped as a program name.
#include <string>
#include <string_view>

#include "platform/program_loader.h"
#include "shell/program_context.h"
#include "shell/shell.h"

namespace aw {

// 1 to 8 characters of A-Z, 0-9 and _, the first a letter.
bool isProgramName(std::string_view name);

// The name a listed text chains to: trimmed and upper case, as the loader looks names up.
std::string programNameOf(std::string_view listed);

// Whether USERCODE.GER in the current directory lists `name` among the pairs the main menu offers.
bool userCodeLists(const DosDrive& drive, std::string_view name);

// Registers every name that USERCODE.GER in the current directory lists, that is shaped as a
// program name and that the registry does not hold yet, as a user-coded program. Register the
// suite's own programs first: a listed name never replaces one of them.
void registerUserPrograms(ProgramRegistry& registry, ProgramContext& context);

// One run of a user-coded program. It checks the name again when it starts (the list or the library
// may have changed since the registration), loads the library, runs its entry and chains to the
// program the entry names. A program that cannot be started answers as the main menu does for one it
// cannot chain to: "NOT FOUND !", a beep and the main menu again.
class UserProgram final : public Program {
public:
    // A user-coded program runs with the default profile under its own name.
    UserProgram(ProgramContext& context, std::string name)
        : sh_(context, ProgramProfile{.name = name}), name_(std::move(name)) {}
    void run() override;

private:
    [[noreturn]] void notFound();

    Shell sh_;
    std::string name_;
};

}  // namespace aw
