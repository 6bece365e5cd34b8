/*
 * Turns colour and font texts into forms that a PostScript program can take. A fixed table pairs
 * colour names with CMYK components; ColorDictLines prints it as definitions, and PostScriptColour
 * passes a text unchanged when it equals a name of the same table, so such a name has its
 * definition in those lines. Other colour texts must begin with RGB or CMYK, in upper or lower
 * case, and go to ColorSpecToRgbOrCmyk once their numbers or hexadecimal digits have been checked.
 * What fails gives the caller's fallback. No state is kept between calls.
 */
#include "export/postscript_colours.h"

#include <cmath>

#include "draw/colours.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

struct DictColour {
  std::string_view name, cmyk;
};

// Each cmyk text must hold four words, since ColorDictLines reads v[0] to v[3] without a check.
// The order here is the order of the lines it returns.
constexpr DictColour kDict[] = {
    {"GreenYellow", "0.15 0 0.69 0"},  {"Yellow", "0 0 1 0"},
    {"Goldenrod", "0 0.10 0.84 0"},    {"Dandelion", "0 0.29 0.84 0"},
    {"Apricot", "0 0.32 0.52 0"},      {"Peach", "0 0.50 0.70 0"},
    {"Melon", "0 0.46 0.50 0"},        {"YellowOrange", "0 0.42 1 0"},
    {"Orange", "0 0.61 0.87 0"},       {"BurntOrange", "0 0.51 1 0"},
    {"Bittersweet", "0 0.75 1 0.24"},  {"RedOrange", "0 0.77 0.87 0"},
    {"Mahogany", "0 0.85 0.87 0.35"},  {"Maroon", "0 0.87 0.68 0.32"},
    {"BrickRed", "0 0.89 0.94 0.28"},  {"Red", "0 1 1 0"},
    {"OrangeRed", "0 1 0.50 0"},       {"RubineRed", "0 1 0.13 0"},
    {"WildStrawberry", "0 0.96 0.39 0"}, {"Salmon", "0 0.53 0.38 0"},
    {"CarnationPink", "0 0.63 0 0"},   {"Magenta", "0 1 0 0"},
    {"VioletRed", "0 0.81 0 0"},       {"Rhodamine", "0 0.82 0 0"},
    {"Mulberry", "0.34 0.90 0 0.02"},  {"RedViolet", "0.07 0.90 0 0.34"},
    {"Fuchsia", "0.47 0.91 0 0.08"},   {"Lavender", "0 0.48 0 0"},
    {"Thistle", "0.12 0.59 0 0"},      {"Orchid", "0.32 0.64 0 0"},
    {"DarkOrchid", "0.40 0.80 0.20 0"}, {"Purple", "0.45 0.86 0 0"},
    {"Plum", "0.50 1 0 0"},            {"Violet", "0.79 0.88 0 0"},
    {"RoyalPurple", "0.75 0.90 0 0"},  {"BlueViolet", "0.86 0.91 0 0.04"},
    {"Periwinkle", "0.57 0.55 0 0"},   {"CadetBlue", "0.62 0.57 0.23 0"},
    {"CornflowerBlue", "0.65 0.13 0 0"}, {"MidnightBlue", "0.98 0.13 0 0.43"},
    {"NavyBlue", "0.94 0.54 0 0"},     {"RoyalBlue", "1 0.50 0 0"},
    {"Blue", "1 1 0 0"},               {"Cerulean", "0.94 0.11 0 0"},
    {"Cyan", "1 0 0 0"},               {"ProcessBlue", "0.96 0 0 0"},
    {"SkyBlue", "0.62 0 0.12 0"},      {"Turquoise", "0.85 0 0.20 0"},
    {"TealBlue", "0.86 0 0.34 0.02"},  {"Aquamarine", "0.82 0 0.30 0"},
    {"BlueGreen", "0.85 0 0.33 0"},    {"Emerald", "1 0 0.50 0"},
    {"JungleGreen", "0.99 0 0.52 0"},  {"SeaGreen", "0.69 0 0.50 0"},
    {"Green", "1 0 1 0"},              {"ForestGreen", "0.91 0 0.88 0.12"},
    {"PineGreen", "0.92 0 0.59 0.25"}, {"LimeGreen", "0.50 0 1 0"},
    {"YellowGreen", "0.44 0 0.74 0"},  {"SpringGreen", "0.26 0 0.76 0"},
    {"OliveGreen", "0.64 0 0.95 0.40"}, {"RawSienna", "0 0.72 1 0.45"},
    {"Sepia", "0 0.83 1 0.70"},        {"Brown", "0 0.81 1 0.60"},
    {"Tan", "0.14 0.42 0.56 0"},       {"Gray", "0 0 0 0.50"},
    {"Black", "0 0 0 1"},              {"White", "0 0 0 0"},
    {"LightYellow", "0 0 0.4 0"},      {"LightCyan", "0.2 0 0 0"},
    {"LightMagenta", "0 0.2 0 0"},     {"LightPurple", "0.2 0.2 0 0"},
    {"LightGreen", "0.2 0 0.3 0"},     {"LightOrange", "0 0.2 0.3 0"},
    {"Canary", "0 0 0.50 0"},          {"LFadedGreen", "0.10 0 0.20 0"},
    {"Pink", "0 0.15 0.05 0"},         {"LSkyBlue", "0.15 0.05 0 0"},
    {"Gray05", "0 0 0 0.05"},          {"Gray10", "0 0 0 0.10"},
    {"Gray15", "0 0 0 0.15"},          {"Gray20", "0 0 0 0.20"},
    {"Gray25", "0 0 0 0.25"},          {"Gray30", "0 0 0 0.30"},
    {"Gray35", "0 0 0 0.35"},          {"Gray40", "0 0 0 0.40"},
    {"Gray45", "0 0 0 0.45"},          {"Gray50", "0 0 0 0.50"},
    {"Gray55", "0 0 0 0.55"},          {"Gray60", "0 0 0 0.60"},
    {"Gray65", "0 0 0 0.65"},          {"Gray70", "0 0 0 0.70"},
    {"Gray75", "0 0 0 0.75"},          {"Gray80", "0 0 0 0.80"},
    {"Gray85", "0 0 0 0.85"},          {"Gray90", "0 0 0 0.90"},
    {"Gray95", "0 0 0 0.95"},
};

std::vector<std::string> Words(std::string_view s) {
  std::vector<std::string> out;
  // NextToken counts positions from 1, moves pos on and leaves w empty at the end, which stops the
  // loop.
  size_t pos = 1;
  std::string w;
  for (NextToken(s, pos, w); !w.empty(); NextToken(s, pos, w)) out.push_back(w);
  return out;
}

// At most four decimals, without trailing zeros.
std::string Short4(double v) {
  std::string s = RealStr(v, 0, 4);
  // Strips from the right and ends with the point, so that zeros of the whole part stay: "0.8500"
  // becomes "0.85" and "10.0000" becomes "10", not "1".
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    const bool dot = s.back() == '.';
    s.pop_back();
    if (dot) break;
  }
  // A tiny negative value can round to "-0.0000", which the loop has shortened to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string Column(const std::vector<std::string>& values, size_t width) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    std::string v = values[i];
    // The last value gets no padding, so the closing brace follows it directly. A value as wide as
    // the column or wider still gets one blank, as two numbers would otherwise run together.
    if (i + 1 < values.size() && v.size() < width) v.append(width - v.size(), ' ');
    else if (i + 1 < values.size()) v += ' ';
    out += v;
  }
  return out;
}

bool NumberText(std::string_view s) {
  if (s.empty()) return false;
  // The characters are checked before the parser sees the text, so words such as "inf" or "nan"
  // and inner blanks fail whatever the parser takes. A text like "e" passes here and is left to
  // TryValDouble.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
          c == 'e' || c == 'E'))
      return false;
  double v = 0.0;
  return TryValDouble(s, v) && std::isfinite(v);
}

// A decimal colour "RGB(r,g,b)" / "CMYK(c,m,y,k)" with numbers only, cut after ")".
bool DecimalSpec(std::string_view text, size_t open, size_t parts, std::string& cut) {
  const size_t close = text.find(')', open);
  // Without a ")" the rest of the text counts as the inside, and the closing bracket is added
  // below: "RGB(1,0,0" is cut to "RGB(1,0,0)".
  const std::string_view inner =
      text.substr(open + 1, (close == std::string_view::npos ? text.size() : close) - open - 1);
  size_t count = 0, from = 0;
  while (true) {
    const size_t comma = inner.find(',', from);
    std::string_view part = inner.substr(from, comma == std::string_view::npos ? inner.npos : comma - from);
    while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) part.remove_prefix(1);
    while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) part.remove_suffix(1);
    // An empty part fails too, so "RGB(1,,0)" and a comma at the end are refused.
    if (!NumberText(part)) return false;
    ++count;
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (count != parts) return false;
  // Whatever followed the ")" is dropped here and never reaches the output.
  cut = std::string(text.substr(0, open + 1)) + std::string(inner) + ")";
  return true;
}

// Upper-cases the characters of s alone, so prefix must be given in capitals.
bool StartsNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

}  // namespace

std::vector<std::string> ColorDictLines(bool rgb) {
  std::vector<std::string> out;
  for (const DictColour& c : kDict) {
    std::string name(c.name);
    // The longest names, such as WildStrawberry, have 14 characters and touch the brace;
    // PostScript ends a name at a brace, so no blank is needed.
    if (name.size() < 14) name.append(14 - name.size(), ' ');
    std::vector<std::string> v = Words(c.cmyk);
    if (rgb) {
      const double C = ValDouble(v[0]), M = ValDouble(v[1]), Y = ValDouble(v[2]), K = ValDouble(v[3]);
      // Each component is the light that its ink and black leave. Maroon, "0 0.87 0.68 0.32",
      // gives 0.68, 0.13 x 0.68 = 0.0884 and 0.32 x 0.68 = 0.2176.
      v = {Short4((1 - C) * (1 - K)), Short4((1 - M) * (1 - K)), Short4((1 - Y) * (1 - K))};
    }
    // The widths fit the longest usual text and one blank: "0.0884 " takes 7 characters, "0.15 "
    // takes 5.
    out.push_back(" /" + name + "{" + Column(v, rgb ? 7 : 5) + "}def");
  }
  return out;
}

bool IsColorDictName(std::string_view name) {
  for (const DictColour& c : kDict)
    if (c.name == name) return true;
  return false;
}

std::string PostScriptColour(std::string_view text, bool rgb, std::string_view fallback) {
  if (IsColorDictName(text)) return std::string(text);
  const bool isRgb = StartsNoCase(text, "RGB"), isCmyk = StartsNoCase(text, "CMYK");
  if (!isRgb && !isCmyk) return std::string(fallback);
  const size_t prefix = isCmyk ? 4 : 3;
  // The bracket alone decides between decimal and hexadecimal form. A decimal text that fails its
  // check gives fallback and is not tried as hexadecimal.
  if (text.size() > prefix && text[prefix] == '(') {
    std::string cut;
    if (!DecimalSpec(text, prefix, isCmyk ? 4 : 3, cut)) return std::string(fallback);
    return ColorSpecToRgbOrCmyk(cut, rgb);
  }
  // The hexadecimal forms: what the colour table reads is converted, nothing else.
  if (ColorNameToTColor(text, -1) < 0) return std::string(fallback);
  // Keeps the prefix and its digits, 3 + 6 = 9 characters for RGB and 4 + 8 = 12 for CMYK, so that
  // nothing behind them is passed on.
  const std::string hex(text.substr(0, prefix + (isCmyk ? 8 : 6)));
  return ColorSpecToRgbOrCmyk(hex, rgb);
}

bool PostScriptFontName(std::string_view text) {
  if (text.empty()) return false;
  // The characters are unsigned, so bytes from 0x80 up do not count as smaller than a blank and
  // are let through. "Helvetica-Bold" passes, "Times Roman" fails at its blank.
  for (unsigned char c : text)
    if (c <= ' ' || c == 0x7F || std::string_view("()<>[]{}/%").find(static_cast<char>(c)) !=
                                      std::string_view::npos)
      return false;
  return true;
}

}  // namespace omrex
