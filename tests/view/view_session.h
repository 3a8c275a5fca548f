/*
 * Sets up a complete test machine, copies the menu fixtures onto its drive, starts a shell under a
 * named program's profile and stacks the view, grid, event and picking objects on it. A test
 * queues operator input with script(), calls track() or one of the controllers, then reads the
 * outcome from the graphics state, the kernel texts or the speaker record. The builder helpers
 * fill the database through the same kernel client and return handles that later builders take.
 * The kernel answers through one shared result block and set of register words, so a status or
 * handle has to be read before the next kernel call.
 */
#pragma once
// A graphics program's view, grid, event pre-processing and picking on a whole machine, with a
// small menu set of its own and a board to look at. The script is the operator.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/suite_profiles.h"
#include "support/test_machine.h"
#include "view/grid_switches.h"
#include "view/picking.h"
#include "view/view_control.h"

namespace aw::test {

// The menu set of the tests, in tests/fixtures/view: the recreation programs' menu numbers with
// zoom presets 1, 2, 5, 10, 20, 50, 100 on view entries 11..17.
inline constexpr const char* kMenuSet = "VIEWTEST";
// Index i belongs to view entry 11 + i: the value 10 at index 3 is entry 14.
inline constexpr int16_t kPresets[] = {1, 2, 5, 10, 20, 50, 100};

// Built from the source tree's path, so with an absolute AW_SOURCE_DIR the lookup does not depend
// on the directory the tests run in.
inline std::filesystem::path fixture(const std::string& name) {
    return std::filesystem::path(AW_SOURCE_DIR) / "tests" / "fixtures" / "view" / name;
}

class ViewSession {
public:
    // The steps depend on each other: the fixtures must be on the drive before Menu.LoadFile reads
    // them, and each controller is built from references to the objects made before it. EXPECT is
    // used because ASSERT cannot return from a constructor, so after a failed load the set-up
    // still runs to its end.
    explicit ViewSession(std::string program = "AWCOMPS", std::vector<std::string> config = {})
        : program_(std::move(program)), machine_(std::move(config)) {
        for (const char* ext : {".MEN", ".TXT", ".CMT"}) {
            std::string name = std::string(kMenuSet) + ext;
            writeFile(machine_.hostFile("C:\\AW\\" + name), readFile(fixture(name)));
        }
        machine_.script("");
        shell_ = std::make_unique<Shell>(machine_->context(), test::profileOf(program_));
        shell_->InitCommon();
        shell_->GraphicsModeScreen();
        KernelClient& k = shell_->kernel();
        k.Menu.Clear();
        k.Menu.LoadFile(0, std::string(kMenuSet) + ".MEN");
        EXPECT_EQ(shell_->result().status, 0) << "menu file";
        k.Menu.LoadFile(1, std::string(kMenuSet) + ".TXT");
        EXPECT_EQ(shell_->result().status, 0) << "text file";
        k.Menu.LoadFile(2, std::string(kMenuSet) + ".CMT");
        EXPECT_EQ(shell_->result().status, 0) << "comment file";
        const GraphicsProfile profile = graphicsProfileOf(program_);
        view_ = std::make_unique<ViewControl>(*shell_, profile.view);
        grid_ = std::make_unique<GridControl>(*shell_, profile.grid);
        events_ = std::make_unique<CommonEvents>(*shell_, *view_, *grid_, profile.netDisplay);
        picking_ = std::make_unique<Picking>(*shell_, *view_, *events_, profile.picking);
        // The byte is set before the sync so that the menu's current zoom entry is worked out from
        // 10, which is one of the presets.
        k.Param.Set(view_->settings().zoomByte, 10);
        view_->ZoomEntrySync();
        k.Menu.Show(0, 0);
    }

    // The operator's next steps.
    void script(const std::string& text) {
        // Clearing the speaker record here makes tones() and beeps() count from the latest script
        // on, without the sounds of set-up or earlier steps.
        machine_.script(text);
        machine_->speaker().clearRecord();
    }

    // The accessors mostly hand out references into objects the session owns, so these must not
    // outlive it; messageLine() and promptField() return copies that keep the text as it was when
    // read.
    Machine& machine() { return *machine_; }
    TestMachine& testMachine() { return machine_; }
    ResidentKernel& kernel() { return machine_->kernel(); }
    const GraphicsState& graphics() { return machine_->kernel().graphics(); }
    Shell& sh() { return *shell_; }
    KernelClient& k() { return shell_->kernel(); }
    RegisteredWords& w() { return shell_->words(); }
    ViewControl& view() { return *view_; }
    GridControl& grid() { return *grid_; }
    CommonEvents& events() { return *events_; }
    Picking& picking() { return *picking_; }

    std::string messageLine() { return graphics().messageLine; }
    std::string promptField() { return graphics().promptField; }
    const std::vector<Tone>& tones() { return machine_->speaker().tones(); }
    int tonesOf(int hertz) {
        int n = 0;
        for (const Tone& t : tones()) n += t.hertz == hertz;
        return n;
    }
    int beeps() { return tonesOf(800); }

    // The program's main wait: the cursor tracking with the caller's copies, then the pre-processing.
    CursorPick track() {
        k().Cursor.Track(1);
        const ResultBlock& r = shell_->result();
        // The pick is copied out before the pre-processing, because r refers to the shared block
        // that further kernel calls write to.
        CursorPick p{r.menu, r.item, r.x, r.y};
        events_->EventPreprocess(p);
        return p;
    }

    // What Menu.GetEntry tells of the menu's current entry and of entry values.
    int16_t selected(int16_t menu) { return readMenuEntry(*shell_, menu, 0).current; }
    // An unknown text number gives an empty string, so a test cannot tell it from a text that is
    // present but empty.
    std::string kernelText(int16_t t) {
        auto it = kernel().texts().find(t);
        return it == kernel().texts().end() ? std::string() : it->second;
    }
    std::string entryText(int16_t menu, int16_t entry) {
        return kernelText(readMenuEntry(*shell_, menu, entry).text);
    }

    // The database: a board outline, symbols with entries, components, traces and vias.
    void addBoard(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
        // The outline is trace 1, asked for by number, where addTrace passes 0 and reads the
        // handle it was given. Five points close the rectangle: corners 0,0 and 100,50 give 0,0,
        // 100,0, 100,50, 0,50 and 0,0 again.
        k().DbTraces.Create(1);
        ASSERT_EQ(shell_->result().status, 0) << "board outline";
        const int16_t corners[][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
        for (const auto& c : corners) k().DbTraces.AppendPoint(1, -1, 0, 0, 10, c[0], c[1]);
    }
    struct Pad {
        int16_t x, y, size = 60, hole = 32;
    };
    int16_t addSymbol(const std::string& name, const std::vector<Pad>& pads) {
        k().DbSymbols.Create(0, name);
        EXPECT_EQ(shell_->result().status, 0) << "symbol " << name;
        // The handle is taken before the pads are added, since those calls share the register
        // words. A default pad passes 60 and 70 twice, then 60 and hole 32.
        int16_t h = w().R(10);
        for (const Pad& p : pads)
            k().DbSymbols.AddEntry(h, -1, p.x, p.y, p.size, p.size + 10, p.size, p.size + 10, p.size, p.hole,
                                   1);
        return h;
    }
    int16_t addComponent(const std::string& name, int16_t symbol, int16_t x, int16_t y) {
        k().DbComponents.Create(0, name);
        EXPECT_EQ(shell_->result().status, 0) << "component " << name;
        int16_t c = w().R(10);
        k().DbComponents.SetSymbol(c, symbol);
        k().DbComponents.Move(c, x, y);
        return c;
    }
    // All points get the same layer and width and are appended in the order of the vector.
    int16_t addTrace(int16_t layer, int16_t width, const std::vector<std::pair<int16_t, int16_t>>& points) {
        k().DbTraces.Create(0);
        EXPECT_EQ(shell_->result().status, 0) << "trace";
        int16_t t = w().R(10);
        for (const auto& [x, y] : points) k().DbTraces.AppendPoint(t, -1, 0, layer, width, x, y);
        return t;
    }
    void addVia(int16_t x, int16_t y) { k().DbVias.Create(x, y); }
    void addArtworkLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t layer = 1,
                        int16_t width = 10) {
        // Info serves as the existence test: the artwork symbol is created for the first line and
        // reused after that, so repeated calls gather their lines in one symbol.
        k().DbSymbols.Info(kArtworkSymbol);
        if (shell_->result().status != 0) k().DbSymbols.Create(kArtworkSymbol, "@DES");
        k().DbSymbols.AddElement(kArtworkSymbol, 3, x1, y1, x2, y2, layer, width);
        EXPECT_EQ(shell_->result().status, 0) << "artwork line";
    }

private:
    // Members are destroyed in reverse order, so picking, events, grid and view go before the
    // shell, and the shell before the machine they were built on.
    std::string program_;
    TestMachine machine_;
    std::unique_ptr<Shell> shell_;
    std::unique_ptr<ViewControl> view_;
    std::unique_ptr<GridControl> grid_;
    std::unique_ptr<CommonEvents> events_;
    std::unique_ptr<Picking> picking_;
};

}  // namespace aw::test
