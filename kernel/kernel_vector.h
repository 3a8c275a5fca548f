#pragma once
// The vector of kernel entries as the programs see it: a far call to a fixed entry offset with the
// caller's words passed by reference, and the two string entries of the transfer buffer.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace aw {

namespace entry {
inline constexpr uint8_t kSlot = 0x00;
inline constexpr uint8_t kGraphics = 0x06;
inline constexpr uint8_t kRegResultBlock = 0x12;
inline constexpr uint8_t kParamSet = 0x15;
inline constexpr uint8_t kParamGet = 0x18;
inline constexpr uint8_t kItems = 0x21;
inline constexpr uint8_t kDirList = 0x24;
inline constexpr uint8_t kXferPut = 0x2A;
inline constexpr uint8_t kXferGet = 0x30;
inline constexpr uint8_t kRegKeyCode = 0x33;
inline constexpr uint8_t kAuxParamSet = 0x36;
inline constexpr uint8_t kAuxParamGet = 0x39;
inline constexpr uint8_t kKernelStart = 0x3F;
inline constexpr uint8_t kBinLoad = 0x42;
inline constexpr uint8_t kDbTexts = 0x45;
inline constexpr uint8_t kRegRecordBlock = 0x48;
inline constexpr uint8_t kDbSymbols = 0x4B;
inline constexpr uint8_t kDbComponents = 0x4E;
inline constexpr uint8_t kDbTraces = 0x51;
inline constexpr uint8_t kDbDevices = 0x54;
inline constexpr uint8_t kDbPinNets = 0x57;
inline constexpr uint8_t kDbNets = 0x5A;
inline constexpr uint8_t kDbVias = 0x5D;
inline constexpr uint8_t kDbJob = 0x60;
}  // namespace entry

class KernelVector {
public:
    virtual ~KernelVector() = default;
    // One call of entry `offset` with the caller's words; a multiplexed entry gets the function code
    // first and the ArgumentCount last.
    virtual void call(uint8_t offset, std::span<int16_t* const> words) = 0;
    // Entry 0x2A: the string into the transfer buffer.
    virtual void transferPut(std::string_view text) = 0;
    // Entry 0x30: the transfer buffer over the start of the caller's blank-filled buffer; length written.
    virtual void transferGet(std::string& buffer, int16_t& length) = 0;
};

}  // namespace aw
