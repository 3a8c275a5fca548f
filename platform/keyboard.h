#pragma once
// The keyboard with its BIOS buffer and the function-key traps of the running program.
#include <array>
#include <deque>
#include <functional>
#include <optional>

#include "platform/input_source.h"
#include "platform/keys.h"

namespace aw {

class Keyboard final {
public:
    static constexpr std::size_t kBufferSize = 15;  // the BIOS buffer holds fifteen keys

    explicit Keyboard(InputSource* source = nullptr) : source_(source) {}
    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    // A key typed by the operator (front ends); a full buffer drops it, as the BIOS does.
    void type(Key key);
    // Read one key without waiting (the buffer only; never asks the source).
    std::optional<Key> tryRead();
    // Take the next key of the buffer as it is, trapped or not (the kernel's waits, which note a
    // trapped key's trap for the step boundary instead of running it inside the call).
    std::optional<Key> takeKey();
    // Wait for a key. Keys whose trap is on never come out: their trap runs instead.
    Key read();
    // Empty the BIOS buffer (head := tail).
    void flushBuffer() { buffer_.clear(); }
    std::size_t buffered() const { return buffer_.size(); }

    // Function-key traps of the running program: n = 1..10.
    void setTrap(int n, std::function<void()> trap);
    void clearTraps();
    bool trapped(int n) const { return n >= 1 && n <= 10 && static_cast<bool>(traps_[n - 1]); }
    // Note a trapped key that arrived inside a kernel wait; it runs at the next step boundary.
    void notePendingTrap(int n) { pending_.push_back(n); }
    // Runs the traps of keys that arrived since the last step boundary.
    void runPendingTraps();

private:
    InputSource* source_;
    std::deque<Key> buffer_;
    std::array<std::function<void()>, 10> traps_{};
    std::deque<int> pending_;
};

}  // namespace aw
