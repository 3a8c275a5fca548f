#pragma once
// The editors of the drawing parameters, one code for the defaults of the setup program and for the
// board now loaded: the trace widths of the sixteen trace-width menu boxes, the sizes and line widths
// of the seven layout text classes, the default pad and the board outline and silk-screen widths.
// Each shows, beside every width or size, the D-code the current aperture table plots it with, edits
// the values in place and returns when its accept zone is picked; `changed` is set when a value
// changed. The values keep the positions of the ParameterBlock.
#include <cstdint>

namespace aw {

class Shell;
class ParameterBlock;

// Accept zones, one per editor as its screen numbers them.
inline constexpr int16_t kTraceWidthAcceptZone = 100;
inline constexpr int16_t kTextSizeAcceptZone = 20;
inline constexpr int16_t kTextLineWidthAcceptZone = 100;
inline constexpr int16_t kPadSizeAcceptZone = 5;
inline constexpr int16_t kOutlineWidthAcceptZone = 100;
inline constexpr int16_t kFirstPadShapeZone = 101;
inline constexpr int16_t kFirstTextWidthZone = 11;

// Positions 30..45: boxes B..Q, width in mils in the low byte; the high byte is kept.
void TraceWidthTableEditor(Shell& sh, ParameterBlock& p, bool& changed);
// Positions 51..57: height code x 256 + width code of the layout classes 1..7, codes 1..100.
void TextSizeTableEditor(Shell& sh, ParameterBlock& p, bool& changed);
// Positions 71..77: line width of the layout classes in the low byte.
void TextLineWidthTableEditor(Shell& sh, ParameterBlock& p, bool& changed);
// Positions 80..83 (mask, component/solder layers, middle layers, hole) and the shape bits of 84.
void PadSizeDefaultsEditor(Shell& sh, ParameterBlock& p, bool& changed);
// Positions 48 and 49: board outline and silk-screen line width in the low byte.
void OutlineWidthEditor(Shell& sh, ParameterBlock& p, bool& changed);

}  // namespace aw
