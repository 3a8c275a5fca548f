#pragma once
// The typed client of the kernel: one function per operation, generated from the operation table.
// It copies the caller's values into words of its own (what the original programs kept constant
// variables for), appends the ArgumentCount, puts a string argument into the transfer buffer right
// before the call, and runs the function-key traps that came in during the call right after it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

#include "kernel/kernel_vector.h"
#include "kernel/operation_table.h"
#include "kernel/registered_words.h"

namespace aw {

class KernelClient;

template <Op op, class... A>
void invokeOperation(KernelClient& client, const A&... args);

namespace detail {
template <class A>
inline constexpr bool kIsText = std::is_convertible_v<const A&, std::string_view>;
}

// clang-format off
#define AW_CLIENT_METHOD(F, N, E, C, S, TB, ...)                 \
    template <class... A>                                        \
    void N(const A&... args) {                                   \
        invokeOperation<Op::F##_##N>(client_, args...);          \
    }
#define AW_CLIENT_FAMILY(F)                                      \
    class F##Family {                                            \
    public:                                                      \
        explicit F##Family(KernelClient& c) : client_(c) {}      \
        AW_KERNEL_OPS_##F(AW_CLIENT_METHOD)                      \
    private:                                                     \
        KernelClient& client_;                                   \
    };
// clang-format on
AW_KERNEL_FAMILIES(AW_CLIENT_FAMILY)
#undef AW_CLIENT_FAMILY
#undef AW_CLIENT_METHOD

class KernelClient final {
public:
    // `afterCall` runs at the step boundary after every call (the function-key traps).
    explicit KernelClient(KernelVector& vector, std::function<void()> afterCall = {})
        : vector_(vector), afterCall_(std::move(afterCall)) {}
    KernelClient(const KernelClient&) = delete;
    KernelClient& operator=(const KernelClient&) = delete;

    KernelVector& vector() { return vector_; }
    void afterCall() {
        if (afterCall_) afterCall_();
    }

    // The families whose words are the caller's own or come back: written over their rows.
    class RegFamily {
    public:
        explicit RegFamily(KernelClient& c) : c_(c) {}
        void ResultBlock(aw::ResultBlock& r);
        // Registers R0..R15 with R0 being the ResultBlock's Status word.
        void RecordBlock(RegisteredWords& w);
        void KeyCode(int16_t& functionKeyCode);

    private:
        KernelClient& c_;
    };
    class ParamFamily {
    public:
        explicit ParamFamily(KernelClient& c) : c_(c) {}
        void Set(int n, int value);
        int16_t Get(int n);

    private:
        KernelClient& c_;
    };
    class AuxParamFamily {
    public:
        explicit AuxParamFamily(KernelClient& c) : c_(c) {}
        void Set(int offset, int value);
        int16_t Get(int offset);

    private:
        KernelClient& c_;
    };
    class XferFamily {
    public:
        explicit XferFamily(KernelClient& c) : c_(c) {}
        void Put(std::string_view text);
        // Fetches into a buffer of `size` blanks and keeps the first `length` characters.
        std::string Get(std::size_t size = 200);

    private:
        KernelClient& c_;
    };

    RegFamily Reg{*this};
    ParamFamily Param{*this};
    AuxParamFamily AuxParam{*this};
    XferFamily Xfer{*this};
#define AW_CLIENT_MEMBER(F) F##Family F{*this};
    AW_KERNEL_FAMILIES(AW_CLIENT_MEMBER)
#undef AW_CLIENT_MEMBER

    // Words made ready by invokeOperation; public only for it.
    void callWords(uint8_t entry, std::span<int16_t> words);
    // A fixed entry with words of the client's own, laid out as the row says.
    template <Op op, std::size_t N>
    void callFixed(std::array<int16_t, N>& words) {
        static_assert(spec(op).form == Form::Words && spec(op).words == static_cast<int>(N));
        callWords(spec(op).entry, words);
    }
    // A fixed entry with the caller's own words (the registrations keep them). No trap runs after it.
    template <Op op, std::size_t N>
    void callRegistering(const std::array<int16_t*, N>& words) {
        static_assert(spec(op).form == Form::Words && spec(op).words == static_cast<int>(N));
        vector_.call(spec(op).entry, words);
    }

private:
    KernelVector& vector_;
    std::function<void()> afterCall_;
};

template <Op op, class... A>
void invokeOperation(KernelClient& client, const A&... args) {
    constexpr const OperationSpec& s = spec(op);
    constexpr int kTexts = (0 + ... + (detail::kIsText<A> ? 1 : 0));
    constexpr int kWords = static_cast<int>(sizeof...(A)) - kTexts;
    constexpr int kLead = s.leadWords();
    constexpr bool kCounted = s.form == Form::Counted;
    static_assert(kTexts <= 1, "an operation takes at most one string");
    static_assert(kTexts == 0 || s.readsTransferBuffer, "this operation reads no string");
    static_assert(s.form != Form::String, "the transfer buffer has functions of its own");
    if constexpr (kCounted) {
        static_assert(s.accepts(kLead + kWords), "this ArgumentCount is not a form of the operation");
    } else {
        static_assert(kLead + kWords == s.words, "wrong word count for a fixed form");
    }
    constexpr std::size_t kTotal = static_cast<std::size_t>(kLead + kWords + (kCounted ? 1 : 0));
    std::array<int16_t, kTotal> words{};
    std::size_t i = 0;
    if constexpr (s.hasCode()) words[i++] = s.code;
    if constexpr (s.subCode >= 0) words[i++] = s.subCode;
    auto add = [&](const auto& a) {
        using T = std::decay_t<decltype(a)>;
        if constexpr (detail::kIsText<T>) {
            client.Xfer.Put(std::string_view(a));
        } else {
            words[i++] = static_cast<int16_t>(a);
        }
    };
    (add(args), ...);
    (void)add;
    if constexpr (kCounted) words[i++] = static_cast<int16_t>(kLead + kWords);
    client.callWords(s.entry, words);
}

}  // namespace aw
