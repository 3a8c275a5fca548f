/*
 * Keeps the list of text zones, paints the cursor colours on the current one and turns one
 * keyboard or mouse step into a poll answer. poll repaints the cursor, then takes a buffered key
 * or, failing that, one event from the keyboard's source, and builds its answer with hover or
 * pick. The mouse position and the current zone are separate state: the arrow keys move only the
 * current zone. Changes to the zones or the current number go through drawCursor or
 * restorePainted, so that painted_ keeps matching what was put on the screen.
 */
#include "resident/text_zones.h"

#include <algorithm>

#include "platform/keyboard.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

bool onScreen(int row, int column) {
    return row >= 1 && row <= TextScreen::kRows && column >= 1 && column <= TextScreen::kColumns;
}

// The cells of a zone that lie on the screen: from its column to the row's end at most.
int visibleLength(const TextZone& z) {
    if (z.row < 1 || z.row > TextScreen::kRows || z.length <= 0) return 0;
    // If the screen has 80 columns, a zone at column 78 of length 5 ends at min(82, 80) = 80 and
    // shows 3 cells. One at column -1 of length 4 runs from 1 to 2 and shows 2.
    int first = std::max(z.column, 1);
    int last = std::min(z.column + z.length - 1, TextScreen::kColumns);
    return last >= first ? last - first + 1 : 0;
}

// Puts one cell without disturbing the program's text cursor and colours.
void putCell(TextScreen& screen, int row, int column, const TextScreen::Cell& cell) {
    const int savedRow = screen.row();
    const int savedColumn = screen.column();
    const int fg = screen.foreground();
    const int bg = screen.background();
    screen.locate(row, column);
    screen.setColour(cell.fg, cell.bg);
    screen.print(std::string(1, static_cast<char>(cell.ch)));
    if (savedColumn > TextScreen::kColumns) {
        // The cursor rested after the last column: writing that cell again as it is puts it back.
        const TextScreen::Cell last = screen.cell(savedRow, TextScreen::kColumns);
        screen.locate(savedRow, TextScreen::kColumns);
        screen.setColour(last.fg, last.bg);
        screen.print(std::string(1, static_cast<char>(last.ch)));
    } else {
        screen.locate(savedRow, savedColumn);
    }
    // The colours go back last, since the branch above may have set those of the row's last cell.
    screen.setColour(fg, bg);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a plain cast would give -25536.
int16_t word(int v) {
    return static_cast<int16_t>(std::clamp(v, -32768, 32767));
}

}  // namespace

// The end is exclusive: column 10 with length 3 holds 10, 11 and 12, and a length of 0 holds
// nothing.
bool TextZone::contains(int c, int r) const {
    return r == row && c >= column && c < column + length;
}

TextZones::TextZones(ResidentKernel& kernel) : kernel_(kernel) {
    // The hook keeps a pointer to this object, which stays valid because the kernel keeps a room
    // for the whole session.
    kernel_.onStart([this] {
        forgetAll();
        mouse_.reset();
    });
}

void TextZones::define(TextZone zone) {
    // Redefining a zone that was switched off turns it on again.
    zone.on = true;
    auto it = std::find_if(zones_.begin(), zones_.end(),
                           [&](const TextZone& z) { return z.number == zone.number; });
    if (it != zones_.end())
        *it = zone;
    else
        zones_.push_back(zone);
    // The new definition may move the current zone, or supply one whose number setCurrent stored
    // earlier.
    drawCursor();
}

void TextZones::forgetAll() {
    restorePainted();
    zones_.clear();
    current_ = 0;
}

void TextZones::setOn(int16_t number, bool on) {
    for (TextZone& z : zones_)
        if (z.number == number) z.on = on;
    drawCursor();
}

void TextZones::setCurrent(int16_t number) {
    current_ = number;
    drawCursor();
}

const TextZone* TextZones::find(int16_t number) const {
    for (const TextZone& z : zones_)
        if (z.number == number) return &z;
    return nullptr;
}

// Searches from the back so that later zones win. A redefined zone keeps its old place and so does
// not rise above its neighbours. Off zones are passed over, which lets an on zone beneath them be
// found.
const TextZone* TextZones::at(int column, int row) const {
    for (auto it = zones_.rbegin(); it != zones_.rend(); ++it)
        if (it->on && it->contains(column, row)) return &*it;
    return nullptr;
}

std::string TextZones::text(const TextZone& zone) const {
    const TextScreen* screen = kernel_.devices().text;
    if (!screen || zone.length <= 0) return {};
    return screen->textAt(zone.row, zone.column, zone.length);
}

void TextZones::restorePainted() {
    TextScreen* screen = kernel_.devices().text;
    if (!painted_ || !screen) {
        painted_.reset();
        return;
    }
    for (std::size_t i = 0; i < painted_->before.size(); ++i) {
        int column = painted_->column + static_cast<int>(i);
        // A cell the program has written since keeps what the program wrote.
        if (screen->cell(painted_->row, column) == painted_->after[i])
            putCell(*screen, painted_->row, column, painted_->before[i]);
    }
    painted_.reset();
}

void TextZones::drawCursor() {
    // The old colours must come off before the cells are read below; otherwise the cursor's own
    // colours would be saved as the program's.
    restorePainted();
    TextScreen* screen = kernel_.devices().text;
    const TextZone* zone = find(current_);
    if (!screen || !zone || !zone->on) return;
    int length = visibleLength(*zone);
    if (length == 0) return;

    // Dropping bit 7 keeps the background within 0 to 7. A byte of 0x9F becomes 0x1F, foreground
    // 15 on background 1, while 0x00 and 0x11 have equal halves and take the fallback.
    int attribute = kernel_.params().byte(param_byte::kMenuCursorAttribute) & 0x7F;
    if ((attribute & 15) == (attribute >> 4)) attribute = kFallbackCursorAttribute;
    Painted p;
    p.row = zone->row;
    // Must be the same first column that visibleLength counts from.
    p.column = std::max(zone->column, 1);
    for (int i = 0; i < length; ++i) {
        int column = p.column + i;
        if (!onScreen(p.row, column)) continue;
        TextScreen::Cell before = screen->cell(p.row, column);
        TextScreen::Cell after{before.ch, static_cast<uint8_t>(attribute & 15),
                               static_cast<uint8_t>(attribute >> 4)};
        p.before.push_back(before);
        p.after.push_back(after);
        putCell(*screen, p.row, column, after);
    }
    painted_ = std::move(p);
}

ZonePoll TextZones::hover() const {
    ZonePoll r;
    // Until a mouse event has been seen, the answer stays all zero.
    if (mouse_) {
        if (const TextZone* z = at(mouse_->first, mouse_->second)) r.item = z->number;
        r.x = word(mouse_->first);
        r.y = word(mouse_->second);
    }
    return r;
}

// The position comes from the zone's definition, so Enter, a click and a ZonePick on one zone give
// the same answer.
ZonePoll TextZones::pick(const TextZone& zone) const {
    ZonePoll r;
    r.event = 1;
    r.item = zone.number;
    r.x = zone.reportColumn;
    r.y = zone.reportRow;
    r.text = text(zone);
    return r;
}

void TextZones::moveCurrent(int step) {
    // Holds list places in ascending order, which the binary searches below depend on.
    std::vector<std::size_t> on;
    for (std::size_t i = 0; i < zones_.size(); ++i)
        if (zones_[i].on) on.push_back(i);
    if (on.empty()) return;
    auto here =
        std::find_if(zones_.begin(), zones_.end(), [&](const TextZone& z) { return z.number == current_; });
    std::size_t next;
    if (here == zones_.end()) {
        next = step > 0 ? on.front() : on.back();
    } else {
        // The next (or previous) zone that is on, from the current one's place, round the list.
        std::size_t place = static_cast<std::size_t>(here - zones_.begin());
        if (step > 0) {
            // With places 0, 2 and 3 on and the current zone at place 1, a step forward gives 2
            // and a step back gives 0. From place 3, forward wraps round to 0.
            auto it = std::upper_bound(on.begin(), on.end(), place);
            next = it == on.end() ? on.front() : *it;
        } else {
            auto it = std::lower_bound(on.begin(), on.end(), place);
            next = it == on.begin() ? on.back() : *(it - 1);
        }
    }
    setCurrent(zones_[next].number);
}

ZonePoll TextZones::onKey(const Key& key, Keyboard& keyboard) {
    if (int n = key.functionKey(); n != 0 && keyboard.trapped(n)) {
        // The trap runs when the call has returned, before the program's next step.
        keyboard.notePendingTrap(n);
        return hover();
    }
    if (key == keys::kDown || key == keys::kRight) {
        moveCurrent(1);
        return hover();
    }
    if (key == keys::kUp || key == keys::kLeft) {
        moveCurrent(-1);
        return hover();
    }
    // Enter acts on the current zone, not the one under the mouse. With no current zone that is
    // on, the answer is event 1 with item 0, even if the mouse lies over a zone.
    if (key == keys::kEnter) {
        if (const TextZone* z = find(current_); z && z->on) return pick(*z);
        // The button pressed over no zone.
        ZonePoll r = hover();
        r.event = 1;
        r.item = 0;
        return r;
    }
    return hover();
}

ZonePoll TextZones::poll() {
    // Repainted at each poll, because the program may have written over the zone or changed the
    // cursor attribute since the last one.
    drawCursor();
    Keyboard* keyboard = kernel_.devices().keyboard;
    if (!keyboard) throw SessionEnded();
    if (keyboard->buffered() > 0) {
        // A typed-ahead key; a trapped one notes its trap for the step boundary.
        std::optional<Key> key = keyboard->takeKey();
        return key ? onKey(*key, *keyboard) : hover();
    }
    // Checked only once the buffer is empty, so keys typed ahead are still delivered when there is
    // no source.
    if (!keyboard->source()) throw SessionEnded();
    InputEvent e = keyboard->source()->next(WaitKind::TextPoll);
    using T = InputEvent::Type;
    switch (e.type) {
        case T::Key:
            return onKey(e.key, *keyboard);
        case T::ZonePick: {
            // Tested before the cast, which would turn 65537 into 1 and pick the wrong zone.
            if (e.zone < -32768 || e.zone > 32767) return hover();
            const TextZone* z = find(static_cast<int16_t>(e.zone));
            return z && z->on ? pick(*z) : hover();
        }
        case T::Click: {
            // Stored before the lookup, so that a click over no zone still reports its own
            // position through hover.
            mouse_ = {e.x, e.y};
            if (const TextZone* z = at(e.x, e.y)) return pick(*z);
            ZonePoll r = hover();
            r.event = 1;
            return r;
        }
        case T::Hover:
            mouse_ = {e.x, e.y};
            return hover();
        default:
            return hover();
    }
}

}  // namespace aw::resident
