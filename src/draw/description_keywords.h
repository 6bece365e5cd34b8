// The keywords of vertex and line descriptions: the free texts that a network file keeps
// behind a vertex's coordinates and behind a line's value. The Draw window reads a shape
// word, the size factors x_fact and y_fact and the colours " ic " and " bc " of a vertex,
// and the colour " c ", the pattern "p Dots" / "p Solid" and the label " l " of a line.
// Every reader of descriptions (the drawing's scene, the mouse handler, the picture
// exports) takes them from here, so that they agree on every description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "draw/colours.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- lookups
// The blank/tab-delimited word after keyword in text (keyword written with its blanks,
// such as " ic "; when absent the same keyword with tabs for blanks is searched), else
// fallback.
std::string ExtractOptionWord(std::string_view keyword, std::string_view text,
                              std::string_view fallback);
// The colour named after keyword in text, else fallback.
TColor OptionColor(std::string_view keyword, std::string_view text, TColor fallback);
// The 1-based position just after the token that holds keyword in vertex v's description
// of N (so the keyword's value is read from there); 0 when v has no description or it does
// not hold keyword, or v is not a vertex of N.
size_t FindVertexOption(const net1& N, int32_t v, std::string_view keyword);
// Whether word occurs in text preceded by a blank or a tab (the shape words).
bool HasDescriptionWord(std::string_view text, std::string_view word);

// ---------------------------------------------------------------- vertices
// The shapes a vertex description names.
enum class VertexShape : uint8_t { Ellipse, Box, Diamond, Triangle, Empty };

struct VertexKeywords {
  // The first shape word found of box or man, diamond, triangle or house, empty (each
  // preceded by a blank or a tab); an ellipse otherwise.
  VertexShape shape = VertexShape::Ellipse;
  // The numbers after "x_fact" and "y_fact": 1 without the keyword, 0 when the value is no
  // number.
  double xFact = 1.0, yFact = 1.0;
  // The colours after " ic " (interior) and " bc " (border); none without the keyword or
  // when the word names no colour.
  std::optional<TColor> interior, border;
  // "triangle" and "empty" anywhere in the text: lines end inside such a vertex (a
  // triangle's inscribed circle, an empty vertex's centre).
  bool triangleText = false, emptyText = false;
};
// The keywords of a vertex description (an empty text gives the defaults).
VertexKeywords ReadVertexKeywords(std::string_view description);
// The parts of ReadVertexKeywords one at a time: the shape, and the size factor along
// axis 0 (x_fact) or 1 (y_fact).
VertexShape VertexShapeKeyword(std::string_view description);
double SizeFactorKeyword(std::string_view description, int axis);

// ---------------------------------------------------------------- lines
struct LineKeywords {
  std::optional<TColor> colour;  // after " c "
  // "p Dots" (or "p", a tab, "Dots") makes the line dotted and "p Solid" solid; Solid wins
  // when both are given; none when neither is.
  std::optional<bool> dotted;
  // The field after " l " (or a tab, "l" and a tab): a word or a quoted text; empty
  // without the keyword.
  std::string label;
};
LineKeywords ReadLineKeywords(std::string_view description);
// The parts of ReadLineKeywords one at a time, for readers that need only one.
std::optional<TColor> LineColourKeyword(std::string_view description);
std::optional<bool> LinePatternKeyword(std::string_view description);
std::string LineLabelKeyword(std::string_view description);

// ---------------------------------------------------------------- token by token
// The picture exports read descriptions as words in order (blank- or tab-delimited), where
// the window above looks for keywords anywhere in the text.

// A vertex description: an optional shape word, then keyword-value pairs, each keyword
// taking exactly one value word.
struct VertexDescriptionTokens {
  // The first word, unless the description is empty or starts with "ic", "x_fact" or
  // "y_fact" (lower case): then empty, and the keywords start at the first word.
  std::string shapeWord;
  // Each keyword upper-cased, with its value as written; unknown keywords too (URL).
  std::vector<std::pair<std::string, std::string>> keywords;
};
VertexDescriptionTokens ReadVertexDescriptionTokens(std::string_view description);

// The keywords of a line description, numbered by their place in the positional form.
enum class LineKeyword : uint8_t {
  None = 0, H1, H2, W, C, P, A, S, A1, K1, A2, K2, AP, L, LP, LR, LPHI, LC, LA, FOS, FONT
};
struct LineDescriptionField {
  LineKeyword keyword = LineKeyword::None;
  std::string value;
};
// The fields of a line description in order. A first word that is a number makes the
// description positional: the values fill the places 1, 2, 3 ... (an edge, which has no
// arrow, skips from 5 to 8 and from 11 to 13; places beyond 20 are dropped). Otherwise it
// is keyword-value pairs (keywords in any letter case, values as written, a value may be
// quoted to hold blanks); unknown keywords are dropped with their value.
std::vector<LineDescriptionField> ReadLineDescriptionFields(std::string_view description, bool edge);

}  // namespace omrex
