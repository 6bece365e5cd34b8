/*
 * Turns colour names, RGB and CMYK codes, class numbers and line values into TColor values, and
 * these into the colour strings of the exports. A code is first split into fractions, nominally 0
 * to 1, from decimals in parentheses or from pairs of hexadecimal digits; Channel then scales and
 * clamps them to bytes. Names and classes are looked up in two constant tables, the classes by way
 * of a colour order that the caller passes in. Strings for PostScript keep the numbers of a
 * decimal code as written when its colour model is the wanted one, and are calculated otherwise.
 * The functions keep no state of their own; only InitColorOrders changes anything outside, in
 * Options().
 */
#include "draw/colours.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

#include "draw/view_box.h"
#include "model/core/constants.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

struct NamedEntry {
  std::string_view name;
  uint8_t r, g, b;
};

// The position in the table matters as well as the name, since NamedColourName hands the entries
// out by index and "No" has to stay last. The number in a grey's name is its share of black, so a
// higher number is darker: Gray95 has channels of 12, Gray05 of 242. GrayLevelName builds its
// results from these names, so each step of 5 from 05 to 95 needs its entry.
constexpr NamedEntry kNamed[] = {
    {"Yellow", 255, 255, 0},
    {"Orange", 255, 99, 33},
    {"Red", 255, 0, 0},
    {"Magenta", 255, 0, 255},
    {"Purple", 140, 35, 255},
    {"Plum", 127, 0, 255},
    {"Violet", 53, 30, 255},
    {"Blue", 0, 0, 255},
    {"Cyan", 0, 255, 255},
    {"Green", 0, 255, 0},
    {"Brown", 102, 0, 0},
    {"Gray", 127, 127, 127},
    {"Black", 0, 0, 0},
    {"White", 255, 255, 255},
    {"Pink", 255, 216, 242},
    {"LightYellow", 255, 255, 153},
    {"LightCyan", 204, 255, 255},
    {"LightMagenta", 255, 204, 255},
    {"LightPurple", 204, 204, 255},
    {"LightGreen", 204, 255, 178},
    {"LightOrange", 255, 217, 188},
    {"Canary", 255, 255, 127},
    {"LFadedGreen", 229, 255, 204},
    {"LSkyBlue", 216, 242, 255},
    {"GreenYellow", 216, 255, 79},
    {"Goldenrod", 255, 229, 40},
    {"Dandelion", 255, 181, 40},
    {"Apricot", 255, 173, 122},
    {"Peach", 255, 127, 76},
    {"Melon", 255, 137, 127},
    {"YellowOrange", 255, 147, 0},
    {"BurntOrange", 255, 124, 0},
    {"Bittersweet", 193, 2, 0},
    {"RedOrange", 255, 58, 33},
    {"Mahogany", 165, 0, 0},
    {"Maroon", 173, 0, 0},
    {"BrickRed", 183, 0, 0},
    {"OrangeRed", 255, 0, 127},
    {"RubineRed", 255, 0, 221},
    {"WildStrawberry", 255, 10, 155},
    {"Salmon", 255, 119, 158},
    {"CarnationPink", 255, 94, 255},
    {"VioletRed", 255, 48, 255},
    {"Rhodamine", 255, 45, 255},
    {"Mulberry", 163, 20, 249},
    {"RedViolet", 150, 0, 168},
    {"Fuchsia", 114, 2, 234},
    {"Lavender", 255, 132, 255},
    {"Thistle", 224, 104, 255},
    {"Orchid", 173, 91, 255},
    {"DarkOrchid", 153, 50, 204},
    {"RoyalPurple", 63, 25, 255},
    {"BlueViolet", 25, 12, 244},
    {"Periwinkle", 109, 114, 255},
    {"CadetBlue", 96, 109, 196},
    {"CornflowerBlue", 89, 221, 255},
    {"MidnightBlue", 0, 112, 145},
    {"NavyBlue", 15, 117, 255},
    {"RoyalBlue", 0, 127, 255},
    {"Cerulean", 15, 226, 255},
    {"ProcessBlue", 10, 255, 255},
    {"SkyBlue", 96, 255, 224},
    {"Turquoise", 38, 255, 204},
    {"TealBlue", 30, 249, 163},
    {"Aquamarine", 45, 255, 178},
    {"BlueGreen", 38, 255, 170},
    {"Emerald", 15, 255, 127},
    {"JungleGreen", 2, 255, 122},
    {"SeaGreen", 79, 255, 127},
    {"ForestGreen", 0, 224, 0},
    {"PineGreen", 0, 191, 40},
    {"LimeGreen", 127, 255, 0},
    {"YellowGreen", 142, 255, 66},
    {"SpringGreen", 188, 255, 61},
    {"OliveGreen", 0, 153, 0},
    {"RawSienna", 140, 0, 0},
    {"Sepia", 76, 0, 0},
    {"Tan", 219, 147, 112},
    {"Gray95", 12, 12, 12},
    {"Gray90", 25, 25, 25},
    {"Gray85", 38, 38, 38},
    {"Gray80", 51, 51, 51},
    {"Gray75", 63, 63, 63},
    {"Gray70", 76, 76, 76},
    {"Gray65", 89, 89, 89},
    {"Gray60", 102, 102, 102},
    {"Gray55", 114, 114, 114},
    {"Gray50", 127, 127, 127},
    {"Gray45", 140, 140, 140},
    {"Gray40", 153, 153, 153},
    {"Gray35", 165, 165, 165},
    {"Gray30", 178, 178, 178},
    {"Gray25", 191, 191, 191},
    {"Gray20", 204, 204, 204},
    {"Gray15", 216, 216, 216},
    {"Gray10", 229, 229, 229},
    {"Gray05", 242, 242, 242},
    {"No", 255, 255, 255},
};
// NamedColourName checks its index against NamedColourCount, not against the table, so an entry
// added or removed here needs that constant and this number changed too.
static_assert(std::size(kNamed) == 98);

// Colour orders hold row numbers of this table, so moving a row gives other colours to the classes
// of every stored order. With fewer than PaletteRows initialisers the array would still compile
// and end in empty rows of colour 0. Row 12 has channels of 128 where the named "Gray" has 127.
constexpr tipbarva kPalette[PaletteRows] = {
    {"Cyan", "cyan", "C", RgbToTColor(0, 255, 255)},
    {"Yellow", "yellow", "S", RgbToTColor(255, 255, 0)},
    {"LimeGreen", "lime", "Cl", RgbToTColor(127, 255, 0)},
    {"Red", "red", "O", RgbToTColor(255, 0, 0)},
    {"Blue", "blue", "Na", RgbToTColor(0, 0, 255)},
    {"Pink", "pinktint", "He", RgbToTColor(255, 216, 242)},
    {"White", "white", "H", RgbToTColor(255, 255, 255)},
    {"Orange", "orange", "Li", RgbToTColor(255, 99, 33)},
    {"Purple", "purple", "I", RgbToTColor(140, 35, 255)},
    {"CadetBlue", "sky", "N", RgbToTColor(96, 109, 196)},
    {"TealBlue", "greentint", "Na", RgbToTColor(30, 249, 163)},
    {"OliveGreen", "sea", "Mg", RgbToTColor(0, 153, 0)},
    {"Gray", "gray", "Al", RgbToTColor(128, 128, 128)},
    {"Black", "black", "Al", RgbToTColor(0, 0, 0)},
    {"Maroon", "brown", "Fe", RgbToTColor(128, 0, 0)},
    {"LightGreen", "peachtint", "Mg", RgbToTColor(204, 255, 178)},
    {"LightYellow", "yellow", "C", RgbToTColor(255, 255, 153)},
    {"Magenta", "lilactint", "S", RgbToTColor(255, 0, 255)},
    {"MidnightBlue", "magenta", "Cl", RgbToTColor(0, 112, 145)},
    {"Dandelion", "gold", "O", RgbToTColor(255, 181, 40)},
    {"WildStrawberry", "pink", "Na", RgbToTColor(255, 10, 155)},
    {"ForestGreen", "green", "He", RgbToTColor(0, 224, 0)},
    {"Salmon", "peach", "H", RgbToTColor(255, 119, 158)},
    {"LSkyBlue", "lilac", "Li", RgbToTColor(216, 242, 255)},
    {"GreenYellow", "yellowtint", "I", RgbToTColor(216, 255, 79)},
    {"Lavender", "hotpink", "N", RgbToTColor(255, 132, 255)},
    {"LFadedGreen", "greentint", "Na", RgbToTColor(229, 255, 204)},
    {"LightPurple", "purple", "Mg", RgbToTColor(204, 204, 255)},
    {"CornflowerBlue", "bluetint", "Al", RgbToTColor(89, 221, 255)},
    {"LightOrange", "orange", "Al", RgbToTColor(255, 217, 188)},
    {"Tan", "brown", "Fe", RgbToTColor(219, 147, 112)},
    {"LightCyan", "white", "Mg", RgbToTColor(204, 255, 255)},
    {"Gray15", "white", "H", RgbToTColor(216, 216, 216)},
    {"Gray60", "gray", "Al", RgbToTColor(102, 102, 102)},
    {"Gray35", "gray", "H", RgbToTColor(165, 165, 165)},
    {"Gray75", "black", "Al", RgbToTColor(63, 63, 63)},
    {"Gray10", "white", "H", RgbToTColor(229, 229, 229)},
    {"Gray85", "black", "Al", RgbToTColor(38, 38, 38)},
    {"Gray25", "white", "H", RgbToTColor(191, 191, 191)},
    {"Gray65", "gray", "Al", RgbToTColor(89, 89, 89)},
};

// Only the characters of s are raised to upper case, so prefix itself must be given in capitals.
// The cast to unsigned char is needed because toupper is undefined for negative values other than
// EOF.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// Clamping comes after the scaling, so fractions outside 0 to 1, which the decimal codes may hold,
// end at 0 or 255: 0.2 gives 51, 1.5 gives 255.
int Channel(double fraction) { return std::clamp(RoundPixel(fraction * 255.0), 0, 255); }

// The decimal fractions of a colour code from 0-based position start: each value ends
// at ",", " " or ")", one delimiter is stepped over after it, and the last character of
// the colour code (its closing parenthesis) is never part of a value.
template <size_t N>
std::array<double, N> DecimalFractions(std::string_view code, size_t start) {
  std::array<double, N> out{};
  // An empty code is handled apart because size() - 1 would wrap round to a huge number. With
  // start at or beyond end no character is read and all values are 0.
  const size_t end = code.empty() ? 0 : code.size() - 1;
  size_t i = start;
  for (size_t k = 0; k < N; ++k) {
    const size_t from = i;
    while (i < end && code[i] != ',' && code[i] != ' ' && code[i] != ')') ++i;
    double v = 0.0;
    // An empty value counts as 0, and so does one that is no number: v is set again so that
    // nothing depends on what a failed conversion leaves in it.
    if (i > from && !TryValDouble(code.substr(from, i - from), v)) v = 0.0;
    out[k] = v;
    // At the end i stays where it is, so the values still to come are empty: "RGB(0.2)" gives 0.2,
    // 0, 0.
    if (i < end) ++i;
  }
  return out;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte of two hexadecimal digits at 0-based position at; false when absent or no digits.
bool HexByte(std::string_view s, size_t at, int& value) {
  // Both digits must lie within s; value is written only when both are valid.
  if (at + 1 >= s.size()) return false;
  const int hi = HexDigit(s[at]), lo = HexDigit(s[at + 1]);
  if (hi < 0 || lo < 0) return false;
  value = hi * 16 + lo;
  return true;
}

// The fractions r, g, b of an RGB colour code; false for a malformed hexadecimal one.
bool RgbFractions(std::string_view code, std::array<double, 3>& rgb) {
  if (code.size() > 3 && code[3] == '(') {
    rgb = DecimalFractions<3>(code, 4);
    return true;
  }
  int r = 0, g = 0, b = 0;
  // The digits stand in pairs right after the three letters, at 3, 5 and 7: "RGBFF3300" gives 255,
  // 51, 0, thus the fractions 1, 0.2, 0. Characters after the third pair are not looked at.
  // Channel later brings back exactly these bytes.
  if (!HexByte(code, 3, r) || !HexByte(code, 5, g) || !HexByte(code, 7, b)) return false;
  rgb = {r / 255.0, g / 255.0, b / 255.0};
  return true;
}

// Works as RgbFractions does, one place further on because of the longer prefix: the pairs start
// at 4, 6, 8 and 10. On false, cmyk may be partly filled, and the callers then drop it.
bool CmykFractions(std::string_view code, std::array<double, 4>& cmyk) {
  if (code.size() > 4 && code[4] == '(') {
    cmyk = DecimalFractions<4>(code, 5);
    return true;
  }
  for (size_t k = 0; k < 4; ++k) {
    int v = 0;
    if (!HexByte(code, 4 + 2 * k, v)) return false;
    cmyk[k] = v / 255.0;
  }
  return true;
}

// The text after the opening parenthesis up to ")" with every "," a blank.
std::string DecimalList(std::string_view code, size_t start) {
  // The numbers are copied as text, neither checked nor clamped: "RGB(0.5,0,1)" becomes "0.5 0 1".
  // Without a closing parenthesis the copy runs to the end of the code.
  std::string out;
  for (size_t i = start; i < code.size() && code[i] != ')'; ++i)
    out += code[i] == ',' ? ' ' : code[i];
  return out;
}

}  // namespace

const tipbarva& PaletteRow(int r) {
  // The remainder of a negative number is negative in C++, hence the second step: -1 gives -1,
  // then 39, the last row.
  return kPalette[((r % PaletteRows) + PaletteRows) % PaletteRows];
}

bool NamedColour(std::string_view name, TColor& colour) {
  // A linear search; colour is left untouched when no name matches.
  for (const NamedEntry& e : kNamed)
    if (e.name == name) {
      colour = RgbToTColor(e.r, e.g, e.b);
      return true;
    }
  return false;
}

std::string_view NamedColourName(int k) {
  return k >= 0 && k < NamedColourCount ? kNamed[k].name : std::string_view();
}

tipbarva ColorNameToMageElement(int32_t k, const ColourOrder& order) {
  // Class 43 takes slot 3 of the order and class -1 slot 39; the order then says which palette row
  // belongs to the slot.
  const int slot = ((k % PaletteRows) + PaletteRows) % PaletteRows;
  const int row = order[slot];
  if (row >= PaletteRows) return tipbarva{};
  return kPalette[row];
}

TColor ClassColour(int32_t k, const ColourOrder& order) {
  return ColorNameToMageElement(k, order).i;
}

void InitColorOrders() { Options().InitColours(); }

TColor RgbSpecToTColor(std::string_view code, TColor fallback) {
  // The three letters are not checked here, only skipped; ColorNameToTColor has tested them before
  // it calls. "RGB(1,0.2,0)" gives the channels 255, 51, 0, thus the value 13311.
  std::array<double, 3> f{};
  if (!RgbFractions(code, f)) return fallback;
  return RgbToTColor(Channel(f[0]), Channel(f[1]), Channel(f[2]));
}

TColor CmykSpecToTColor(std::string_view code, TColor fallback) {
  std::array<double, 4> f{};
  if (!CmykFractions(code, f)) return fallback;
  const double k = f[3];
  // Black takes its share first and each ink darkens what is left: "CMYK(1,0,0,0.2)" gives 1 -
  // (0.2 + 0.8) = 0 for red and 1 - 0.2 = 0.8, thus 204, for green and blue.
  auto ch = [k](double c) { return Channel(1.0 - (k + (1.0 - k) * c)); };
  return RgbToTColor(ch(f[0]), ch(f[1]), ch(f[2]));
}

TColor ColorNameToTColor(std::string_view name, TColor fallback) {
  TColor c = 0;
  // Names match in exact case only, so "red" is no name and, having neither prefix, ends as
  // fallback.
  if (NamedColour(name, c)) return c;
  if (StartsWithNoCase(name, "RGB")) return RgbSpecToTColor(name, fallback);
  if (StartsWithNoCase(name, "CMYK")) return CmykSpecToTColor(name, fallback);
  return fallback;
}

std::string ColorSpecToRgbOrCmyk(std::string_view code, bool wantRgb) {
  const bool rgb = StartsWithNoCase(code, "RGB");
  const bool cmyk = StartsWithNoCase(code, "CMYK");
  if (!rgb && !cmyk) return std::string(code);
  if (wantRgb) {
    if (rgb && code.size() > 3 && code[3] == '(') return DecimalList(code, 4);
    // Hexadecimal RGB codes and all CMYK codes take the way through a TColor, so their fractions
    // are multiples of 1/255; a malformed one comes out as white.
    return ColorToRgbFractions(ColorNameToTColor(code, ColourWhite));
  }
  if (cmyk) {
    if (code.size() > 4 && code[4] == '(') return DecimalList(code, 5);
    std::array<double, 4> f{};
    if (!CmykFractions(code, f)) return ColorToRgbFractions(ColourWhite);
    return RealStr(f[0], 0, 4) + " " + RealStr(f[1], 0, 4) + " " + RealStr(f[2], 0, 4) + " " +
           RealStr(f[3], 0, 4);
  }
  std::array<double, 3> f{};
  if (!RgbFractions(code, f)) f = {1.0, 1.0, 1.0};
  // Black goes to the fourth ink alone; this also keeps 1 - K, the divisor below, away from 0.
  if (f[0] < EpsilonE4 && f[1] < EpsilonE4 && f[2] < EpsilonE4) return "0 0 0 1";
  // K is the grey that the three inks have in common, and each ink keeps its rest relative to 1 -
  // K. For 0.5, 0.25, 0 K is 0.5 and the inks are 0, 0.25 / 0.5 = 0.5 and 0.5 / 0.5 = 1.
  // CmykSpecToTColor uses the inverse formula.
  const double K = std::min({1 - f[0], 1 - f[1], 1 - f[2]});
  auto part = [K](double x) { return K >= 1.0 ? 0.0 : (1 - x - K) / (1 - K); };
  return RealStr(part(f[0]), 0, 4) + " " + RealStr(part(f[1]), 0, 4) + " " +
         RealStr(part(f[2]), 0, 4) + " " + RealStr(K, 0, 4);
}

std::string ColorToRgbFractions(TColor colour) {
  const RgbColour c = ColourFromValue(colour);
  return RealStr(c.r / 255.0, 0, 4) + " " + RealStr(c.g / 255.0, 0, 4) + " " +
         RealStr(c.b / 255.0, 0, 4);
}

std::string ColorToSvgRgb(TColor colour) {
  const RgbColour c = ColourFromValue(colour);
  return "rgb(" + IntStr(c.r) + "," + IntStr(c.g) + "," + IntStr(c.b) + ")";
}

std::string GrayLevelName(double value, double lineValueMax) {
  // The sign of the value does not matter, and a largest value of 0 gives the lightest grey
  // instead of a division by 0.
  const double ratio = lineValueMax != 0.0 ? std::fabs(value / lineValueMax) : 0.0;
  const double scaled = std::min(100.0 * ratio, 1e9);  // a huge ratio is simply black
  // The integer division rounds down to a step of 5: 47 percent gives "Gray45". All below 10
  // percent is "Gray05", 95 to 99 is "Gray95", and "Black" starts at 100.
  const int g = 5 * (RoundPixel(scaled) / 5);
  if (g <= 5) return "Gray05";
  if (g > 95) return "Black";
  return "Gray" + IntStr(g);
}

}  // namespace omrex
