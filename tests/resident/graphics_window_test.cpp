// The window front end under a virtual display: what the display server shows of the window is the
// headless picture of the same frame. Skipped where no Xvfb is installed.
#include <SDL.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "host/machine.h"
#include "host/window_front_end.h"
#include "kernel/kernel_client.h"
#include "resident/graphics/graphics_room.h"
#include "support/test_machine.h"

namespace aw {

using namespace aw::resident;
namespace {

bool haveXvfb() {
    return std::system("command -v Xvfb >/dev/null 2>&1") == 0;
}

// A virtual display for the length of a test; it picks a free display number itself.
class VirtualDisplay {
public:
    VirtualDisplay() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        while (poll(&p, 1, 15000) > 0) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') break;
            number += c;
        }
        close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& name() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// In a process of its own (SDL and the display libraries keep state until the process ends):
// draws a frame, opens the window and compares what the display shows with the headless frame.
// The exit status tells: 0 equal, 2 no read-back, 3 pixels differ, 4 no window.
int showAndCompare(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    MachineOptions options;
    options.root = dir.path() / "root";
    Machine machine(options);
    test::writeFile(machine.drive().hostPath("C:\\AW\\WIN.MEN"),
                    "MENUFILE\nVERSION 1\nMENU 0 1 0 -\nENTRY 0 1 2 0 SELECT\nENTRY 0 2 3 0 COMMAND\n");
    test::writeFile(machine.drive().hostPath("C:\\AW\\WIN.TXT"),
                    "TEXTFILE\nVERSION 1\nOWNER WIN\nTEXT 1 MAIN MENU\nTEXT 2 Zoom\nTEXT 3 Redraw\n");
    KernelClient k(machine.kernel());
    RegisteredWords w;
    k.Reg.ResultBlock(w.result);
    k.Gfx.Screen(1);
    k.Menu.LoadFile(0, "WIN.MEN");
    k.Menu.LoadFile(1, "WIN.TXT");
    k.Menu.Select(0, 1);
    k.Menu.Show(0, 0);
    k.View.Set(0, 0, 10);
    k.Gfx.DrawArtworkLine(-2000, -1000, 2000, 1000, 100, 0, 0);
    k.Gfx.DrawPad(0, 1500, 400, 0);
    k.Xfer.Put("Display ready");
    k.Gfx.Message(9);
    try {
        WindowFrontEnd front(machine);
        std::vector<uint32_t> shown = front.capture();
        if (shown.empty()) return 2;
        FramePixels f = machine.kernel().room<GraphicsRoom>().compose();
        int differing = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                differing += shown[static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width) +
                                   static_cast<std::size_t>(x)] != f.at(x, y);
        if (differing != 0) {
            std::cerr << differing << " pixels differ\n";
            return 3;
        }
    } catch (const WindowUnavailable& e) {
        std::cerr << e.what() << "\n";
        return 4;
    }
    return 0;
}

// The operator's mouse and keys as the window turns them into the machine's input events.
// The exit status tells: 0 as expected, 10 + n the n-th event was not, 4 no window.
int mapInput(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dir;
    MachineOptions options;
    options.root = dir.path() / "root";
    Machine machine(options);
    test::writeFile(machine.drive().hostPath("C:\\AW\\IN.MEN"),
                    "MENUFILE\nVERSION 1\nMENU 0 0 0 -\nENTRY 0 1 0 0 COMMAND\nENTRY 0 2 0 0 COMMAND\n");
    KernelClient k(machine.kernel());
    RegisteredWords w;
    k.Reg.ResultBlock(w.result);
    k.Gfx.Screen(1);
    k.Menu.LoadFile(0, "IN.MEN");
    k.View.Set(1000, -500, 10);
    try {
        WindowFrontEnd front(machine);
        const FrameLayout& f = machine.kernel().room<GraphicsRoom>().layout();
        auto push = [](SDL_Event e) { SDL_PushEvent(&e); };
        auto key = [&](SDL_Keycode sym, Uint16 mod) {
            SDL_Event e{};
            e.type = SDL_KEYDOWN;
            e.key.keysym.sym = sym;
            e.key.keysym.mod = mod;
            push(e);
        };
        auto click = [&](int x, int y) {
            SDL_Event e{};
            e.type = SDL_MOUSEBUTTONDOWN;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            push(e);
        };
        // The display's own pointer may enter the window: its movements are left out here.
        auto next = [&](WaitKind wait) {
            for (;;) {
                InputEvent e = front.next(wait);
                if (e.type != InputEvent::Type::Move && e.type != InputEvent::Type::Hover) return e;
            }
        };
        int n = 0;
        auto expect = [&](bool ok) {
            ++n;
            return ok;
        };
        using T = InputEvent::Type;
        // A click in the drawing area 10 pixels right of and 20 above the centre.
        click(f.drawing.w / 2 + 10, f.drawing.h / 2 - 20);
        InputEvent e = next(WaitKind::CursorTrack);
        if (!expect(e.type == T::Pick && e.x == 1100 && e.y == -300)) return 10 + n;
        // The second entry of the root menu: below its heading and the first entry.
        click(f.menu.x + 20, f.menu.y + 2 + 2 * FrameLayout::kMenuRowHeight + 5);
        e = next(WaitKind::CursorTrack);
        if (!expect(e.type == T::MenuPick && e.menu == 0 && e.entry == 2)) return 10 + n;
        key(SDLK_F3, 0);
        e = next(WaitKind::CursorTrack);
        if (!expect(e.type == T::Key && e.key == keys::function(3))) return 10 + n;
        key(SDLK_u, KMOD_LALT);
        e = next(WaitKind::Key);
        if (!expect(e.type == T::Key && e.key == Key::extended(0x16))) return 10 + n;
        key(SDLK_RETURN, 0);
        e = next(WaitKind::Key);
        if (!expect(e.type == T::Key && e.key == keys::kEnter)) return 10 + n;
        SDL_Event text{};
        text.type = SDL_TEXTINPUT;
        std::snprintf(text.text.text, sizeof text.text.text, "%s", "a\xc2\xa3");  // a and the pound sign
        push(text);
        e = next(WaitKind::Key);
        if (!expect(e.key == Key::character('a'))) return 10 + n;
        e = next(WaitKind::Key);
        if (!expect(e.key == Key::character(156))) return 10 + n;
        // A click of the drawing area while a key is awaited is not a key: the wait goes on.
        click(10, 10);
        key(SDLK_ESCAPE, 0);
        e = next(WaitKind::Key);
        if (!expect(e.key == keys::kEscape)) return 10 + n;
        // On the text screen the mouse reports the cell under it.
        k.Gfx.Screen(0);
        click(f.textX + 3 * f.cellWidth + 1, f.textY + 4 * f.cellHeight + 1);
        e = next(WaitKind::TextPoll);
        if (!expect(e.type == T::Click && e.x == 4 && e.y == 5)) return 10 + n;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        push(quit);
        try {
            front.next(WaitKind::Key);
            return 10 + ++n;
        } catch (const SessionEnded&) {
        }
    } catch (const WindowUnavailable& e) {
        std::cerr << e.what() << "\n";
        return 4;
    }
    return 0;
}

class GraphicsWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (haveXvfb()) display_ = new VirtualDisplay;
    }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }
    void SetUp() override {
        if (!display_) GTEST_SKIP() << "no Xvfb on this machine";
        ASSERT_FALSE(display_->name().empty()) << "Xvfb did not start";
    }
    // Runs f in a process of its own and returns its exit status; no exit handlers run in the copy.
    static int inChild(int (*f)(const std::string&)) {
        pid_t child = fork();
        if (child == 0) _exit(f(display_->name()));
        int status = 0;
        waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    static VirtualDisplay* display_;
};

VirtualDisplay* GraphicsWindow::display_ = nullptr;

TEST_F(GraphicsWindow, ShowsWhatTheHeadlessPictureShows) {
    EXPECT_EQ(inChild(showAndCompare), 0) << "-1: died, 2: no read-back, 3: pixels differ, 4: no window";
}

TEST_F(GraphicsWindow, TurnsMouseAndKeysIntoTheMachinesEvents) {
    EXPECT_EQ(inChild(mapInput), 0) << "10 + n: the n-th event came out wrong";
}

}  // namespace
}  // namespace aw
