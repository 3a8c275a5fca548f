// ApertureTable.Set, Get and FindSize.
#include "resident/aperture_table.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {

// The size, column and value come from arguments 1 to 3. A size or column out of range changes no
// cell and gives status 1.
void apertureSet(ResidentKernel& k, const KernelCall& c) {
    if (!k.room<ApertureTableState>().set(c[1], c[2], c[3])) k.words().status(1);
}

// X becomes 0 on a refused size or column too, so status 1 alone tells that from a stored 0.
void apertureGet(ResidentKernel& k, const KernelCall& c) {
    std::optional<int16_t> value = k.room<ApertureTableState>().get(c[1], c[2]);
    k.words().set(Result::X, value.value_or(0));
    if (!value) k.words().status(1);
}

// The D-code comes first here, then the column.
void apertureFindSize(ResidentKernel& k, const KernelCall& c) {
    std::optional<int16_t> size = k.room<ApertureTableState>().findSize(c[1], c[2]);
    k.words().set(Result::X, size.value_or(0));
    if (!size) k.words().status(1);
}

}  // namespace

void registerApertureOperations(OperationHandlers& h) {
    static constexpr OperationBinding kBindings[] = {
        {Op::ApertureTable_Set, apertureSet},
        {Op::ApertureTable_Get, apertureGet},
        {Op::ApertureTable_FindSize, apertureFindSize},
    };
    bindHandlers(h, kBindings);
}

}  // namespace aw::resident
