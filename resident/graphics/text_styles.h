#pragma once
// The text styles: for each of the seven layout text classes (and, kept apart, the seven schematic
// classes) a width code and a height code of 1..100. A layout class is 6 x height code mils high and
// its characters 4 x width code mils wide.
#include <array>

namespace aw::resident {

struct TextStyle {
    int width = 10;
    int height = 10;
};

class TextStyleTable final {
public:
    static constexpr int kClasses = 7;
    static constexpr bool validClass(int i) { return i >= 1 && i <= kClasses; }
    static constexpr bool validCode(int c) { return c >= 1 && c <= 100; }

    const TextStyle& style(int i) const {
        return styles_[static_cast<std::size_t>(validClass(i) ? i - 1 : 0)];
    }
    bool set(int i, int width, int height) {
        if (!validClass(i) || !validCode(width) || !validCode(height)) return false;
        styles_[static_cast<std::size_t>(i - 1)] = {width, height};
        return true;
    }

    static constexpr int heightMils(const TextStyle& s) { return 6 * s.height; }
    static constexpr int widthMils(const TextStyle& s) { return 4 * s.width; }

private:
    std::array<TextStyle, kClasses> styles_{TextStyle{5, 5},   TextStyle{8, 8},   TextStyle{10, 10},
                                            TextStyle{12, 12}, TextStyle{15, 15}, TextStyle{20, 20},
                                            TextStyle{25, 25}};
};

}  // namespace aw::resident
