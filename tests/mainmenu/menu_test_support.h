#pragma once
// What the main menu's tests share: stand-ins for the programs the menu chains to, a vector that
// records the kernel calls, and small helpers over a test machine.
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

// One kernel call as the program made it: the operation, its words (code, sub-code and ArgumentCount
// left out) and the transfer buffer at the time of the call.
struct RecordedCall {
    std::string name;  // "Grid.Set", "Param.Set"
    std::vector<int16_t> words;
    std::string transfer;
    bool operator==(const RecordedCall&) const = default;
};

// The kernel vector between a program and the resident kernel: it records every call but the
// registrations and may answer chosen operations itself (the kernel does not see those), writing
// results into the words the program registered.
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
        const std::optional<Op> op = operationOf(offset, words);
        if (op && spec(*op).family != Family::Reg) {
            const OperationSpec& s = spec(*op);
            RecordedCall c{std::string(operationName(*op)), {}, kernel_.transfer()};
            const std::size_t first = static_cast<std::size_t>(s.leadWords());
            const std::size_t last = s.form == Form::Counted ? words.size() - 1 : words.size();
            for (std::size_t i = first; i < last; ++i) c.words.push_back(*words[i]);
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
