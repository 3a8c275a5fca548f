/*
 * Checks a symbol file, loads it into the local library and puts it in the place of a symbol of
 * the same name. SymbolFileReplaceLoad runs the whole path: SymbolFileCheck first, then the lookup
 * of the old symbol, then ArtworkPadUser, which can still refuse before the library is changed.
 * Kernel calls answer through the shared result block, result words and transfer string, so each
 * answer is read before the next call.
 */
#include "utilities/library_symbol_load.h"

#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "shell/shell.h"
#include "utilities/utility_session.h"
#include "view/picking.h"

namespace aw {

std::optional<std::string> ArtworkPadUser(Shell& sh, int16_t symbol) {
    KernelClient& k = sh.kernel();
    for (int16_t position = 0;;) {
        // The walk starts at position 0 and goes on from the position in word 13; a non-zero
        // status ends it with no user found.
        k.DbComponents.NextUsingSymbol(position, symbol);
        if (sh.result().status != 0) return std::nullopt;
        const int16_t component = sh.words().R(10);
        position = sh.words().R(13);
        // The component's name is fetched now because GetString puts string 1 into the same
        // transfer buffer.
        const std::string name = k.Xfer.Get();
        k.DbComponents.GetString(component, 1);
        if (sh.result().status == 0 && k.Xfer.Get() == kArtworkPadMark) return name;
    }
}

std::string UsedInText(const std::string& component) {
    return "Used in " + component + " - can't erase";
}

SymbolLoadOutcome SymbolFileCheck(Shell& sh, const std::string& path, int& errorNumber) {
    std::string firstLine;
    try {
        SequentialInput in(sh.context().drive, path);
        firstLine = in.lineInput();
    } catch (const RunError& e) {
        errorNumber = e.number();
        // An empty file holds no first line: it is no symbol file.
        if (e.number() == kInputPastEnd) return SymbolLoadOutcome::BadFormat;
        return e.number() == kFileNotFound ? SymbolLoadOutcome::NotFound : SymbolLoadOutcome::OpenFailed;
    }
    return firstLine == kFileMarker ? SymbolLoadOutcome::Loaded : SymbolLoadOutcome::BadFormat;
}

SymbolLoadResult SymbolFileReplaceLoad(Shell& sh, const std::string& path, const std::string& name) {
    KernelClient& k = sh.kernel();
    SymbolLoadResult r;
    auto outcome = [&](SymbolLoadOutcome o) {
        r.outcome = o;
        return r;
    };
    const SymbolLoadOutcome check = SymbolFileCheck(sh, path, r.errorNumber);
    if (check != SymbolLoadOutcome::Loaded) return outcome(check);
    // The old handle is looked up before loading, while the name can only mean the symbol already
    // there.
    k.DbSymbols.FindByName(name);
    const std::optional<int16_t> old =
        sh.result().status == 0 ? std::optional<int16_t>(sh.words().R(10)) : std::nullopt;
    if (old) {
        if (auto user = ArtworkPadUser(sh, *old)) {
            r.component = *user;
            return outcome(SymbolLoadOutcome::ArtworkPadSymbol);
        }
    }
    k.DbSymbols.LoadFile(path);
    if (sh.result().status != 0)
        return outcome(sh.words().R(8) == 0 ? SymbolLoadOutcome::LibraryFull : SymbolLoadOutcome::ReadError);
    r.handle = sh.words().R(10);
    if (old) {
        // The loaded symbol takes the old one's handle, so the components using it show the new one.
        k.DbSymbols.Delete(*old);
        k.DbSymbols.Renumber(r.handle, *old);
        // With old handle 12 and new handle 40, record 40 becomes 12 and the rename goes to 12; if
        // renumbering fails, it goes to 40.
        if (sh.result().status == 0) r.handle = *old;
    }
    k.DbSymbols.Rename(r.handle, name);
    return outcome(SymbolLoadOutcome::Loaded);
}

}  // namespace aw
