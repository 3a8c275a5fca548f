#pragma once
// The 80 x 25 colour text screen: cells of a code page 437 character and a colour pair.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace aw {

class TextScreen final {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    struct Cell {
        uint8_t ch = ' ';
        uint8_t fg = 7;
        uint8_t bg = 0;
        bool operator==(const Cell&) const = default;
    };

    TextScreen() { clear(); }

    void setColour(int fg, int bg);
    int foreground() const { return fg_; }
    int background() const { return bg_; }
    // Clears in the current colours and homes the cursor.
    void clear();
    // Rows and columns count from 1, as LOCATE does.
    void locate(int row, int column);
    int row() const { return row_; }
    int column() const { return column_; }
    // Writes at the cursor and moves it on; past the last column the text wraps, past the last row
    // the screen scrolls up.
    void print(std::string_view text);
    // Print followed by the end of the line.
    void printLine(std::string_view text = {});
    void newLine();

    // The function-key legend line (row 25) that the original environment showed; our programs
    // only switch it off, and while it is off row 25 is an ordinary row.
    void setKeyLegend(bool on) { keyLegend_ = on; }
    bool keyLegend() const { return keyLegend_; }

    const Cell& cell(int row, int column) const { return cells_[row - 1][column - 1]; }
    // The characters of one row as code page 437 bytes, trailing blanks kept.
    std::string rowText(int row) const;
    // The characters at (row, column .. column + length - 1).
    std::string textAt(int row, int column, int length) const;
    // The whole screen as UTF-8 text, one line a row, trailing blanks dropped.
    std::string dump() const;
    // Bumped on every change, so that a window knows when to repaint.
    uint64_t version() const { return version_; }

private:
    void scrollUp();

    std::array<std::array<Cell, kColumns>, kRows> cells_{};
    int fg_ = 7;
    int bg_ = 0;
    int row_ = 1;
    int column_ = 1;
    bool keyLegend_ = true;
    uint64_t version_ = 0;
};

// Code page 437 byte to its Unicode character, as UTF-8.
std::string cp437ToUtf8(uint8_t ch);

}  // namespace aw
