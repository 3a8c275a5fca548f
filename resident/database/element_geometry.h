#pragma once
// Extents of symbol elements and their transformation under a placement.
#include <array>
#include <cstdint>

#include "resident/database/geometry.h"
#include "resident/database/symbol_records.h"

namespace aw::resident {

// Character width and height in mils of the layout text size classes 1..7 (a TEXT element's extent
// runs its length times the character width along its rotation).
struct TextMetrics {
    std::array<int16_t, 8> charWidth{0, 10, 20, 30, 40, 50, 60, 70};
    std::array<int16_t, 8> height{0, 10, 20, 30, 40, 50, 60, 70};
    bool operator==(const TextMetrics&) const = default;
};

// The geometric box of an element in symbol coordinates: RECT far corner, arc and circle radius,
// TEXT by size class and length. Widths are not included.
LayoutBox elementExtent(const Element& e, const TextMetrics& metrics);

// The element as it lies on the board under the placement: points transformed, RECT as the
// transformed corner and the signed size to the transformed far corner, ARC start turned with the
// placement (and reflected when mirrored), TEXT rotation turned; layers seen from the mirrored side.
Element placeElement(const Element& e, const Placement& place);

}  // namespace aw::resident
