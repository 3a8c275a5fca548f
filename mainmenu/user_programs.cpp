#include "mainmenu/user_programs.h"

#include <dlfcn.h>

#include <array>
#include <cstring>
#include <filesystem>

#include "kernel/parameter_map.h"
#include "kernel/user_program_abi.h"
#include "mainmenu/user_routines.h"
#include "platform/dos_drive.h"
#include "platform/run_error.h"

namespace aw {

namespace {

constexpr std::size_t kMaxCallWords = 32;

// The library of one run. It is closed only once its entry has returned: while anything unwinds
// out of the entry (the end of the session, an exception of the library's own), its code and its
// exception types must stay mapped.
class SharedLibrary final {
public:
    explicit SharedLibrary(const std::filesystem::path& file)
        : handle_(dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    AwUserProgramEntry entry() const {
        return handle_ ? reinterpret_cast<AwUserProgramEntry>(dlsym(handle_, AW_USER_PROGRAM_ENTRY))
                       : nullptr;
    }
    void close() {
        if (handle_) dlclose(handle_);
        handle_ = nullptr;
    }

private:
    void* handle_;
};

KernelVector& vectorOf(void* kernel) {
    return *static_cast<KernelVector*>(kernel);
}

void callEntry(void* kernel, uint8_t offset, int16_t* const* words, size_t count) {
    // The kernel reads every word it is given: a call it cannot read is the program's own fault.
    if (count > kMaxCallWords || (count > 0 && !words))
        throw RunError(kIllegalFunctionCall, "Illegal function call: a kernel call of a user program");
    for (size_t i = 0; i < count; ++i)
        if (!words[i])
            throw RunError(kIllegalFunctionCall, "Illegal function call: a kernel call of a user program");
    vectorOf(kernel).call(offset, std::span<int16_t* const>(words, count));
}

void transferPut(void* kernel, const char* text, size_t length) {
    if (!text && length > 0)
        throw RunError(kIllegalFunctionCall, "Illegal function call: a transfer of a user program");
    vectorOf(kernel).transferPut(std::string_view(text ? text : "", length));
}

void transferGet(void* kernel, char* buffer, size_t size, int16_t* length) {
    if ((!buffer && size > 0) || !length)
        throw RunError(kIllegalFunctionCall, "Illegal function call: a transfer of a user program");
    std::string copy(buffer ? buffer : "", size);
    vectorOf(kernel).transferGet(copy, *length);
    if (size > 0) std::memcpy(buffer, copy.data(), size);
}

}  // namespace

bool isProgramName(std::string_view name) {
    if (name.empty() || name.size() > 8) return false;
    if (name.front() < 'A' || name.front() > 'Z') return false;
    for (char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::string programNameOf(std::string_view listed) {
    return ProgramRegistry::normalise(listed);
}

bool userCodeLists(const DosDrive& drive, std::string_view name) {
    try {
        for (const UserRoutine& r : readUserRoutineList(drive))
            if (programNameOf(r.name) == name) return true;
    } catch (const RunError&) {
    }
    return false;
}

void registerUserPrograms(ProgramRegistry& registry, ProgramContext& context) {
    // Looked up at every chain, so a name the operator adds to USERCODE.GER works at once; a name of
    // the suite is never taken for a user-coded program.
    registry.setResolver([&context](const std::string& name) -> ProgramRegistry::Factory {
        if (!isProgramName(name)) return {};
        try {
            if (!userCodeLists(context.drive, name)) return {};
        } catch (const RunError&) {
            return {};
        }
        return [&context, name] { return std::make_unique<UserProgram>(context, name); };
    });
}

void UserProgram::run() {
    sh_.InitCommon();
    KernelClient& k = sh_.kernel();
    const DosDrive& drive = sh_.context().drive;
    if (!isProgramName(name_) || !userCodeLists(drive, name_)) notFound();

    k.Slot.Read(string_slot::kSystemDirSlot);
    const std::string file = k.Xfer.Get() + name_ + ".SO";
    std::filesystem::path host;
    try {
        if (!drive.fileExists(file)) notFound();
        host = std::filesystem::absolute(drive.hostPath(file));
    } catch (const RunError&) {
        notFound();
    }
    SharedLibrary library(host);
    AwUserProgramEntry entry = library.entry();
    if (!entry) {
        library.close();
        notFound();
    }

    AwKernelVector vector{AW_USER_PROGRAM_ABI, &sh_.context().kernel, callEntry, transferPut, transferGet};
    AwUserProgramRun call{};
    call.name = name_.c_str();
    std::strncpy(call.next_program, "AWMENU", sizeof call.next_program - 1);
    const int result = entry(&vector, &call);

    // The program's registrations may point into the library: take them back before it is closed.
    sh_.InitCommon();
    library.close();
    if (result != 0)
        throw RunError(result, "Error " + std::to_string(result) + " in the user program " + name_);
    call.next_program[sizeof call.next_program - 1] = '\0';
    const std::string next = programNameOf(call.next_program);
    if (next.empty()) sh_.end();
    sh_.chain(next);
}

void UserProgram::notFound() {
    TextScreen& screen = sh_.context().screen;
    screen.locate(23, 60);
    screen.print("NOT FOUND !");
    sh_.context().speaker.beep();
    sh_.chain("AWMENU");
}

}  // namespace aw
