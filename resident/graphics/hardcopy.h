#pragma once
// The screen hardcopy of Printer.SendLine: the header line, then the picture of the drawing area as
// a raster of characters (a mark wherever something stands on the background), paged at the given
// number of lines, into the printer's spool.
#include <string>
#include <string_view>
#include <vector>

namespace aw::resident {

class ResidentKernel;
class GraphicsRoom;

// One text line per band of the drawing area: '#' where a cell of 8 x 16 pixels holds anything but
// the background, blanks elsewhere (trailing blanks dropped).
std::vector<std::string> hardcopyRaster(GraphicsRoom& g);

// False when no printer driver is enabled or the spool cannot be written.
bool printScreenHardcopy(ResidentKernel& k, std::string_view header, int pageLines);

}  // namespace aw::resident
