// Colours of the Draw window and of the drawing exports: the named colours and the
// colour codes RGB(...) and CMYK(...), the 40-row class palette with its Kinemage names
// and element symbols, the colour strings of the picture formats, the grey levels of line
// values. The keyword lookups in vertex and line descriptions are in description_keywords.h.
//
// A colour is the Windows-style integer 0x00BBGGRR (TColor), as the settings file keeps
// it; ColourFromValue (options.h) splits it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/session/options_model.h"

namespace omrex {

using TColor = int32_t;

inline constexpr TColor ColourWhite = 0xFFFFFF;
inline constexpr TColor ColourGrey = 8421504;  // the grey of labels behind the middle depth

// red + 256 green + 65536 blue.
inline constexpr TColor RgbToTColor(int r, int g, int b) { return r + 256 * g + 65536 * b; }

// ---------------------------------------------------------------- the tables
// One row of the class palette: colour name, Kinemage colour name, chemical element symbol
// and the palette's own colour (not looked up by name: rows 12 and 14 differ from the named
// colours "Gray" and "Maroon").
struct tipbarva {
  std::string_view s;
  std::string_view m;
  std::string_view c;
  TColor i = 0;
};
inline constexpr int PaletteRows = 40;
// Row r (0..39) of the class palette.
const tipbarva& PaletteRow(int r);

// The colour of a named colour (exact, case-sensitive match); false when the name is not
// one of the 98 names.
bool NamedColour(std::string_view name, TColor& colour);

// The names of the named colours in table order, the last one "No" (white): the list of
// the export defaults' colour picker.
inline constexpr int NamedColourCount = 98;
std::string_view NamedColourName(int k);

// The palette row of class k under a colour order: order[((k mod 40) + 40) mod 40], so
// negative classes and missing codes take a row too. A row number above 39 (only a damaged
// settings file holds one) gives an empty row with colour 0.
tipbarva ColorNameToMageElement(int32_t k, const ColourOrder& order);
// Its colour.
TColor ClassColour(int32_t k, const ColourOrder& order);

// Options().PartitionColors, PartitionColors2 and RelationColors at their start values.
void InitColorOrders();

// ---------------------------------------------------------------- conversions
// The colour of a name or of an RGB/CMYK colour code (prefix in any letter case);
// fallback when the text is neither. Channels are clamped to 0..255; a hexadecimal
// colour code that is short or holds other characters gives fallback.
TColor ColorNameToTColor(std::string_view name, TColor fallback);
TColor RgbSpecToTColor(std::string_view code, TColor fallback);
TColor CmykSpecToTColor(std::string_view code, TColor fallback);
// The colour code as "r g b" (wantRgb) or "c m y k" numbers for PostScript; a colour
// name comes back unchanged.
std::string ColorSpecToRgbOrCmyk(std::string_view code, bool wantRgb);
// "r g b", each channel / 255 with 4 decimals.
std::string ColorToRgbFractions(TColor colour);
// "rgb(r,g,b)" with integer channels.
std::string ColorToSvgRgb(TColor colour);
// "Gray05" .. "Gray95" in steps of 5, or "Black", for a line value relative to the largest
// absolute value lineValueMax.
std::string GrayLevelName(double value, double lineValueMax);

}  // namespace omrex
