#pragma once
// The speaker: every tone is recorded (frequency and length in clock ticks of 1/18.2 s), and a
// window front end may sound it.
#include <functional>
#include <vector>

namespace aw {

struct Tone {
    int hertz = 0;
    double ticks = 0;
    bool operator==(const Tone&) const = default;
};

class Speaker final {
public:
    static constexpr double kTicksPerSecond = 18.2;

    void sound(int hertz, double ticks) {
        tones_.push_back({hertz, ticks});
        if (listener_) listener_(tones_.back());
    }
    // The short beep of the text screen: 800 Hz for a quarter second.
    void beep() { sound(800, 0.25 * kTicksPerSecond); }

    const std::vector<Tone>& tones() const { return tones_; }
    void clearRecord() { tones_.clear(); }
    void setListener(std::function<void(const Tone&)> l) { listener_ = std::move(l); }

private:
    std::vector<Tone> tones_;
    std::function<void(const Tone&)> listener_;
};

}  // namespace aw
