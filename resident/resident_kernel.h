#pragma once
// The resident kernel: it stays loaded while the programs chain, holds every record, item, slot and
// parameter, and answers the vector of entries. It has no input or output of its own: the platform
// hands it the text screen, keyboard, input source, speaker and drive.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "kernel/kernel_vector.h"
#include "kernel/operation_table.h"
#include "resident/graphics_state.h"
#include "resident/kernel_call.h"
#include "resident/kernel_config.h"
#include "resident/named_items.h"
#include "resident/parameter_area.h"
#include "resident/result_words.h"

namespace aw {
class DosDrive;
class InputSource;
class Keyboard;
class Speaker;
class TextScreen;
}  // namespace aw

namespace aw::resident {

// A call the binding does not allow: an unknown code, an ArgumentCount that is not a form of the
// operation, a RecordBlock whose R0 is not the Status word. Thrown in strict runs (the tests).
class BindingFault : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct KernelDevices {
    TextScreen* text = nullptr;
    Keyboard* keyboard = nullptr;
    InputSource* input = nullptr;
    Speaker* speaker = nullptr;
    DosDrive* drive = nullptr;
};

class ResidentKernel;
using OperationHandler = void (*)(ResidentKernel&, const KernelCall&);
// The handler of every operation, by its place in the operation table.
using OperationHandlers = std::array<OperationHandler, kOpCount>;

struct StringSlot {
    std::string text;
    int16_t number = 0;
};

class ResidentKernel final : public KernelVector {
public:
    static constexpr std::size_t kTransferBufferSize = 255;
    static constexpr int kSlotCount = 17;

    ResidentKernel(KernelDevices devices, KernelConfig config = {});
    ~ResidentKernel() override;

    // The vector.
    void call(uint8_t offset, std::span<int16_t* const> words) override;
    void transferPut(std::string_view text) override;
    void transferGet(std::string& buffer, int16_t& length) override;

    // Strict runs throw BindingFault on a binding error; normal runs answer Status not 0.
    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }
    void bindingFault(const std::string& what);
    // Called by the loader between two programs.
    void dropRegistrations() { words_.drop(); }

    // What the handlers work on.
    const KernelDevices& devices() const { return devices_; }
    const KernelConfig& config() const { return config_; }
    ResultWords& words() { return words_; }
    std::string& transfer() { return transfer_; }
    void setTransfer(std::string_view text);
    ParameterArea& params() { return params_; }
    StringSlot& slot(int n) { return slots_[static_cast<std::size_t>(n)]; }
    NamedItemStore& items() { return items_; }
    std::map<int16_t, std::string>& texts() { return texts_; }
    GraphicsState& graphics() { return graphics_; }

    // Built-in services switched on by Bin.Load, by load number.
    bool serviceEnabled(ServiceKind kind) const;
    void enableService(int16_t loadNumber, ServiceKind kind, std::string name);
    const std::map<int16_t, std::pair<ServiceKind, std::string>>& enabledServices() const {
        return services_;
    }

    // Kernel.Start: clears the message line and the prompt field, and what the rooms added.
    void start();
    void onStart(std::function<void()> clear) { startHooks_.push_back(std::move(clear)); }

    // The state of one room of the kernel (zones, directory list, graphics, database ...), made on
    // first use and kept for the whole session. A room type is constructible from the kernel or by
    // default.
    template <class Room>
    Room& room() {
        // Asked on nearly every call: a room type's slot is a number fixed at its first use.
        static const std::size_t slot = nextRoomSlot();
        if (slot < rooms_.size() && rooms_[slot]) return *static_cast<Room*>(rooms_[slot].get());
        // A room's making may make the rooms it leans on: the list is indexed only afterwards.
        std::shared_ptr<Room> r;
        if constexpr (std::is_constructible_v<Room, ResidentKernel&>)
            r = std::make_shared<Room>(*this);
        else
            r = std::make_shared<Room>();
        if (slot >= rooms_.size()) rooms_.resize(slot + 1);
        rooms_[slot] = r;
        roomsMade_.push_back(slot);
        return *static_cast<Room*>(r.get());
    }

private:
    void dispatch(const KernelCall& call);

    KernelDevices devices_;
    KernelConfig config_;
    bool strict_ = false;
    ResultWords words_;
    std::string transfer_;
    ParameterArea params_;
    std::array<StringSlot, kSlotCount> slots_{};
    NamedItemStore items_;
    std::map<int16_t, std::string> texts_;
    GraphicsState graphics_;
    std::map<int16_t, std::pair<ServiceKind, std::string>> services_;
    const OperationHandlers& handlers_;
    std::vector<std::function<void()>> startHooks_;
    static std::size_t nextRoomSlot();
    std::vector<std::shared_ptr<void>> rooms_;  // by room slot
    std::vector<std::size_t> roomsMade_;        // the slots in the order the rooms were made
};

// The handlers of the whole kernel, bound once by the rooms (operation_registry.cpp).
const OperationHandlers& operationHandlers();

// How a room binds its handlers: one row an operation. An operation bound twice is a fault of the
// kernel itself and throws.
struct OperationBinding {
    Op op;
    OperationHandler handler;
};
void bindHandlers(OperationHandlers& handlers, std::span<const OperationBinding> bindings);

// Each room binds the handlers of its operations.
// core_operations.cpp: the fixed entries, Slot, Item, Text, the screen switch, the message and prompt.
void registerCoreOperations(OperationHandlers& handlers);
// text_screen_ops.cpp: Zone, Input, FileFind, DirList.
void registerTextScreenOperations(OperationHandlers& handlers);
// aperture_ops.cpp: ApertureTable.
void registerApertureOperations(OperationHandlers& handlers);
// graphics_ops.cpp: Gfx, View, Cursor, Menu, Layer, Grid, TextStyle, DispList, Printer.
void registerGraphicsOperations(OperationHandlers& handlers);
// database_ops.cpp: Db and its partitions, DbJob.
void registerDatabaseOperations(OperationHandlers& handlers);

}  // namespace aw::resident
