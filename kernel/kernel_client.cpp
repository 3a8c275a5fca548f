/*
 * Turns typed requests into calls of the kernel vector, which takes pointers to 16-bit words. Most
 * calls pass through callWords(), which ends with the afterCall() hook. The registrations and the
 * transfer-buffer functions go to the vector directly, so the hook does not run after them.
 */
#include "kernel/kernel_client.h"

#include <algorithm>

namespace aw {

// Takes at most 32 words, the size of the pointer array. Results written through the pointers land
// in the caller's words before the hook runs.
void KernelClient::callWords(uint8_t entryOffset, std::span<int16_t> words) {
    // Only the first words.size() pointers are handed on: the rest stay unset.
    std::array<int16_t*, 32> pointers;
    for (std::size_t i = 0; i < words.size(); ++i) pointers[i] = &words[i];
    vector_.call(entryOffset, std::span<int16_t* const>(pointers.data(), words.size()));
    afterCall();
}

void KernelClient::RegFamily::ResultBlock(aw::ResultBlock& r) {
    c_.callRegistering<Op::Reg_ResultBlock>(
        std::array<int16_t*, 7>{&r.event, &r.status, &r.item, &r.menu, &r.value, &r.x, &r.y});
}

void KernelClient::RegFamily::RecordBlock(RegisteredWords& w) {
    std::array<int16_t*, 16> p{};
    for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = &w.R(i);
    c_.callRegistering<Op::Reg_RecordBlock>(p);
}

void KernelClient::RegFamily::KeyCode(int16_t& functionKeyCode) {
    c_.callRegistering<Op::Reg_KeyCode>(std::array<int16_t*, 1>{&functionKeyCode});
}

void KernelClient::ParamFamily::Set(int n, int value) {
    invokeOperation<Op::Param_Set>(c_, n, value);
}

// The kernel answers through the second word's pointer, so w[1] starts as a placeholder and is
// read back after the call.
int16_t KernelClient::ParamFamily::Get(int n) {
    std::array<int16_t, 2> w{static_cast<int16_t>(n), 0};
    c_.callFixed<Op::Param_Get>(w);
    return w[1];
}

void KernelClient::AuxParamFamily::Set(int offset, int value) {
    invokeOperation<Op::AuxParam_Set>(c_, offset, value);
}

int16_t KernelClient::AuxParamFamily::Get(int offset) {
    std::array<int16_t, 2> w{static_cast<int16_t>(offset), 0};
    c_.callFixed<Op::AuxParam_Get>(w);
    return w[1];
}

static_assert(spec(Op::Xfer_Put).form == Form::String && spec(Op::Xfer_Get).form == Form::String);

void KernelClient::XferFamily::Put(std::string_view text) {
    c_.vector().transferPut(text);
}

// The reported length is clamped to the buffer: with size 16, a length of 20 gives 16 characters
// and -1 gives an empty string.
std::string KernelClient::XferFamily::Get(std::size_t size) {
    std::string buffer(size, ' ');
    int16_t length = 0;
    c_.vector().transferGet(buffer, length);
    if (length < 0) length = 0;
    buffer.resize(std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size()));
    return buffer;
}

}  // namespace aw
