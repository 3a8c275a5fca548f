#pragma once
// The hand-over between programs through numbered kernel items that survive a chain: the return
// address (item 9979) that a service program goes back to, and the call of the general utilities
// program AWTOOLS with its request (item 9980) and up to nine arguments (items 9981 to 9989).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/parameter_map.h"

namespace aw {

class Shell;

namespace handover {
inline constexpr int kUtilityArgCount = kernel_item::kUtilityArgItems.count;
inline constexpr std::string_view kUtilitiesProgram = "AWTOOLS";
inline constexpr std::string_view kMainMenuProgram = "AWMENU";
}  // namespace handover

// UtilityFunction values.
namespace utility_function {
inline constexpr int16_t kLoadDatabase = 1;
inline constexpr int16_t kSaveDatabase = 2;
inline constexpr int16_t kLists = 3;
inline constexpr int16_t kScreenHardcopy = 4;
inline constexpr int16_t kSaveSymbolFiles = 5;
inline constexpr int16_t kNothing = 6;
inline constexpr int16_t kShowTextFile = 7;
inline constexpr int16_t kLoadSymbolFile = 8;
}  // namespace utility_function

// What a caller asks of the utilities.
struct UtilityCall {
    int16_t waitFlag = 0;          // every caller passes 0
    int16_t keepGraphicsFlag = 0;  // 1: the caller stays on the graphics screen and has named the file
    int16_t function = 0;
    int16_t subFunction = 0;                                        // 1 with function 1, 0 otherwise
    std::array<std::string, handover::kUtilityArgCount> arguments;  // A1 .. A9
    // The library update program blank-pads or cuts every argument to 8 characters.
    bool fitArguments = false;
};

// What the utilities answered.
struct UtilityReply {
    int16_t function = 0;
    int16_t subFunction = 0;
    int16_t result = 0;  // 0 done, 1 failed or refused
};

// The argument as AWTOOLS reads it: the first 8 characters, blank-padded.
std::string fitUtilityArgument(std::string_view argument);

// Leaves the program's own name in the return address item and chains to `serviceProgram`. A failed
// chain is the caller's run-time error.
[[noreturn]] void ReturnAddressSet(Shell& sh, std::string_view serviceProgram);
// The name to go back to, which removes the item; AWMENU when there is none.
std::string ReturnAddressTake(Shell& sh);

// Writes the request and its arguments and chains to AWTOOLS. When AWTOOLS cannot be started, the
// items go again and the caller starts afresh as if nothing had been asked.
[[noreturn]] void CallUtilities(Shell& sh, const UtilityCall& call);
// Deletes items 9980 to 9989, so that nothing of an interrupted hand-over survives.
void ClearUtilityBlock(Shell& sh);
// Reads and deletes the reply; all zeros when there is none.
UtilityReply UtilityReplyRead(Shell& sh);

}  // namespace aw
