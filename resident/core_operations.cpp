// The kernel's own state: the fixed entries (registered words, parameter area, transfer buffer,
// start of work, module loading), string slots, named items, kernel texts, the screen switch, the
// message line and prompt field.
#include <algorithm>
#include <cctype>

#include "kernel/parameter_map.h"
#include "platform/dos_drive.h"
#include "platform/run_error.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

// The registrations keep the caller's own words.
template <std::size_t N>
std::array<int16_t*, N> callersWords(const KernelCall& c) {
    // Word i of the call goes to place i, as a pointer into the caller's storage, so what the
    // kernel stores later lands there directly.
    std::array<int16_t*, N> w{};
    for (std::size_t i = 0; i < N; ++i) w[i] = c.word(i);
    return w;
}

void regResultBlock(ResidentKernel& k, const KernelCall& c) {
    k.words().registerResult(callersWords<7>(c));
}

// The status word is shared by both blocks, so the result block has to be registered first. If R0
// is another word, the fault is raised and the record block is not registered.
void regRecordBlock(ResidentKernel& k, const KernelCall& c) {
    if (c.word(0) != k.words().statusWord())
        return k.bindingFault("Reg.RecordBlock: R0 is not the ResultBlock Status word");
    k.words().registerRecord(callersWords<16>(c));
}

void regKeyCode(ResidentKernel& k, const KernelCall& c) {
    k.words().registerKeyCode(c.word(0));
}

void paramSet(ResidentKernel& k, const KernelCall& c) {
    k.params().setByte(c[0], c[1]);
}

// The answer goes back through the caller's second argument, not through a result word.
void paramGet(ResidentKernel& k, const KernelCall& c) {
    c.writeBack(1, k.params().byte(c[0]));
}

// The word view has words at even offsets only: an odd offset is neither written nor read.
void auxParamSet(ResidentKernel& k, const KernelCall& c) {
    if (c[0] % 2 == 0) k.params().setWord(c[0], c[1]);
}

// An odd offset still writes the caller's argument, with 0, so no old value is left standing in
// it.
void auxParamGet(ResidentKernel& k, const KernelCall& c) {
    c.writeBack(1, c[0] % 2 == 0 ? k.params().word(c[0]) : int16_t{0});
}

void xferPut(ResidentKernel& k, const KernelCall& c) {
    k.setTransfer(c.text());
}

// The caller's buffer keeps its size: the copy stops at the shorter of the two lengths, and
// characters past it stay as they were. The count copied goes back in argument 0. With 5
// characters in transfer and a buffer of 3, 3 are copied and 3 is returned.
void xferGet(ResidentKernel& k, const KernelCall& c) {
    std::string& buffer = *c.buffer();
    const std::size_t n = std::min(k.transfer().size(), buffer.size());
    std::copy_n(k.transfer().begin(), n, buffer.begin());
    c.writeBack(0, static_cast<int16_t>(n));
}

void kernelStart(ResidentKernel& k, const KernelCall&) {
    k.start();
}

// The slot's text goes to the transfer buffer and its number to X. A slot number outside
// 0..kSlotCount - 1 gives status 1 and leaves both alone.
void slotRead(ResidentKernel& k, const KernelCall& c) {
    int n = c[1];
    if (n < 0 || n >= ResidentKernel::kSlotCount) return k.words().status(1);
    k.setTransfer(k.slot(n).text);
    k.words().set(Result::X, k.slot(n).number);
}

// Replaces the text from the transfer buffer; the number that slotRead reports is not changed
// here.
void slotWrite(ResidentKernel& k, const KernelCall& c) {
    int n = c[1];
    if (n < 0 || n >= ResidentKernel::kSlotCount) return k.words().status(1);
    k.slot(n).text = k.transfer();
}

void itemStore(ResidentKernel& k, const KernelCall& c) {
    if (!k.items().store(c[1], k.transfer())) k.words().status(1);
}

// On a missing item the transfer buffer keeps its earlier content, unlike textGet, which empties
// it.
void itemFetch(ResidentKernel& k, const KernelCall& c) {
    const NamedItem* item = k.items().find(c[1]);
    if (!item) return k.words().status(1);
    k.setTransfer(item->name);
}

// Entry k of an item, counted from 1.
ItemEntry* itemEntry(ResidentKernel& k, int16_t number, int16_t index) {
    // Null covers both a missing item and an index outside 1..size. Index 3 reaches entries[2].
    NamedItem* item = k.items().find(number);
    if (!item || index < 1 || static_cast<std::size_t>(index) > item->entries.size()) return nullptr;
    return &item->entries[static_cast<std::size_t>(index) - 1];
}

// Writes fields 1 and 2 of an entry that exists already; fields 3 and 4 belong to
// itemSetEntryValues, and field 0 is left as itemAppendEntry set it.
void itemSetEntryHead(ResidentKernel& k, const KernelCall& c) {
    ItemEntry* e = itemEntry(k, c[1], c[2]);
    if (!e) return k.words().status(1);
    (*e)[1] = c[3];
    (*e)[2] = c[4];
}

// Reads back what the head and values calls wrote: fields 1 and 2 in Menu and Value, 3 and 4 in X
// and Y.
void itemGetEntry(ResidentKernel& k, const KernelCall& c) {
    ItemEntry* e = itemEntry(k, c[1], c[2]);
    // Stands in for a missing entry, so the four result words are set to 0 beside status 1 and do
    // not keep values of an earlier call.
    ItemEntry zero{};
    if (!e) {
        k.words().status(1);
        e = &zero;
    }
    k.words().set(Result::Menu, (*e)[1]);
    k.words().set(Result::Value, (*e)[2]);
    k.words().set(Result::X, (*e)[3]);
    k.words().set(Result::Y, (*e)[4]);
}

void itemSetEntryValues(ResidentKernel& k, const KernelCall& c) {
    ItemEntry* e = itemEntry(k, c[1], c[2]);
    if (!e) return k.words().status(1);
    (*e)[3] = c[3];
    (*e)[4] = c[4];
}

void itemDelete(ResidentKernel& k, const KernelCall& c) {
    if (!k.items().remove(c[1])) k.words().status(1);
}

// Arguments 3 to 7 become fields 0 to 4 of the new entry, in that order.
void itemAppendEntry(ResidentKernel& k, const KernelCall& c) {
    if (!k.items().append(c[1], ItemEntry{c[3], c[4], c[5], c[6], c[7]})) k.words().status(1);
}

// A text already kept under the number is replaced, otherwise a new one is added.
void textPut(ResidentKernel& k, const KernelCall& c) {
    k.texts()[c[1]] = k.transfer();
}

void textGet(ResidentKernel& k, const KernelCall& c) {
    auto it = k.texts().find(c[1]);
    if (it == k.texts().end()) {
        // Emptied before the status is set, so a caller that reads the buffer anyway does not get
        // the text of an earlier call.
        k.setTransfer("");
        return k.words().status(1);
    }
    k.setTransfer(it->second);
}

// Argument 1 takes the graphics screen and reports the view size in X and Y; any other value gives
// it up and leaves X and Y alone.
void gfxScreen(ResidentKernel& k, const KernelCall& c) {
    if (c[1] == 1) {
        k.graphics().holdsScreen = true;
        // The parameter byte has to follow holdsScreen: 24 while the screen is held, 0 after it is
        // given up.
        k.params().setByte(param_byte::kScreenState200, 24);
        k.words().set(Result::X, static_cast<int16_t>(k.graphics().viewWidth));
        k.words().set(Result::Y, static_cast<int16_t>(k.graphics().viewHeight));
    } else {
        k.graphics().holdsScreen = false;
        k.params().setByte(param_byte::kScreenState200, 0);
    }
}

// Value 9 shows the transfer text; any other value clears the line.
void gfxMessage(ResidentKernel& k, const KernelCall& c) {
    k.graphics().messageLine = c[1] == 9 ? k.transfer() : std::string();
}

void promptShow(ResidentKernel& k, const KernelCall&) {
    k.graphics().promptField = k.transfer();
}

std::string upper(std::string s) {
    // The step through unsigned char is needed because toupper is undefined for negative values,
    // which a plain char above 127 can be.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

// Without a drive no file is there, so binLoad then ends with status 1.
bool fileThere(ResidentKernel& k, const std::string& path) {
    if (!k.devices().drive) return false;
    try {
        return k.devices().drive->fileExists(path);
    } catch (const RunError&) {
        return false;  // a name the drive refuses is a module that is not there
    }
}

// Bin.Load: switches on the built-in service named by the module file in the transfer buffer.
void binLoad(ResidentKernel& k, const KernelCall& c) {
    const int16_t loadNumber = c[0];
    // Never runs code: the file must be there and name one of the built-in services.
    std::string file = k.transfer();
    // The service is looked up by the bare name in capitals, without directory, drive or
    // extension: "a:\dir\abc.bin" gives "ABC". The name is cut at its first dot.
    std::size_t cut = file.find_last_of("\\:/");
    std::string base = upper(cut == std::string::npos ? file : file.substr(cut + 1));
    if (auto dot = base.find('.'); dot != std::string::npos) base.resize(dot);
    auto service = k.config().services.find(base);
    // The file is tried as named first. Only a name without any path part is then tried in the
    // system directory; the slot's text and the name are joined as they stand, so the text has to
    // bring its own separator.
    bool present = fileThere(k, file) || (cut == std::string::npos &&
                                          fileThere(k, k.slot(string_slot::kSystemDirSlot).text + file));
    if (service == k.config().services.end() || !present) return k.words().status(1);
    // A load number that belongs to a module slot takes only that slot's kind of service, so a printer
    // driver cannot be loaded as the interaction device.
    constexpr std::pair<int, ServiceKind> kSlotKinds[] = {
        {string_slot::kStartupModuleSlot, ServiceKind::Startup},
        {string_slot::kInteractionDriverSlot, ServiceKind::Pointer},
        {string_slot::kSortModuleSlot, ServiceKind::Sort},
        {string_slot::kPrinterDriverSlot, ServiceKind::Printer}};
    // Slots are matched by the number the configuration presets for them. A load number that
    // matches none of these slots is not restricted and takes any known service.
    for (const auto& [slot, kind] : kSlotKinds) {
        auto preset = k.config().slots.find(slot);
        if (preset != k.config().slots.end() && preset->second.number == loadNumber &&
            service->second != kind)
            return k.words().status(1);
    }
    // Reached only after every check has passed, so a refused load leaves the enabled services as
    // they were.
    k.enableService(loadNumber, service->second, base);
    k.words().status(0);
}

}  // namespace

// The handlers above have internal linkage and are reached through this table alone: a new
// operation needs its row here, or its handler is not bound.
void registerCoreOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::Reg_ResultBlock, regResultBlock},
        {Op::Reg_RecordBlock, regRecordBlock},
        {Op::Reg_KeyCode, regKeyCode},
        {Op::Param_Set, paramSet},
        {Op::Param_Get, paramGet},
        {Op::AuxParam_Set, auxParamSet},
        {Op::AuxParam_Get, auxParamGet},
        {Op::Xfer_Put, xferPut},
        {Op::Xfer_Get, xferGet},
        {Op::Kernel_Start, kernelStart},
        {Op::Bin_Load, binLoad},
        {Op::Slot_Read, slotRead},
        {Op::Slot_Write, slotWrite},
        {Op::Item_Store, itemStore},
        {Op::Item_Fetch, itemFetch},
        {Op::Item_SetEntryHead, itemSetEntryHead},
        {Op::Item_GetEntry, itemGetEntry},
        {Op::Item_SetEntryValues, itemSetEntryValues},
        {Op::Item_Delete, itemDelete},
        {Op::Item_AppendEntry, itemAppendEntry},
        {Op::Text_Put, textPut},
        {Op::Text_Get, textGet},
        {Op::Gfx_Screen, gfxScreen},
        {Op::Gfx_Message, gfxMessage},
        {Op::Prompt_Show, promptShow},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
