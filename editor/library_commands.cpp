// The symbol commands by name of AWSYMLIB (copy, rename, delete, edit or create) and the hand-over
// of a symbol to the editor.
#include "browser/padded_names.h"
#include "editor/awsymlib.h"
#include "editor/library_popups.h"
#include "editor/library_symbols.h"
#include "kernel/parameter_map.h"
#include "recreate/confirm_box.h"
#include "utilities/library_symbol_load.h"
#include "view/view_control.h"

namespace aw {

namespace m = library_menu;

namespace {

constexpr int16_t kSpecialTextFlag = 8;
constexpr int16_t kTextType = 22;

// One text each symbol must carry before it is edited; `number` is the key it is searched by and
// the connection it is given.
struct SpecialText {
    int16_t number, x, y;
    const char* text;
};
constexpr SpecialText kSpecialTexts[] = {{1, 200, 200, "COMPNAME"}, {2, 400, 400, "COMPDESC"}};

// "AB      " becomes "AB", and a name of blanks only becomes empty. LibraryNameValid is thus asked
// about the name itself and not about its padding.
std::string trailingBlanksCut(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}


}  // namespace

// Nothing typed gives nullopt, which callers take as a cancel. With `padded` the name is cut or
// filled to eight characters; otherwise it comes back as typed.
std::optional<std::string> AwSymlib::askName(std::string_view prompt, bool padded) {
    const std::optional<std::string> typed = sh_.AskLine(prompt);
    if (!typed) return std::nullopt;
    return padded ? NameField8(*typed) : *typed;
}

AwSymlib::Next AwSymlib::undefined(const std::string& name) {
    MessagePopup(sh_, "<" + name + "> SYMBOL UNDEFINED ", m::kCommands);
    return Next::Wait;
}

AwSymlib::Next AwSymlib::full() {
    warningBeep(sh_);
    MessagePopup(sh_, "Library full", m::kCommands);
    return Next::MainWait;
}

// Looks up the source, then the target, asks, and builds the copy in a new record. Only when that
// copy is complete does it replace an existing target, so a failure before then loses nothing of
// the old symbol.
AwSymlib::Next AwSymlib::copy() {
    const std::optional<std::string> from = askName("\"From\" symbol name - ", false);
    if (!from) return Next::MainWait;
    k_.DbSymbols.FindByName(*from);
    if (sh_.result().status != 0) return undefined(*from);
    // The handle has to be saved now, as the lookup of the target name delivers its own handle in
    // the same word.
    const int16_t source = sh_.words().R(10);
    SymbolShow(sh_, source);

    const std::optional<std::string> to = askName("\"To\" symbol name - ", false);
    if (!to) return Next::MainWait;
    // The name becomes a file name when the symbol is saved.
    if (!LibraryNameValid(trailingBlanksCut(*to))) return undefined(*to);
    k_.DbSymbols.FindByName(*to);
    std::optional<int16_t> existing;
    if (sh_.result().status == 0) existing = sh_.words().R(10);
    if (existing) {
        // Deleting the target first would delete the source of a copy onto itself.
        if (*existing == source) {
            MessagePopup(sh_, "<" + *to + "> is the symbol copied - not copied ", m::kCommands);
            return Next::MainWait;
        }
        // The symbol of an artwork pad component holds the artwork's flashes.
        if (auto user = ArtworkPadUser(sh_, *existing)) {
            MessagePopup(sh_, UsedInText(*user), m::kCommands);
            return Next::MainWait;
        }
        SymbolShow(sh_, *existing);
        if (ConfirmPopup(sh_, "<" + *to + ">  EXIST. Copy ? ", m::kCommands) != kConfirmed)
            return Next::MainWait;
    } else {
        k_.Gfx.ClearView();
        if (ConfirmPopup(sh_, "Copy to NEW symbol <" + *to + "> ?", m::kCommands) != kConfirmed)
            return Next::MainWait;
    }
    // When the target exists, its old record is still there at this point, so two records are
    // meant for one name until the old one is deleted below.
    k_.DbSymbols.Create(0, *to);
    if (sh_.result().status != 0) return full();
    int16_t target = sh_.words().R(10);
    if (!SymbolCopyInto(sh_, source, target)) {
        // Over an existing symbol the copy is built apart: a full library leaves the old one whole.
        if (existing) k_.DbSymbols.Delete(target);
        return full();
    }
    if (existing) {
        // The copy takes the old symbol's handle, so the components placed with it show the copy.
        k_.DbSymbols.Delete(*existing);
        // Delete has to come first to free the handle. With old symbol 7 and copy 9, 7 is deleted
        // and 9 renumbered to 7, so target becomes 7; if Renumber fails, target stays 9 and the
        // Rename below still reaches the copy.
        k_.DbSymbols.Renumber(target, *existing);
        if (sh_.result().status == 0) target = *existing;
        k_.DbSymbols.Rename(target, *to);
    }
    current_ = target;
    SymbolShow(sh_, target);
    MessagePopup(sh_, "End of copy to <" + *to + ">", m::kCommands);
    return Next::MainWait;
}

// The symbol is held by its handle in current_ from the first lookup on, so the search for the new
// name does not disturb it. Typing the old name again finds the symbol itself and is refused as
// existing.
AwSymlib::Next AwSymlib::rename() {
    const std::optional<std::string> old = askName("\"Old\" name - ", true);
    if (!old) return Next::MainWait;
    k_.DbSymbols.FindByName(*old);
    if (sh_.result().status != 0) return undefined(*old);
    current_ = sh_.words().R(10);
    SymbolShow(sh_, current_);
    const std::optional<std::string> name = askName("\"NEW\" name - ", true);
    if (!name) return Next::MainWait;
    // The name was asked padded, so the filler blanks are cut for the check only; lookup and
    // rename use the padded form.
    if (!LibraryNameValid(trailingBlanksCut(*name))) return undefined(*name);
    k_.DbSymbols.FindByName(*name);
    if (sh_.result().status == 0) {
        MessagePopup(sh_, "Other <" + *name + "> exists ", m::kCommands);
        return Next::MainWait;
    }
    if (ConfirmPopup(sh_, "Rename <" + *old + "> to <" + *name + "> ? ", m::kCommands) == kConfirmed)
        k_.DbSymbols.Rename(current_, *name);
    return Next::MainWait;
}

AwSymlib::Next AwSymlib::deleteByName() {
    // SetEntryLink takes the heading's value and text along with the link, so the current ones are
    // read first and handed back unchanged.
    const MenuEntryInfo heading = readMenuEntry(sh_, m::kCommands, 0);
    k_.Menu.SetEntryLink(m::kCommands, 0, 0, heading.value, heading.text);
    k_.Menu.SetEntryState(m::kCommands, 5, 0);
    const std::optional<std::string> typed = sh_.AskLine("Symbol name to delete - ");
    if (!typed) return Next::MainWait;
    k_.DbSymbols.FindByName(*typed);
    // The lookup uses the line as typed; padding is for the message only.
    if (sh_.result().status != 0) return undefined(NameField8(*typed));
    current_ = sh_.words().R(10);
    SymbolShow(sh_, current_);
    SymbolDelete(sh_, current_, m::kCommands);
    k_.Gfx.ClearView();
    return Next::MainWait;
}

// An unknown name is created at once, before the operator has confirmed. The `created` flag is
// what lets editConfirmation take the record out again on a refusal.
AwSymlib::Next AwSymlib::editOrCreate() {
    const std::optional<std::string> typed = sh_.AskLine("Symbol name to edit - ");
    if (!typed) return Next::MainWait;
    const std::string name = NameField8(*typed);
    k_.DbSymbols.FindByName(name);
    bool created = false;
    std::string kind = "existing ";
    if (sh_.result().status == 0) {
        current_ = sh_.words().R(10);
    } else {
        // Checked only on the way to a new symbol; a name already in the library can be edited
        // whatever characters it has.
        if (!LibraryNameValid(trailingBlanksCut(*typed))) return undefined(name);
        k_.DbSymbols.Create(0, name);
        if (sh_.result().status != 0) return full();
        current_ = sh_.words().R(10);
        kind = "new symbol ";
        created = true;
    }
    k_.DbSymbols.SetFlags(current_, 1, 1);
    return editConfirmation(kind, 0, created);
}

// Makes the symbol complete for the editor, sets the editor's parameters, then asks and chains.
// The texts, the first entry and the parameters are written before the question, so a refusal
// leaves them changed; only a symbol created for this edit is removed.
AwSymlib::Next AwSymlib::editConfirmation(const std::string& kind, int16_t coordinateUnit, bool created) {
    k_.Param.Set(param_byte::kCoordinateUnit, coordinateUnit);
    if (!specialTextsEnsure(current_)) return full();
    k_.DbSymbols.Info(current_);
    // R(1) of Info is the entry count: 0 means the symbol has no entry yet and gets its first one
    // from the current pad settings.
    if (sh_.words().R(1) == 0 && !newSymbolEntry(current_)) return full();
    std::string name;
    symbolName(current_, name);
    editorDefaults();
    // The lines below count on chain not coming back after a YES: if it did, a newly created
    // symbol would be deleted.
    if (ConfirmPopup(sh_, "Edit " + kind + "<" + name + "> ?", m::kCommands) == kConfirmed)
        sh_.chain(kEditorProgram);
    if (created) k_.DbSymbols.Delete(current_);
    // Goes back to where the edit was asked for: the browser if browserOpen has set the flag, else
    // the command menu.
    return browseFlag_ != 0 ? Next::Browser : Next::MainWait;
}

// Can be run on a symbol again and again: each text is searched by its number first, and one
// already there is left as it is. Returns false at the first text the library does not take.
bool AwSymlib::specialTextsEnsure(int16_t symbol) {
    for (const SpecialText& t : kSpecialTexts) {
        k_.DbSymbols.NextByKey(symbol, 0, kSpecialTextFlag, t.number);
        if (sh_.result().status == 0) continue;
        k_.DbSymbols.AddElement(symbol, kTextType, t.x, t.y, 0, 1, 0, t.text);
        if (sh_.result().status != 0) return false;
        // R(14) holds the new element's number; both calls below need it, so it is saved before
        // the first of them.
        const int16_t element = sh_.words().R(14);
        k_.DbSymbols.SetElementFlags(symbol, element, 8, 9);
        k_.DbSymbols.SetElementConnection(symbol, element, t.number);
    }
    return true;
}

// Adds an entry at 0, 0 with the pad sizes held in the class and then gives it padShape_. False
// when either step fails.
bool AwSymlib::newSymbolEntry(int16_t symbol) {
    k_.DbSymbols.AddEntry(symbol, -1, 0, 0, padOuter_, padMask_, padOuter_, padMask_, padMiddle_, padHole_,
                          0);
    if (sh_.result().status != 0) return false;
    // Asked again after the add, because the count is now the number of the new entry: for a
    // symbol that had none, R(1) is 1 and the shape goes to entry 1.
    k_.DbSymbols.Info(symbol);
    k_.DbSymbols.SetEntryShape(symbol, sh_.words().R(1), padShape_, 62);
    return sh_.result().status == 0;
}

// Writes the start values that the chained editor program finds in the shared parameters.
// kLibraryCallFlag is the one value here that depends on the way the operator came, by the browser
// or by the command menu.
void AwSymlib::editorDefaults() {
    struct Setting {
        int16_t byte, value;
    };
    const Setting settings[] = {
        {param_byte::kSymbolZoom, kSymbolViewZoom},
        {param_byte::kGridVisible, 0},
        {param_byte::kLayoutObjectEdit, 0},
        {param_byte::kConductorWidthIndex, 2},
        {param_byte::kConductorLayer, 2},
        {param_byte::kOutlineLayer, 0},
        {param_byte::kOutlineWidth, 0},
        {param_byte::kTextSizeIndex, 1},
        {param_byte::kAltLayer102, 0},
        {param_byte::kDisplayOption24, 1},
        {param_byte::kLibraryCallFlag, browseFlag_},
        {param_byte::kBlockEditMode, 0},
    };
    for (const Setting& s : settings) k_.Param.Set(s.byte, s.value);
    // Drawn last, with the new parameters in force, so the symbol stands on the screen behind the
    // edit question.
    SymbolShow(sh_, current_);
}

}  // namespace aw
