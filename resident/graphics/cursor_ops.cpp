// Cursor.Track: waits for the next cursor event (a movement, a key, a pick of the drawing area or
// of a menu entry) and reports it in the ResultBlock. The overlay of the wait is cleared as it
// returns; the permanent picture is never touched, so a movement costs only the overlay.
#include "kernel/parameter_map.h"
#include "platform/input_source.h"
#include "platform/keyboard.h"
#include "resident/graphics/graphics_operations.h"
#include "resident/graphics/graphics_room.h"
#include "resident/menus/menu_set.h"

namespace aw::resident {

namespace {

constexpr int kLastKeyWord = param_word::kLastKeyWord;

struct TrackResult {
    int16_t event = 0;
    int16_t menu = 0;
    int16_t item = 0;
    int16_t value = 0;
};

struct TrackForm {
    int mode = 1;
    int grid = 0;
    bool rubber = false;
    int kind = 0;
    int anchorX = 0;
    int anchorY = 0;
};

TrackForm formOf(const KernelCall& c) {
    TrackForm f;
    if (c.count() == 1) return f;  // (16, 1): no mode, a free cursor
    f.mode = c[1];
    if (f.mode != 3) return f;
    f.grid = c[2];
    if (c.count() == 6) {
        f.rubber = true;
        f.kind = c[3];
        f.anchorX = c[4];
        f.anchorY = c[5];
    }
    return f;
}

BoardPoint snapped(int x, int y, int grid) {
    BoardPoint p{ViewGeometry::clampWord(x), ViewGeometry::clampWord(y)};
    if (grid > 0) p = {GridTable::snap(p.x, 0, grid), GridTable::snap(p.y, 0, grid)};
    return p;
}

// A key reaching the cursor: a function key runs its trap at the next step of the program, and an
// extended key (the Alt keys among them) leaves its codes in the last-key word. Characters typed
// while the cursor is tracked are taken by it.
void takeKey(ResidentKernel& k, Key key) {
    if (!key.isExtended()) return;
    k.params().setWord(kLastKeyWord, key.scan * 256 + key.code);
    int f = key.functionKey();
    Keyboard* kb = k.devices().keyboard;
    if (f != 0 && kb && kb->trapped(f)) kb->notePendingTrap(f);
}

void cursorTrack(ResidentKernel& k, const KernelCall& c) {
    GraphicsRoom& g = k.room<GraphicsRoom>();
    MenuSet& menus = k.room<MenuSet>();
    TrackForm form = formOf(c);
    BoardPoint cursor = g.cursor();
    if (form.rubber) {
        BoardPoint at = snapped(cursor.x, cursor.y, form.grid);
        g.rubberFigure(form.anchorX, form.anchorY, at.x, at.y, form.kind);
    }
    Keyboard* kb = k.devices().keyboard;
    InputSource* source = kb && kb->source() ? kb->source() : k.devices().input;

    TrackResult r;
    // A pick in the drawing area reports what a pick of the active menu's current entry reports: the
    // kernel says which of the two it was, so that a program acts on a board click only where it means to.
    bool drawingArea = false;
    bool done = false;
    while (!done) {
        InputEvent e;
        bool fromBuffer = false;
        // Keys typed ahead come first.
        if (kb) {
            if (auto key = kb->takeKey()) {
                e.type = InputEvent::Type::Key;
                e.key = *key;
                fromBuffer = true;
            }
        }
        if (!fromBuffer) {
            if (!source) throw SessionEnded();
            e = source->next(WaitKind::CursorTrack);
        }
        switch (e.type) {
            case InputEvent::Type::Move:
                cursor = snapped(e.x, e.y, form.grid);
                done = true;
                break;
            case InputEvent::Type::Pick: {
                cursor = snapped(e.x, e.y, form.grid);
                MenuPick p = menus.drawingAreaPick();
                r = {1, p.menu, p.entry, p.value};
                drawingArea = true;
                done = true;
                break;
            }
            case InputEvent::Type::MenuPick: {
                MenuPick p = menus.pick(static_cast<int16_t>(e.menu), static_cast<int16_t>(e.entry));
                if (p.kind == MenuPick::Kind::Report) r = {1, p.menu, p.entry, p.value};
                done = true;
                break;
            }
            case InputEvent::Type::Key:
                takeKey(k, e.key);
                done = true;
                break;
            default:
                break;  // not an event of the graphics cursor
        }
    }
    if (r.event == 0) r.menu = menus.active();
    g.setCursor(cursor);
    g.picture().clearOverlay();
    k.params().setByte(param_byte::kDrawingAreaPick, drawingArea ? 1 : 0);
    k.words().set(Result::Event, r.event);
    k.words().set(Result::Menu, r.menu);
    k.words().set(Result::Item, r.item);
    k.words().set(Result::Value, r.value);
    k.words().set(Result::X, cursor.x);
    k.words().set(Result::Y, cursor.y);
}

}  // namespace

void registerCursorOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::Cursor_Track, cursorTrack},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
