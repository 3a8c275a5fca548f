/*
 * Turns the flashes of an artwork into pins. Load has the frame open the file, creates the
 * components for the apertures, then reads items up to the graphics end. A flash on an existing
 * pin only sets that pin's size for the chosen layer group; otherwise it becomes a new entry in a
 * symbol named after its D-code. The setup must run before the first flash, because it zeroes the
 * aperture counts from which ArtworkPadAdd picks the symbol. The current aperture and symbol are
 * cached between items to save searches.
 */
#include "artwork/artwork_pad_loader.h"

#include <algorithm>
#include <cmath>

#include "recreate/menu_files.h"
#include "recreate/placement_helpers.h"
#include "shell/shell.h"
#include "view/picking.h"

namespace aw {

namespace {

using namespace load_messages;

constexpr int kFlashesPerComponent = 1000;
constexpr std::size_t kNameLength = 8;

int16_t roundedWord(float v) {
    // NaN and infinity have no integer value, so they become 0 before the conversion; 59.8 becomes
    // 60.
    if (!std::isfinite(v)) return 0;
    return static_cast<int16_t>(std::clamp(nearestInteger(v), -32768, 32767));
}

bool isArtworkPadComponent(Shell& sh, int16_t component) {
    return ComponentStringGet(sh, component, 1) == kArtworkPadMark;
}

// The nearest pin in the box but the reference entries of artwork pad components, component by
// component: the answer of the pin search when its nearest pin is such a reference entry.
std::optional<PinAt> nearestFlashOrPin(Shell& sh, int16_t x, int16_t y, int16_t tolerance) {
    KernelClient& k = sh.kernel();
    RegisteredWords& w = sh.words();
    std::optional<PinAt> best;
    long bestDistance = 0;
    // Position 0 starts the walk and word 13 carries it on. It ends when Next fails, with the best
    // pin so far or none.
    int16_t position = 0;
    for (;;) {
        k.DbComponents.Next(position);
        if (sh.result().status != 0) return best;
        // Both words are saved before the pad test, which asks the kernel for a string and may
        // overwrite them.
        const int16_t component = w.R(10);
        position = w.R(13);
        const bool padComponent = isArtworkPadComponent(sh, component);
        int16_t from = 1;
        for (;;) {
            k.DbComponents.PinsInBox(component, from, x, y, tolerance, tolerance);
            if (sh.result().status != 0) break;
            const int16_t pin = w.R(3);
            // Moved on before the skip below; otherwise a skipped reference entry would be found
            // again without end.
            from = static_cast<int16_t>(pin + 1);
            if (pin == 1 && padComponent) continue;
            const long dx = w.R(1) - x;
            const long dy = w.R(2) - y;
            const long distance = dx * dx + dy * dy;
            // Squared distances are enough for comparing. On a tie the pin found first stays.
            if (!best || distance < bestDistance) {
                best = PinAt{component, pin};
                bestDistance = distance;
            }
        }
    }
}

}  // namespace

// D-code 10 with serial 1 gives D10_01, and D-code 1234 with serial 12 gives D123412. Nothing is
// returned for a serial out of range or a name over eight characters.
std::optional<std::string> ArtworkPadSymbolName(int16_t dcode, int serial) {
    if (serial < 1 || serial > kMaxPadSerial) return std::nullopt;
    std::string name = "D" + std::to_string(dcode);
    // Only short names are padded; an unconditional resize would cut D1234 to D123.
    if (name.size() < 4) name.resize(4, '_');
    name += static_cast<char>('0' + serial / 10);
    name += static_cast<char>('0' + serial % 10);
    if (name.size() > kNameLength) return std::nullopt;
    return name;
}

std::optional<PinAt> FlashPinAt(Shell& sh, int16_t x, int16_t y, int16_t tolerance) {
    KernelClient& k = sh.kernel();
    k.DbComponents.FindPinAt(0, 1, x, y, tolerance, tolerance);
    if (sh.result().status != 0) return std::nullopt;
    const PinAt hit{sh.words().R(10), sh.words().R(3)};
    // The walk over all components is needed only when the nearest pin is a reference entry, which
    // could hide a real pin close to it. Any other hit is the answer already.
    if (hit.pin != 1 || !isArtworkPadComponent(sh, hit.component)) return hit;
    return nearestFlashOrPin(sh, x, y, tolerance);
}

int16_t ArtworkPadLoader::squareBit() const {
    const int group = std::clamp<int>(v_.layerGroup, 1, 5);
    // Group 1 has bit number 2 and gives 4; group 5 has bit number 3 and gives 8. The clamp keeps
    // the index inside the array.
    return static_cast<int16_t>(1 << v_.padShapeBitOrder[static_cast<std::size_t>(group - 1)]);
}

void ArtworkPadLoader::Load() {
    if (!frame_.Start()) return;
    switch (ArtworkPadComponentSetup()) {
        case 1:
            return frame_.Abort(kSymbolsFull);
        case 2:
            return frame_.Abort(kComponentsFull);
        default:
            break;
    }
    frame_.Prepare();
    // An empty D-code differs from every aperture, so the first flash looks up its entry in the
    // tables just read.
    dcode_.reset();
    KernelClient& k = sh_.kernel();
    ArtworkItemReader& reader = frame_.reader();
    for (;;) {
        const ArtworkItem item = reader.read();
        // Tested before the transform, because the end item's position is not a point to be
        // checked against the board.
        if (item.type == ArtworkItemType::GraphicsEnd) {
            LeftoverPadComponentRemoval(sh_);
            return frame_.Done();
        }
        BoardPosition at;
        // Moves and draws are checked too, so one off the board stops a pad load. Past the end of
        // the file items read as type 0 at 0,0; they fail here or at the type test, which ends the
        // loop.
        if (!frame_.transform().Transform(item.x, item.y, at)) return frame_.Abort(kOffBoard);
        if (item.type == ArtworkItemType::Move || item.type == ArtworkItemType::Draw) continue;
        if (item.type != ArtworkItemType::Flash) return frame_.Abort(kWrongFormat);
        if (dcode_ != item.aperture) {
            const auto& pads = v_.tables.pads;
            auto it = std::find_if(pads.begin(), pads.end(),
                                   [&](const PadAperture& p) { return p.dcode == item.aperture; });
            // A flash whose D-code is missing from the pad list has no size or shape to load.
            if (it == pads.end()) return frame_.Abort(kWrongFormat);
            dcode_ = item.aperture;
            entry_ = static_cast<std::size_t>(it - pads.begin());
            size_ = roundedWord(it->size);
            square_ = it->shape == PadShape::Square;
            hole_ = roundedWord(it->hole_diameter);
            category_ = static_cast<int16_t>(it->hole_category);
        }
        k.Gfx.DrawPad(at.x, at.y, size_, square_ ? 1 : 0);
        // A merged flash adds no entry and is not counted in the aperture's count.
        if (ArtworkPadMerge(at)) continue;
        switch (ArtworkPadAdd(at)) {
            case 1:
                return frame_.Abort(kWrongFormat);
            case 2:
                return frame_.Abort(kSymbolsFull);
            default:
                break;
        }
    }
}

int16_t ArtworkPadLoader::ArtworkPadComponentSetup() {
    KernelClient& k = sh_.kernel();
    RegisteredWords& w = sh_.words();
    for (PadAperture& pad : v_.tables.pads) {
        if (pad.count <= 0) continue;
        // 2500 flashes give 2500 / 1000 + 1 = 3 serials. This covers the highest serial
        // ArtworkPadAdd can reach, since merged flashes only lower the number added.
        const int serials = pad.count / kFlashesPerComponent + 1;
        // From here on the count numbers the flashes added in this load.
        pad.count = 0;
        for (int serial = 1; serial <= serials; ++serial) {
            const auto name = ArtworkPadSymbolName(pad.dcode, serial);
            if (!name) return 2;
            k.DbComponents.FindByName(*name);
            // A component of that name from an earlier load is used again.
            if (sh_.result().status == 0) continue;
            // A symbol of the name that no component uses yet is taken rather than made twice: the
            // flashes go where the name search finds them.
            k.DbSymbols.FindByName(*name);
            if (sh_.result().status != 0) {
                k.DbSymbols.Create(0, *name);
                if (sh_.result().status != 0) return 1;
            }
            // Word 10 holds the symbol number whether it was found or just created.
            const int16_t symbol = w.R(10);
            k.DbComponents.Create(0, *name);
            if (sh_.result().status != 0) return 2;
            const int16_t component = w.R(10);
            k.DbComponents.SetSymbol(component, symbol);
            // At 0,0 a symbol entry's coordinates are also its board coordinates, so ArtworkPadAdd
            // can store positions unchanged.
            k.DbComponents.Move(component, 0, 0);
            k.DbComponents.SetTextAt(component, 0, 0);
            k.DbComponents.SetFlags(component, 9, 15);
            ArtworkPadMarkSet(k, component);
        }
    }
    return 0;
}

// False means that nothing was changed and the flash has to be added as a new entry.
bool ArtworkPadLoader::ArtworkPadMerge(BoardPosition at) {
    KernelClient& k = sh_.kernel();
    RegisteredWords& w = sh_.words();
    // One mil of tolerance lets pads of two layers meet although their positions rounded to
    // neighbouring mils.
    const auto hit = FlashPinAt(sh_, at.x, at.y, 1);
    if (!hit) return false;
    k.DbComponents.Info(hit->component);
    if (sh_.result().status != 0) return false;
    const int16_t symbol = w.R(1);
    k.DbSymbols.Info(symbol);
    if (sh_.result().status != 0) return false;
    k.DbSymbols.GetEntry(symbol, hit->pin);
    if (sh_.result().status != 0) return false;
    // All five sizes are read and written back, so that only this layer group's slot changes and
    // the other layers keep theirs.
    std::array<int16_t, 5> slots{w.R(3), w.R(4), w.R(5), w.R(6), w.R(9)};
    slots[static_cast<std::size_t>(std::clamp<int>(v_.layerGroup, 1, 5) - 1)] = size_;
    k.DbSymbols.EntryShape(1);
    int16_t shape = w.R(6);
    k.DbSymbols.UpdateEntry(symbol, hit->pin, slots[0], slots[1], slots[2], slots[3], slots[4], hole_,
                            category_);
    // Only this group's bit changes. For group 1, whose bit is 4, shape 2 becomes 6 with a square
    // pad, and 6 goes back to 2 with a round one.
    shape = static_cast<int16_t>(square_ ? shape | squareBit() : shape & ~squareBit());
    k.DbSymbols.SetEntryShape(symbol, hit->pin, shape, 63);
    return true;
}

int16_t ArtworkPadLoader::ArtworkPadAdd(BoardPosition at) {
    KernelClient& k = sh_.kernel();
    RegisteredWords& w = sh_.words();
    PadAperture& pad = v_.tables.pads[entry_];
    // Counted before the serial is worked out: flash 999 still goes to serial 1, flash 1000 to
    // serial 2. The setup uses the same division, so the symbol exists.
    ++pad.count;
    const auto name = ArtworkPadSymbolName(pad.dcode, pad.count / kFlashesPerComponent + 1);
    if (!name) return 1;
    // One name search for every change of the serial's symbol, not for every flash.
    if (*name != symbolName_) {
        k.DbSymbols.FindByName(*name);
        if (sh_.result().status != 0) return 1;
        symbol_ = w.R(10);
        symbolEntries_ = w.R(1);
        symbolName_ = *name;
    }
    // An empty symbol first gets a reference entry at 0,0 with no sizes. It becomes pin 1, which
    // the pin search passes over, so flashes start at entry 2.
    if (symbolEntries_ == 0) {
        k.DbSymbols.AddEntry(symbol_, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0);
        if (sh_.result().status != 0) return 2;
        symbolEntries_ = 1;
    }
    // The other groups' sizes stay 0 until a load for their layer merges into this pin.
    std::array<int16_t, 5> slots{};
    slots[static_cast<std::size_t>(std::clamp<int>(v_.layerGroup, 1, 5) - 1)] = size_;
    k.DbSymbols.AddEntry(symbol_, -1, at.x, at.y, slots[0], slots[1], slots[2], slots[3], slots[4], hole_,
                         category_);
    if (sh_.result().status != 0) return 2;
    // The entry was appended at the end, so the raised count is its number, which the shape call
    // needs.
    ++symbolEntries_;
    k.DbSymbols.SetEntryShape(symbol_, symbolEntries_, square_ ? squareBit() : int16_t{0}, 63);
    return 0;
}

}  // namespace aw
