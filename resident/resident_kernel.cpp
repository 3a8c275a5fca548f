#include "resident/resident_kernel.h"

#include <algorithm>

#include "platform/keyboard.h"

namespace aw::resident {

namespace {
constexpr uint32_t lookupKey(uint8_t entryOffset, int16_t code, int16_t sub) {
    return (static_cast<uint32_t>(entryOffset) << 24) | (static_cast<uint32_t>(static_cast<uint16_t>(code)) << 8) |
           static_cast<uint8_t>(sub);
}
}  // namespace

ResidentKernel::ResidentKernel(KernelDevices devices, KernelConfig config)
    : devices_(devices), config_(std::move(config)) {
    for (std::size_t i = 0; i < kOpCount; ++i) {
        const auto& s = kOperations[i];
        lookup_.emplace(lookupKey(s.entry, s.code, s.subCode), static_cast<Op>(i));
    }
    registerAllOperations(handlers_);

    for (const auto& [n, preset] : config_.slots)
        if (n >= 0 && n < kSlotCount) slots_[static_cast<std::size_t>(n)] = {preset.text, preset.number};
    for (const auto& [k, v] : config_.initialWords) params_.setWord(k, v);
    for (const auto& [k, v] : config_.initialBytes) params_.setByte(k, v);
    items_.setCapacity(static_cast<std::size_t>(config_.capacity("ITEMS", 4096)),
                       static_cast<std::size_t>(config_.capacity("ITEMENTRIES", 16384)));
    params_.setByte(202, config_.expandedMemory() ? 3 : 1);
    graphics_.viewWidth = config_.windowWidth;
    graphics_.viewHeight = config_.windowHeight;
}

ResidentKernel::~ResidentKernel() = default;

void ResidentKernel::fault(const std::string& what) {
    if (strict_) throw BindingFault(what);
    words_.status(1);
}

void ResidentKernel::setTransfer(std::string_view text) {
    transfer_.assign(text.substr(0, std::min(text.size(), kTransferBufferSize)));
}

void ResidentKernel::transferPut(std::string_view text) { setTransfer(text); }

void ResidentKernel::transferGet(std::string& buffer, int16_t& length) {
    std::size_t n = std::min(transfer_.size(), buffer.size());
    std::copy_n(transfer_.begin(), n, buffer.begin());
    length = static_cast<int16_t>(n);
}

void ResidentKernel::call(uint8_t offset, std::span<int16_t* const> words) {
    switch (offset) {
        case entry::kRegResultBlock:
        case entry::kParamSet:
        case entry::kParamGet:
        case entry::kRegKeyCode:
        case entry::kAuxParamSet:
        case entry::kAuxParamGet:
        case entry::kKernelStart:
        case entry::kBinLoad:
        case entry::kRegRecordBlock:
            callFixed(offset, words);
            return;
        default:
            callMultiplexed(offset, words);
    }
}

void ResidentKernel::callFixed(uint8_t offset, std::span<int16_t* const> words) {
    auto need = [&](std::size_t n) {
        if (words.size() == n) return true;
        fault("entry " + std::to_string(offset) + " takes " + std::to_string(n) + " words");
        return false;
    };
    switch (offset) {
        case entry::kRegResultBlock:
            if (need(7)) {
                std::array<int16_t*, 7> w{};
                std::copy(words.begin(), words.end(), w.begin());
                words_.registerResult(w);
            }
            return;
        case entry::kRegRecordBlock:
            if (need(16)) {
                if (words[0] != words_.statusWord()) {
                    fault("Reg.RecordBlock: R0 is not the ResultBlock Status word");
                    return;
                }
                std::array<int16_t*, 16> w{};
                std::copy(words.begin(), words.end(), w.begin());
                words_.registerRecord(w);
            }
            return;
        case entry::kRegKeyCode:
            if (need(1)) words_.registerKeyCode(words[0]);
            return;
        case entry::kParamSet:
            if (need(2)) params_.setByte(*words[0], *words[1]);
            return;
        case entry::kParamGet:
            if (need(2)) *words[1] = params_.byte(*words[0]);
            return;
        case entry::kAuxParamSet:
            if (need(2) && *words[0] % 2 == 0) params_.setWord(*words[0], *words[1]);
            return;
        case entry::kAuxParamGet:
            if (need(2)) *words[1] = *words[0] % 2 == 0 ? params_.word(*words[0]) : int16_t{0};
            return;
        case entry::kKernelStart:
            if (need(0)) kernelStart();
            return;
        case entry::kBinLoad:
            if (need(1)) loadModule(*this, *words[0]);
            return;
        default:
            fault("no such entry");
    }
}

void ResidentKernel::callMultiplexed(uint8_t offset, std::span<int16_t* const> words) {
    if (words.empty()) {
        fault("empty call");
        return;
    }
    const bool fixedForm = offset == entry::kSlot || offset == entry::kDirList;
    int16_t code = *words[0];
    int16_t sub = -1;
    if (offset == entry::kGraphics && code == 27) {
        if (words.size() < 2) {
            fault("code 27 without a sub-code");
            return;
        }
        sub = *words[1];
    }
    auto it = lookup_.find(lookupKey(offset, code, sub));
    if (it == lookup_.end()) {
        fault("entry " + std::to_string(offset) + ": unknown function code " + std::to_string(code) +
              (sub >= 0 ? " / " + std::to_string(sub) : ""));
        return;
    }
    Op op = it->second;
    const OperationSpec& s = spec(op);
    std::span<int16_t* const> formWords = words;
    if (fixedForm) {
        std::size_t need = offset == entry::kSlot ? 2 : 5;
        if (words.size() != need) {
            fault(std::string(operationName(op)) + ": wrong number of words");
            return;
        }
    } else {
        int count = *words.back();
        formWords = words.first(words.size() - 1);
        if (count != static_cast<int>(formWords.size()) || !s.accepts(count)) {
            fault(std::string(operationName(op)) + ": ArgumentCount " + std::to_string(count) +
                  " is not a form of the operation");
            return;
        }
    }
    KernelCall c(op, formWords);
    words_.status(0);
    if (OperationHandler h = handlers_[static_cast<std::size_t>(op)]) {
        h(*this, c);
    } else {
        unanswered_.set(static_cast<std::size_t>(op));
        words_.status(1);
    }
}

void ResidentKernel::kernelStart() {
    graphics_.messageLine.clear();
    graphics_.promptField.clear();
    for (auto& hook : startHooks_) hook();
}

bool ResidentKernel::serviceEnabled(ServiceKind kind) const {
    return std::any_of(services_.begin(), services_.end(), [&](const auto& s) { return s.second.first == kind; });
}

void ResidentKernel::enableService(int16_t loadNumber, ServiceKind kind, std::string name) {
    services_[loadNumber] = {kind, std::move(name)};
}

}  // namespace aw::resident
