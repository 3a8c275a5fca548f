/*
 * Keys wait in a bounded first-in, first-out buffer. read() loops over tryRead() and asks the
 * source for one event when the buffer yields nothing; events that are not keys are dropped.
 */
#include "platform/keyboard.h"

namespace aw {

void Keyboard::type(Key key) {
    if (buffer_.size() < kBufferSize) buffer_.push_back(key);
}

std::optional<Key> Keyboard::tryRead() {
    runPendingTraps();
    // A trapped key is used up by its trap and the loop goes on: with F1 trapped, F1 then A runs
    // trap 1 and returns A.
    while (!buffer_.empty()) {
        Key k = buffer_.front();
        buffer_.pop_front();
        if (trapped(k.functionKey())) {
            traps_[k.functionKey() - 1]();
            continue;
        }
        return k;
    }
    return std::nullopt;
}

std::optional<Key> Keyboard::takeKey() {
    if (buffer_.empty()) return std::nullopt;
    Key k = buffer_.front();
    buffer_.pop_front();
    return k;
}

Key Keyboard::read() {
    for (;;) {
        if (auto k = tryRead()) return *k;
        if (!source_) throw SessionEnded();
        InputEvent e = source_->next(WaitKind::Key);
        if (e.type == InputEvent::Type::Key) type(e.key);
    }
}

void Keyboard::setTrap(int n, std::function<void()> trap) {
    if (n >= 1 && n <= 10) traps_[n - 1] = std::move(trap);
}

void Keyboard::clearTraps() {
    for (auto& t : traps_) t = nullptr;
    pending_.clear();
}

void Keyboard::runPendingTraps() {
    while (!pending_.empty()) {
        int n = pending_.front();
        pending_.pop_front();
        if (trapped(n)) traps_[n - 1]();
    }
}

}  // namespace aw
