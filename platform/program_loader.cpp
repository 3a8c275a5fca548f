/*
 * The loader runs programs one after the other: it makes one from the registry, runs it, and
 * learns from the way it ends what comes next. A chain request carries the next name; other
 * endings it handles leave the name empty, which brings up the prompt. The registry brings names
 * to one spelling before it stores or looks them up, so callers may pass them in either case and
 * with blanks around them.
 */
#include "platform/program_loader.h"

#include <cctype>

#include "platform/run_error.h"

namespace aw {

std::string ProgramRegistry::normalise(std::string_view name) {
    std::size_t b = name.find_first_not_of(' ');
    std::size_t e = name.find_last_not_of(' ');
    std::string out;
    // A blank name ends here, since without a first character there is no range to cut out.
    if (b == std::string_view::npos) return out;
    for (char c : name.substr(b, e - b + 1)) out += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void ProgramRegistry::add(std::string name, Factory factory) {
    // A second add under the same name replaces the earlier factory.
    factories_[normalise(name)] = std::move(factory);
}

void ProgramRegistry::reserve(std::string name) {
    reserved_.insert(normalise(name));
}

bool ProgramRegistry::isSuiteProgram(std::string_view name) const {
    const std::string n = normalise(name);
    return factories_.contains(n) || reserved_.contains(n);
}

ProgramRegistry::Factory ProgramRegistry::find(std::string_view name) const {
    std::string n = normalise(name);
    auto it = factories_.find(n);
    if (it != factories_.end()) return it->second;
    // The resolver comes last, so a registered program wins over a resolved one of the same name,
    // and a reserved name is never passed to it.
    if (resolver_ && !n.empty() && !reserved_.contains(n)) return resolver_(n);
    return {};
}

bool ProgramRegistry::contains(std::string_view name) const { return static_cast<bool>(find(name)); }

std::unique_ptr<Program> ProgramRegistry::make(std::string_view name) const {
    Factory f = find(name);
    return f ? f() : nullptr;
}

std::vector<std::string> ProgramRegistry::names() const {
    std::vector<std::string> n;
    for (const auto& [k, v] : factories_) n.push_back(k);
    return n;
}

void ProgramRegistry::chain(std::string_view name) const {
    std::string n = normalise(name);
    // The name is checked before anything unwinds, so on failure the calling program is still
    // running and can handle the error. A name of nine characters fails even if it is registered.
    if (n.empty() || n.size() > 8 || !contains(n)) throw RunError(kFileNotFound, "File not found: " + n);
    throw ChainRequest(n);
}

void ProgramLoader::run(std::string first) {
    std::string next = ProgramRegistry::normalise(first);
    for (;;) {
        if (next.empty()) next = prompt();
        if (next.empty()) return;
        auto program = registry_.make(next);
        if (!program) {
            screen_.printLine("Bad command or file name");
            next.clear();
            continue;
        }
        current_ = next;
        history_.push_back(next);
        // Emptied before the run, so that a plain return, a ProgramEnd or a RunError leads to the
        // prompt; a chain request fills it again.
        next.clear();
        try {
            program->run();
        } catch (const ChainRequest& chain) {
            next = chain.program();
        } catch (const ProgramEnd&) {
        } catch (const RunError& e) {
            // An error no trap of the program took ends it, as the run-time system did.
            screen_.setColour(7, 0);
            screen_.newLine();
            screen_.printLine(std::string(e.what()) + " (error " + std::to_string(e.number()) + ") in " +
                              current_);
        }
        // The program object is destroyed before the hook is called, so the hook never runs while
        // that program still exists.
        program.reset();
        if (between_) between_();
    }
}

std::string ProgramLoader::prompt() {
    for (;;) {
        if (screen_.column() != 1) screen_.newLine();
        screen_.print("C:\\AW>");
        std::string line;
        for (;;) {
            // Keys already in the buffer are used before the source is asked, so what was typed
            // ahead becomes part of the command line.
            if (auto k = keyboard_.tryRead()) {
                if (*k == keys::kEnter) break;
                if (*k == keys::kBackspace) {
                    if (!line.empty()) line.pop_back();
                } else if (!k->isExtended() && k->code >= 32) {
                    line += static_cast<char>(k->code);
                    screen_.print(std::string(1, static_cast<char>(k->code)));
                }
                continue;
            }
            if (!keyboard_.source()) throw SessionEnded();
            InputEvent e = keyboard_.source()->next(WaitKind::LoaderPrompt);
            if (e.type == InputEvent::Type::Run) {
                // A run event replaces what was typed so far and ends the line without Enter.
                line = e.text;
                screen_.print(line);
                break;
            }
            if (e.type == InputEvent::Type::Key) keyboard_.type(e.key);
        }
        screen_.newLine();
        std::string name = ProgramRegistry::normalise(line);
        if (name.empty()) continue;
        // Tested before the registry, so a program registered as EXIT could not be started from
        // here.
        if (name == "EXIT") return {};
        if (registry_.contains(name)) return name;
        screen_.printLine("Bad command or file name");
    }
}

}  // namespace aw
