#pragma once
// What the main menu's tests share: stand-ins for the programs the menu chains to, a probe for
// kernel operations that no handler answers yet, and small helpers over a test machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "kernel/kernel_vector.h"
#include "kernel/operation_table.h"
#include "mainmenu/awmenu.h"
#include "support/test_machine.h"

namespace aw::test {

// A program that only notes that it ran and ends (the operator lands at the loader's prompt).
class StubProgram final : public Program {
public:
    explicit StubProgram(std::vector<std::string>& runs, std::string name)
        : runs_(runs), name_(std::move(name)) {}
    void run() override { runs_.push_back(name_); }

private:
    std::vector<std::string>& runs_;
    std::string name_;
};

// The operations of `ops` that the kernel does not answer yet, by name ("Menu.LoadFile").
inline std::string unansweredOperations(std::initializer_list<Op> ops) {
    TestMachine probe;
    ResidentKernel& k = probe->kernel();
    k.setStrict(false);
    std::string missing;
    for (Op op : ops) {
        const OperationSpec& s = spec(op);
        int count = 1;
        while (count < 16 && !s.accepts(count)) ++count;
        std::vector<int16_t> words(static_cast<std::size_t>(count) + 1, 0);
        words[0] = s.code;
        if (s.subCode >= 0 && count >= 2) words[1] = s.subCode;
        words.back() = static_cast<int16_t>(count);
        std::vector<int16_t*> pointers;
        for (auto& w : words) pointers.push_back(&w);
        try {
            k.call(s.entry, pointers);
        } catch (...) {
            // A handler that waits for input finds none here: it is there all the same.
        }
        if (k.unansweredCalls().test(static_cast<std::size_t>(op))) {
            if (!missing.empty()) missing += ", ";
            missing += std::string(operationName(op));
        }
    }
    return missing;
}

#define AW_REQUIRE_OPERATIONS(...)                                                                  \
    do {                                                                                            \
        std::string missing_ = ::aw::test::unansweredOperations({__VA_ARGS__});                     \
        if (!missing_.empty()) GTEST_SKIP() << "the kernel does not answer " << missing_ << " yet"; \
    } while (0)

// One kernel call as the program made it: the operation, its words (code, sub-code and ArgumentCount
// left out) and the transfer buffer at the time of the call.
struct RecordedCall {
    std::string name;  // "Grid.Set", "Param.Set"
    std::vector<int16_t> words;
    std::string transfer;
    bool operator==(const RecordedCall&) const = default;
};

// The kernel vector between a program and the resident kernel: it records every multiplexed call and
// may answer chosen operations itself (the kernel does not see those), writing results into the words
// the program registered.
class InterceptingVector final : public KernelVector {
public:
    using Answer = std::function<bool(const RecordedCall&, InterceptingVector&)>;

    explicit InterceptingVector(ResidentKernel& kernel) : kernel_(kernel) {}
    void answer(Answer a) { answer_ = std::move(a); }

    void call(uint8_t offset, std::span<int16_t* const> words) override {
        if (offset == entry::kRegResultBlock && words.size() == 7)
            std::copy(words.begin(), words.end(), result_.begin());
        if (offset == entry::kRegRecordBlock && words.size() == 16)
            std::copy(words.begin(), words.end(), record_.begin());
        RecordedCall c{fixedEntryName(offset), {}, kernel_.transfer()};
        if (!c.name.empty()) {
            for (int16_t* w : words) c.words.push_back(*w);
        } else if (auto op = lookup(offset, words)) {
            c.name = std::string(operationName(*op));
            const OperationSpec& s = spec(*op);
            const std::size_t first = s.subCode >= 0 ? 2 : 1;
            const std::size_t last = s.fixedForm() ? words.size() : words.size() - 1;
            for (std::size_t i = first; i < last; ++i) c.words.push_back(*words[i]);
        }
        if (!c.name.empty()) {
            calls.push_back(c);
            if (answer_ && answer_(c, *this)) return;
        }
        kernel_.call(offset, words);
    }
    void transferPut(std::string_view text) override { kernel_.transferPut(text); }
    void transferGet(std::string& buffer, int16_t& length) override { kernel_.transferGet(buffer, length); }

    // Results of an answered call.
    void set(int resultWord, int16_t v) {
        if (result_[static_cast<std::size_t>(resultWord)]) *result_[static_cast<std::size_t>(resultWord)] = v;
    }
    void status(int16_t v) { set(1, v); }
    void record(int i, int16_t v) {
        if (i == 0) return status(v);
        if (record_[static_cast<std::size_t>(i)]) *record_[static_cast<std::size_t>(i)] = v;
    }
    ResidentKernel& kernel() { return kernel_; }

    std::vector<RecordedCall> calls;
    std::vector<RecordedCall> callsOf(std::string_view name) const {
        std::vector<RecordedCall> out;
        for (const auto& c : calls)
            if (c.name == name) out.push_back(c);
        return out;
    }

private:
    static std::string fixedEntryName(uint8_t offset) {
        switch (offset) {
            case entry::kParamSet:
                return "Param.Set";
            case entry::kParamGet:
                return "Param.Get";
            case entry::kAuxParamSet:
                return "AuxParam.Set";
            case entry::kAuxParamGet:
                return "AuxParam.Get";
            case entry::kBinLoad:
                return "Bin.Load";
            default:
                return {};
        }
    }

    static std::optional<Op> lookup(uint8_t offset, std::span<int16_t* const> words) {
        if (words.empty()) return std::nullopt;
        for (std::size_t i = 0; i < kOpCount; ++i) {
            const OperationSpec& s = kOperations[i];
            if (s.entry != offset || s.code != *words[0]) continue;
            if (s.subCode >= 0 && (words.size() < 2 || *words[1] != s.subCode)) continue;
            return static_cast<Op>(i);
        }
        return std::nullopt;
    }

    ResidentKernel& kernel_;
    Answer answer_;
    std::array<int16_t*, 7> result_{};
    std::array<int16_t*, 16> record_{};
};

// A machine on which the main menu runs: the programs it chains to are stand-ins that note their
// run, unless a test leaves one out to see the chain fail.
class MenuMachine {
public:
    explicit MenuMachine(std::vector<std::string> configLines = {}) : m_(std::move(configLines)) {}

    Machine& operator*() { return *m_; }
    Machine* operator->() { return m_.operator->(); }
    TestMachine& test() { return m_; }

    void stub(const std::string& name) {
        m_->programs().add(name, [this, name] { return std::make_unique<StubProgram>(runs_, name); });
    }
    // The main menu runs once; a chain back to it only notes its run, so that the screen stays as
    // the first run left it.
    void mainMenuOnce() {
        m_->programs().add("AWMENU", [this]() -> std::unique_ptr<Program> {
            if (mainMenuRuns_++ == 0) return std::make_unique<AwMenu>(m_->context());
            return std::make_unique<StubProgram>(runs_, "AWMENU");
        });
    }
    // The kernel holds the main menu's set already, as after an earlier entry.
    void menuSetLoaded() { m_->kernel().texts()[801] = "AWMENU    "; }
    void write(const std::string& dos, const std::string& text) { writeFile(m_.hostFile(dos), text); }
    void remove(const std::string& dos) { std::filesystem::remove(m_.hostFile(dos)); }
    bool exists(const std::string& dos) { return std::filesystem::exists(m_.hostFile(dos)); }

    void run(const std::string& first, const std::string& script) { m_.run(first, script); }

    // Runs one program over `vector` with the script as input, as the loader would start it; returns
    // the program it chained to, or an empty text when it ended or the input was used up.
    template <class P>
    std::string runOver(InterceptingVector& vector, const std::string& script) {
        return m_.runOver<P>(vector, script);
    }
    const std::vector<std::string>& history() { return m_->loader().history(); }
    const std::vector<std::string>& stubRuns() const { return runs_; }
    int tones(int hertz) const {
        const auto& t = m_.operator*().speaker().tones();
        return static_cast<int>(
            std::count_if(t.begin(), t.end(), [&](const Tone& x) { return x.hertz == hertz; }));
    }
    std::string row(int r) { return m_->screen().rowText(r); }

private:
    mutable TestMachine m_;
    std::vector<std::string> runs_;
    int mainMenuRuns_ = 0;
};

}  // namespace aw::test
