#pragma once
// The vector of kernel entries as the programs see it: a far call to a fixed entry offset with the
// caller's words passed by reference, and the two string entries of the transfer buffer. The offsets
// and the forms of the words are the operation table's.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace aw {

class KernelVector {
public:
    virtual ~KernelVector() = default;
    // One call of entry `offset` with the caller's words; a multiplexed entry gets the function code
    // first and the ArgumentCount last.
    virtual void call(uint8_t offset, std::span<int16_t* const> words) = 0;
    // Xfer.Put: the string into the transfer buffer.
    virtual void transferPut(std::string_view text) = 0;
    // Xfer.Get: the transfer buffer over the start of the caller's blank-filled buffer; length written.
    virtual void transferGet(std::string& buffer, int16_t& length) = 0;
};

}  // namespace aw
