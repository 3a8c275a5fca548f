#include "recreate/awnets.h"

#include <vector>

#include "kernel/parameter_map.h"
#include "platform/basic_number.h"
#include "recreate/awtracks.h"
#include "view/view_control.h"

namespace aw {

namespace {
// Trace work marks: the group handled, to visit, reached by the last step, member of the group.
constexpr int16_t kHandled = 8;
constexpr int16_t kVisit = 16;
constexpr int16_t kReached = 32;
constexpr int16_t kMember = 64;
constexpr int16_t kWorkMarks = kHandled | kVisit | kReached | kMember;
constexpr int16_t kPadLink = 4;
constexpr std::string_view kUnnamedPrefix = "UN";

std::string numberWithoutBlank(int n) {
    std::string text = basicIntegerText(n);
    if (!text.empty() && text.front() == ' ') text.erase(0, 1);
    return text;
}
}  // namespace

AwNets::AwNets(ProgramContext& context) : sh_(context, kProfile), k_(sh_.kernel()) {}

void AwNets::run() {
    sh_.InitCommon();
    sh_.GraphicsModeScreen();
    WirelistRecreation();
    sh_.chain(AwTracks::kOwnName);
}

void AwNets::message(std::string_view text) {
    sh_.MessageText = std::string(text);
    sh_.MessageLine();
}

void AwNets::prompt(std::string_view text) {
    sh_.MessageText = std::string(text);
    sh_.PromptText();
}

bool AwNets::WirelistRecreation() {
    RegisteredWords& w = sh_.words();
    message(kStart);
    k_.DbTraces.ClearFlagsAll(0, kHandled | kVisit | kReached);
    k_.DbTraces.MassUpdate(kMember, kMember, kHandled, kWorkMarks);
    k_.DbTraces.Op61(0);
    itemsToSearch_ = 0;
    for (int16_t position = 0;;) {
        k_.DbTraces.NextOfNet(position, 0);
        if (sh_.result().status != 0) break;
        const int16_t trace = w.R(10);
        position = w.R(13);
        k_.DbTraces.Info(trace);
        if (w.R(1) < 2)
            k_.DbTraces.Delete(trace);
        else
            ++itemsToSearch_;
    }
    // The numbers of the unnamed nets go on from the highest there is. The kernel's count walks
    // every net, so it is asked once and followed here: a net merged away gives its number back.
    k_.DbNets.MarkByPrefix(1, kUnnamedPrefix);
    nextNumber_ = w.R(1);
    for (;;) {
        k_.DbTraces.NextOfNet(0, 0);
        if (sh_.result().status != 0) break;
        flood(w.R(10));
        const std::string name = std::string(kUnnamedPrefix) + numberWithoutBlank(nextNumber_);
        const int16_t made = newNet(name);
        const int16_t net = made == 0 ? int16_t{0} : merge(made);
        if (net == 0) {
            refused();
            return false;
        }
        if (net == made) ++nextNumber_;
        for (int16_t position = 0;;) {
            k_.DbTraces.NextFlagged(position, kMember, kMember);
            if (sh_.result().status != 0) break;
            position = w.R(13);
            k_.DbTraces.SetNet(w.R(10), net);
        }
        k_.DbTraces.MassUpdate(kMember, kMember, kHandled, kWorkMarks);
    }
    k_.DbTraces.MassUpdate(kHandled, kHandled, kMember, kWorkMarks);
    emptyTraceTest();
    return true;
}

void AwNets::countDown() {
    --itemsToSearch_;
    message(basicIntegerText(itemsToSearch_) + std::string(kItems));
}

void AwNets::flood(int16_t seed) {
    RegisteredWords& w = sh_.words();
    k_.DbTraces.ClearFlagsAll(0, kVisit | kReached | kMember);
    k_.DbTraces.SetFlags(seed, kVisit, kVisit);
    // Each round visits the traces to visit from the first on; the search that tells whether
    // another round is due finds its first trace.
    k_.DbTraces.NextFlagged(0, kVisit, kVisit);
    while (sh_.result().status == 0) {
        do {
            const int16_t trace = w.R(10);
            const int16_t position = w.R(13);
            k_.DbTraces.SetFlags(trace, 0, kVisit);
            countDown();
            k_.DbTraces.FloodStep(trace, 0, 10);
            k_.DbTraces.NextFlagged(position, kVisit, kVisit);
        } while (sh_.result().status == 0);
        // The traces reached last are the next to visit.
        k_.DbTraces.MassUpdate(kReached, kReached, kVisit, kVisit | kReached);
        k_.DbTraces.NextFlagged(0, kVisit, kVisit);
    }
}

int16_t AwNets::newNet(const std::string& name) {
    k_.DbNets.Create(0, name);
    if (sh_.result().status != 0) return 0;
    const int16_t net = sh_.words().R(10);
    prompt(std::string(kCreated) + name);
    if (addPadPins(net)) return net;
    k_.DbNets.Delete(net);
    return 0;
}

bool AwNets::addPin(int16_t net, int16_t x, int16_t y) {
    k_.DbNets.HasPinAt(net, 1, x, y);
    if (sh_.result().status == 0) return true;
    k_.DbNets.AddPin(net, -1, 1, x, y);
    return sh_.result().status == 0;
}

bool AwNets::addPadPins(int16_t net) {
    RegisteredWords& w = sh_.words();
    for (int16_t position = 0;;) {
        k_.DbTraces.NextFlagged(position, kMember, kMember);
        if (sh_.result().status != 0) return true;
        const int16_t trace = w.R(10);
        position = w.R(13);
        for (int16_t p = 1;;) {
            k_.DbTraces.NextPointFlagged(trace, p, kPadLink, kPadLink);
            if (sh_.result().status != 0) break;
            p = static_cast<int16_t>(w.R(3) + 1);
            if (!addPin(net, w.R(1), w.R(2))) return false;
        }
    }
}

int16_t AwNets::merge(int16_t net) {
    RegisteredWords& w = sh_.words();
    int16_t other = 0;
    for (int16_t i = 1; other == 0; ++i) {
        k_.DbNets.GetPinByPosition(net, i);
        if (sh_.result().status != 0) return net;
        const int16_t x = w.R(1);
        const int16_t y = w.R(2);
        for (int16_t position = 0;;) {
            k_.DbNets.FindAtPinByPosition(position, x, y);
            if (sh_.result().status != 0) break;
            position = w.R(13);
            if (w.R(10) != net) {
                other = w.R(10);
                break;
            }
        }
    }
    for (int16_t i = 1;; ++i) {
        k_.DbNets.GetPinByPosition(net, i);
        if (sh_.result().status != 0) break;
        if (!addPin(other, w.R(1), w.R(2))) {
            k_.DbNets.Delete(net);
            return 0;
        }
    }
    k_.DbNets.Delete(net);
    return other;
}

void AwNets::emptyTraceTest() {
    RegisteredWords& w = sh_.words();
    k_.DbNets.ClearPinFlags(0, 7);
    message(kEmptyTest);
    prompt(kEmptyTest);
    for (int16_t position = 0;;) {
        k_.DbTraces.NextFlagged(position, kMember, kMember);
        if (sh_.result().status != 0) return;
        const int16_t trace = w.R(10);
        position = w.R(13);
        k_.DbTraces.Info(trace);
        const int16_t net = w.R(2);
        if (net == 0 || w.R(1) < 2) {
            k_.DbTraces.Delete(trace);
            continue;
        }
        for (int16_t p = 1;;) {
            k_.DbTraces.NextPointFlagged(trace, p, kPadLink, kPadLink);
            if (sh_.result().status != 0) break;
            p = static_cast<int16_t>(w.R(3) + 1);
            const int16_t x = w.R(1);
            const int16_t y = w.R(2);
            for (int16_t at = 0;;) {
                k_.DbNets.FindAtPinByPosition(at, x, y);
                if (sh_.result().status != 0) break;
                at = w.R(13);
                if (w.R(10) == net)
                    k_.DbNets.MarkPin(net, w.R(3), 1, 1);
                else
                    k_.DbNets.DeletePin(w.R(10), w.R(3));
            }
        }
    }
}

void AwNets::refused() {
    // The group in hand keeps no net; no trace stays marked.
    k_.DbTraces.ClearFlagsAll(0, kWorkMarks);
    warningBeep(sh_);
    message(kNetsFull);
    // The trace program's start-up redraws the screen: it tells the message again.
    k_.Item.Delete(kernel_item::kWirelistNoteItem);
    k_.Item.Store(kernel_item::kWirelistNoteItem, kNetsFull);
}

}  // namespace aw
