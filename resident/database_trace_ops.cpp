// DbTraces: traces and their points, the searches on the board, the wirelist's flood step and the
// counts of the aperture check.
#include "resident/database_ops.h"

namespace aw::resident {

namespace {

using namespace dbops;

TracePartition& traces(ResidentKernel& k) {
    return kernelDatabase(k).traces();
}

// A missing hit only marks the call as failed, and neither register is written. Otherwise R10 gets
// the trace handle and R13 the position counted from one, so a hit at position 0 is reported as 1.
void writeWalk(ResidentKernel& k, const std::optional<TracePartition::Hit>& hit) {
    if (!hit) return fail(k);
    k.words().record(10, hit->handle);
    k.words().record(13, word(hit->position + 1));
}

// R3 the point, R1, R2 its position, R6 its flags.
void writePointHit(ResidentKernel& k, const std::optional<PointHit>& hit, bool withTrace) {
    // This test must stay ahead of every use of hit->at. Only findVertexAt asks for the trace
    // handle in R10; findPointAt and nextPointFlagged leave R10 alone.
    if (!hit) return fail(k);
    if (withTrace) k.words().record(10, hit->trace);
    k.words().record(3, word(hit->point));
    k.words().record(1, hit->at->x);
    k.words().record(2, hit->at->y);
    k.words().record(6, hit->at->flags);
}

// The kernel never gives a trace a name: the transfer buffer is not read.
void create(ResidentKernel& k, const KernelCall& c) {
    // Handle 0 means that no trace was made, so it is turned into a failure and never reaches R10.
    const int16_t t = traces(k).create(c[1]);
    if (t == 0) return fail(k);
    k.words().record(10, t);
}

void appendPoint(ResidentKernel& k, const KernelCall& c) {
    // The braces fill TracePoint in the order of its members, not of the arguments: arguments 6
    // and 7 come first, then 3, 4 and 5. Reordering the members of that struct would silently
    // shift these values. The empty braces leave the last member at its default.
    check(k, traces(k).addPoint(c[1], c[2], TracePoint{c[6], c[7], c[3], c[4], c[5], {}}));
}

void deletePoint(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).deletePoint(c[1], c[2]));
}

void getPoint(ResidentKernel& k, const KernelCall& c) {
    // The pointer is null when the partition has no such point, and the call then fails before any
    // register is written.
    const TracePoint* p = traces(k).point(c[1], c[2]);
    if (!p) return fail(k);
    k.words().record(1, p->x);
    k.words().record(2, p->y);
    k.words().record(6, p->flags);
    k.words().record(7, p->layer);
    k.words().record(8, p->width);
    // R4, R5 its link as LinkPoint takes it: pin R5 of component R4; R5 0 via R4; R4 0 none.
    k.words().record(4, p->link.kind == kNoLink ? int16_t{0} : p->link.a);
    // The kind decides whether b is used at all. Pin 3 of component 12 gives R4 12 and R5 3, via
    // 12 gives R4 12 and R5 0, and a point without a link gives 0 in both.
    k.words().record(5, p->link.kind == kPinLink ? p->link.b : int16_t{0});
}

void setPointAttr(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).setPointAttr(c[1], c[2], c[3], c[4]));
}

void setPointFlags(ResidentKernel& k, const KernelCall& c) {
    // As a mask, -1 has all sixteen bits set; setPointFlagsMasked passes the caller's fourth
    // argument in this place.
    check(k, traces(k).setPointFlags(c[1], c[2], c[3], static_cast<int16_t>(-1)));
}

void setPointFlagsMasked(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).setPointFlags(c[1], c[2], c[3], c[4]));
}

void linkPoint(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).linkPoint(c[1], c[2], c[3], c[4]));
}

// Hooks of the database upgrade and the kernel's default widths: accepted, no effect on any result.
void accepted(ResidentKernel&, const KernelCall&) {}

void usage(ResidentKernel& k, const KernelCall&) {
    const Usage u = traces(k).usage();
    k.words().record(8, u.permille);
    k.words().record(1, u.records);
}

void remove(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).remove(c[1]));
}

void setNet(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).setNet(c[1], c[2]));
}

void extents(ResidentKernel& k, const KernelCall&) {
    // R10 is written before the box is asked for, so this happens on the failing path too. R1 to
    // R4 are written only when there is an outline box: the lower corner first, then the upper
    // one.
    k.words().record(10, 1);
    auto box = traces(k).outlineBox();
    if (!box) return fail(k);
    k.words().record(1, word(box->xmin));
    k.words().record(2, word(box->ymin));
    k.words().record(3, word(box->xmax));
    k.words().record(4, word(box->ymax));
}

// The segment counts of layers 0..15 as sixteen little-endian words in the transfer buffer, each
// held to 32,767; after them the same counts and the total unclamped, as 32-bit little-endian
// integers, for a board with more segments on a layer than a word holds.
void layerCounts(ResidentKernel& k, const KernelCall& c) {
    // With sixteen layers the buffer is 100 bytes long: the word of layer n starts at byte 2n, its
    // wide count at 32 + 4n, and the wide total at 96. Readers depend on these offsets, so the
    // order of the appends below must not change.
    Database& db = kernelDatabase(k);
    const LayerCounts counts = db.traces().layerCounts();
    std::string words;
    for (int32_t n : counts.perLayer) {
        // The clamped value is made unsigned before it is split, so the shift brings in no sign
        // bits. A count of 300 is 0x012C and is stored as 2C 01; a count of 40,000 is held to
        // 32,767 and stored as FF 7F.
        const auto w = static_cast<uint16_t>(word(n));
        words.push_back(static_cast<char>(w & 0xFF));
        words.push_back(static_cast<char>(w >> 8));
    }
    // Appends to the same string, low byte first, without clamping: 40,000 is 0x9C40 and becomes
    // 40 9C 00 00.
    auto wide = [&words](int32_t n) {
        const auto u = static_cast<uint32_t>(n);
        for (int shift = 0; shift < 32; shift += 8) words.push_back(static_cast<char>((u >> shift) & 0xFF));
    };
    for (int32_t n : counts.perLayer) wide(n);
    wide(counts.total);
    k.setTransfer(words);
    // R1 is held to the range of a word, so for a large board the true total is only in the last
    // four bytes of the buffer.
    k.words().record(1, word(counts.total));
    // The argument count is tested first, so c[3] is read only in a call that has it. This form of
    // the call also feeds the segment widths into the database's width table, which countWidth
    // reads.
    if (c.count() == 4 && c[3] == -1) db.traces().addSegmentWidths(db.widths());
}

void countWidth(ResidentKernel& k, const KernelCall& c) {
    // The answer comes from the width table and not from the traces themselves, so it reflects
    // what was put into the table earlier, as layerCounts does when its c[3] is -1.
    k.words().record(1, word(kernelDatabase(k).widths().count(c[1])));
}

void nextOfNet(ResidentKernel& k, const KernelCall& c) {
    writeWalk(k, traces(k).nextOfNet(c[1], c[2]));
}

void findPointAt(ResidentKernel& k, const KernelCall& c) {
    writePointHit(k, traces(k).findPointAt(c[1], c[2], c[3], c[4], c[5], c[6]), false);
}

void findVertexAt(ResidentKernel& k, const KernelCall& c) {
    // The first argument is not read. The reach of the search is the kernel's own tolerance,
    // whereas findPointAt works from its call arguments alone.
    writePointHit(k, traces(k).findVertexAt(c[2], c[3], c[4], kernelTolerance(k)), true);
}

void findSegmentAt(ResidentKernel& k, const KernelCall& c) {
    // Fills the same registers as a vertex hit except R6, which is left untouched, so a caller
    // must not take flags from it.
    auto hit = traces(k).findSegmentAt(c[2], c[3], c[4], kernelTolerance(k));
    if (!hit) return fail(k);
    k.words().record(10, hit->trace);
    k.words().record(3, word(hit->point));
    k.words().record(1, hit->at->x);
    k.words().record(2, hit->at->y);
}

void segmentsTouch(ResidentKernel& k, const KernelCall& c) {
    // The limit is inclusive, and success writes no register. Segments (0,0)-(10,0) and
    // (0,5)-(10,5) are 5 apart: they touch with a limit of 5 and fail with a limit of 4.
    const double d = segmentSegmentDistance({c[1], c[2]}, {c[3], c[4]}, {c[5], c[6]}, {c[7], c[8]});
    if (d > c[9]) fail(k);
}

void floodStep(ResidentKernel& k, const KernelCall& c) {
    // Only an unknown handle fails the call; what the step itself achieves is not reported here.
    if (!traces(k).find(c[1])) return fail(k);
    traces(k).floodStep(c[1]);
}

void setFlags(ResidentKernel& k, const KernelCall& c) {
    check(k, traces(k).setFlags(c[1], c[2], c[3]));
}
void massUpdate(ResidentKernel& k, const KernelCall& c) {
    // There is no check here or in the two clearing handlers that follow, so a pass that changes
    // nothing is not reported as a failure.
    traces(k).massUpdate(c[1], c[2], c[3], c[4]);
}
void clearFlagsAll(ResidentKernel& k, const KernelCall& c) {
    traces(k).clearFlagsAll(c[1], c[2]);
}
void clearPointFlagsAll(ResidentKernel& k, const KernelCall& c) {
    traces(k).clearPointFlagsAll(c[1], c[2]);
}

void draw(ResidentKernel& k, const KernelCall& c) {
    if (!traces(k).find(c[1])) return fail(k);
    drawTrace(k, c[1]);
}

// On the traces carrying trace bit tb, each segment whose two end points carry point bit pb.
void drawFlagged(ResidentKernel& k, const KernelCall& c) {
    // One common bit is enough to select a trace: flags 6 match a mask of 2 but not one of 8, and
    // a mask of 0 draws nothing. Both masks go on to drawTrace, which needs them to choose the
    // segments.
    traces(k).forEach([&](int16_t t, const Trace& tr) {
        if (tr.flags & c[1]) drawTrace(k, t, c[1], c[2]);
    });
}

void drawTracesOfNet(ResidentKernel& k, const KernelCall& c) {
    // The net number is the third argument; the first two are not read. A net without traces draws
    // nothing and the call still succeeds.
    traces(k).forEach([&](int16_t t, const Trace& tr) {
        if (tr.net == c[3]) drawTrace(k, t);
    });
}

void next(ResidentKernel& k, const KernelCall& c) {
    writeWalk(k, traces(k).next(c[1]));
}

void info(ResidentKernel& k, const KernelCall& c) {
    // A null result fails the call before the trace is read. R1 then holds the number of points,
    // held to a word, R2 the net, and R6 the trace's own flags, not those of a point.
    const Trace* tr = traces(k).find(c[1]);
    if (!tr) return fail(k);
    k.words().record(1, word(tr->points.size()));
    k.words().record(2, tr->net);
    k.words().record(6, tr->flags);
}

void nextFlagged(ResidentKernel& k, const KernelCall& c) {
    writeWalk(k, traces(k).nextFlagged(c[1], c[2], c[3]));
}

void nextPointFlagged(ResidentKernel& k, const KernelCall& c) {
    writePointHit(k, traces(k).nextPointFlagged(c[1], c[2], c[3], c[4]), false);
}

}  // namespace

void dbops::registerTraceOperations(OperationHandlers& h) {
    // Ties each operation number to its handler. getPoint serves two operations and the handler
    // without effect serves three, so a change to either reaches all of its operations.
    static constexpr OperationBinding kBindings[] = {
        {Op::DbTraces_Create, create},
        {Op::DbTraces_AppendPoint, appendPoint},
        {Op::DbTraces_DeletePoint, deletePoint},
        {Op::DbTraces_GetPoint, getPoint},
        {Op::DbTraces_GetPointAlt, getPoint},
        {Op::DbTraces_SetPointAttr, setPointAttr},
        {Op::DbTraces_SetPointFlags, setPointFlags},
        {Op::DbTraces_SetPointFlagsMasked, setPointFlagsMasked},
        {Op::DbTraces_LinkPoint, linkPoint},
        {Op::DbTraces_Op9, accepted},
        {Op::DbTraces_Usage, usage},
        {Op::DbTraces_Delete, remove},
        {Op::DbTraces_SetNet, setNet},
        {Op::DbTraces_Op13, accepted},
        {Op::DbTraces_Extents, extents},
        {Op::DbTraces_LayerCounts, layerCounts},
        {Op::DbTraces_CountWidth, countWidth},
        {Op::DbTraces_NextOfNet, nextOfNet},
        {Op::DbTraces_FindPointAt, findPointAt},
        {Op::DbTraces_FindVertexAt, findVertexAt},
        {Op::DbTraces_FindSegmentAt, findSegmentAt},
        {Op::DbTraces_SegmentsTouch, segmentsTouch},
        {Op::DbTraces_FloodStep, floodStep},
        {Op::DbTraces_SetFlags, setFlags},
        {Op::DbTraces_MassUpdate, massUpdate},
        {Op::DbTraces_ClearFlagsAll, clearFlagsAll},
        {Op::DbTraces_ClearPointFlagsAll, clearPointFlagsAll},
        {Op::DbTraces_Draw, draw},
        {Op::DbTraces_DrawFlagged, drawFlagged},
        {Op::DbTraces_DrawNet, drawTracesOfNet},
        {Op::DbTraces_Next, next},
        {Op::DbTraces_Info, info},
        {Op::DbTraces_NextFlagged, nextFlagged},
        {Op::DbTraces_NextPointFlagged, nextPointFlagged},
        {Op::DbTraces_Op61, accepted},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
