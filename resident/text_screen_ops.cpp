// The text screen's operations: zones and their polling, the directory search, and the name list
// with its list file.
#include "resident/dir_list.h"
#include "resident/file_find.h"
#include "resident/resident_kernel.h"
#include "resident/text_zones.h"

namespace aw::resident {

namespace {

// Copies the words by position without any range check. Length, column and row may lie off the
// screen, and the zone code clips them when it paints.
TextZone zoneOf(const KernelCall& c, bool field) {
    TextZone z;
    z.number = c[1];
    z.length = c[2];
    z.column = c[3];
    z.row = c[4];
    z.reportColumn = c[5];
    z.reportRow = c[6];
    z.field = field;
    return z;
}

void zoneDefine(ResidentKernel& k, const KernelCall& c) {
    auto& zones = k.room<TextZones>();
    // The count includes position 0, so 3 is the short form with two arguments. It never defines a
    // zone, and with a number other than 0 it does nothing.
    if (c.count() == 3) {
        // (0, 208): forget every zone; the 208 is passed through by every caller and means nothing.
        if (c[1] == 0) zones.forgetAll();
        return;
    }
    // Number 0 stays out of the zone list because a poll answers item 0 for no zone, and forgetAll
    // resets the current number to 0, which must match nothing.
    if (c[1] != 0) zones.define(zoneOf(c, false));
}

void zoneDefineField(ResidentKernel& k, const KernelCall& c) {
    if (c[1] != 0) k.room<TextZones>().define(zoneOf(c, true));
}

void zoneHighlight(ResidentKernel& k, const KernelCall& c) {
    // A value other than 0 or 1 leaves the zone as it is.
    if (c[2] == 0 || c[2] == 1) k.room<TextZones>().setOn(c[1], c[2] == 1);
}

void zoneGetText(ResidentKernel& k, const KernelCall& c) {
    auto& zones = k.room<TextZones>();
    const TextZone* z = zones.find(c[1]);
    // An undefined number answers Status 1 and leaves the transfer buffer alone. An off zone still
    // gives its text, because find does not look at the on flag.
    if (!z) return k.words().status(1);
    k.setTransfer(zones.text(*z));
}

void zoneSetCurrent(ResidentKernel& k, const KernelCall& c) {
    k.room<TextZones>().setCurrent(c[1]);
}

void inputPoll(ResidentKernel& k, const KernelCall&) {
    ZonePoll r = k.room<TextZones>().poll();
    ResultWords& w = k.words();
    w.set(Result::Event, r.event);
    w.set(Result::Item, r.item);
    w.set(Result::X, r.x);
    w.set(Result::Y, r.y);
    w.set(Result::Menu, 0);
    w.set(Result::Value, 0);
    // Only a pick carries text; after any other answer the transfer buffer keeps its contents.
    if (r.text) k.setTransfer(*r.text);
}

void fileFindNext(ResidentKernel& k, const KernelCall& c) {
    auto& find = k.room<FileFind>();
    // The transfer buffer has to be read before the found name overwrites it below. A c[1] other
    // than 0 carries on with the search already started.
    if (c[1] == 0) find.start(k.transfer());
    std::optional<std::string> name = find.next();
    if (!name) return k.words().status(1);
    k.setTransfer(FileFind::shown(*name, c[2] == 1));
}

// The name comes from the transfer buffer, so the caller must put it there first. The three words
// come back from dirListGet as X, Y and Value.
DirListEntry entryOf(ResidentKernel& k, const KernelCall& c) {
    return {k.transfer(), c[2], c[3], c[4]};
}

void dirListSort(ResidentKernel& k, const KernelCall& c) {
    // Sorting is the loadable sort module's work: without it the list stays as it is.
    if (!k.serviceEnabled(ServiceKind::Sort) || !k.room<DirList>().sort(c[1])) k.words().status(1);
}

void dirListGet(ResidentKernel& k, const KernelCall& c) {
    const DirListEntry* e = k.room<DirList>().get(c[1]);
    if (!e) return k.words().status(1);
    k.setTransfer(e->name);
    k.words().set(Result::X, e->w1);
    k.words().set(Result::Y, e->w2);
    k.words().set(Result::Value, e->w3);
}

void dirListPut(ResidentKernel& k, const KernelCall& c) {
    if (!k.room<DirList>().put(c[1], entryOf(k, c))) k.words().status(1);
}

void dirListSetEntry(ResidentKernel& k, const KernelCall& c) {
    if (!k.room<DirList>().set(c[1], entryOf(k, c))) k.words().status(1);
}

void dirListSaveFile(ResidentKernel& k, const KernelCall& c) {
    // Status takes the result of save as it is, not reduced to 0 or 1 as in the handlers above.
    k.words().status(static_cast<int16_t>(k.room<DirList>().save(k.transfer(), c[1])));
}

void dirListLoadFile(ResidentKernel& k, const KernelCall&) {
    // The file's own count is used; the caller's count is not needed.
    k.words().status(static_cast<int16_t>(k.room<DirList>().load(k.transfer())));
}

}  // namespace

void registerTextScreenOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::Zone_Define, zoneDefine},           {Op::Zone_Highlight, zoneHighlight},
        {Op::Zone_GetText, zoneGetText},         {Op::Zone_DefineField, zoneDefineField},
        {Op::Zone_SetCurrent, zoneSetCurrent},   {Op::Input_Poll, inputPoll},
        {Op::FileFind_Next, fileFindNext},       {Op::DirList_Sort, dirListSort},
        {Op::DirList_Get, dirListGet},           {Op::DirList_Put, dirListPut},
        {Op::DirList_SetEntry, dirListSetEntry}, {Op::DirList_SaveFile, dirListSaveFile},
        {Op::DirList_LoadFile, dirListLoadFile},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
