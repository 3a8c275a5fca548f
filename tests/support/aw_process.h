#pragma once
// The `aw` executable run as an operator runs it, in the foreground or in the background.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/test_machine.h"

namespace aw::test {

inline const std::string kAwExecutable = std::string(AW_BINARY_DIR) + "/aw";

// Runs aw with the arguments (shell words) from `cwd`; its output goes to `output`. The exit status.
inline int runAw(const std::string& args, std::string* output = nullptr,
                 const std::filesystem::path& cwd = {}) {
    TempDir out;
    std::string log = (out.path() / "log").string();
    std::string cd = cwd.empty() ? std::string() : "cd " + cwd.string() + " && ";
    int rc = std::system((cd + kAwExecutable + " " + args + " >" + log + " 2>&1").c_str());
    if (output) *output = readFile(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A headless session in the background, for a test that ends it the hard way.
class BackgroundAw {
public:
    BackgroundAw(const std::filesystem::path& root, const std::filesystem::path& script,
                 const std::filesystem::path& log) {
        pid_ = ::fork();
        if (pid_ == 0) {
            std::FILE* out = std::freopen(log.c_str(), "w", stdout);
            if (out) ::dup2(::fileno(out), STDERR_FILENO);
            ::execl(kAwExecutable.c_str(), kAwExecutable.c_str(), "--headless", "--root", root.c_str(),
                    "--script", script.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~BackgroundAw() { kill(); }
    BackgroundAw(const BackgroundAw&) = delete;
    BackgroundAw& operator=(const BackgroundAw&) = delete;

    // Whether the session is still running.
    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == 0) return true;
        pid_ = -1;
        return false;
    }
    // Ends it at once, as a power cut or `kill -9` does: no destructor runs.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

}  // namespace aw::test
