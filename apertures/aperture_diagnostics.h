#pragma once
// The walk of the layout database that finds what every aperture size is needed for: it ORs the
// usage flags into column 3 of the kernel's aperture table, keeps the pad/hole combinations of the
// component pins in display list 6001 and notes the via figures.
#include <array>
#include <cstdint>
#include <string>

namespace aw {

class Shell;

inline constexpr int16_t kPadHoleList = 6001;

struct ViaFigures {
    int16_t count = 0;              // 0: no vias
    std::array<int16_t, 5> pads{};  // component mask, component layer, middle, solder layer, solder mask
    int16_t hole = 0;
    int16_t largest = 0;
    std::string largestGroup;  // "C.M", "C.L", "M.L", "S.L" or "S.M"; empty without vias
};

// The abbreviation of pad layer group 1..5.
std::string PadGroupText(int group);

class ApertureDiagnostics final {
public:
    explicit ApertureDiagnostics(Shell& sh) : sh_(sh) {}

    // Every step in order: via pads, texts, outline and silk, component pads, trace widths, airgap.
    void RunAll(int doubledAirgap);
    void ViaPads();
    void Texts();
    void OutlineAndSilk();
    void ComponentPads();
    void TraceWidths();
    void AirgapBits(int doubledAirgap);

    const ViaFigures& vias() const { return vias_; }

private:
    void setBits(int size, uint16_t bits);
    void notePad(int size, int group, int16_t shapeWord, int16_t shapeBit, int16_t hole);
    void markCountedWidths(uint16_t bit);

    Shell& sh_;
    ViaFigures vias_;
};

}  // namespace aw
