/*
 * Runs ApertureDiagnostics over small databases built by hand and checks the usage bits per size,
 * the list of pad and hole combinations and the via summary. A test fills db() first, then calls
 * run() with the doubled airgap, and only then reads usage(), combinations() or the returned
 * object. The first two come back from the kernel through the same Shell, so they show what the
 * run stored there.
 */
#include "apertures/aperture_diagnostics.h"

#include <gtest/gtest.h>

#include "apertures/aperture_usage.h"
#include "kernel/parameter_map.h"
#include "statistics_fixture.h"

namespace aw {
namespace {

using namespace aw::resident;

// One row of the pad and hole list; the defaulted equality lets whole vectors be compared, order
// included.
struct Combination {
    int16_t group, pad, hole;
    bool operator==(const Combination&) const = default;
};

class Diagnosed : public test::StatisticsMachine {
public:
    // InitCommon registers the shell's result block, without which combinations() would have no
    // status or values to read.
    Diagnosed() {
        m().test().script("");
        sh_ = std::make_unique<Shell>(m()->context(), ProgramProfile{.name = "AWDCODES"});
        sh_->InitCommon();
    }
    // The kernel must let go of the shell's words before sh_ is destroyed, and members are
    // destroyed only after this body.
    ~Diagnosed() { m()->kernel().dropRegistrations(); }
    Shell& sh() { return *sh_; }
    // Each call replaces the previous object, so a reference returned earlier is no longer valid.
    ApertureDiagnostics& run(int doubledAirgap) {
        diagnostics_ = std::make_unique<ApertureDiagnostics>(*sh_);
        diagnostics_->RunAll(doubledAirgap);
        return *diagnostics_;
    }
    uint16_t usage(int size) { return UsageFromKernel(*sh_)[static_cast<std::size_t>(size)]; }
    std::vector<Combination> combinations() {
        std::vector<Combination> out;
        // Entries count from 1, and the first nonzero status marks the end of the list.
        for (int16_t n = 1;; ++n) {
            sh_->kernel().DispList.GetEntry(kPadHoleList, n);
            if (sh_->result().status != 0) return out;
            out.push_back({sh_->result().value, sh_->result().x, sh_->result().y});
        }
    }
    // Builds one symbol with the given entries and lets U0, U1 and so on all use it.
    void padSymbol(std::initializer_list<PadEntry> entries, int components) {
        const int16_t s = db().symbols().create(0, "P");
        for (const PadEntry& e : entries) db().symbols().addEntry(s, -1, e);
        for (int i = 0; i < components; ++i)
            db().components().setSymbol(db().components().create("U" + std::to_string(i)), s);
    }

private:
    // Declared before diagnostics_, so it outlives the object that was built on it.
    std::unique_ptr<Shell> sh_;
    std::unique_ptr<ApertureDiagnostics> diagnostics_;
};

// Two equal entries on two components make four placements, each with a square and a round pad of
// 60, yet just two rows may appear.
TEST(ApertureDiagnostics, ASquareAndARoundPadOfOneSizeAreTwoCombinations) {
    Diagnosed d;
    PadEntry e;
    e.cl = 60;
    e.sl = 60;
    e.hole = 30;
    e.shape = 4;  // square on the component layer
    d.padSymbol({e, e}, 2);
    const ApertureDiagnostics& r = d.run(0);
    EXPECT_EQ(d.usage(60), usage_bit::kSquarePad | usage_bit::kRoundPad);
    EXPECT_EQ(d.combinations(), (std::vector<Combination>{{2, 60, 30}, {4, 60, 30}}))
        << "repeated pads and components add nothing";
    EXPECT_EQ(r.vias().count, 0);
    EXPECT_EQ(r.vias().largestGroup, "");
    for (int size = 1; size <= 255; ++size) EXPECT_EQ(d.usage(size) & usage_bit::kViaPad, 0) << size;
}

TEST(ApertureDiagnostics, ViasTextsOutlineAndSilk) {
    Diagnosed d;
    ViaDefaults v;
    v.cm = 70;
    v.cl = 50;
    v.ml = 50;
    v.sl = 70;
    v.hole = 25;
    d.db().viaDefaults() = v;
    d.db().vias().create(0, 0, v);
    NamedItemStore& items = d.m()->kernel().items();
    items.store(kernel_item::kTextSizeItem, "");
    // Size classes 1, 2 and 3 get widths 6, 8 and 9, so the text of class 2 marks 8, and 6 stays
    // unmarked because no text uses class 1.
    for (int16_t w : {6, 8, 9}) items.append(kernel_item::kTextSizeItem, ItemEntry{0, 0, 1, 0, w});
    items.store(kernel_item::kOutlineWidthItem, "");
    items.append(kernel_item::kOutlineWidthItem, ItemEntry{0, 0, 1, 10, 12});
    LayoutText t;
    t.sizeClass = 2;
    t.text = "A";
    d.db().texts().add(0, t);
    t.sizeClass = 9;  // no line width: skipped
    d.db().texts().add(0, t);
    const ApertureDiagnostics& r = d.run(0);
    EXPECT_EQ(d.usage(70), usage_bit::kViaPad);
    EXPECT_EQ(d.usage(50), usage_bit::kViaPad);
    EXPECT_EQ(r.vias().largest, 70);
    EXPECT_EQ(r.vias().largestGroup, "C.M") << "equal sizes keep the earlier group";
    EXPECT_EQ(r.vias().hole, 25);
    EXPECT_EQ(d.usage(8), usage_bit::kText);
    EXPECT_EQ(d.usage(6), 0);
    EXPECT_EQ(d.usage(10), usage_bit::kOutline);
    EXPECT_EQ(d.usage(12), usage_bit::kSilk);
}

// The airgap marks a second size beside the real one: the pad of 100 also marks 100 + 20 = 120,
// and the trace of 250 would reach 270 but stops at 255. The silk width of 30 leaves 50 unmarked.
TEST(ApertureDiagnostics, TraceWidthsAirgapAndTheSpecialSymbol) {
    Diagnosed d;
    const int16_t t = d.db().traces().create(0);
    d.db().traces().addPoint(t, -1, TracePoint{0, 0, 1, 1, 250, {}});
    d.db().traces().addPoint(t, -1, TracePoint{100, 0, 1, 1, 250, {}});
    PadEntry e;
    e.cl = 100;
    e.hole = 40;
    d.padSymbol({e}, 1);
    d.m()->kernel().items().store(kernel_item::kOutlineWidthItem, "");
    d.m()->kernel().items().append(kernel_item::kOutlineWidthItem, ItemEntry{0, 0, 1, 0, 30});
    Element special = test::lineOn(1);
    special.width = 33;
    d.db().symbols().addElement(d.db().symbols().create(-10011, "SPECIAL"), special);
    d.run(20);
    EXPECT_EQ(d.usage(250), usage_bit::kTrace);
    EXPECT_EQ(d.usage(255), 0x100) << "250 + 20, capped at 255";
    EXPECT_EQ(d.usage(120), 0x200) << "a round pad of 100";
    EXPECT_EQ(d.usage(30), usage_bit::kSilk);
    EXPECT_EQ(d.usage(50), 0) << "a silk width marks nothing for the airgap";
    EXPECT_EQ(d.usage(33), 0x100) << "a width of the special symbol";

    // A fresh machine holding only the special symbol, so its bit cannot come from a trace, a pad
    // or the airgap.
    Diagnosed none;
    none.db().symbols().addElement(none.db().symbols().create(-10011, "SPECIAL"), special);
    none.run(0);
    EXPECT_EQ(none.usage(33), 0x100) << "with no airgap too";
}

}  // namespace
}  // namespace aw
