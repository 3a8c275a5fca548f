// Fuzzes the editor's typed-line readers: an entry's "X,Y" in inch and in millimetre, the prompt
// numbers and what the commands make of them. Each line is refused or gives values in range; a
// value that overflows a 16-bit word or is not finite aborts.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "editor/copy_geometry.h"
#include "editor/entry_line.h"

namespace {

void require(bool ok) {
    if (!ok) std::abort();
}

void inField(aw::PointI p) {
    require(p.x >= -16000 && p.x <= 16000 && p.y >= -16000 && p.y <= 16000);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    for (double factor : {1000.0, 39.37}) {
        const aw::EntryLine e = aw::ReadEntryLine(line, factor);
        if (e.kind == aw::EntryLine::Kind::Position) inField(e.position);
    }
    const aw::PromptNumber n = aw::ReadPromptNumber(line);
    if (n.kind != aw::PromptNumber::Kind::Value) return 0;
    require(std::isfinite(n.value));
    for (double factor : {1000.0, 39.37}) {
        if (const auto mils = aw::TypedMils(n.value, factor)) require(*mils >= -16000 && *mils <= 16000);
        if (const auto size = aw::TypedMils(n.value, factor, 255)) require(*size >= -255 && *size <= 255);
    }
    if (const auto angle = aw::TypedAngle(n.value)) require(std::abs(*angle * 4) <= 1440);
    if (const auto count = aw::CopyCount(n.value)) require(*count >= 1 && *count <= 16000);
    if (const auto count = aw::CopyCount(n.value, 3)) require(*count >= 3 && *count <= 16000);
    return 0;
}
