/*
 * Reads description texts in two ways. The window's readers search the whole text for a keyword
 * and take the token or field behind it; ReadVertexKeywords and ReadLineKeywords are built from
 * such lookups and give a default or nothing when a keyword is absent. The token readers at the
 * end walk the text from its first word and return what they meet in order. No state is kept
 * between calls. Positions handed to NextToken and NextField are 1-based while find returns
 * 0-based ones, hence the small constants added to each hit.
 */
#include "draw/description_keywords.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// The value of the token after the token holding keyword: 1 without the keyword, 0 when
// the value is no number.
double FactorAfter(std::string_view text, std::string_view keyword) {
  const size_t at = text.find(keyword);
  if (at == std::string_view::npos) return 1.0;
  // The 1-based place of the keyword's first character: in "box x_fact 2" at is 4 and pos 5, so
  // the first token read is "x_fact" and the second is "2".
  size_t pos = at + 1;
  std::string_view token;
  NextToken(text, pos, token);  // the token holding the keyword
  NextToken(text, pos, token);
  double v = 0.0;
  if (!TryValDouble(token, v)) return 0.0;
  return v;
}

// The colour named after keyword; none when the keyword is absent or its word is no colour
// (colours are never negative, so a negative fallback tells).
std::optional<TColor> ColourAfter(std::string_view keyword, std::string_view text) {
  const TColor c = OptionColor(keyword, text, -1);
  if (c < 0) return std::nullopt;
  return c;
}

}  // namespace

std::string ExtractOptionWord(std::string_view keyword, std::string_view text,
                              std::string_view fallback) {
  size_t q = text.find(keyword);
  if (q == std::string_view::npos) {
    std::string tabbed(keyword);
    std::replace(tabbed.begin(), tabbed.end(), ' ', '\t');
    q = text.find(tabbed);
  }
  if (q == std::string_view::npos) return std::string(fallback);
  // The offset fits keywords of one or two letters between blanks. In "box ic Red" q is 3 and pos
  // 7, the blank before Red; in "foo c Red" pos 7 is already the R.
  size_t pos = q + 4;  // 1-based: three characters after the keyword's first one
  std::string word;
  NextToken(text, pos, word);
  return word;
}

TColor OptionColor(std::string_view keyword, std::string_view text, TColor fallback) {
  return ColorNameToTColor(ExtractOptionWord(keyword, text, "xx"), fallback);
}

size_t FindVertexOption(const net1& N, int32_t v, std::string_view keyword) {
  // Vertices count from 1, and vd is checked separately before it is indexed. Returning 0 is
  // unambiguous because text positions start at 1.
  if (v < 1 || v > N.dimen || static_cast<size_t>(v) >= N.vd.size()) return 0;
  const datav* d = N.vd[v];
  if (!d || !d->opis) return 0;
  const std::string& text = *d->opis;
  const size_t q = text.find(keyword);
  if (q == std::string::npos) return 0;
  size_t pos = q + 1;
  std::string_view token;
  NextToken(text, pos, token);
  return pos;
}

bool HasDescriptionWord(std::string_view text, std::string_view word) {
  // The search goes on after a hit inside another word: in "sandbox box" the first hit follows a
  // d, the second a blank. What follows the word is not tested, so " boxed" counts as box.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
    if (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) return true;
  return false;
}

VertexShape VertexShapeKeyword(std::string_view d) {
  if (HasDescriptionWord(d, "box") || HasDescriptionWord(d, "man")) return VertexShape::Box;
  if (HasDescriptionWord(d, "diamond")) return VertexShape::Diamond;
  if (HasDescriptionWord(d, "triangle") || HasDescriptionWord(d, "house"))
    return VertexShape::Triangle;
  if (HasDescriptionWord(d, "empty")) return VertexShape::Empty;
  return VertexShape::Ellipse;
}

double SizeFactorKeyword(std::string_view d, int axis) {
  return FactorAfter(d, axis == 0 ? "x_fact" : "y_fact");
}

VertexKeywords ReadVertexKeywords(std::string_view d) {
  VertexKeywords k;
  if (d.empty()) return k;
  k.shape = VertexShapeKeyword(d);
  k.xFact = SizeFactorKeyword(d, 0);
  k.yFact = SizeFactorKeyword(d, 1);
  k.interior = ColourAfter(" ic ", d);
  k.border = ColourAfter(" bc ", d);
  // These two ignore what precedes the word and which shape won: " box triangle" gives the shape
  // Box with triangleText set.
  k.triangleText = Contains(d, "triangle");
  k.emptyText = Contains(d, "empty");
  return k;
}

std::optional<TColor> LineColourKeyword(std::string_view d) {
  if (d.empty()) return std::nullopt;
  return ColourAfter(" c ", d);
}

std::optional<bool> LinePatternKeyword(std::string_view d) {
  if (Contains(d, "p Solid") || Contains(d, "p\tSolid")) return false;
  if (Contains(d, "p Dots") || Contains(d, "p\tDots")) return true;
  return std::nullopt;
}

std::string LineLabelKeyword(std::string_view d) {
  size_t at = d.find(" l ");
  if (at == std::string_view::npos) at = d.find("\tl\t");
  if (at == std::string_view::npos) return {};
  // The first character behind the three of the keyword. NextField rather than NextToken, so that
  // a quoted label keeps its blanks.
  size_t pos = at + 4;
  std::string field;
  NextField(d, pos, field);
  return field;
}

LineKeywords ReadLineKeywords(std::string_view d) {
  return {LineColourKeyword(d), LinePatternKeyword(d), LineLabelKeyword(d)};
}

// ---------------------------------------------------------------- token by token

namespace {

// The index in kNames is the value of the LineKeyword, so both lists must keep the same order.
// Index 0 is skipped: None is the answer for no match.
LineKeyword LineKeywordOf(std::string_view upper) {
  static constexpr std::string_view kNames[] = {"",  "H1", "H2", "W",  "C",  "P",    "A",
                                                "S", "A1", "K1", "A2", "K2", "AP",   "L",
                                                "LP", "LR", "LPHI", "LC", "LA", "FOS", "FONT"};
  for (size_t k = 1; k < std::size(kNames); ++k)
    if (upper == kNames[k]) return static_cast<LineKeyword>(k);
  return LineKeyword::None;
}

}  // namespace

VertexDescriptionTokens ReadVertexDescriptionTokens(std::string_view d) {
  VertexDescriptionTokens t;
  size_t pos = 1;
  std::string word;
  NextToken(d, pos, word);
  if (word.empty() || word == "ic" || word == "x_fact" || word == "y_fact")
    pos = 1;
  else
    t.shapeWord = word;
  std::string key, value;
  for (NextToken(d, pos, key); !key.empty(); NextToken(d, pos, key)) {
    NextToken(d, pos, value);
    t.keywords.emplace_back(UpperAscii(key), value);
  }
  return t;
}

std::vector<LineDescriptionField> ReadLineDescriptionFields(std::string_view d, bool edge) {
  std::vector<LineDescriptionField> out;
  size_t pos = 1;
  std::string token;
  NextToken(d, pos, token);
  double number = 0.0;
  const bool positional = !token.empty() && TryValDouble(token, number);
  int place = 1;
  // The place is cast to a LineKeyword, and 20 is the last one, FONT.
  constexpr int kLastPlace = 20;
  while (!token.empty()) {
    if (positional) {
      if (place <= kLastPlace) out.push_back({static_cast<LineKeyword>(place), token});
      // An edge has no A, S or AP (6, 7 and 12), so its sixth value is A1, place 8.
      if (edge && place == 5) place = 8;
      else if (edge && place == 11) place = 13;
      else ++place;
    } else {
      std::string value;
      // The value is read before the keyword is judged; otherwise an unknown keyword's value would
      // be taken for the next keyword.
      NextFieldNum(d, pos, value);
      const LineKeyword k = LineKeywordOf(UpperAscii(token));
      if (k != LineKeyword::None) out.push_back({k, std::move(value)});
    }
    NextFieldNum(d, pos, token);
  }
  return out;
}

}  // namespace omrex
