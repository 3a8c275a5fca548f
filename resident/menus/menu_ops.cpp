// Menu operations: loading and dropping the menu set, the entries' texts, links and marks, and
// which menu is shown. The menu area is drawn from this state at every presentation, so the redraw
// operations have nothing left to do.
#include <fstream>
#include <optional>

#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "resident/graphics/graphics_operations.h"
#include "resident/menus/menu_files.h"
#include "resident/menus/menu_set.h"

namespace aw::resident {

namespace {

constexpr int16_t kLinkKind = 16;

MenuSet& menus(ResidentKernel& k) {
    return k.room<MenuSet>();
}

std::optional<std::string> readHostFile(const DosDrive& drive, const std::string& dosPath) {
    try {
        if (!drive.fileExists(dosPath)) return std::nullopt;
        std::ifstream in(drive.hostPath(dosPath), std::ios::binary);
        if (!in) return std::nullopt;
        // One byte more than a file may hold, so that the reader can tell a file that is too large.
        std::string text(kMenuFileMaxBytes + 1, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<std::size_t>(in.gcount()));
        return text;
    } catch (const RunError&) {
        return std::nullopt;  // a name the drive refuses is a file that is not there
    }
}

// As named; a bare name also in the system directory of string slot 16.
std::optional<std::string> findMenuFile(ResidentKernel& k, const std::string& name) {
    if (!k.devices().drive || name.empty()) return std::nullopt;
    if (auto text = readHostFile(*k.devices().drive, name)) return text;
    if (name.find_first_of("\\:/") == std::string::npos)
        return readHostFile(*k.devices().drive, k.slot(string_slot::kSystemDirSlot).text + name);
    return std::nullopt;
}

void dropSetTexts(ResidentKernel& k) {
    auto& texts = k.texts();
    texts.erase(texts.upper_bound(0), texts.end());
}

// Status 1: the file is not there; 2: it is there but damaged. Either way the transfer buffer says
// what was wrong, naming the file (and the line), so that the program can tell the operator.
constexpr int16_t kMenuFileMissing = 1;
constexpr int16_t kMenuFileDamaged = 2;

void refuse(ResidentKernel& k, std::string problem, int16_t status) {
    k.setTransfer(problem);
    menus(k).setLoadProblem(std::move(problem));
    k.words().status(status);
}

template <class Data>
bool accepted(ResidentKernel& k, const std::string& name, const FileReading<Data>& r) {
    if (r.ok()) return true;
    refuse(k, describeProblem(name, r.problem), kMenuFileDamaged);
    return false;
}

void menuClear(ResidentKernel& k, const KernelCall&) {
    menus(k).clear();
    dropSetTexts(k);
}

void menuLoadFile(ResidentKernel& k, const KernelCall& c) {
    std::string name = k.transfer();
    MenuSet& set = menus(k);
    auto text = findMenuFile(k, name);
    if (!text) return refuse(k, name + ": not found", kMenuFileMissing);
    // Nothing of a file is taken unless all of it could be read.
    switch (c[1]) {
        case 0: {
            auto r = readMenuFile(*text);
            if (!accepted(k, name, r)) return;
            set.replaceMenus(std::move(r.data->menus));
            break;
        }
        case 1: {
            auto r = readTextFile(*text);
            if (!accepted(k, name, r)) return;
            dropSetTexts(k);
            for (auto& [n, t] : r.data->texts) k.texts()[n] = std::move(t);
            std::string owner = r.data->owner;
            owner.resize(10, ' ');
            k.texts()[kOwnerText] = owner;
            break;
        }
        case 2: {
            auto r = readCommentFile(*text);
            if (!accepted(k, name, r)) return;
            set.replaceComments(std::move(r.data->comments));
            break;
        }
        default:
            return refuse(k, name + ": load kind " + std::to_string(c[1]) + " is not 0, 1 or 2",
                          kMenuFileDamaged);
    }
    set.setLoadProblem({});
}

void menuGetEntry(ResidentKernel& k, const KernelCall& c) {
    MenuSet& set = menus(k);
    const Menu* m = set.find(c[1]);
    int16_t text = 0, value = 0;
    if (c[2] == 0) {
        if (m) {
            text = m->headingText;
            value = m->headingValue;
        }
        k.words().set(Result::Menu, set.liveCurrent(c[1]));
    } else if (const MenuEntry* e = m ? m->live(c[2]) : nullptr) {
        text = e->text;
        value = e->value;
    }
    // Status carries the text number here, not a success flag.
    k.words().status(text);
    k.words().set(Result::Value, value);
}

void menuSelect(ResidentKernel& k, const KernelCall& c) {
    if (Menu* m = menus(k).find(c[1]); m && c[2] >= 0) m->current = c[2];
}

void menuSetEntryState(ResidentKernel& k, const KernelCall& c) {
    Menu* m = menus(k).find(c[1]);
    if (!m) return;
    auto it = m->entries.find(c[2]);
    if (it == m->entries.end()) return;
    if (c[3] == 0 && m->current == c[2]) m->current = 0;
    it->second.state = c[3];
}

void menuShow(ResidentKernel& k, const KernelCall& c) {
    menus(k).show(c[1], c[2]);
}

void menuSetEntryText(ResidentKernel& k, const KernelCall& c) {
    Menu* m = menus(k).find(c[1]);
    if (!m) return;
    if (c[2] == 0) {
        m->headingEntryText = k.transfer();
    } else if (auto it = m->entries.find(c[2]); it != m->entries.end()) {
        it->second.entryText = k.transfer();
    }
}

void menuGetEntryText(ResidentKernel& k, const KernelCall& c) {
    const Menu* m = menus(k).find(c[1]);
    const MenuEntry* e = m && c[2] != 0 ? m->live(c[2]) : nullptr;
    if (m && c[2] == 0) {
        k.setTransfer(m->headingEntryText);
    } else if (e) {
        k.setTransfer(e->entryText);
    } else {
        k.setTransfer("");
        k.words().status(1);
    }
}

void menuSetEntryLink(ResidentKernel& k, const KernelCall& c) {
    Menu* m = menus(k).find(c[1]);
    if (!m) return k.words().status(1);
    int16_t e = c[2], kind = c[3], target = c[4], text = c[5];
    if (e == 0) {
        m->parent = target;
        // A heading link without a text keeps the heading the file gave the menu.
        if (text != 0) m->headingText = text;
        return;
    }
    auto it = m->entries.find(e);
    if (it == m->entries.end()) return k.words().status(1);
    MenuEntry& entry = it->second;
    if (kind == kLinkKind) {
        entry.kind = EntryKind::Link;
        entry.target = target;
        entry.text = text;
        entry.removed = false;
    } else if (kind == 0 && text == 0) {
        entry.removed = true;
        if (m->current == e) m->current = 0;
    } else if (kind == 0) {
        entry.kind = EntryKind::Command;
        entry.text = text;
        entry.removed = false;
    } else {
        k.words().status(1);
    }
}

void menuRedraw(ResidentKernel&, const KernelCall&) {}

}  // namespace

void registerMenuOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::Menu_Clear, menuClear},
        {Op::Menu_LoadFile, menuLoadFile},
        {Op::Menu_GetEntry, menuGetEntry},
        {Op::Menu_Select, menuSelect},
        {Op::Menu_SetEntryState, menuSetEntryState},
        {Op::Menu_Show, menuShow},
        {Op::Menu_SetEntryText, menuSetEntryText},
        {Op::Menu_GetEntryText, menuGetEntryText},
        {Op::Menu_SetEntryLink, menuSetEntryLink},
        {Op::Menu_RedrawEntry, menuRedraw},
        {Op::Menu_Refresh, menuRedraw},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
