#include "resident/graphics/hardcopy.h"

#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "resident/graphics/graphics_room.h"
#include "resident/graphics/palette.h"
#include "resident/resident_kernel.h"

namespace aw::resident {

namespace {
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
}  // namespace

std::vector<std::string> hardcopyRaster(GraphicsRoom& g) {
    FramePixels f = g.composeGraphics();
    const PixelRect& area = g.layout().drawing;
    uint32_t background = paletteColour(g.backgroundColour());
    std::vector<std::string> lines;
    for (int top = area.y; top < area.y + area.h; top += kCellHeight) {
        std::string line;
        for (int left = area.x; left < area.x + area.w; left += kCellWidth) {
            bool ink = false;
            for (int y = top; y < top + kCellHeight && y < area.y + area.h && !ink; ++y)
                for (int x = left; x < left + kCellWidth && x < area.x + area.w && !ink; ++x)
                    ink = f.at(x, y) != background;
            line += ink ? '#' : ' ';
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

bool printScreenHardcopy(ResidentKernel& k, std::string_view header, int pageLines) {
    if (!k.serviceEnabled(ServiceKind::Printer) || !k.devices().drive) return false;
    std::vector<std::string> raster = hardcopyRaster(k.room<GraphicsRoom>());
    try {
        SequentialOutput out(*k.devices().drive, "LPT1");
        out.print(header);
        int onPage = 1;  // the header
        for (const auto& line : raster) {
            if (pageLines > 0 && onPage >= pageLines) {
                out.print("\f");
                onPage = 0;
            }
            out.printLine(line);
            ++onPage;
        }
        out.print("\f");
        out.close();
    } catch (const RunError&) {
        return false;
    }
    return true;
}

}  // namespace aw::resident
