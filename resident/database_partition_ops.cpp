// The smaller partitions: layout texts, device descriptions, pin-net lists and vias, and the job
// record with its backup.
#include <istream>

#include "resident/database/device_file.h"
#include "resident/database_backup.h"
#include "resident/database_ops.h"

namespace aw::resident {

namespace {

using namespace dbops;

// Serves the kernel's calls on texts, device descriptions, pin-net lists, vias and the job record.
// Handlers fetch the partition from the kernel's database, pass on the call words or the transfer
// buffer, and turn a zero handle, null pointer or false answer into Status 1. The usage calls
// share one record layout, and the walks over texts and devices go by position and answer the
// place to continue in R13. Device files go through the common load helper, and new vias take
// their sizes from defaults that are set beforehand by a separate call.
void writeUsage(ResidentKernel& k, const Usage& u) {
    k.words().record(8, u.permille);
    k.words().record(1, u.records);
}

// ---- DbTexts ----

void textsUsage(ResidentKernel& k, const KernelCall&) {
    writeUsage(k, kernelDatabase(k).texts().usage());
}

void textsNext(ResidentKernel& k, const KernelCall& c) {
    const TextPartition& texts = kernelDatabase(k).texts();
    auto hit = texts.next(c[1]);
    if (!hit) return fail(k);
    // R8 is the text's size class here, whereas textsUsage puts the fill in thousandths into the
    // same register. The handle comes straight from the walk, so the lookup is not tested for
    // null.
    k.words().record(8, texts.find(hit->handle)->sizeClass);
    k.words().record(10, hit->handle);
    k.words().record(13, word(hit->position + 1));
}

// ---- DbDevices ----

DevicePartition& devices(ResidentKernel& k) {
    return kernelDatabase(k).devices();
}

void devicesUsage(ResidentKernel& k, const KernelCall&) {
    writeUsage(k, devices(k).usage());
}

// Answers the handle alone; the pin count has to be asked for with devicesInfo.
void devicesFindByName(ResidentKernel& k, const KernelCall&) {
    const int16_t d = devices(k).findByName(k.transfer());
    if (d == 0) return fail(k);
    k.words().record(10, d);
}

// Reports no count and no failure when nothing matches. The result shows in the flags that
// devicesNext returns in R6.
void devicesMarkByPrefix(ResidentKernel& k, const KernelCall&) {
    devices(k).markByPrefix(k.transfer());
}
void devicesClearFlagsAll(ResidentKernel& k, const KernelCall& c) {
    devices(k).clearFlagsAll(c[1], c[2]);
}
// c[1] names the description and the transfer buffer holds its new name, so the buffer must be
// filled before the call.
void devicesRename(ResidentKernel& k, const KernelCall& c) {
    check(k, devices(k).rename(c[1], k.transfer()));
}

// c[1] is a position, not a handle: a hit at position 4 answers R13 = 5, which is the c[1] of the
// following call.
void devicesNext(ResidentKernel& k, const KernelCall& c) {
    auto hit = devices(k).next(c[1]);
    if (!hit) return fail(k);
    const DeviceDescription& d = *devices(k).find(hit->handle);
    k.words().record(10, hit->handle);
    k.words().record(13, word(hit->position + 1));
    k.words().record(1, d.pinCount);
    // The flags tell the lists which descriptions the prefix marked.
    k.words().record(6, d.flags);
    k.setTransfer(d.name);
}

// Reached by handle and without the flags; R6 is not written, so a value there is left over from
// before.
void devicesInfo(ResidentKernel& k, const KernelCall& c) {
    const DeviceDescription* d = devices(k).find(c[1]);
    if (!d) return fail(k);
    k.words().record(1, d->pinCount);
    k.setTransfer(d->name);
}

void devicesSymbolName(ResidentKernel& k, const KernelCall& c) {
    // A null covers whatever could not be found, and the transfer buffer then keeps its old
    // content.
    const std::string* name = devices(k).symbolName(c[1], c[2]);
    if (!name) return fail(k);
    k.setTransfer(*name);
}

// R8 = 0: the partition is full; R8 = 1: the file could not be read.
void devicesLoadFile(ResidentKernel& k, const KernelCall&) {
    // The loader fills this through the reference, and it is recorded only when the load
    // succeeded.
    int16_t d = 0;
    auto read = [&](std::istream& in) { return loadDeviceFile(in, devices(k), d); };
    // The path is copied out of the transfer buffer because a failed load writes its message
    // there.
    if (!loadDriveFile(k, std::string(k.transfer()), {.unreadable = 1, .tooLarge = 0}, read)) return;
    k.words().record(10, d);
}

// ---- DbPinNets ----

PinNetPartition& pinNets(ResidentKernel& k) {
    return kernelDatabase(k).pinNets();
}

// The caller supplies the number in c[1], so no handle is returned and Status is the whole answer.
void pinNetsCreate(ResidentKernel& k, const KernelCall& c) {
    check(k, pinNets(k).create(c[1], k.transfer()));
}

void pinNetsAppend(ResidentKernel& k, const KernelCall& c) {
    // c[3], c[4] and c[5] travel together as one list entry; c[1] and c[2] say where it goes.
    check(k, pinNets(k).append(c[1], c[2], {c[3], c[4], c[5]}));
}

void pinNetsBind(ResidentKernel& k, const KernelCall& c) {
    check(k, pinNets(k).bind(c[1], c[2], c[3]));
}
void pinNetsDelete(ResidentKernel& k, const KernelCall& c) {
    check(k, pinNets(k).remove(c[1]));
}

// ---- DbVias ----

ViaPartition& vias(ResidentKernel& k) {
    return kernelDatabase(k).vias();
}

// The new via's handle goes to R10, R11 and R14: the programs read it from each.
void viasCreate(ResidentKernel& k, const KernelCall& c) {
    Database& db = kernelDatabase(k);
    // The call carries just the two position words. Everything else comes from the defaults in
    // force at this moment, so a program that wants other sizes calls viasSetDefaults first.
    const int16_t v = db.vias().create(c[1], c[2], db.viaDefaults());
    if (v == 0) return fail(k);
    k.words().record(10, v);
    k.words().record(11, v);
    k.words().record(14, v);
}

void viasGetPosition(ResidentKernel& k, const KernelCall& c) {
    const Via* v = vias(k).find(c[1]);
    if (!v) return fail(k);
    k.words().record(1, v->x);
    k.words().record(2, v->y);
}

void viasSetShown(ResidentKernel& k, const KernelCall& c) {
    // 1 shows the via and 2 hides it. Any other word, 0 included, is refused before the via is
    // touched.
    if (c[2] != 1 && c[2] != 2) return fail(k);
    check(k, vias(k).setShown(c[1], c[2] == 1));
}

// The registers do not run in the order of the lines: ml is in R5, after sl and sm in R3 and R4,
// and category is in R7, before hole in R8. R6 is not written. Programs depend on these places.
void viasGetDefaults(ResidentKernel& k, const KernelCall&) {
    const ViaDefaults& d = kernelDatabase(k).viaDefaults();
    k.words().record(1, d.cm);
    k.words().record(2, d.cl);
    k.words().record(5, d.ml);
    k.words().record(3, d.sl);
    k.words().record(4, d.sm);
    k.words().record(8, d.hole);
    k.words().record(7, d.category);
}

void viasSetDefaults(ResidentKernel& k, const KernelCall& c) {
    // Collected in a local first, so a refused value leaves the old defaults whole instead of half
    // replaced.
    ViaDefaults d{c[1], c[2], c[3], c[4], c[5], c[6], c[7]};
    // Category is left out of the range test because it is not a size. For the others 0 and 32000
    // pass, while -1 and 32001 fail.
    for (int16_t v : {d.cm, d.cl, d.ml, d.sl, d.sm, d.hole})
        if (v < 0 || v > 32000) return fail(k);  // a via made with them must be storable
    kernelDatabase(k).viaDefaults() = d;
}

void viasUsage(ResidentKernel& k, const KernelCall&) {
    writeUsage(k, vias(k).usage());
}
void viasDelete(ResidentKernel& k, const KernelCall& c) {
    check(k, vias(k).remove(c[1]));
}

// The search words start at c[2]. R1 and R2 answer the via's own position, which can differ from
// the point asked for, and the handle is given in both R10 and R14.
void viasFindAt(ResidentKernel& k, const KernelCall& c) {
    const int16_t v = vias(k).findAt(c[2], c[3], c[4], c[5]);
    if (v == 0) return fail(k);
    const Via& via = *vias(k).find(v);
    k.words().record(10, v);
    k.words().record(14, v);
    k.words().record(1, via.x);
    k.words().record(2, via.y);
}

void viasDraw(ResidentKernel& k, const KernelCall& c) {
    // drawVia gives no answer, so the handle is tested first. The via is drawn with the default,
    // true size.
    if (!vias(k).find(c[1])) return fail(k);
    drawVia(k, c[1]);
}

void viasMove(ResidentKernel& k, const KernelCall& c) {
    check(k, vias(k).move(c[1], c[2], c[3]));
}

// ---- DbJob ----

void jobSetName(ResidentKernel& k, const KernelCall&) {
    kernelDatabase(k).job().setName(k.transfer());
}
void jobSetFileName(ResidentKernel& k, const KernelCall&) {
    kernelDatabase(k).job().setFileName(k.transfer());
}

// Written as Db.SaveFile writes the database, to the backup directory under the job's name, when
// the database holds work.
void jobBackup(ResidentKernel& k, const KernelCall&) {
    if (!backupJob(k)) fail(k);
}

void jobGetName(ResidentKernel& k, const KernelCall&) {
    const std::string& name = kernelDatabase(k).job().name();
    // An empty name means the job has none, so it is reported as Status 1 and not as an empty
    // string.
    if (name.empty()) return fail(k);
    k.setTransfer(name);
}

// The backup interval is kept in minutes.
void jobBackupDue(ResidentKernel& k, const KernelCall&) {
    // Status 1 is the answer yes here, not an error: it says a backup is due. The interval is read
    // from the parameter words at each call, so a changed setting counts from the next call on.
    if (kernelDatabase(k).backupDue(k.params().word(param_word::kBackupInterval))) fail(k);
}

}  // namespace

// Some operation names differ from their handlers: Op33 renames a device, Op52 fetches a symbol
// name and SetNet binds a pin-net list.
void dbops::registerPartitionOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::DbTexts_Usage, textsUsage},
        {Op::DbTexts_Next, textsNext},
        {Op::DbDevices_Usage, devicesUsage},
        {Op::DbDevices_FindByName, devicesFindByName},
        {Op::DbDevices_MarkByPrefix, devicesMarkByPrefix},
        {Op::DbDevices_ClearFlagsAll, devicesClearFlagsAll},
        {Op::DbDevices_Op33, devicesRename},
        {Op::DbDevices_Next, devicesNext},
        {Op::DbDevices_Info, devicesInfo},
        {Op::DbDevices_Op52, devicesSymbolName},
        {Op::DbDevices_LoadFile, devicesLoadFile},
        {Op::DbPinNets_Create, pinNetsCreate},
        {Op::DbPinNets_Append, pinNetsAppend},
        {Op::DbPinNets_SetNet, pinNetsBind},
        {Op::DbPinNets_Delete, pinNetsDelete},
        {Op::DbVias_Create, viasCreate},
        {Op::DbVias_GetPosition, viasGetPosition},
        {Op::DbVias_SetShown, viasSetShown},
        {Op::DbVias_GetDefaults, viasGetDefaults},
        {Op::DbVias_SetDefaults, viasSetDefaults},
        {Op::DbVias_Usage, viasUsage},
        {Op::DbVias_Delete, viasDelete},
        {Op::DbVias_FindAt, viasFindAt},
        {Op::DbVias_Draw, viasDraw},
        {Op::DbVias_Move, viasMove},
        {Op::DbJob_SetName, jobSetName},
        {Op::DbJob_SetFileName, jobSetFileName},
        {Op::DbJob_Backup, jobBackup},
        {Op::DbJob_GetName, jobGetName},
        {Op::DbJob_BackupDue, jobBackupDue},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
