/*
 * Turns the screen shown into lines of text and sends them, split into pages, to LPT1. The lines
 * come from a coarse raster of the composed graphics or from the rows of the text screen, and in
 * the graphics case the screen is also encoded as a PNG. The picture is written before printing
 * starts but committed only once the printer output has closed, so a RunError on the way leaves it
 * uncommitted.
 */
#include "resident/graphics/hardcopy.h"

#include <cstdio>

#include "platform/dos_drive.h"
#include "platform/dos_files.h"
#include "platform/run_error.h"
#include "platform/text_screen.h"
#include "resident/graphics/graphics_room.h"
#include "resident/graphics/palette.h"
#include "resident/graphics/snapshot.h"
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
    // Cells at the right and bottom edges are cut to the area: a height of 100 gives seven bands,
    // the last one 4 pixels high.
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
        // A band without ink stays as an empty line, so the bands below keep their place on paper.
        lines.push_back(std::move(line));
    }
    return lines;
}

namespace {

// The next HCOPYnnn.PNG that is not on the drive, or "" when all are taken.
std::string freePictureName(const DosDrive& drive) {
    // The lowest free number wins, and a directory of that name counts as taken too.
    for (int n = 1; n <= 999; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "C:\\HCOPY%03d.PNG", n);
        if (!drive.fileExists(name) && !drive.directoryExists(name)) return name;
    }
    return {};
}

std::vector<std::string> textRows(const TextScreen& screen) {
    std::vector<std::string> rows;
    for (int r = 1; r <= TextScreen::kRows; ++r) {
        std::string line = screen.rowText(r);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        rows.push_back(std::move(line));
    }
    return rows;
}

}  // namespace

bool printScreenHardcopy(ResidentKernel& k, std::string_view header, int pageLines) {
    DosDrive* drive = k.devices().drive;
    if (!k.serviceEnabled(ServiceKind::Printer) || !drive) return false;
    // Without a text screen the graphics path is taken whatever holdsScreen says, so the text
    // pointer is dereferenced only when it is set.
    const bool graphics = k.graphics().holdsScreen || !k.devices().text;
    std::vector<std::string> lines =
        graphics ? hardcopyRaster(k.room<GraphicsRoom>()) : textRows(*k.devices().text);
    try {
        ReplacingFile picture;
        // With every picture name taken the hardcopy is printed without one.
        if (const std::string name = graphics ? freePictureName(*drive) : std::string(); !name.empty()) {
            std::string png;
            if (!encodeScreenPicture(k, png)) return false;
            picture = ReplacingFile(drive->hostPath(name));
            picture.write(png.data(), png.size());
        }
        SequentialOutput out(*drive, "LPT1");
        out.print(header);
        // With pageLines 3 and five lines, the first page takes the header and two lines, the
        // second the other three. Zero or less means no breaks between lines.
        int onPage = 1;  // the header
        for (const auto& line : lines) {
            if (pageLines > 0 && onPage >= pageLines) {
                out.print("\f");
                onPage = 0;
            }
            out.printLine(line);
            ++onPage;
        }
        out.print("\f");
        out.close();
        if (picture.isOpen()) picture.commit();
    } catch (const RunError&) {
        return false;
    }
    return true;
}

}  // namespace aw::resident
