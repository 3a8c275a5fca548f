// DbSymbols: the library symbol memory, its entries and elements, the symbol files and the width
// histogram of the aperture check.
#include <cctype>
#include <limits>
#include <sstream>

#include "resident/database/symbol_file.h"
#include "resident/database_ops.h"

namespace aw::resident {

namespace {

using namespace dbops;

// Gives programs access to the library symbols: making and changing them, their pad entries and
// drawn elements, searching, measuring, drawing, and reading and writing symbol files. Two things
// are remembered between calls: the shape of the entry last read, which entryShape returns, and
// the element last read, which copyElement duplicates, so those calls depend on what was read
// before. Element searches end in one shared answer that writes the record and keeps that memory
// up to date. The width histogram lives in the database and is filled across several calls,
// starting with a reset.
SymbolPartition& symbols(ResidentKernel& k) {
    return kernelDatabase(k).symbols();
}

void create(ResidentKernel& k, const KernelCall& c) {
    // Both the number in c[1] and the name go to the partition. A handle of 0 means it made no
    // symbol.
    const int16_t h = symbols(k).create(c[1], k.transfer());
    if (h == 0) return fail(k);
    k.words().record(10, h);
}

void addEntry(ResidentKernel& k, const KernelCall& c) {
    // The position c[3], c[4] is given twice, as the first two fields and again as the last two.
    // The seven words c[5] to c[11] lie between, followed by a fixed 0.
    PadEntry e{c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10], c[11], 0, c[3], c[4]};
    // The partition answers the new entry's number, with 0 for a refusal. The number itself is not
    // passed on to the program.
    check(k, symbols(k).addEntry(c[1], c[2], e) != 0);
}

// The type word selects the form: LINE and RECT (.., L, w, 9), ARC (.., L, w, 10), CIRCLE
// (.., L, w, 8), TEXT (x, y, L, size, rot, 8) with its characters from the transfer buffer.
void addElement(ResidentKernel& k, const KernelCall& c) {
    Element e;
    e.type = c[2];
    // The count includes word 0: a LINE has 9 words, c[0] to c[8]. Each form checks its count
    // before it reads further, so a call with too few or too many words is refused.
    const int n = c.count();
    switch (e.type) {
        case kLine:
        case kRect:
            if (n != 9) return fail(k);
            // A form with fewer than five numbers fills the rest with 0, so nothing undefined
            // reaches the library or a later record.
            e.g = {c[3], c[4], c[5], c[6], 0};
            e.layer = c[7];
            e.width = c[8];
            break;
        case kArc:
            if (n != 10) return fail(k);
            e.g = {c[3], c[4], c[5], c[6], c[7]};
            e.layer = c[8];
            e.width = c[9];
            break;
        case kCircle:
            if (n != 8) return fail(k);
            e.g = {c[3], c[4], c[5], 0, 0};
            e.layer = c[6];
            e.width = c[7];
            break;
        case kText:
            if (n != 8) return fail(k);
            e.g = {c[3], c[4], 0, 0, 0};
            e.layer = c[5];
            e.width = c[6];
            e.rotation = c[7];
            // The characters are copied into the element, so the program may reuse the transfer
            // buffer afterwards.
            e.text = k.transfer();
            break;
        default:
            // An unknown type is refused before the symbol is touched.
            return fail(k);
    }
    const int number = symbols(k).addElement(c[1], std::move(e));
    if (number == 0) return fail(k);
    k.words().record(14, word(number));
}

void getEntry(ResidentKernel& k, const KernelCall& c) {
    const PadEntry* e = symbols(k).entry(c[1], c[2]);
    if (!e) return fail(k);
    writeEntryRecord(k, *e);
    // The record has no place for the shape, so it is noted here for a following entryShape call.
    symbols(k).noteEntryShape(e->shape);
}

void updateEntry(ResidentKernel& k, const KernelCall& c) {
    // The call brings sizes but no position, so the two position fields are just filled with 0.
    PadEntry sizes{0, 0, c[3], c[4], c[5], c[6], c[7], c[8], c[9]};
    check(k, symbols(k).updateEntry(c[1], c[2], sizes));
}

void setEntryShape(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).setEntryShape(c[1], c[2], c[3], c[4]));
}

// Takes no arguments: it answers for the entry that getEntry read last, and fails if no shape has
// been noted.
void entryShape(ResidentKernel& k, const KernelCall&) {
    auto shape = symbols(k).lastEntryShape();
    if (!shape) return fail(k);
    k.words().record(6, *shape);
}

void deleteEntry(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).deleteEntry(c[1], c[2]));
}

void saveFile(ResidentKernel& k, const KernelCall& c) {
    const Symbol* s = symbols(k).find(c[1]);
    if (!s) return fail(k);
    const std::string path = k.transfer();
    // The last four characters decide the format. A path shorter than that has no extension and is
    // written as a symbol file.
    std::string ext = path.size() >= 4 ? path.substr(path.size() - 4) : "";
    // Raised to upper case so that "pad.shp" counts as ".SHP" too. The cast to unsigned char is
    // needed because toupper is undefined for negative values.
    for (char& ch : ext) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    const bool shape = ext == ".SHP";
    std::ostringstream text;
    writeSymbolFile(*s, shape ? SymbolFileKind::Shape : SymbolFileKind::Symbol, text);
    // The text is complete before the drive is touched. If writing fails, the program sees Status
    // 1 and the reason stays in the database room.
    check(k, writeDriveFile(k, path, text.str()));
}

void usage(ResidentKernel& k, const KernelCall&) {
    const Usage u = symbols(k).usage();
    k.words().record(8, u.permille);
    k.words().record(1, u.records);
}

void remove(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).remove(c[1]));
}

void moveEntry(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).moveEntry(c[1], c[2], c[3], c[4]));
}

void findEntryAt(ResidentKernel& k, const KernelCall& c) {
    const int n = symbols(k).findEntryAt(c[1], c[2], c[3], c[4], c[5], c[6]);
    if (n == 0) return fail(k);
    k.words().record(3, word(n));
}

// (0): nothing to upgrade. (1, m): the histogram starts again; m = -1 adds the conductor widths of
// the symbols flagged 16 or 32.
void op14(ResidentKernel& k, const KernelCall& c) {
    // A count of 2 is the form with one argument. It has to leave before c[2] is read, since that
    // call does not carry one.
    if (c.count() == 2) return;
    Database& db = kernelDatabase(k);
    if (c[1] != 1) return;
    // The reset happens for any m. With an m other than -1 the histogram stays empty, ready for
    // op16 to add symbols one at a time.
    db.widths().reset();
    if (c[2] != -1) return;
    db.symbols().forEach([&](int16_t h, const Symbol& s) {
        // Either bit is enough: flags of 20 (16 + 4) pass, flags of 12 (8 + 4) do not. A symbol
        // with both bits is still added once.
        if (s.flags & (16 | 32)) db.symbols().addConductorWidths(h, -1, db.widths());
    });
}

// Adds one symbol's widths to what the histogram already holds. It does not reset, so a new count
// must begin with op14.
void op16(ResidentKernel& k, const KernelCall& c) {
    Database& db = kernelDatabase(k);
    if (!db.symbols().find(c[1])) return fail(k);
    db.symbols().addConductorWidths(c[1], c[2], db.widths());
}

void findByName(ResidentKernel& k, const KernelCall&) {
    const int16_t h = symbols(k).findByName(k.transfer());
    if (h == 0) return fail(k);
    const Symbol& s = *symbols(k).find(h);
    k.words().record(10, h);
    k.words().record(1, word(s.entries.size()));
    k.words().record(6, s.flags);
}

// The common end of the element searches. A hit becomes the element last read, which copyElement
// uses; a miss returns first and leaves the earlier one remembered.
void answer(ResidentKernel& k, int16_t h, const std::optional<ElementHit>& hit) {
    if (!hit) return fail(k);
    writeElementRecord(k, *hit->element, hit->number);
    symbols(k).noteElementRead(h, hit->number);
}

void nextElement(ResidentKernel& k, const KernelCall& c) {
    answer(k, c[1], symbols(k).nextElement(c[1], c[2]));
}

void nextFlagged(ResidentKernel& k, const KernelCall& c) {
    answer(k, c[1], symbols(k).nextFlagged(c[1], c[2], c[3]));
}

void nextByKey(ResidentKernel& k, const KernelCall& c) {
    answer(k, c[1], symbols(k).nextByKey(c[1], c[2], c[3], c[4]));
}

void findElementAt(ResidentKernel& k, const KernelCall& c) {
    // Must come before the search, because the extent of a TEXT element depends on the current
    // text styles.
    followTextStyles(k);
    const LayoutBox box = LayoutBox::around(c[4], c[5], c[6], c[7]);
    // Only elements on layers now shown can be hit, so the same call may answer differently after
    // a layer is switched.
    answer(k, c[1], symbols(k).findElementAt(c[1], c[2], c[3], box, visibleLayers(k)));
}

void deleteElement(ResidentKernel& k, const KernelCall& c) {
    if (!symbols(k).deleteElement(c[1], c[2])) return fail(k);
    k.words().record(14, c[2]);
    // An element record sets R15 to n + 1, but here it is n itself: deleting element 7 answers 7
    // in both R14 and R15.
    k.words().record(15, c[2]);
}

// The source is the element last read by a search or scan, not an argument; c[1] names the symbol
// that receives the copy, which may be a different one. Without an earlier read there is nothing
// to copy and the call fails.
void copyElement(ResidentKernel& k, const KernelCall& c) {
    const Element* last = symbols(k).lastElementRead();
    if (!last) return fail(k);
    const int n = symbols(k).addElement(c[1], *last);
    if (n == 0) return fail(k);
    k.words().record(14, word(n));
}

void setElementGeometry(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).setElementGeometry(c[1], c[2], {c[3], c[4], c[5], c[6], c[7]}));
}

void setElementAttr(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).setElementAttr(c[1], c[2], c[3], c[4], c[5]));
}

void markByPrefix(ResidentKernel& k, const KernelCall&) {
    symbols(k).markByPrefix(k.transfer());
}

void setFlags(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).setFlags(c[1], c[2], c[3]));
}

void renumber(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).renumber(c[1], c[2]));
}

void rename(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).rename(c[1], k.transfer()));
}

// The number is recorded as it comes, without a test, so Status does not tell whether the symbol
// exists.
void newConnection(ResidentKernel& k, const KernelCall& c) {
    k.words().record(1, symbols(k).newConnection(c[1], c[2]));
}

void setElementFlags(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).setElementFlags(c[1], c[2], c[3], c[4]));
}

void setElementConnection(ResidentKernel& k, const KernelCall& c) {
    check(k, symbols(k).setElementConnection(c[1], c[2], c[3]));
}

void clearElementFlags(ResidentKernel& k, const KernelCall& c) {
    // The symbol is looked up first so that a missing one gives Status 1. Finding no flags to
    // clear is not a failure.
    if (!symbols(k).find(c[1])) return fail(k);
    symbols(k).clearElementFlags(c[1], c[2], c[3]);
}

void clearFlagsAll(ResidentKernel& k, const KernelCall& c) {
    symbols(k).clearFlagsAll(c[1], c[2]);
}

// The next element >= c matching the mask on any layer, as it lies under the placement.
void scanElements(ResidentKernel& k, const KernelCall& c) {
    const Placement place = placementOf(c, 3);
    // The placement takes c[3] to c[7], which puts the mask at c[8].
    const int16_t mask = c[8];
    auto hit = symbols(k).nextFlagged(c[1], c[2], mask);
    if (!hit) return fail(k);
    // The record shows the element moved by the placement. What is noted as last read is the
    // stored element, so a copyElement afterwards copies it unplaced.
    writeElementRecord(k, placeElement(*hit->element, place), hit->number);
    symbols(k).noteElementRead(c[1], hit->number);
}

void drawEntriesOp(ResidentKernel& k, const KernelCall& c) {
    // The largest int as the last number means from entry c[2] to the end, whatever the symbol's
    // size.
    drawEntries(k, c[1], c[2], std::numeric_limits<int>::max(), placementOf(c, 3));
}

void drawEntryOp(ResidentKernel& k, const KernelCall& c) {
    // The same number as first and last limits the drawing to one entry.
    drawEntries(k, c[1], c[2], c[2], placementOf(c, 3));
}

void drawElementsOp(ResidentKernel& k, const KernelCall& c) {
    drawElements(k, c[1], c[2], placementOf(c, 3));
}

void drawElementOp(ResidentKernel& k, const KernelCall& c) {
    // For drawElements an `only` of 0 is the default that selects no single element, as in
    // drawElementsOp. A c[2] of 0 or less is therefore turned into -1, so a bad number does not
    // draw the whole symbol.
    drawElements(k, c[1], c[3], placementOf(c, 4), c[2] > 0 ? c[2] : -1);
}

// No box means there was nothing to measure, which is Status 1 and not a box of zeros. Otherwise
// the lower corner goes to R1 and R2 and the upper one to R3 and R4.
void writeBox(ResidentKernel& k, const std::optional<LayoutBox>& b) {
    if (!b) return fail(k);
    k.words().record(1, word(b->xmin));
    k.words().record(2, word(b->ymin));
    k.words().record(3, word(b->xmax));
    k.words().record(4, word(b->ymax));
}

void entryExtents(ResidentKernel& k, const KernelCall& c) {
    writeBox(k, symbols(k).entryExtents(c[1], c[2], placementOf(c, 3)));
}

void elementExtents(ResidentKernel& k, const KernelCall& c) {
    // Needed here and not in entryExtents, because elements can be TEXT. The placement starts at
    // c[2], one word earlier than there, so the last argument is c[7].
    followTextStyles(k);
    writeBox(k, symbols(k).elementExtents(c[1], placementOf(c, 2), c[7]));
}

void next(ResidentKernel& k, const KernelCall& c) {
    auto hit = symbols(k).next(c[1]);
    if (!hit) return fail(k);
    const Symbol& s = *symbols(k).find(hit->handle);
    k.words().record(10, hit->handle);
    k.words().record(12, word(hit->position));
    // R12 is the position of this hit and R13 the one to continue from: 4 and 5 for a hit at
    // position 4. The handle in R10 is a separate number.
    k.words().record(13, word(hit->position + 1));
    k.words().record(1, word(s.entries.size()));
    k.words().record(6, s.flags);
    k.setTransfer(s.name);
}

void info(ResidentKernel& k, const KernelCall& c) {
    // Handle 0 fails without a lookup, so it cannot be used to ask about a symbol.
    const Symbol* s = c[1] == 0 ? nullptr : symbols(k).find(c[1]);
    if (!s) return fail(k);
    k.words().record(1, word(s->entries.size()));
    // Elements are counted here in R2, which findByName and next do not report.
    k.words().record(2, word(s->elements.size()));
    k.words().record(6, s->flags);
    k.setTransfer(s->name);
}

// R8 = 0: the library is full; R8 = 1: the file could not be read.
void loadFile(ResidentKernel& k, const KernelCall&) {
    int16_t h = 0;
    // The loader adds the symbol straight to the live library and sets h through the reference.
    // There is no separate copy as in the load of a whole database.
    auto read = [&](std::istream& in) { return loadSymbolFile(in, symbols(k), h); };
    if (!loadDriveFile(k, std::string(k.transfer()), {.unreadable = 1, .tooLarge = 0}, read)) return;
    k.words().record(10, h);
}

}  // namespace

// Short handler names such as create, next and usage also occur among the net operations. They do
// not clash because both sets are local to their files, and this table is what makes these
// reachable.
void dbops::registerSymbolOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::DbSymbols_Create, create},
        {Op::DbSymbols_AddEntry, addEntry},
        {Op::DbSymbols_AddElement, addElement},
        {Op::DbSymbols_GetEntry, getEntry},
        {Op::DbSymbols_UpdateEntry, updateEntry},
        {Op::DbSymbols_SetEntryShape, setEntryShape},
        {Op::DbSymbols_EntryShape, entryShape},
        {Op::DbSymbols_DeleteEntry, deleteEntry},
        {Op::DbSymbols_SaveFile, saveFile},
        {Op::DbSymbols_Usage, usage},
        {Op::DbSymbols_Delete, remove},
        {Op::DbSymbols_MoveEntry, moveEntry},
        {Op::DbSymbols_FindEntryAt, findEntryAt},
        {Op::DbSymbols_Op14, op14},
        {Op::DbSymbols_Op16, op16},
        {Op::DbSymbols_FindByName, findByName},
        {Op::DbSymbols_NextElement, nextElement},
        {Op::DbSymbols_NextFlagged, nextFlagged},
        {Op::DbSymbols_NextByKey, nextByKey},
        {Op::DbSymbols_FindElementAt, findElementAt},
        {Op::DbSymbols_DeleteElement, deleteElement},
        {Op::DbSymbols_CopyElement, copyElement},
        {Op::DbSymbols_SetElementGeometry, setElementGeometry},
        {Op::DbSymbols_SetElementAttr, setElementAttr},
        {Op::DbSymbols_MarkByPrefix, markByPrefix},
        {Op::DbSymbols_SetFlags, setFlags},
        {Op::DbSymbols_Renumber, renumber},
        {Op::DbSymbols_Rename, rename},
        {Op::DbSymbols_NewConnection, newConnection},
        {Op::DbSymbols_SetElementFlags, setElementFlags},
        {Op::DbSymbols_SetElementConnection, setElementConnection},
        {Op::DbSymbols_ClearElementFlags, clearElementFlags},
        {Op::DbSymbols_ClearFlagsAll, clearFlagsAll},
        {Op::DbSymbols_ScanElements, scanElements},
        {Op::DbSymbols_DrawEntries, drawEntriesOp},
        {Op::DbSymbols_DrawEntry, drawEntryOp},
        {Op::DbSymbols_DrawElements, drawElementsOp},
        {Op::DbSymbols_DrawElement, drawElementOp},
        {Op::DbSymbols_EntryExtents, entryExtents},
        {Op::DbSymbols_ElementExtents, elementExtents},
        {Op::DbSymbols_Next, next},
        {Op::DbSymbols_Info, info},
        {Op::DbSymbols_LoadFile, loadFile},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
