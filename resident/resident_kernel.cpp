/*
 * Carries calls from programs to their handlers. call() finds the operation from the entry offset
 * and the words, checks the words against its form and passes them to dispatch(), which runs the
 * handler from the table. Faults on the way meet in bindingFault(). The rest sets up the kernel's
 * state from its configuration and keeps the table of enabled services.
 */
#include "resident/resident_kernel.h"

#include <algorithm>
#include <atomic>

#include "platform/keyboard.h"

namespace aw::resident {

namespace {

// High digit first: 79 gives 79 >> 4 = 4 and 79 & 15 = 15, so "0x4F".
std::string hex(uint8_t offset) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[offset >> 4] + kDigits[offset & 15];
}

// Why a call's words name no operation of the table.
std::string unknownCall(uint8_t offset, std::span<int16_t* const> words) {
    // Tells an offset that no operation uses from a valid one whose function code is wrong, so the
    // message names the right culprit.
    const bool known = std::any_of(std::begin(kOperations), std::end(kOperations),
                                   [&](const OperationSpec& s) { return s.entry == offset; });
    std::string what = "entry " + hex(offset);
    if (!known) return what + ": no such entry";
    if (words.empty()) return what + ": a call without its function code";
    what += ": unknown function code " + std::to_string(*words[0]);
    if (words.size() > 1) what += " (next word " + std::to_string(*words[1]) + ")";
    return what;
}

}  // namespace

ResidentKernel::ResidentKernel(KernelDevices devices, KernelConfig config)
    : devices_(devices), config_(std::move(config)), handlers_(operationHandlers()) {
    for (const auto& [n, preset] : config_.slots)
        if (n >= 0 && n < kSlotCount) slots_[static_cast<std::size_t>(n)] = {preset.text, preset.number};
    // The order decides overlaps, as words and bytes share storage: word 10 = 258 stores 2 and 1,
    // then byte 11 = 5 makes the word 1282. The memory configuration byte is written later still
    // and overrides both.
    for (const auto& [k, v] : config_.initialWords) params_.setWord(k, v);
    for (const auto& [k, v] : config_.initialBytes) params_.setByte(k, v);
    items_.setCapacity(static_cast<std::size_t>(config_.capacity("ITEMS", 4096)),
                       static_cast<std::size_t>(config_.capacity("ITEMENTRIES", 16384)));
    params_.setByte(param_byte::kMemoryConfiguration, config_.expandedMemory() ? 3 : 1);
    graphics_.viewWidth = config_.windowWidth;
    graphics_.viewHeight = config_.windowHeight;
}

ResidentKernel::~ResidentKernel() {
    // A room made later may lean on one made before it: they go in the reverse order.
    for (auto it = roomsMade_.rbegin(); it != roomsMade_.rend(); ++it) rooms_[*it].reset();
}

// The counter serves all kernels of the process, and being atomic it never gives two threads the
// same slot.
std::size_t ResidentKernel::nextRoomSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

// Throws only in strict mode. Otherwise it returns with Status 1, so a caller must leave by itself
// after a fault.
void ResidentKernel::bindingFault(const std::string& what) {
    if (strict_) throw BindingFault(what);
    words_.status(1);
}

void ResidentKernel::setTransfer(std::string_view text) {
    transfer_.assign(text.substr(0, std::min(text.size(), kTransferBufferSize)));
}

// This and transferGet go straight to dispatch(), so the word checks and the clearing of Status in
// call() do not apply to them.
void ResidentKernel::transferPut(std::string_view text) {
    dispatch(KernelCall(Op::Xfer_Put, {}, text));
}

void ResidentKernel::transferGet(std::string& buffer, int16_t& length) {
    std::array<int16_t*, 1> lengthWord{&length};
    dispatch(KernelCall(Op::Xfer_Get, lengthWord, {}, &buffer));
}

void ResidentKernel::call(uint8_t offset, std::span<int16_t* const> words) {
    const std::optional<Op> op = operationOf(offset, words);
    if (!op) return bindingFault(unknownCall(offset, words));
    const OperationSpec& s = spec(*op);
    auto fault = [&](const std::string& what) { bindingFault(std::string(operationName(*op)) + what); };
    std::span<int16_t* const> formWords = words;
    switch (s.form) {
        case Form::String:
            return fault(": a string entry takes no words");
        case Form::Words:
            if (words.size() != static_cast<std::size_t>(s.words))
                return fault(" takes " + std::to_string(s.words) + " words, not " +
                             std::to_string(words.size()));
            break;
        case Form::Counted: {
            // The last word counts the words before it: five words must end in 4. The handler gets
            // only those four, without the count.
            const int count = *words.back();
            formWords = words.first(words.size() - 1);
            if (count != static_cast<int>(formWords.size()) || !s.accepts(count))
                return fault(": ArgumentCount " + std::to_string(count) + " is not a form of the operation");
            break;
        }
    }
    // Every operation of a multiplexed entry sets Status; the fixed entries write only their own words.
    if (s.hasCode()) words_.status(0);
    // Status is cleared before this, not after, so that what the handler writes there survives;
    // menuGetEntry, for one, returns a text number in it.
    dispatch(KernelCall(*op, formWords));
}

void ResidentKernel::dispatch(const KernelCall& c) {
    // An empty slot is reported as a fault instead of being called.
    if (OperationHandler h = handlers_[static_cast<std::size_t>(c.op())]) return h(*this, c);
    bindingFault(std::string(operationName(c.op())) + ": no handler");
}

// The lines are cleared before the hooks run, so text that a hook puts there stays.
void ResidentKernel::start() {
    graphics_.messageLine.clear();
    graphics_.promptField.clear();
    for (auto& hook : startHooks_) hook();
}

bool ResidentKernel::serviceEnabled(ServiceKind kind) const {
    // Services are keyed by load number, so a kind counts as enabled while at least one number
    // holds it.
    return std::any_of(services_.begin(), services_.end(),
                       [&](const auto& s) { return s.second.first == kind; });
}

// Using a load number again replaces the service it held.
void ResidentKernel::enableService(int16_t loadNumber, ServiceKind kind, std::string name) {
    services_[loadNumber] = {kind, std::move(name)};
}

}  // namespace aw::resident
