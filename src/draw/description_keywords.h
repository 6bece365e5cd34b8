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

#include "draw/colours.h"
#include "model/core/reldecl.h"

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

}  // namespace omrex
