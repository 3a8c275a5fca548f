#pragma once
// The flashes of an artwork into the layout database as artwork pad components: components marked
// "@GRB" whose symbol of the same name holds the flashes of one pad aperture as entries, at most a
// thousand a component. A flash that falls on a pin already in the database (flashed by the
// artwork of another layer group) is merged into that pin, so that one pin collects the pad sizes
// and square-pad bits of every layer group it was flashed on.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "artwork/artwork_loader.h"

namespace aw {

class Shell;

// The longest serial a name can carry: 99 components of an aperture in one load.
inline constexpr int kMaxPadSerial = 99;

// The name of the artwork pad component (and its symbol) of serial k of a D-code: "D", the digits
// filled with "_" to four characters, then the serial in two digits (D12_01, D5__01, D12301). A
// D-code of four or five digits keeps all of them (D123401), so that no two D-codes share a name.
// Nothing for a serial the two digits cannot hold.
std::optional<std::string> ArtworkPadSymbolName(int16_t dcode, int serial);

// A pin at a position as the builder finds it: the nearest pin of a shown component within the
// tolerance. The reference entry of an artwork pad component is no pin here: a flash at 0,0 is a
// flash like any other.
struct PinAt {
    int16_t component = 0;
    int16_t pin = 0;
};
std::optional<PinAt> FlashPinAt(Shell& sh, int16_t x, int16_t y, int16_t tolerance);

class ArtworkPadLoader final {
public:
    ArtworkPadLoader(Shell& shell, BuilderValues& values, ArtworkLoadFrame& frame)
        : sh_(shell), v_(values), frame_(frame) {}

    // The whole load, from the artwork's lists to ArtworkLoadDone or ArtworkLoadAbort.
    void Load();

private:
    // The components and symbols of every aperture with flashes; 0, or 1 (symbols full) or 2
    // (components full).
    int16_t ArtworkPadComponentSetup();
    bool ArtworkPadMerge(BoardPosition at);
    // 0 added; 1 the symbol is missing; 2 the symbol memory refused the entry.
    int16_t ArtworkPadAdd(BoardPosition at);
    int16_t squareBit() const;

    Shell& sh_;
    BuilderValues& v_;
    ArtworkLoadFrame& frame_;
    // The aperture of the last flash, rounded as it goes into the database.
    std::optional<int16_t> dcode_;
    std::size_t entry_ = 0;
    int16_t size_ = 0;
    bool square_ = false;
    int16_t hole_ = 0;
    int16_t category_ = 0;
    // The symbol of the last name looked up, and its entry count.
    std::string symbolName_;
    int16_t symbol_ = 0;
    int16_t symbolEntries_ = 0;
};

}  // namespace aw
