/*
 * Passes control between programs by storing items just before sh.chain, which on success does not
 * come back here. Writers delete the old items before storing, so nothing stale mixes with the new
 * request. Readers check the kernel's status after each fetch, fall back to a default and delete
 * the item, so one hand-over is used once.
 */
#include "browser/handover_items.h"

#include "platform/run_error.h"
#include "shell/shell.h"

namespace aw {

namespace {

constexpr std::size_t kArgumentWidth = 8;

void deleteUtilityItems(KernelClient& k) {
    k.Item.Delete(kernel_item::kUtilityCallItem);
    for (int i = 0; i < handover::kUtilityArgCount; ++i) k.Item.Delete(kernel_item::kUtilityArgItems[i]);
}

}  // namespace

std::string fitUtilityArgument(std::string_view argument) {
    // "ABC" gets five blanks appended; "ABCDEFGHIJ" is cut to "ABCDEFGH".
    std::string text(argument.substr(0, kArgumentWidth));
    text.resize(kArgumentWidth, ' ');
    return text;
}

void ReturnAddressSet(Shell& sh, std::string_view serviceProgram) {
    KernelClient& k = sh.kernel();
    k.Item.Delete(kernel_item::kReturnModuleItem);
    k.Item.Store(kernel_item::kReturnModuleItem, sh.name());
    sh.chain(serviceProgram);
}

std::string ReturnAddressTake(Shell& sh) {
    KernelClient& k = sh.kernel();
    k.Item.Fetch(kernel_item::kReturnModuleItem);
    if (sh.result().status != 0) return std::string(handover::kMainMenuProgram);
    // The name is taken right after Fetch, before Delete makes another kernel call.
    std::string name = k.Xfer.Get(255);
    k.Item.Delete(kernel_item::kReturnModuleItem);
    return name;
}

void CallUtilities(Shell& sh, const UtilityCall& call) {
    KernelClient& k = sh.kernel();
    deleteUtilityItems(k);
    k.Item.Store(kernel_item::kUtilityCallItem, sh.name());
    k.Item.AppendEntry(kernel_item::kUtilityCallItem, -1, 0, call.waitFlag, call.keepGraphicsFlag,
                       call.function, call.subFunction);
    // All nine items are stored, unused ones too: empty, or eight blanks when fitArguments is set.
    for (int i = 0; i < handover::kUtilityArgCount; ++i) {
        const std::string& argument = call.arguments[static_cast<std::size_t>(i)];
        k.Item.Store(kernel_item::kUtilityArgItems[i],
                     call.fitArguments ? fitUtilityArgument(argument) : argument);
    }
    try {
        sh.chain(handover::kUtilitiesProgram);
    } catch (const RunError&) {
        // No utilities: nothing may stay behind, and the caller starts again.
        deleteUtilityItems(k);
        sh.chain(sh.name());
    }
}

void ClearUtilityBlock(Shell& sh) {
    deleteUtilityItems(sh.kernel());
}

UtilityReply UtilityReplyRead(Shell& sh) {
    KernelClient& k = sh.kernel();
    UtilityReply reply;
    k.Item.Fetch(kernel_item::kUtilityCallItem);
    if (sh.result().status == 0) {
        k.Item.GetEntry(kernel_item::kUtilityCallItem, 1);
        if (sh.result().status == 0) {
            reply.function = sh.result().x;
            reply.subFunction = sh.result().y;
            reply.result = sh.result().value;
        }
    }
    // Deleted even when entry 1 is missing. The argument items stay until ClearUtilityBlock or the
    // next CallUtilities.
    k.Item.Delete(kernel_item::kUtilityCallItem);
    return reply;
}

}  // namespace aw
