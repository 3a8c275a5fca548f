/*
 * Joins the suite to an SDL window: it shows the kernel's composed frame, plays tones and turns
 * SDL events into the suite's input events. The machine asks for input through next, which
 * redraws, waits for SDL and lets handle translate what came; the results queue in pending_ until
 * a wait they suit takes them. The graphics room and the speaker call back into this object for
 * drawing and sound, so the destructor unhooks both before it closes anything.
 */
#include "host/window_front_end.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "host/machine.h"
#include "host/window_capture.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "resident/graphics/graphics_room.h"
#include "resident/menus/menu_layout.h"

namespace aw {

using namespace aw::resident;

namespace {

// The longest wait for an event before next draws again, so an idle window is still refreshed
// about ten times a second.
constexpr Uint32 kPumpMillis = 100;

// The code page 437 character of a Unicode code point, 0 when there is none.
uint8_t cp437Of(uint32_t cp) {
    // Printable ASCII has the same codes in both sets and skips the search below.
    if (cp >= 32 && cp < 127) return static_cast<uint8_t>(cp);
    for (int c = 128; c < 256; ++c) {
        // The upper half is searched by decoding each character's UTF-8 form. For code 130, é, the
        // bytes C3 A9 give (3 << 6) | 0x29 = 0xE9, which is its code point.
        std::string u = cp437ToUtf8(static_cast<uint8_t>(c));
        uint32_t v = 0;
        if (u.size() == 2)
            v = ((u[0] & 0x1Fu) << 6) | (u[1] & 0x3Fu);
        else if (u.size() == 3)
            v = ((u[0] & 0x0Fu) << 12) | ((u[1] & 0x3Fu) << 6) | (u[2] & 0x3Fu);
        if (v == cp) return static_cast<uint8_t>(c);
    }
    return 0;
}

// The code points of a UTF-8 text.
std::vector<uint32_t> codePoints(const char* s) {
    std::vector<uint32_t> out;
    for (const auto* p = reinterpret_cast<const unsigned char*>(s); *p;) {
        uint32_t cp = *p;
        // The lead byte tells how many bytes follow: E2 82 AC has two, and 2, 0x82, 0x20AC are the
        // steps to the euro sign. The loop below also stops at the closing zero, so a sequence cut
        // short does not read past the text.
        int more = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
        cp &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
        ++p;
        for (int i = 0; i < more && *p; ++i, ++p) cp = (cp << 6) | (*p & 0x3Fu);
        out.push_back(cp);
    }
    return out;
}

// Extended keys by their SDL key code.
uint8_t extendedScan(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return keys::kUp.scan;
        case SDLK_DOWN:
            return keys::kDown.scan;
        case SDLK_LEFT:
            return keys::kLeft.scan;
        case SDLK_RIGHT:
            return keys::kRight.scan;
        case SDLK_HOME:
            return keys::kHome.scan;
        case SDLK_END:
            return keys::kEnd.scan;
        case SDLK_PAGEUP:
            return keys::kPageUp.scan;
        case SDLK_PAGEDOWN:
            return keys::kPageDown.scan;
        case SDLK_INSERT:
            return keys::kInsert.scan;
        case SDLK_DELETE:
            return keys::kDelete.scan;
        default:
            break;
    }
    // SDL numbers F1 to F10 in a row, so F3 becomes function(3). F11 and F12 fall through to 0, no
    // key.
    if (key >= SDLK_F1 && key <= SDLK_F10) return keys::function(static_cast<int>(key - SDLK_F1) + 1).scan;
    return 0;
}

// Keys that SDL reports as key presses and not as text input. Returning 0 lets handle drop a key
// here that the text event will bring.
uint8_t controlCode(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_TAB:
            return 9;
        default:
            return 0;
    }
}

}  // namespace

// The destructor does not run when a constructor throws, so each failure after SDL_Init calls
// SDL_Quit itself before it throws.
WindowFrontEnd::WindowFrontEnd(Machine& machine) : machine_(machine) {
    // Without this hint SDL catches the interrupt and terminate signals and turns them into quit
    // events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw WindowUnavailable(std::string("no window: ") + SDL_GetError());
    // Without a display the video library falls back to drivers that show nothing; a window no one
    // sees would wait for input for ever. Such a driver is taken only when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((driver == "offscreen" || driver == "dummy") && !std::getenv("SDL_VIDEODRIVER")) {
        SDL_Quit();
        throw WindowUnavailable("no window: there is no display (run with --headless --script FILE)");
    }
    GraphicsRoom& g = machine_.kernel().room<GraphicsRoom>();
    // The window has the size of the frame layout, so mouse positions can be compared with the
    // layout's rectangles without scaling.
    width_ = g.layout().width;
    height_ = g.layout().height;
    window_ = SDL_CreateWindow("aw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        // Copied before SDL_Quit, which may change SDL's error text.
        std::string why = SDL_GetError();
        SDL_Quit();
        throw WindowUnavailable("no window: " + why);
    }
    if (SDL_Cursor* cross = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_CROSSHAIR)) SDL_SetCursor(cross);
    SDL_StartTextInput();

    // Sound is a help, not a need: without an audio device the tones stay recorded only.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{}, have{};
        want.freq = 22050;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = 512;
        // The last argument allows no change of format, so SDL converts where the hardware differs
        // and playTone can rely on 16-bit mono samples. A result of 0 means no device.
        audio_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (audio_ != 0) {
            audioRate_ = have.freq;
            // SDL opens an audio device paused, and queued tones stay silent until this call.
            SDL_PauseAudioDevice(audio_, 0);
        }
    }
    g.presenter = [this] { present(); };
    machine_.speaker().setListener([this](const Tone& t) { playTone(t.hertz, t.ticks); });
    present();
}

WindowFrontEnd::~WindowFrontEnd() {
    machine_.kernel().room<GraphicsRoom>().presenter = nullptr;
    machine_.speaker().setListener(nullptr);
    if (audio_ != 0) SDL_CloseAudioDevice(audio_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void WindowFrontEnd::present() {
    // The events stay queued for the next wait; pumping keeps the window answering its display.
    SDL_PumpEvents();
    FramePixels f = machine_.kernel().room<GraphicsRoom>().compose();
    // Fetched for every frame, because SDL makes the old surface invalid when the window changes
    // size. Without a surface the frame is skipped and a later call draws again.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    SDL_ConvertPixels(f.width, f.height, SDL_PIXELFORMAT_RGB888, f.data, f.stride, s->format->format,
                      s->pixels, s->pitch);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    SDL_UpdateWindowSurface(window_);
}

void WindowFrontEnd::playTone(int hertz, double ticks) {
    if (audio_ == 0 || audioRate_ <= 0) return;
    // Tones beyond a second of queued sound are dropped, so a burst of clicks cannot pile up.
    if (SDL_GetQueuedAudioSize(audio_) > static_cast<Uint32>(audioRate_) * 2) return;
    // The PC timer ticks about 18.2 times a second: one tick at 22050 samples a second gives 1211
    // samples.
    auto samples = static_cast<std::size_t>(ticks / 18.2 * audioRate_);
    std::vector<int16_t> wave(samples);
    // The wave is square, high for the first half of each period and low for the second; 441 Hz at
    // 22050 has a period of 50 samples. A frequency of zero or less queues silence of the same
    // length, which keeps pauses between tones.
    double period = hertz > 0 ? static_cast<double>(audioRate_) / hertz : 0;
    for (std::size_t i = 0; i < samples; ++i)
        wave[i] = period > 0 ? (std::fmod(static_cast<double>(i), period) < period / 2 ? 3000 : -3000) : 0;
    SDL_QueueAudio(audio_, wave.data(), static_cast<Uint32>(wave.size() * sizeof(int16_t)));
}

// Only the newest entry can be replaced, and only by its own type, so movements never pass a click
// or a key: Move, Move, Pick, Move is kept as Move, Pick, Move.
void WindowFrontEnd::push(InputEvent e) {
    // A run of movements comes to the last of them.
    bool motion = e.type == InputEvent::Type::Move || e.type == InputEvent::Type::Hover;
    if (motion && !pending_.empty() && pending_.back().type == e.type)
        pending_.back() = std::move(e);
    else
        pending_.push_back(std::move(e));
}

// Extended keys arrive with code 0 and their scan code, characters and control keys with their
// code and scan 0.
void WindowFrontEnd::pushKey(uint8_t code, uint8_t scan) {
    InputEvent e;
    e.type = InputEvent::Type::Key;
    e.key = Key{code, scan};
    push(std::move(e));
}

// The kind of wait and whether graphics hold the screen decide what the mouse means; keys are
// queued under any wait.
void WindowFrontEnd::handle(const SDL_Event& ev, WaitKind wait) {
    ResidentKernel& k = machine_.kernel();
    GraphicsRoom& g = k.room<GraphicsRoom>();
    const FrameLayout& f = g.layout();
    bool graphics = k.graphics().holdsScreen;
    switch (ev.type) {
        case SDL_QUIT:
            // Machine::run catches this as a normal end and then backs up unsaved work, so closing
            // the window does not lose it.
            throw SessionEnded();
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) present();
            return;
        case SDL_KEYDOWN: {
            SDL_Keycode key = ev.key.keysym.sym;
            bool alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
            // SDL's codes for letters and digits are their ASCII values, so the cast gives the
            // character. Alt with another key goes on to the tests below.
            if (alt && ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9))) {
                if (uint8_t scan = altScanCode(static_cast<char>(key))) pushKey(0, scan);
            } else if (uint8_t scan = extendedScan(key)) {
                pushKey(0, scan);
            } else if (uint8_t code = controlCode(key)) {
                pushKey(code, 0);
            }
            return;
        }
        case SDL_TEXTINPUT:
            if (SDL_GetModState() & KMOD_ALT) return;  // the Alt keys came as extended keys
            for (uint32_t cp : codePoints(ev.text.text))
                if (uint8_t c = cp437Of(cp)) pushKey(c, 0);
            return;
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN: {
            bool button = ev.type == SDL_MOUSEBUTTONDOWN;
            if (button && ev.button.button != SDL_BUTTON_LEFT) return;
            int x = button ? ev.button.x : ev.motion.x;
            int y = button ? ev.button.y : ev.motion.y;
            InputEvent e;
            if (wait == WaitKind::CursorTrack && graphics) {
                if (f.drawing.contains(x, y)) {
                    // The view counts pixels from the corner of the drawing area, so the area's
                    // offset in the window is taken off first.
                    BoardPoint p = g.view().pixelToBoard(x - f.drawing.x, y - f.drawing.y);
                    e.type = button ? InputEvent::Type::Pick : InputEvent::Type::Move;
                    e.x = p.x;
                    e.y = p.y;
                    push(std::move(e));
                } else if (button && f.menu.contains(x, y)) {
                    // The rows are laid out anew for each click, so the hit test follows the menus
                    // as they are now. A click that meets no row adds nothing.
                    auto rows = layoutMenus(k.room<MenuSet>(), k.texts(), g.layers(),
                                            PixelRect{f.menu.x + 3, f.menu.y + 2, f.menu.w - 5, f.menu.h - 4},
                                            FrameLayout::kMenuRowHeight);
                    if (const MenuRow* r = menuRowAt(rows, x, y)) {
                        e.type = InputEvent::Type::MenuPick;
                        e.menu = r->menu;
                        e.entry = r->entry;
                        push(std::move(e));
                    }
                }
            } else if (wait == WaitKind::TextPoll && !graphics) {
                int column = 0, row = 0;
                if (!f.cellAt(x, y, column, row)) return;
                // A hover is sent only when the pointer enters another character cell, while a
                // click always passes, even in the same cell.
                if (!button && column == hoverColumn_ && row == hoverRow_) return;
                hoverColumn_ = column;
                hoverRow_ = row;
                e.type = button ? InputEvent::Type::Click : InputEvent::Type::Hover;
                e.x = column;
                e.y = row;
                push(std::move(e));
            }
            return;
        }
        default:
            return;
    }
}

// Returns only with an event that suits this wait; the other way out is an exception such as
// SessionEnded from handle.
InputEvent WindowFrontEnd::next(WaitKind wait) {
    for (;;) {
        if (!pending_.empty()) {
            InputEvent e = std::move(pending_.front());
            pending_.pop_front();
            // An event may have been queued under one kind of wait and be read under another,
            // where its coordinates would mean something else: board units for a pick, a text cell
            // for a click. Keys suit every wait.
            bool fits = e.type == InputEvent::Type::Key ||
                        (wait == WaitKind::CursorTrack &&
                         (e.type == InputEvent::Type::Move || e.type == InputEvent::Type::Pick ||
                          e.type == InputEvent::Type::MenuPick)) ||
                        (wait == WaitKind::TextPoll &&
                         (e.type == InputEvent::Type::Click || e.type == InputEvent::Type::Hover));
            if (fits) return e;
            continue;  // a mouse event of another screen: the operator moved on
        }
        present();
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, static_cast<int>(kPumpMillis))) {
            // After the first event the rest of SDL's queue is drained too, so that push can merge
            // a run of movements before the suite sees it.
            handle(ev, wait);
            while (SDL_PollEvent(&ev)) handle(ev, wait);
        }
    }
}

// Hands over its own drawing, because captureWindow must repaint while the window is still being
// mapped.
std::vector<uint32_t> WindowFrontEnd::capture() {
    return captureWindow(window_, width_, height_, [this] { present(); });
}

}  // namespace aw
