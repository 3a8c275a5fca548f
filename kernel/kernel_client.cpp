#include "kernel/kernel_client.h"

#include <vector>

namespace aw {

void KernelClient::callWords(uint8_t entryOffset, std::span<int16_t> words) {
    std::array<int16_t*, 32> pointers{};
    for (std::size_t i = 0; i < words.size(); ++i) pointers[i] = &words[i];
    vector_.call(entryOffset, std::span<int16_t* const>(pointers.data(), words.size()));
    afterCall();
}

void KernelClient::RegFamily::ResultBlock(aw::ResultBlock& r) {
    std::array<int16_t*, 7> p{&r.event, &r.status, &r.item, &r.menu, &r.value, &r.x, &r.y};
    c_.vector().call(entry::kRegResultBlock, p);
}

void KernelClient::RegFamily::RecordBlock(RegisteredWords& w) {
    std::array<int16_t*, 16> p{};
    for (int i = 0; i < 16; ++i) p[static_cast<std::size_t>(i)] = &w.R(i);
    c_.vector().call(entry::kRegRecordBlock, p);
}

void KernelClient::RegFamily::KeyCode(int16_t& functionKeyCode) {
    std::array<int16_t*, 1> p{&functionKeyCode};
    c_.vector().call(entry::kRegKeyCode, p);
}

void KernelClient::ParamFamily::Set(int n, int value) {
    std::array<int16_t, 2> w{static_cast<int16_t>(n), static_cast<int16_t>(value)};
    c_.callWords(entry::kParamSet, w);
}

int16_t KernelClient::ParamFamily::Get(int n) {
    std::array<int16_t, 2> w{static_cast<int16_t>(n), 0};
    c_.callWords(entry::kParamGet, w);
    return w[1];
}

void KernelClient::AuxParamFamily::Set(int offset, int value) {
    std::array<int16_t, 2> w{static_cast<int16_t>(offset), static_cast<int16_t>(value)};
    c_.callWords(entry::kAuxParamSet, w);
}

int16_t KernelClient::AuxParamFamily::Get(int offset) {
    std::array<int16_t, 2> w{static_cast<int16_t>(offset), 0};
    c_.callWords(entry::kAuxParamGet, w);
    return w[1];
}

void KernelClient::XferFamily::Put(std::string_view text) { c_.vector().transferPut(text); }

std::string KernelClient::XferFamily::Get(std::size_t size) {
    std::string buffer(size, ' ');
    int16_t length = 0;
    c_.vector().transferGet(buffer, length);
    if (length < 0) length = 0;
    buffer.resize(std::min<std::size_t>(static_cast<std::size_t>(length), buffer.size()));
    return buffer;
}

void KernelClient::KernelFamily::Start() { c_.callWords(entry::kKernelStart, {}); }

void KernelClient::BinFamily::Load(int loadNumber) {
    std::array<int16_t, 1> w{static_cast<int16_t>(loadNumber)};
    c_.callWords(entry::kBinLoad, w);
}

}  // namespace aw
