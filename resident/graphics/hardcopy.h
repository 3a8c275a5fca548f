#pragma once
// The screen hardcopy of Printer.SendLine: the header line, then the picture of the screen shown, paged
// at the given number of lines, into the printer's spool. Of the graphics screen that is a raster of
// characters of the drawing area (a mark wherever something stands on the background), and the
// screen itself goes as a picture beside the spool (HCOPYnnn.PNG in the root); of the text screen it
// is its 25 rows.
#include <string>
#include <string_view>
#include <vector>

namespace aw::resident {

class ResidentKernel;
class GraphicsRoom;

// One text line per band of the drawing area: '#' where a cell of 8 x 16 pixels holds anything but
// the background, blanks elsewhere (trailing blanks dropped).
std::vector<std::string> hardcopyRaster(GraphicsRoom& g);

// False when no printer driver is enabled, or the spool or the picture cannot be written; the
// picture is written whole or not at all.
bool printScreenHardcopy(ResidentKernel& k, std::string_view header, int pageLines);

}  // namespace aw::resident
