#pragma once
// A kernel with a text screen, a keyboard fed by a script and a drive, for the graphics tests; and
// a look at the composed frame by board position.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "kernel/kernel_client.h"
#include "platform/dos_drive.h"
#include "platform/keyboard.h"
#include "platform/script_source.h"
#include "platform/text_screen.h"
#include "resident/graphics/graphics_room.h"
#include "resident/graphics/palette.h"
#include "resident/menus/menu_set.h"
#include "resident/resident_kernel.h"
#include "support/test_machine.h"

namespace aw::test {

using namespace aw::resident;

// An input source that answers every wait with a function of the test's.
class ProbeSource final : public InputSource {
public:
    explicit ProbeSource(std::function<InputEvent(WaitKind)> f) : f_(std::move(f)) {}
    InputEvent next(WaitKind wait) override { return f_(wait); }

private:
    std::function<InputEvent(WaitKind)> f_;
};

class GraphicsTest : public ::testing::Test {
protected:
    GraphicsTest()
        : drive(dir.path()),
          kernel(KernelDevices{&screen, &keyboard, nullptr, nullptr, &drive}),
          k(kernel, [this] { keyboard.runPendingTraps(); }) {
        std::filesystem::create_directories(dir.path() / "AW");
        kernel.setStrict(true);
        k.Reg.ResultBlock(w.result);
        k.Reg.KeyCode(w.functionKeyCode);
        k.Gfx.Screen(1);
        k.View.Set(0, 0, 5);
    }

    void script(const std::string& text) {
        source = std::make_unique<ScriptSource>(parseScript(text), ScriptSource::Hooks{});
        keyboard.setSource(source.get());
    }
    void probe(std::function<InputEvent(WaitKind)> f) {
        probeSource = std::make_unique<ProbeSource>(std::move(f));
        keyboard.setSource(probeSource.get());
    }

    GraphicsRoom& g() { return kernel.room<GraphicsRoom>(); }
    MenuSet& menus() { return kernel.room<MenuSet>(); }

    // The colour shown at a board point (the pixel whose centre it is nearest).
    uint32_t at(int bx, int by) {
        ScreenPoint s = g().view().toScreen(bx, by);
        FramePixels f = g().compose();
        return f.at(static_cast<int>(s.x), static_cast<int>(s.y));
    }
    uint32_t colour(int c) const { return paletteColour(c); }
    uint32_t background() { return paletteColour(g().backgroundColour()); }

    void writeSystemFile(const std::string& name, const std::string& text) {
        writeFile(dir.path() / "AW" / name, text);
    }

    TempDir dir;
    DosDrive drive;
    TextScreen screen;
    Keyboard keyboard;
    ResidentKernel kernel;
    KernelClient k;
    RegisteredWords w;
    std::unique_ptr<ScriptSource> source;
    std::unique_ptr<ProbeSource> probeSource;
};

}  // namespace aw::test
