#pragma once
// What a component placed over the artwork covers, and the exchange that removes the artwork it
// now stands for: the artwork flashes under its pins, the trace segments its conductor lines lie
// on, and the artwork lines and boxes its outline lines and boxes lie on. Coincidence is exact: to
// the mil.
#include <array>
#include <cstdint>
#include <string_view>

#include "shell/shell.h"

namespace aw {

// What lies under the pins of a component, as a set of bits.
namespace pad_cover {
inline constexpr int16_t kArtworkPad = 1;  // a pin lies on an artwork flash
inline constexpr int16_t kNothing = 2;     // a pin lies on nothing (or on a pad component's reference)
inline constexpr int16_t kLayoutPin = 4;   // a pin lies on a pin of another component
}  // namespace pad_cover

// The text of each bit set 0..7 ("" for a component without pins).
inline constexpr std::array<std::string_view, 8> kPadCoverMessages{
    "",
    "ALL pads cover ARTWORK pads",
    "NO pads cover ARTWORK pads",
    "NOT ALL pads cover ARTWORK pads",
    "ALL pads cover other LAYOUT component pads",
    "ALL pads cover LAYOUT component&ARTWORK pads",
    "SOME pads cover LAYOUT component pads",
    "SOME pads cover LAYOUT component&ARTWORK pads",
};

// The bits of what the component's pins lie on, among the components shown; the component itself
// is hidden meanwhile.
int16_t PadCoverTest(Shell& shell, int16_t component);

// Removes the artwork the component covers, in three passes: flashes, conductor pieces, outline
// lines and boxes. The caller draws the component and removes leftover pad components afterwards.
void ExchangeAndPlace(Shell& shell, int16_t component);

}  // namespace aw
