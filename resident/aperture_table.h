#pragma once
// The kernel's ApertureTable: for sizes 0..255 the line, round and square D-codes and the usage flags
// of the aperture check. It lives for the whole session; Kernel.Start keeps it.
#include <array>
#include <cstdint>
#include <optional>

namespace aw::resident {

class ApertureTableState final {
public:
    static constexpr int kSizes = 256;
    static constexpr int kColumns = 4;  // 0 line, 1 round, 2 square D-code, 3 usage flags

    static bool inRange(int size, int column) {
        return size >= 0 && size < kSizes && column >= 0 && column < kColumns;
    }

    bool set(int size, int column, int16_t value) {
        if (!inRange(size, column)) return false;
        cells_[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)] = value;
        return true;
    }
    std::optional<int16_t> get(int size, int column) const {
        if (!inRange(size, column)) return std::nullopt;
        return cells_[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)];
    }
    // The lowest size 1..255 whose column holds the D-code; size 0 is no aperture.
    std::optional<int16_t> findSize(int16_t dcode, int column) const {
        if (column < 0 || column >= kColumns) return std::nullopt;
        for (int size = 1; size < kSizes; ++size)
            if (cells_[static_cast<std::size_t>(size)][static_cast<std::size_t>(column)] == dcode)
                return static_cast<int16_t>(size);
        return std::nullopt;
    }

private:
    std::array<std::array<int16_t, kColumns>, kSizes> cells_{};
};

}  // namespace aw::resident
