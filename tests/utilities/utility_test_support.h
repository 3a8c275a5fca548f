#pragma once
// A machine prepared for the utilities program: the setup file and the job and symbol directories,
// and a small calling program that sends one request and ends when control comes back to it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/suite_profiles.h"
#include "browser/handover_items.h"
#include "shell/shell.h"
#include "support/test_machine.h"

namespace aw::test {

struct TestRequest {
    std::string caller = "TCALLER";
    int16_t wait = 0;
    int16_t keepGraphics = 0;
    int16_t function = 6;
    int16_t subFunction = 0;
    std::vector<std::string> arguments;
    // Written item by item instead of through the hand-over routine: requests no program sends.
    bool raw = false;
    bool withItem = true;
    bool withEntry = true;
};

struct CallerState {
    TestRequest request;
    int runs = 0;
    // Work of the caller before it sends the request (building a database ...).
    std::function<void(Shell&)> before;
    // What the caller looks at when the reply has brought it back.
    std::function<void(Shell&)> back;
};

// Sends the request on its first run, as the suite's programs do, and ends on the next.
class TestCaller final : public Program {
public:
    TestCaller(ProgramContext& context, CallerState& state) : sh_(context, test::profileOf("TCALLER")), state_(state) {}
    void run() override {
        sh_.InitCommon();
        if (++state_.runs > 1) {
            if (state_.back) state_.back(sh_);
            sh_.end();
        }
        if (state_.before) state_.before(sh_);
        KernelClient& k = sh_.kernel();
        const TestRequest& r = state_.request;
        // A caller that keeps the graphics screen is on it when it sends the request.
        if (r.keepGraphics) sh_.GraphicsModeScreen();
        if (!r.raw) {
            UtilityCall call;
            call.waitFlag = r.wait;
            call.keepGraphicsFlag = r.keepGraphics;
            call.function = r.function;
            call.subFunction = r.subFunction;
            for (std::size_t i = 0; i < r.arguments.size() && i < call.arguments.size(); ++i)
                call.arguments[i] = r.arguments[i];
            CallUtilities(sh_, call);
        }
        for (int i = 9980; i <= 9989; ++i) k.Item.Delete(i);
        if (r.withItem) {
            k.Item.Store(9980, r.caller);
            if (r.withEntry)
                k.Item.AppendEntry(9980, -1, 0, r.wait, r.keepGraphics, r.function, r.subFunction);
        }
        for (std::size_t i = 0; i < r.arguments.size(); ++i)
            k.Item.Store(static_cast<int>(9981 + i), r.arguments[i]);
        sh_.chain("AWTOOLS");
    }

private:
    Shell sh_;
    CallerState& state_;
};

inline std::string setupFileText(const std::string& layoutSymbols = "\\CADLIB\\") {
    std::string s;
    for (int i = 1; i <= 200; ++i) s += " 0 ,";
    return s + "\\SCHLIB\\," + layoutSymbols +
           ",\\CADDEV\\,\\CADJOB\\,\\CADBCK\\,\\CADPRM\\,DOTPRINT,,MOUSE\r\n";
}

class UtilityMachine {
public:
    explicit UtilityMachine(std::vector<std::string> config = {}) : m(std::move(config)) {
        writeFile(m.hostFile("C:\\AW\\GSETUP.PRM"), setupFileText());
        for (const char* d : {"C:\\CADJOB", "C:\\CADLIB", "C:\\SCHLIB", "C:\\CADBCK"})
            if (!m->drive().directoryExists(d)) m->drive().makeDirectory(d);
        // Slot 7 as the main menu sets it from the setup file's layout symbols directory.
        m->kernel().slot(7).text = "\\CADLIB\\";
        m->kernel().slot(8).text = "C:\\CADJOB\\";
        m->kernel().slot(10).text = "C:\\CADBCK\\";
        m->programs().add("TCALLER", [this] { return std::make_unique<TestCaller>(m->context(), state); });
    }

    // One request from the caller, with the operator's part in `script`.
    void call(const TestRequest& request, const std::string& script,
              std::function<void(Shell&)> before = {}) {
        state.request = request;
        state.runs = 0;
        state.before = std::move(before);
        historyStart = m->loader().history().size();
        m.run("TCALLER", script);
    }

    // The programs started by the last call.
    std::vector<std::string> history() {
        const auto& h = m->loader().history();
        return {h.begin() + static_cast<std::ptrdiff_t>(historyStart), h.end()};
    }
    const NamedItem* item(int16_t number) { return m->kernel().items().find(number); }
    // The reply's result word, or -1 when there is no reply.
    int replyResult() {
        const NamedItem* r = item(9980);
        if (!r || r->name != "PARAMETR" || r->entries.size() != 1) return -1;
        return r->entries[0][2];
    }
    std::string file(const std::string& dos) { return readFile(m.hostFile(dos)); }

    TestMachine m;
    CallerState state;
    std::size_t historyStart = 0;
};

}  // namespace aw::test
