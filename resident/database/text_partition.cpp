/*
 * Stores layout texts by handle at one capacity unit each: add takes the unit, remove gives it
 * back, and both touch the change mark only on success.
 */
#include "resident/database/text_partition.h"

#include "resident/database/limits.h"

namespace aw::resident {

// Size class, rotation and flags pass unchecked; a text of exactly kTextLength characters still
// fits.
bool TextPartition::valid(const LayoutText& t) {
    using namespace limits;
    return coord(t.x) && coord(t.y) && layer(t.layer) && t.text.size() <= kTextLength;
}

int16_t TextPartition::add(int16_t h, LayoutText t) {
    if (!valid(t) || !capacity_.fits(1) || !table_.makeRoom()) return 0;
    if (h == 0) {
        h = table_.freeHandle(1, [](int16_t) { return true; });
        if (h == 0) return 0;
    } else if (h < 0 || table_.contains(h)) {
        // A caller's own handle must be positive and unused; an existing text is never replaced.
        return 0;
    }
    table_.add(h, std::make_unique<LayoutText>(std::move(t)));
    capacity_.take(1);
    mark_.touch();
    return h;
}

bool TextPartition::remove(int16_t t) {
    if (!table_.remove(t)) return false;
    capacity_.give(1);
    mark_.touch();
    return true;
}

std::optional<TextPartition::Hit> TextPartition::next(int p) const {
    return table_.next(p, [](int16_t, const LayoutText&) { return true; });
}

// Returns all units at once, without touching the mark.
void TextPartition::clear() {
    table_.clear();
    capacity_.reset();
}

}  // namespace aw::resident
