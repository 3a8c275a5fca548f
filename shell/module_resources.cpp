/*
 * Makes sure the kernel holds the menu, text and comment files of the running program, loading
 * them only when the owner text it keeps differs from the program's name. A file that fails to
 * load ends the program with a message.
 */
#include "shell/module_resources.h"

#include <array>
#include <string>
#include <utility>

#include "kernel/parameter_map.h"

namespace aw {

void ModuleResourceLoader(Shell& shell, std::string_view ownName) {
    KernelClient& k = shell.kernel();
    std::string padded(ownName);
    // Both names are brought to exactly 10 characters, by blanks or by cutting, so that padding
    // cannot make equal names differ.
    padded.resize(10, ' ');
    k.Text.Get(kernel_text::kMenuSetOwnerText);
    std::string owner = k.Xfer.Get(10);
    owner.resize(10, ' ');
    if (owner == padded) return;

    k.Menu.Clear();
    constexpr std::array<std::pair<int, std::string_view>, 3> kFiles{{{0, ".MEN"}, {1, ".TXT"}, {2, ".CMT"}}};
    for (const auto& [kind, extension] : kFiles) {
        std::string file = std::string(ownName) + std::string(extension);
        k.Menu.LoadFile(kind, file);
        if (shell.result().status == 0) continue;
        const std::string message = MenuFileLoadMessage(shell, file);
        if (shell.traits().textScreenProgram) {
            // No graphics message line: the operator reads it on the text screen, no input is awaited.
            shell.TextModeScreen();
            shell.context().screen.printLine(message);
            // Relies on end() not returning; otherwise the message line steps below would follow.
            shell.end();
        }
        shell.MessageText = message;
        shell.MessageLineInput();
        shell.TextModeScreen();
        shell.end();
    }
}

}  // namespace aw
