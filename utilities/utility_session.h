#pragma once
// What the functions of one run of the utilities program share: the request and its arguments, the
// working directories, the result, and the messages and the overwrite question they all use.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/parameter_map.h"

namespace aw {

class RunError;
class Shell;

namespace utility_items {
inline constexpr int kArgumentCount = kernel_item::kUtilityArgItems.count;
inline constexpr std::string_view kReplyName = "PARAMETR";
}  // namespace utility_items

// The first line of every database, symbol and shape file the kernel writes.
inline constexpr std::string_view kFileMarker = "MARK75";

struct UtilityRequest {
    std::string callerName;
    int16_t waitFlag = 0;
    int16_t keepGraphicsFlag = 0;
    int16_t function = 0;
    int16_t subFunction = 0;
};

// An argument as the functions read it: exactly 8 characters, and its value as a number (0 when it
// is not one).
struct UtilityArgument {
    std::string text = std::string(8, ' ');
    double value = 0;
};

struct WorkingDirectories {
    std::string system;     // slot 16
    std::string symbol;     // slot 7, or a directory of the setup file
    std::string job;        // slot 8
    std::string device;     // slot 9
    std::string backup;     // slot 10
    std::string parameter;  // slot 11
    std::string setupFirst;          // the setup file's first directory (D1)
    std::string setupLayoutSymbols;  // the setup file's layout symbols directory (D2)
};

enum class OverwriteAnswer { Write, Keep, Failed };

class UtilitySession {
public:
    explicit UtilitySession(Shell& shell) : sh(shell) {}
    UtilitySession(const UtilitySession&) = delete;
    UtilitySession& operator=(const UtilitySession&) = delete;

    // Argument A1 .. A9.
    const UtilityArgument& A(int i) const { return arguments[static_cast<std::size_t>(i - 1)]; }
    bool waitFlag() const { return request.waitFlag != 0; }
    bool keepGraphics() const { return request.keepGraphicsFlag != 0; }

    // On the graphics message line when the caller keeps the graphics screen, else on the text
    // screen at the message position; with `wait` the operator acknowledges it.
    void UtilityMessage(std::string_view text, bool wait);
    // Whether the file at `path` may be written: a new file may; an existing one only when the
    // operator answers Y. A path that cannot even be probed is a failure, reported on the message line.
    OverwriteAnswer OverwriteQuestion(const std::string& path, const std::string& name);

    // "ERR: 57 1130": the error number and the step of the program where it happened.
    std::string errorText(const RunError& e) const;
    // "ERR: 57 ERL: 1230", as the save functions report it.
    std::string errorTextWithLine(const RunError& e) const;

    Shell& sh;
    UtilityRequest request;
    std::array<UtilityArgument, utility_items::kArgumentCount> arguments{};
    int16_t result = 0;
    int16_t reentryValue = 1;
    WorkingDirectories dirs;
    std::string noTracesText;
    // Where the next text-screen message goes; 0 in either clears the screen first.
    int messageRow = 22;
    int messageColumn = 1;
    // The program step running now, reported with a file error.
    int location = 0;
};

}  // namespace aw
