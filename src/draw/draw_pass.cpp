// Vertex, line, arrow and label painting, and the drawing pass.
#include "draw/draw_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "draw/picture_output.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {

// Per-vertex values worked out once for a pass by BuildCache and read through DrawScene::cache.
// The arrays are indexed by vertex number, so they have dimen + 1 entries and entry 0 is unused.
// They hold for one mapping, one set of sizes and one layout; after a change to any of these the
// cache must be built again.
struct VertexCache {
  enum : uint8_t { Visible = 1, Triangle = 2, Empty = 4 };
  std::vector<int> px, py;           // pixel centres
  std::vector<double> base, sx, sy;  // VertexBaseSize along x; VertexSize along x and y
  std::vector<uint8_t> flags;
};

namespace {

// Null when no window is installed; a drawing can then still go to a picture file. The pointer is
// not owned here.
DrawWindowHost* gHost = nullptr;
// Filled in by DrawNetwork, which then calls MenusChanged so that the host can read the new states
// through DrawMenus.
DrawMenuStates gMenus;

// Vertices at this depth or above are painted over the lines.
constexpr double kFrontDepth = 0.4999;
// Labels and symbols behind this depth are grey.
constexpr double kGreyDepth = 0.499;
// The largest font size painted (a class number added to the size can be huge).
constexpr int kMaxFontSize = 1000;

// Vertex numbers start at 1. The size of the table is tested as well as dimen, so a number without
// a table entry gives null just like one out of range.
const datav* VertexData(const net1& N, int32_t v) {
  if (v < 1 || v > N.dimen || static_cast<size_t>(v) >= N.vd.size()) return nullptr;
  return N.vd[v];
}

// The vertex's description, empty when it has none.
std::string_view Description(const net1& N, int32_t v) {
  const datav* d = VertexData(N, v);
  if (!d || !d->opis) return {};
  return *d->opis;
}

// The view points into the line's own description and is good only as long as that text is
// unchanged.
std::string_view LineDescription(const lines& l) {
  if (!l.opis) return {};
  return l.opis->op;
}

bool Contains(std::string_view text, std::string_view word) {
  return text.find(word) != std::string_view::npos;
}

// A word preceded by a blank or a tab.
bool ContainsWord(std::string_view text, std::string_view word) {
  // Only the character before the word is tested: " boxes" counts as "box", while "xbox" and a
  // word at the very start do not. The search goes on after a miss, so "xbox box" is found at its
  // second place.
  for (size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1))
    if (at > 0 && (text[at - 1] == ' ' || text[at - 1] == '\t')) return true;
  return false;
}

// Entry 0 of the tables is unused, hence dimen + 1 entries. Code that has passed this test may
// index vd and vl from 1 to dimen, though a vd entry itself can still be null.
bool Usable(const net1* N) {
  return N && N->dimen >= 1 && N->vd.size() >= static_cast<size_t>(N->dimen) + 1 &&
         N->vl.size() >= static_cast<size_t>(N->dimen) + 1;
}

// Gives the object back, or null when it is absent, has another dimension or too short a table. A
// non-null result may therefore be indexed from 1 to n without further tests.
template <class T>
const T* OfDimension(const T* obj, int32_t n) {
  return obj && obj->dimen == n && obj->p.size() > static_cast<size_t>(n) ? obj : nullptr;
}

// A vertex without data gets depth 0.5, which counts as front (at least kFrontDepth) and is not
// greyed.
double Z(const DrawScene& s, int32_t v) {
  const datav* d = VertexData(*s.network, v);
  return d ? d->z : 0.5;
}

// Characters first..last (1-based, code points) of a label.
std::string LabelPart(const std::string& label, int32_t first, int32_t last) {
  // Decodes code point by code point so that a multi-byte character is not cut. With first 2 and
  // last 4, "Vertex" gives "ert"; a last beyond the end gives the rest of the label.
  if (last < first) return {};
  std::string out;
  size_t i = 0;
  int32_t k = 0;
  while (i < label.size()) {
    const size_t from = i;
    DecodeUtf8At(label, i);
    // If decoding made no progress, one byte is stepped over, otherwise the loop would not end.
    if (i == from) ++i;
    ++k;
    if (k > last) break;
    if (k >= first) out.append(label, from, i - from);
  }
  return out;
}

// The code point at 0-based position k of a text, as UTF-8; empty for an empty text.
std::string CodePointAt(const std::string& text, int64_t k) {
  // Collects the start and length of each code point, since a position in UTF-8 text cannot be
  // turned into a byte offset directly.
  std::vector<std::pair<size_t, size_t>> points;
  for (size_t i = 0; i < text.size();) {
    const size_t from = i;
    DecodeUtf8At(text, i);
    if (i == from) ++i;
    points.emplace_back(from, i - from);
  }
  if (points.empty()) return {};
  const int64_t L = static_cast<int64_t>(points.size());
  // Positions wrap around the text, and the second remainder handles negative ones: with 5
  // symbols, position 7 gives 2, and -1 gives (-1 + 5) % 5 = 4.
  const auto& p = points[static_cast<size_t>(((k % L) + L) % L)];
  return text.substr(p.first, p.second);
}

// The pieces of a text split at every backslash followed by "n".
std::vector<std::string_view> LabelPieces(std::string_view text) {
  // There is at least one piece, even for an empty text, and a separator at the end adds an empty
  // last piece. The pieces are views, so the text must outlive them.
  std::vector<std::string_view> pieces;
  size_t from = 0;
  for (size_t at = text.find("\\n"); at != std::string_view::npos; at = text.find("\\n", from)) {
    pieces.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  pieces.push_back(text.substr(from));
  return pieces;
}

// The sign survives the clamp, so callers can drop sizes of 0 or less after the call.
int FontSize(double size) { return std::clamp(RoundPixel(size), -kMaxFontSize, kMaxFontSize); }

// The value of a numeric token after keyword in a description (0 when it is no number).
double FactorAfter(std::string_view text, std::string_view keyword) {
  const size_t at = text.find(keyword);
  // Without the keyword the factor is 1, which leaves the size alone. For "x_fact 2.5" the result
  // is 2.5, so a half-width of 8 becomes 20.
  if (at == std::string_view::npos) return 1.0;
  size_t pos = at + 1;
  std::string_view token;
  NextToken(text, pos, token);  // the token holding the keyword
  NextToken(text, pos, token);
  double v = 0.0;
  if (!TryValDouble(token, v)) return 0.0;
  return v;
}

// The pen colour of a line (and of its arrow head) for a colour mode and a default colour.
TColor LinePenColour(const DrawScene& s, const lines& l, int32_t colourMode, TColor fallback) {
  const DrawOptions& o = *s.options;
  // Grey levels take precedence over the colour modes. They are relative to LineValueMax, so
  // within a pass LineLabelPhase must have run before the first line is painted.
  if (o.Greyscale1) return ColorNameToTColor(GrayLevelName(l.val, s.state->LineValueMax), fallback);
  const std::string_view desc = LineDescription(l);
  // In mode 2 a line without a description falls through to the default colour.
  if (colourMode == 2 && !desc.empty()) return OptionColor(" c ", desc, fallback);
  if (colourMode == 3) return ClassColour(l.nnum, Options().RelationColors);
  return fallback;
}

// A negative value makes a line dotted, and the description can override that either way. Solid is
// tested last, so it wins when both words occur. In the mode without labels and arrows the sign
// alone decides.
bool Dotted(const lines& l, uint8_t labelMode) {
  bool dotted = l.val < 0;
  const std::string_view desc = LineDescription(l);
  if (labelMode != MarkNoLabelsNoArrows && !desc.empty()) {
    if (Contains(desc, "p Dots") || Contains(desc, "p\tDots")) dotted = true;
    if (Contains(desc, "p Solid") || Contains(desc, "p\tSolid")) dotted = false;
  }
  return dotted;
}

// No relation selection means that all relations are drawn.
bool RelationDrawn(const DrawScene& s, const lines& l) {
  return !s.state->RelationsToDraw || s.state->RelationsToDraw->Contains(l.nnum);
}

bool KindDrawn(const DrawScene& s, const lines& l) {
  return l.edge ? s.options->Edges2 : s.options->Arcs1;
}

// One end at x <= 1.0 is enough: ends at 0.8 and 1.3 keep the line, ends at 1.1 and 1.3 drop it.
// With a cache the flags of both ends are joined by OR and the Visible bit is tested, which spares
// two vertex lookups per line.
bool VisibleEnd(const DrawScene& s, const lines& l) {
  if (s.cache)
    return ((s.cache->flags[static_cast<size_t>(l.i)] | s.cache->flags[static_cast<size_t>(l.j)]) &
            VertexCache::Visible) != 0;
  const datav* a = VertexData(*s.network, l.i);
  const datav* b = VertexData(*s.network, l.j);
  return (a && a->x <= 1.0) || (b && b->x <= 1.0);
}

// The pixel centre of vertex v.
PixelPoint Centre(const DrawScene& s, const datav& d, int32_t v) {
  // Cached pixels come from the scene's mapping at the time BuildCache ran; without a cache they
  // are computed now.
  if (s.cache) return {s.cache->px[static_cast<size_t>(v)], s.cache->py[static_cast<size_t>(v)]};
  return {s.mapping.ScreenX(d.x), s.mapping.ScreenY(d.y)};
}

// The text of a line label from the description: the field after " l ", or after a tab,
// "l" and a tab; empty without the keyword.
std::string LineLabelText(std::string_view desc) {
  size_t at = desc.find(" l ");
  if (at == std::string_view::npos) at = desc.find("\tl\t");
  if (at == std::string_view::npos) return {};
  // Both keyword patterns are three characters long, so one offset serves for either.
  size_t pos = at + 4;
  std::string field;
  NextField(desc, pos, field);
  return field;
}

void DrawLineLabel(Canvas& canvas, const DrawScene& s, const lines& l, const std::string& text,
                   bool opaque) {
  const datav* a = VertexData(*s.network, l.i);
  const datav* b = VertexData(*s.network, l.j);
  if (!a || !b) return;
  const PixelPoint ci = Centre(s, *a, l.i), cj = Centre(s, *b, l.j);
  const double xi = ci.x, yi = ci.y, xj = cj.x, yj = cj.y;
  // Distance between the rows of a label: the font size converted from points to pixels plus 15
  // percent of the size. Size 10 at 96 pixels per inch gives 10 * (1.333 + 0.15), about 14.8
  // pixels.
  const double spacing = s.state->DrawFontSize * (canvas.PixelsPerInch() / 72.0 + 0.15);
  int k = 0;
  for (std::string_view piece : LabelPieces(text)) {
    const double dy = k++ * spacing;
    const double w = canvas.MeasureText(piece).width;
    double x = 0, y = 0;
    // An edge's label is centred on the midpoint, an arc's at two thirds of the way towards its
    // head, so the labels of two opposite arcs do not fall on each other. With ends i at 100 and j
    // at 400 the centres are 250 for an edge, 300 for an arc to j and 200 for an arc to i.
    if (l.edge) {
      x = xi / 2 + xj / 2 - w / 2;
      y = dy + yi / 2 + yj / 2;
    } else if (l.smer) {
      x = xi / 3 + 2 * xj / 3 - w / 2;
      y = dy + yi / 3 + 2 * yj / 3;
    } else {
      x = 2 * xi / 3 + xj / 3 - w / 2;
      y = dy + 2 * yi / 3 + yj / 3;
    }
    canvas.Text({RoundPixel(x), RoundPixel(y)}, piece, opaque);
  }
}

// The first phase of a pass: the line labels, and LineValueMax over every line.
void LineLabelPhase(Canvas& canvas, const DrawScene& s, DrawState& state) {
  const DrawOptions& o = *s.options;
  // Starts just above 0 so that the maximum stays positive when all line values are 0.
  state.LineValueMax = 1e-7;
  // Labels win over values when both options are on.
  const bool labels = o.withLabels1, values = !labels && o.withValues1;
  // Grey lines need the maximum even when no text is written. With none of the three options on,
  // the walk over the lines is saved and LineValueMax stays at its start value.
  if (!labels && !values && !o.Greyscale1) return;
  ForEachLine(s.network, [&](const lines* l) {
    state.LineValueMax = std::max(state.LineValueMax, std::fabs(l->val));
  });
  if (!labels && !values) return;
  canvas.SetFont({s.fontName, FontSize(state.DrawFontSize), o.BoldFace1, state.DrawFontLinesColor});
  canvas.SetBrush(state.DrawBackGroundColor);
  // The opaque background applies to labels; values are written transparently whatever the option
  // says.
  const bool opaque = labels && !o.LabelswithTransparentBackGround1;
  const int decimals = Options().DecimalPlaces;
  ForEachLine(s.network, [&](const lines* l) {
    // A line the pass does not draw (a loop, a filtered relation or kind, both ends beyond
    // the right edge) gets no label either.
    if (l->i == l->j || !RelationDrawn(s, *l) || !KindDrawn(s, *l) || !VisibleEnd(s, *l)) return;
    // With this option on, an end vertex of width 0 suppresses the text of the line.
    if (o.Dreaattachedlines1 && (VertexSize(s, l->i, 0) == 0.0 || VertexSize(s, l->j, 0) == 0.0))
      return;
    std::string text;
    if (labels) {
      text = LineLabelText(LineDescription(*l));
    } else {
      const double a = std::fabs(l->val);
      // A value at or just above a whole number is written without decimals: 3.000001 becomes "3",
      // while 2.5 with two decimals becomes "2.50".
      text = RealStr(l->val, 0, a - std::trunc(a) < 1e-5 ? 0 : decimals);
    }
    if (!text.empty()) DrawLineLabel(canvas, s, *l, text, opaque);
  });
}

// Writes the vertex's class in the second partition, as a symbol or as a number, centred on the
// vertex. The second partition is read without a test, so the caller must make sure the scene has
// one, as DrawVertex does.
void DrawClusterSymbol(Canvas& canvas, const DrawScene& s, int32_t v, double X, double Y, double sx,
                       double sy, bool erase) {
  const DrawOptions& o = *s.options;
  const DrawState& st = *s.state;
  const int32_t c = s.secondPartition->p[static_cast<size_t>(v)];
  std::string text;
  if (o.ShapesBelongingtoPartitionClusters1)
    text = CodePointAt(Options().PartitionSymbols, c);
  else
    text = IntStr(c);
  if (text.empty()) return;
  // A negative symbol size is a fixed font size. A positive one scales with the smaller half-size
  // of the vertex: half-sizes 10 and 8 with symbol size 1 give 8 * 1 * 1.2 = 9.6 before rounding.
  const int size = st.DrawSymbolSize < 0 ? FontSize(std::fabs(st.DrawSymbolSize))
                                         : FontSize(std::min(sy, sx) * st.DrawSymbolSize * 1.2);
  if (size <= 0) return;
  // Order of precedence: background when erasing, then the third partition's class colour, then
  // grey for a vertex far behind, then the font colour.
  TColor colour = st.DrawFontColor;
  if (erase)
    colour = st.DrawBackGroundColor;
  else if (o.UseThirdPartitionforColorofSymbols1 && s.thirdPartition)
    colour = ClassColour(s.thirdPartition->p[static_cast<size_t>(v)], Options().PartitionColors2);
  else if (Z(s, v) < kGreyDepth)
    colour = ColourGrey;
  canvas.SetFont({s.fontName, size, o.BoldFace2, colour});
  const TextExtent e = canvas.MeasureText(text);
  // The text is moved up by 13/24 of its height, slightly more than half: a height of 24 starts 13
  // pixels above the centre.
  canvas.Text({RoundPixel(X - e.width / 2.0), RoundPixel(Y - 13.0 * e.height / 24.0)}, text, erase);
}

// Composes the text, settles colour and size, then writes it piece by piece beside or over the
// vertex. The vertex data are read without a null test, so v must have passed VertexData first. X
// and Y are the vertex's centre and sx its half-width in pixels.
void DrawVertexLabel(Canvas& canvas, const DrawScene& s, int32_t v, uint8_t labelMode, double X,
                     double Y, double sx, VertexShape shape, bool erase) {
  const DrawOptions& o = *s.options;
  const DrawState& st = *s.state;
  const size_t vi = static_cast<size_t>(v);
  const bool thirdSizes =
      o.UseThirdPartitionforFontSize1Visible && o.UseThirdPartitionforFontSize1 && s.thirdPartition;
  // When the third partition sets font sizes, class 0 means no label at all.
  if (thirdSizes && s.thirdPartition->p[vi] == 0) return;
  const bool marked = !s.clusterMarks.empty() && s.clusterMarks[vi] != 0;
  // Labels shown as tooltips are not painted, except for members of the current cluster while
  // marking is limited to that cluster.
  if (o.LabelsasTooltips1 && !(o.SelectedGroup1 && !s.clusterMarks.empty() && marked)) return;
  // Empty clusterMarks means that there is no cluster to limit the labels to, so this filter is
  // then off.
  if (o.SelectedGroup1 && !s.clusterMarks.empty() && !marked) return;

  std::string text;
  // Vector values come first, in brackets: values 1.5 and 2 with two decimals before the label
  // "v1" give "[1.50,2.00] v1".
  if (o.VectorValues1 && s.labelVector) {
    const int decimals = Options().DecimalPlaces;
    text = "[" + RealStr(s.labelVector->p[vi], 0, decimals);
    if (s.labelSecondVector) text += "," + RealStr(s.labelSecondVector->p[vi], 0, decimals);
    text += "]";
  }
  if (labelMode == MarkLabels) {
    const std::string part = LabelPart(s.network->vd[vi]->id, st.LabelStart, st.LabelStop);
    if (!text.empty()) text += " ";
    text += part;
  } else if (labelMode == MarkNumbers) {
    if (!text.empty()) text += " ";
    text += IntStr(v);
  }
  // Reached with an empty text when the mode writes neither labels nor numbers and no vector
  // values were added, or when the label part is empty.
  if (text.empty()) return;

  TColor colour = st.DrawFontColor;
  if (erase) {
    colour = st.DrawBackGroundColor;
  } else {
    // The second partition's colour replaces the grey of depth, so a coloured label far behind
    // keeps its class colour.
    if (Z(s, v) < kGreyDepth) colour = ColourGrey;
    if (o.SecondPartitionforFont1Visible && o.SecondPartitionforFont1 && s.secondPartition)
      colour = ClassColour(s.secondPartition->p[vi], Options().PartitionColors2);
  }
  double f = st.DrawFontSize;
  // The class is added to the font size: class 4 with size 10 gives 14. A negative class can bring
  // the size to 0 or less, and the label is then left out.
  if (thirdSizes) f = s.thirdPartition->p[vi] + st.DrawFontSize;
  const int size = FontSize(f);
  if (size <= 0) return;
  canvas.SetBrush(st.DrawBackGroundColor);
  canvas.SetFont({s.fontName, size, o.BoldFace1, colour});
  const double spacing = (canvas.PixelsPerInch() / 72.0 + 0.15) * f;
  // Horizontal distance from the centre to the start of the text, following the half-width that
  // DrawVertex gives each shape. For sx = 10 this is 10 for an ellipse, 11 for a box, 14 for a
  // diamond and 11.5 for a triangle.
  double a0 = sx;
  switch (shape) {
    case VertexShape::Box:
      a0 = sx + 1;
      break;
    case VertexShape::Diamond:
      a0 = 1.4 * sx;
      break;
    case VertexShape::Triangle:
      a0 = 1.05 * sx + 1;
      break;
    default:
      break;
  }
  int i = 0;
  for (std::string_view piece : LabelPieces(text)) {
    double dy = i++ * spacing;
    double a = a0;
    bool opaque = erase;
    // A centred label lies over the vertex and stays transparent unless it is being erased.
    // Otherwise an opaque background is set 2 pixels further right, so that it does not cover the
    // edge of the shape.
    if (o.CenterLabels) {
      const TextExtent e = canvas.MeasureText(piece);
      a = -e.width / 2.0;
      dy -= 13.0 * e.height / 24.0;
    } else if (!o.LabelswithTransparentBackGround1) {
      opaque = true;
      a += 2;
    }
    canvas.Text({RoundPixel(X + a), RoundPixel(Y + dy)}, piece, opaque);
  }
}

// The network drawn without a layout goes on the circle of radius 0.4 about (0.5, 0.5),
// vertex k at position k of n (position 1 at (0.1, 0.5), clockwise on the screen), z 0.5.
void PlaceOnCircle(net1& N) {
  // Writes the coordinates into the network itself, so the circle remains as its layout after the
  // drawing. A vertex without data is skipped but keeps its position on the circle.
  const int32_t n = N.dimen;
  for (int32_t k = 1; k <= n; ++k) {
    datav* d = N.vd[static_cast<size_t>(k)];
    if (!d) continue;
    d->x = RampCos(k, n);
    d->y = RampSin(k, n);
    d->z = 0.5;
  }
}

}  // namespace

// ---------------------------------------------------------------- scene

DrawScene CurrentScene() { return CurrentScene(Drawing().ClientWidth, Drawing().ClientHeight); }

// Collects what a pass reads: pointers to the session's live state, options and current objects,
// not copies. The scene must not outlive those objects. Without a usable network s.network stays
// null, which the painting functions test for.
DrawScene CurrentScene(int width, int height) {
  DrawScene s;
  s.state = &Drawing();
  s.options = &DrawWindowOptions();
  s.mapping = CurrentMapping(width, height);
  s.fontName = Options().FontName;
  if (!Usable(CurrentNetwork)) return s;
  const net1* N = CurrentNetwork;
  const int32_t n = N->dimen;
  s.network = N;
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  if (st.DrawWithPartition) s.partition = OfDimension(CurrentPartition, n);
  if (st.DrawWithVector) {
    s.vector = OfDimension(CurrentVector, n);
    // A second vector counts for sizes only beside a first one.
    if (s.vector) s.secondVector = OfDimension(CurrentSecondVector, n);
  }
  // Set even when the second vector has another dimension; DrawLine then measures both axes of the
  // end vertices.
  s.secondVectorChosen = CurrentSecondVector != nullptr;
  s.secondPartition = OfDimension(CurrentSecondPartition, n);
  s.thirdPartition = OfDimension(CurrentThirdPartition, n);
  // Chosen apart from s.vector, so labels can show vector values while the sizes ignore the
  // vector.
  s.labelVector = OfDimension(CurrentVector, n);
  if (s.labelVector) s.labelSecondVector = OfDimension(CurrentSecondVector, n);
  if (o.SelectedGroup1 && CurrentCluster && CurrentCluster->k) {
    // One mark per vertex number, entry 0 unused. Members outside 1 to n are ignored, since a
    // cluster need not fit this network.
    s.clusterMarks.assign(static_cast<size_t>(n) + 1, 0);
    ForEachMember(CurrentCluster->k, [&](int32_t v) {
      if (v >= 1 && v <= n) s.clusterMarks[static_cast<size_t>(v)] = 1;
    });
  }
  return s;
}

// Half-size before the factors of the input file. One vector scales both axes by the square root,
// so the area follows the value: value 4 with size 8 gives 16. Two vectors scale one axis each,
// linearly. The cache keeps this value for axis 0 alone; axis 1 is computed anew.
double VertexBaseSize(const DrawScene& s, int32_t v, int axis) {
  if (s.cache && axis == 0) return s.cache->base[static_cast<size_t>(v)];
  const DrawState& st = *s.state;
  double size = st.DrawVertexSize;
  const size_t vi = static_cast<size_t>(v);
  if (s.vector) {
    if (s.secondVector)
      size = std::fabs(axis == 0 ? s.vector->p[vi] : s.secondVector->p[vi]) * st.DrawVertexSize;
    else
      size = std::sqrt(std::fabs(s.vector->p[vi])) * st.DrawVertexSize;
  }
  if (s.options->Fixedsizes1) {
    // Perspective: depth 0.5 leaves the size as it is, depth 2 doubles it and -0.25 halves it.
    // Below -1, where the formula would turn negative, a fixed factor of 0.2 is used.
    const double z = Z(s, v);
    size = z >= -1 ? size * (z + 1) / 1.5 : size * 0.2;
  }
  return size;
}

// Half-size in pixels along one axis, the final value the shapes are drawn with. x_fact and y_fact
// are applied on top of the base size, each to its own axis.
double VertexSize(const DrawScene& s, int32_t v, int axis) {
  if (s.cache) return (axis == 0 ? s.cache->sx : s.cache->sy)[static_cast<size_t>(v)];
  double size = VertexBaseSize(s, v, axis);
  if (s.options->Realsizes1) {
    const std::string_view desc = Description(*s.network, v);
    if (!desc.empty()) size *= FactorAfter(desc, axis == 0 ? "x_fact" : "y_fact");
  }
  return size;
}

// The first match wins, so a description holding both " box" and " diamond" gives a box. Without a
// description or a known word the shape is an ellipse.
VertexShape VertexShapeOf(const net1& N, int32_t v) {
  const std::string_view desc = Description(N, v);
  if (desc.empty()) return VertexShape::Ellipse;
  if (ContainsWord(desc, "box") || ContainsWord(desc, "man")) return VertexShape::Box;
  if (ContainsWord(desc, "diamond")) return VertexShape::Diamond;
  if (ContainsWord(desc, "triangle") || ContainsWord(desc, "house")) return VertexShape::Triangle;
  if (ContainsWord(desc, "empty")) return VertexShape::Empty;
  return VertexShape::Ellipse;
}

// ---------------------------------------------------------------- vertices

void DrawVertex(Canvas& canvas, const DrawScene& s, int32_t v, uint8_t labelMode, bool erase) {
  if (!s.network) return;
  const datav* d = VertexData(*s.network, v);
  if (!d) return;
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  const size_t vi = static_cast<size_t>(v);
  const std::string_view desc = d->opis ? std::string_view(*d->opis) : std::string_view();

  // A rounded width of 0 means no visible border: the border then takes the fill colour further
  // down.
  const int penWidth = RoundPixel(st.DrawVertexBorderSize);
  TColor border = st.VertexBorderColor, fill = st.VertexColor;
  if (erase) {
    border = fill = st.DrawBackGroundColor;
  } else {
    if (o.AsDefinedonInputFile1 && !desc.empty())
      border = OptionColor(" bc ", desc, st.VertexBorderColor);
    // A drawn partition decides the fill; the colour of the input file is consulted only without
    // one.
    if (s.partition)
      fill = ClassColour(s.partition->p[vi], Options().PartitionColors);
    else if (o.DefinedonInputFile1 && !desc.empty())
      fill = OptionColor(" ic ", desc, st.VertexColor);
    if (penWidth == 0) border = fill;
  }
  const double sx = VertexSize(s, v, 0), sy = VertexSize(s, v, 1);
  // Returning here also drops the cluster symbol and the label of a hidden vertex.
  if (o.Drawvertex1 && (sx == 0.0 || sy == 0.0)) return;

  canvas.SetPen({border, penWidth, PenStyle::Solid});
  canvas.SetBrush(fill);
  const double X = s.mapping.ScreenX(d->x), Y = s.mapping.ScreenY(d->y);
  const VertexShape shape = VertexShapeOf(*s.network, v);
  switch (shape) {
    case VertexShape::Box:
      canvas.Rectangle({RoundPixel(X - sx), RoundPixel(Y - sy)},
                       {RoundPixel(X + sx), RoundPixel(Y + sy)});
      break;
    // The corners reach 1.4 times the half-size, the same factor that DrawVertexLabel uses to
    // place its text.
    case VertexShape::Diamond: {
      const std::array<PixelPoint, 4> p = {{{RoundPixel(X - 1.4 * sx), RoundPixel(Y)},
                                            {RoundPixel(X), RoundPixel(Y - 1.4 * sy)},
                                            {RoundPixel(X + 1.4 * sx), RoundPixel(Y)},
                                            {RoundPixel(X), RoundPixel(Y + 1.4 * sy)}}};
      canvas.Polygon(p);
      break;
    }
    case VertexShape::Triangle: {
      const std::array<PixelPoint, 3> p = {
          {{RoundPixel(X - 1.05 * sx), RoundPixel(Y + 1.05 * sy)},
           {RoundPixel(X), RoundPixel(Y - 1.2 * sy)},
           {RoundPixel(X + 1.05 * sx), RoundPixel(Y + 1.05 * sy)}}};
      canvas.Polygon(p);
      break;
    }
    // No shape is painted, but the symbol and the label below still are.
    case VertexShape::Empty:
      break;
    case VertexShape::Ellipse:
      canvas.Ellipse({RoundPixel(X - sx), RoundPixel(Y - sy)},
                     {RoundPixel(X + sx), RoundPixel(Y + sy)});
      break;
  }
  // The symbol goes over the finished shape and the label over both.
  if ((o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1) && s.secondPartition)
    DrawClusterSymbol(canvas, s, v, X, Y, sx, sy, erase);
  DrawVertexLabel(canvas, s, v, labelMode, X, Y, sx, shape, erase);
}

// ---------------------------------------------------------------- lines

void DrawClippedSegment(Canvas& canvas, double xt, double yt, double rt, double xh, double yh,
                        double rh) {
  // Shortens the segment at both ends by the vertices' radii. From (0, 0) with radius 5 to (30,
  // 40) with radius 10 the cosine is 0.6 and the sine 0.8, so the line runs from (3, 4) to (24,
  // 32).
  double xh2 = xh, yh2 = yh, xt2 = xt, yt2 = yt;
  // The slope is formed only when both coordinates differ, which avoids dividing by 0 for a
  // vertical line. The angle is taken without sign and the comparisons choose the direction.
  if (xh != xt && yh != yt) {
    const double a = std::atan(std::fabs((yh - yt) / (xh - xt)));
    const double c = std::cos(a), sn = std::sin(a);
    xh2 = xh <= xt ? xh + rh * c : xh - rh * c;
    yh2 = yh <= yt ? yh + rh * sn : yh - rh * sn;
    xt2 = xh <= xt ? xt - rt * c : xt + rt * c;
    yt2 = yh <= yt ? yt - rt * sn : yt + rt * sn;
  } else if (yh == yt) {
    if (xh > xt) {
      xh2 = xh - rh;
      xt2 = xt + rt;
    } else {
      xh2 = xh + rh;
      xt2 = xt - rt;
    }
  } else {
    if (yh > yt) {
      yh2 = yh - rh;
      yt2 = yt + rt;
    } else {
      yh2 = yh + rh;
      yt2 = yt - rt;
    }
  }
  // When the shortened tail end already lies within the head's radius, the vertices touch or
  // overlap and there is nothing left to draw.
  if (rh * rh >= (xh - xt2) * (xh - xt2) + (yh - yt2) * (yh - yt2)) return;
  canvas.Line({RoundPixel(xt2), RoundPixel(yt2)}, {RoundPixel(xh2), RoundPixel(yh2)});
}

// Paints the line without its arrow head. Loops are not drawn, and a line with an end that has no
// data is skipped. The pen is set up first, then the radii at which the line stops, and
// DrawClippedSegment does the rest.
void DrawLine(Canvas& canvas, const DrawScene& s, const lines& l, uint8_t labelMode, bool erase) {
  if (!s.network || l.i == l.j) return;
  const datav* a = VertexData(*s.network, l.i);
  const datav* b = VertexData(*s.network, l.j);
  if (!a || !b) return;
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  canvas.SetBrush(st.DrawBackGroundColor);
  const int32_t mode = l.edge ? o.Edges1Tag : o.Lines1Tag;
  const TColor fallback = l.edge ? st.EdgeColor : st.ArcColor;
  PenSpec pen;
  // Erasing takes the background colour but the same width as the drawing, so that the whole
  // stroke is covered.
  if (erase) {
    pen.colour = st.DrawBackGroundColor;
  } else {
    if (Dotted(l, labelMode)) pen.style = PenStyle::Dotted;
    pen.colour = LinePenColour(s, l, mode, fallback);
  }
  // With different widths the size is multiplied by the absolute line value: size 2 and value -3
  // give 6.
  pen.width = o.DifferentWidths2 ? RoundPixel(st.DrawLineSize * std::fabs(l.val))
                                 : RoundPixel(st.DrawLineSize);
  canvas.SetPen(pen);
  double ri = 0, rj = 0;
  // Width and height of a vertex can differ in these two cases, so the line stops at the smaller
  // half-size. Otherwise the base size along x serves for both axes.
  if (o.Realsizes1 || s.secondVectorChosen) {
    ri = std::min(VertexSize(s, l.i, 1), VertexSize(s, l.i, 0));
    rj = std::min(VertexSize(s, l.j, 1), VertexSize(s, l.j, 0));
  } else {
    ri = VertexBaseSize(s, l.i, 0);
    rj = VertexBaseSize(s, l.j, 0);
  }
  if (o.Dreaattachedlines1 && (ri == 0.0 || rj == 0.0)) return;
  auto adjust = [&](int32_t v, double& r) {
    uint8_t flags = 0;
    if (s.cache) {
      flags = s.cache->flags[static_cast<size_t>(v)];
    } else {
      const std::string_view desc = Description(*s.network, v);
      if (Contains(desc, "triangle")) flags |= VertexCache::Triangle;
      if (Contains(desc, "empty")) flags |= VertexCache::Empty;
    }
    // A triangle fills less of its circle, so the line runs closer: radius 10 becomes 4. For an
    // empty shape it runs to the centre. Triangle wins when both words are present.
    if (flags & VertexCache::Triangle)
      r /= 2.5;
    else if (flags & VertexCache::Empty)
      r = 0;
  };
  // Done after the test for size 0 above; otherwise an empty shape, whose radius becomes 0 here,
  // would make its lines disappear.
  adjust(l.i, ri);
  adjust(l.j, rj);
  const PixelPoint ca = Centre(s, *a, l.i), cb = Centre(s, *b, l.j);
  DrawClippedSegment(canvas, ca.x, ca.y, ri, cb.x, cb.y, rj);
}

// Paints a filled triangle with tip T, and S as the middle of its base, both on the line from head
// to tail. Tail and head are passed in by the caller, so the direction stored in the line is not
// looked at here.
void DrawArrowHead(Canvas& canvas, const DrawScene& s, const lines& l, int32_t tail, int32_t head,
                   bool erase) {
  if (!s.network) return;
  const datav* du = VertexData(*s.network, tail);
  const datav* dw = VertexData(*s.network, head);
  if (!du || !dw) return;
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  const double sxu = VertexSize(s, tail, 0), syu = VertexSize(s, tail, 1);
  const double sxw = VertexSize(s, head, 0), syw = VertexSize(s, head, 1);
  if (o.Dreaattachedlines1 && (sxu == 0.0 || sxw == 0.0)) return;
  TColor colour = st.DrawBackGroundColor;
  if (!erase) colour = LinePenColour(s, l, o.Lines1Tag, st.ArcColor);
  canvas.SetPen({colour, 1, PenStyle::Solid});
  canvas.SetBrush(colour);
  const double q = o.DifferentWidths2 ? std::fabs(l.val) * st.DrawArrowSize : st.DrawArrowSize;
  const int rq = RoundPixel(q);
  const PixelPoint cu = Centre(s, *du, tail), cw = Centre(s, *dw, head);
  const int xu = cu.x, yu = cu.y, xw = cw.x, yw = cw.y;
  // The larger half-size plus 1 is used, so the tip stays outside the circle around the vertex
  // whichever way the line comes in.
  const int Ru = RoundPixel(std::max(syu + 1, sxu + 1));
  const int Rw = RoundPixel(std::max(syw + 1, sxw + 1));
  // Distance from the head's centre to the tip.
  int B = Rw;
  // Centres the arrow on the free part of the line. For centres 200 apart, both radii 10 and q =
  // 12: F = 14 and B = 14 + (200 - 28) / 2 - 6 = 94, so the arrow covers 94 to 106.
  if (o.Arrowsinthemiddle1) {
    const double E = std::hypot(static_cast<double>(xw - xu), static_cast<double>(yw - yu));
    const double F = 1.4 * Rw;
    B = RoundPixel(F + (E - F - 1.4 * Ru) / 2 - q / 2);
  }
  PixelPoint T, S;
  double dx = 0, dy = 0;
  // Vertical and horizontal lines are handled apart because the slope D or its inverse would
  // divide by 0. The half-width of the base is q / 3 in each case.
  if (xw == xu) {
    if (yu < yw) {
      T = {xw, yw - B};
      S = {xw, yw - B - rq};
    } else {
      T = {xw, yw + B};
      S = {xw, yw + B + rq};
    }
    dx = q / 3;
  } else if (yw == yu) {
    if (xu < xw) {
      T = {xw - B, yw};
      S = {xw - B - rq, yw};
    } else {
      T = {xw + B, yw};
      S = {xw + B + rq, yw};
    }
    dy = q / 3;
  } else {
    const double D = static_cast<double>(yw - yu) / (xw - xu);
    const double a = std::atan(std::fabs(D));
    // The signs lead from the head back towards the tail.
    const int sx = xu >= xw ? 1 : -1, sy = yu >= yw ? 1 : -1;
    T = {xw + sx * RoundPixel(B * std::cos(a)), yw + sy * RoundPixel(B * std::sin(a))};
    S = {xw + sx * RoundPixel((B + rq) * std::cos(a)),
         yw + sy * RoundPixel((B + rq) * std::sin(a))};
    // An offset of length q / 3 at right angles to the line. For q = 15 and slope 4/3, dx is 4 and
    // dy is 3. The corners add one and subtract the other, and dy carries the sign of the slope.
    dx = std::sqrt((q / 3) * (q / 3) / (1 / (D * D) + 1));
    dy = RoundPixel(dx / D);
  }
  const std::array<PixelPoint, 3> p = {{{S.x + RoundPixel(dx), S.y - RoundPixel(dy)},
                                        {S.x - RoundPixel(dx), S.y + RoundPixel(dy)},
                                        T}};
  canvas.Polygon(p);
}

// The head goes over the end of the line, so the line comes first. A true smer means an arc from i
// to j, false one from j to i; edges and loops get no head.
void DrawLineWithArrow(Canvas& canvas, const DrawScene& s, const lines& l, uint8_t labelMode,
                       bool erase) {
  DrawLine(canvas, s, l, labelMode, erase);
  if (!l.edge && l.i != l.j && labelMode < MarkNoLabelsNoArrows) {
    if (l.smer)
      DrawArrowHead(canvas, s, l, l.i, l.j, erase);
    else
      DrawArrowHead(canvas, s, l, l.j, l.i, erase);
  }
}

// Two positive steps give a rectangular grid, two negative ones give circles about (0.5, 0.5).
// Zero or mixed signs paint nothing.
void DrawMoveGrid(Canvas& canvas, const DrawScene& s) {
  const DrawState& st = *s.state;
  const double gx = st.GridStepX, gy = st.GridStepY;
  const bool rect = gx > 0 && gy > 0, circles = gx < 0 && gy < 0;
  if (!rect && !circles) return;
  constexpr TColor kGridColour = 0xFF0000;
  canvas.SetPen({kGridColour, 1, PenStyle::Solid});
  canvas.SetBrush(kGridColour);
  const ViewMapping& m = s.mapping;
  // A grid finer than the pixels says nothing; its dots are not painted one by one.
  constexpr int64_t kMaxDots = 1000000;
  auto dot = [&](double x, double y) {
    const int px = m.ScreenX(x), py = m.ScreenY(y);
    canvas.Ellipse({px - 1, py - 1}, {px + 1, py + 1});
  };
  if (rect) {
    // Counts the dots strictly inside the unit square: a step of 0.1 gives 9, at 0.1 to 0.9. The
    // counts are held in 64 bits so that their product does not overflow before it is compared.
    const int64_t nx = RoundPixel(1 / gx - 1), ny = RoundPixel(1 / gy - 1);
    if (nx * ny > kMaxDots) return;
    for (int64_t i = 1; i <= nx; ++i)
      for (int64_t j = 1; j <= ny; ++j) dot(i * gx, j * gy);
  } else {
    // Here the steps are a radius and an angle in radians.
    const double dr = std::fabs(gx), dt = std::fabs(gy);
    if ((0.5 / dr + 1) * (2 * M_PI / dt + 1) > kMaxDots) return;
    // The small tolerance keeps the outer circle at radius 0.5 when i * dr comes out slightly
    // above it through rounding.
    for (int64_t i = 0; i * dr <= 0.5 + EpsilonE4; ++i)
      for (int64_t j = 0; j * dt < 2 * M_PI; ++j)
        dot(0.5 + i * dr * std::cos(j * dt), 0.5 + i * dr * std::sin(j * dt));
  }
}

// ---------------------------------------------------------------- the pass

namespace {

// Expects a scene without a cache, so that VertexBaseSize and VertexSize compute their values
// instead of reading stored ones. A vertex without data keeps zeros and no flags, and therefore
// counts as not visible.
std::shared_ptr<const VertexCache> BuildCache(const DrawScene& s) {
  auto c = std::make_shared<VertexCache>();
  const int32_t n = s.network->dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  c->px.assign(size, 0);
  c->py.assign(size, 0);
  c->base.assign(size, 0.0);
  c->sx.assign(size, 0.0);
  c->sy.assign(size, 0.0);
  c->flags.assign(size, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = VertexData(*s.network, v);
    if (!d) continue;
    const size_t k = static_cast<size_t>(v);
    c->px[k] = s.mapping.ScreenX(d->x);
    c->py[k] = s.mapping.ScreenY(d->y);
    c->base[k] = VertexBaseSize(s, v, 0);
    c->sx[k] = VertexSize(s, v, 0);
    c->sy[k] = VertexSize(s, v, 1);
    uint8_t f = d->x <= 1.0 ? VertexCache::Visible : 0;
    // The words are searched once per vertex here, so DrawLine does not have to search the text
    // again for each line that meets the vertex.
    if (d->opis) {
      if (Contains(*d->opis, "triangle")) f |= VertexCache::Triangle;
      if (Contains(*d->opis, "empty")) f |= VertexCache::Empty;
    }
    c->flags[k] = f;
  }
  return c;
}

}  // namespace

// Paints from back to front: background, grid, line labels, rear vertices, lines with arrows,
// front vertices. Without a network the canvas is just cleared. The callback may be empty;
// otherwise it runs after each painted vertex and after each line that passes the relation filter.
void PaintScene(Canvas& canvas, const DrawScene& scene, uint8_t labelMode,
                const std::function<void()>& refresh) {
  DrawState& st = Drawing();
  canvas.SetPen({st.DrawBackGroundColor, 1, PenStyle::Solid});
  canvas.SetBrush(st.DrawBackGroundColor);
  canvas.FillRect({0, 0}, {canvas.Width(), canvas.Height()});
  if (!scene.network) return;
  // The vertices' pixels and sizes once; the lines read them from compact arrays.
  DrawScene s = scene;
  s.cache = BuildCache(scene);
  DrawMoveGrid(canvas, s);
  const net1& N = *s.network;
  const int32_t n = N.dimen;
  const DrawOptions& o = *s.options;
  const bool hasLines = N.l != nullptr;
  // Must come before the lines: it also sets LineValueMax, from which their grey levels are taken.
  if (hasLines) LineLabelPhase(canvas, s, st);

  std::vector<double> depth(static_cast<size_t>(n) + 1, 0.0);
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) depth[static_cast<size_t>(v)] = Z(s, v);
  // Both vertex passes below walk this one order by depth and skip the vertices of the other half.
  SortIndexByReal(depth, order, n);
  auto paintVertices = [&](bool front) {
    for (int32_t k = 1; k <= n; ++k) {
      const int32_t v = order[static_cast<size_t>(k)];
      const datav* d = VertexData(N, v);
      // A flat layout at depth 0.5 counts as front, so its vertices cover the ends of the lines.
      // Vertices beyond the right edge are left out.
      if (!d || d->x > 1.0 || (d->z >= kFrontDepth) != front) continue;
      DrawVertex(canvas, s, v, labelMode, false);
      if (refresh) refresh();
    }
  };
  paintVertices(false);
  if (hasLines && (o.Edges2 || o.Arcs1)) {
    ForEachLine(&N, [&](const lines* l) {
      if (!RelationDrawn(s, *l)) return;
      if (VisibleEnd(s, *l) && KindDrawn(s, *l)) DrawLineWithArrow(canvas, s, *l, labelMode, false);
      if (refresh) refresh();
    });
  }
  paintVertices(true);
}

// Accepts null to go back to drawing without a window. The host must stay alive as long as it is
// installed.
void InstallDrawWindowHost(DrawWindowHost* host) { gHost = host; }
DrawWindowHost* DrawHost() { return gHost; }
const DrawMenuStates& DrawMenus() { return gMenus; }

// Joins the names of what is drawn: network "net" with partition "p" and vector "v" gives "net /
// Cp / Vv". Objects left out of the scene are left out of the caption too.
std::string DrawWindowCaption(const DrawScene& s) {
  if (!s.network) return {};
  std::string caption = s.network->vsebina;
  if (s.partition) caption += " / C" + s.partition->vsebina;
  if (s.vector) caption += " / V" + s.vector->vsebina;
  if (s.secondVector) caption += " / V" + s.secondVector->vsebina;
  return caption;
}

namespace {

// The second vector of the main window's second vector selector (nil when hidden or when
// its dimension differs from n).
kazvec SelectedSecondVector(int32_t n) {
  const SelectorModel& box = MainSelectors().Drugivekt;
  if (!box.visible) return nullptr;
  kazvec V = SecondVector(box.text);
  return V && V->dimen == n ? V : nullptr;
}

// Marks a drawing as running for its lifetime.
class BusyScope {
 public:
  // The flag is cleared on every way out of the scope. It does not restore an earlier value, so a
  // scope may be opened only after Busy was found false.
  BusyScope() { Drawing().Busy = true; }
  ~BusyScope() { Drawing().Busy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

// The size caps and AutoSize of the opening steps.
void LimitSizes(const DrawScene& s) {
  // Changes the stored sizes themselves. The scene points to the same state and has no cache, so
  // each step measures with the sizes the step before it left behind.
  DrawState& st = Drawing();
  const DrawOptions& o = *s.options;
  const net1& N = *s.network;
  const int32_t n = N.dimen;
  if (o.ofVertices1) {
    // A size of 0 or less could not be scaled up, so AutoSize starts from 8.
    if (st.DrawVertexSize <= 0.0) st.DrawVertexSize = 8.0;
    double sum = 0.0;
    for (int32_t v = 1; v <= n; ++v) sum += VertexSize(s, v, 0) + VertexSize(s, v, 1);
    const double mean = sum / (2.0 * n);
    // A mean of 0 (every vector value 0) leaves the size as it is.
    if (mean > 0.0 && std::isfinite(mean)) st.DrawVertexSize = st.DrawVertexSize / mean * 8.0;
  }
  if (o.DifferentWidths2 && N.l) {
    double a = 0.0;
    ForEachLine(&N, [&](const lines* l) {
      if (l->edge ? o.Edges2 : o.Arcs1) a = std::max(a, std::fabs(l->val));
    });
    // Beyond 200 pixels the widest line is brought to 190, which leaves room so that the next
    // drawing does not warn again. A largest value of 50 with size 5 gives 250, and the size
    // becomes 190 / 50 = 3.8.
    if (a * st.DrawLineSize > 200) {
      st.DrawLineSize = std::min(190 / a, st.DrawLineSize);
      ShowWarning("Widths of lines reduced!");
    }
    if (o.Arcs1 && a * st.DrawArrowSize > 600) {
      st.DrawArrowSize = std::min(590 / a, st.DrawArrowSize);
      ShowWarning("Sizes of arrows reduced!");
    }
  }
  // Here a is the largest ratio of a half-size to DrawVertexSize, hence the test for a positive
  // size before dividing. The cap comes after AutoSize and so applies to its result too.
  if ((s.vector || o.Realsizes1) && st.DrawVertexSize > 0.0) {
    double a = 0.0;
    for (int32_t v = 1; v <= n; ++v)
      a = std::max(
          {a, VertexSize(s, v, 0) / st.DrawVertexSize, VertexSize(s, v, 1) / st.DrawVertexSize});
    if (a * st.DrawVertexSize > 200) {
      st.DrawVertexSize = std::min(190 / a, st.DrawVertexSize);
      ShowWarning("Sizes of vertices reduced!");
    }
  }
}

}  // namespace

// Draws the current network into a new raster canvas and hands it to the window, the picture file
// or both. On the way it brings the session in line with the network: objects that do not fit are
// switched off, missing coordinates filled in, sizes limited and menu states updated. labelMode is
// passed down to the painting; show asks the host to bring up the window.
void DrawNetwork(uint8_t labelMode, bool show) {
  DrawState& st = Drawing();
  DrawOptions& o = DrawWindowOptions();
  DrawWindowHost* host = gHost;
  // Events handled during a drawing can ask for another one; such a call ends here.
  if (st.Busy) return;
  const double P = o.RefreshPeriod();
  const bool fisheye = o.Fisheye2Tag < 0;
  // Runs before the current network is read, because handling events may change it.
  if (host && !fisheye && P > 0) host->ProcessEvents();
  net1* N = CurrentNetwork;
  if (!Usable(N) || N->dimen > Options().MaxVerticesToDraw) return;
  const BusyScope busy;
  const int32_t n = N->dimen;

  if (fisheye && N->oznaka_tabele != o.Polar2Tag) {
    // The fish-eye view belongs to another network: it ends, and this network is drawn.
    o.Fisheye2Tag = 0;
    st.FisheyeX.clear();
    st.FisheyeY.clear();
  }
  // The tag is read again, since it may just have been reset. Refreshes need a window and a
  // positive period, and are left out for a fish-eye view.
  const bool refreshing = !o.Fisheye2Tag && P > 0 && host;
  if (refreshing) {
    gMenus.waiting = true;
    host->MenusChanged();
  }

  // The objects drawn: a partition or vector of another dimension is not drawn.
  if (!OfDimension(CurrentPartition, n)) st.DrawWithPartition = false;
  // Sets the session's second vector from the selector. When a vector is drawn, DrawTag 1 and 2
  // keep the selected one and other tags clear it; DrawTag 1 needs a fitting first vector for
  // that.
  CurrentSecondVector = SelectedSecondVector(n);
  if (st.DrawWithVector) {
    if (st.DrawTag != 2) CurrentSecondVector = nullptr;
    if (!OfDimension(CurrentVector, n))
      st.DrawWithVector = false;
    else if (st.DrawTag == 1)
      CurrentSecondVector = SelectedSecondVector(n);
  }
  if (CurrentSecondVector && CurrentSecondVector->dimen != n) CurrentSecondVector = nullptr;

  // A network without coordinates is drawn on a circle.
  if (N->vd[1] && N->vd[1]->x == 0.0 && N->vd[1]->y == 0.0) PlaceOnCircle(*N);

  {
    // This scene serves for measuring alone. The one that is painted is built later, after the
    // sizes and menu states are settled.
    const DrawScene sizing = CurrentScene(st.ClientWidth, st.ClientHeight);
    LimitSizes(sizing);
  }

  gMenus.zoomedInX = st.ViewMinX != 0.0 || st.ViewMaxX != 1.0;
  gMenus.withPartition = st.DrawWithPartition;
  // At the full view there is nothing to zoom out to, so the history is dropped before zoomOut is
  // derived from it.
  if (st.ViewMinX == 0.0 && st.ViewMinY == 0.0 && st.ViewMaxX == 1.0 && st.ViewMaxY == 1.0)
    st.ZoomHistory.clear();
  gMenus.zoomOut = !st.ZoomHistory.empty();
  if (host) host->MenusChanged();

  // Without a window nor a picture file nothing would see the picture.
  if (!host && st.PictureFileName.empty()) {
    gMenus.waiting = false;
    return;
  }
  // The canvas gets at least one pixel each way, even when the window has no size yet.
  const int W = std::max(1, st.ClientWidth), H = std::max(1, st.ClientHeight);
  const DrawScene scene = CurrentScene(W, H);
  std::unique_ptr<RasterCanvas> canvas = MakeRasterCanvas(W, H, scene.fontName);
  if (show && host) {
    host->ShowDrawWindow(DrawWindowCaption(scene));
    st.WindowShown = true;
  }
  double lastUpdate = NowSeconds();
  std::function<void()> refresh;
  // Stays empty when a picture file is being written or no refreshes are wanted; PaintScene tests
  // for that.
  if (refreshing && st.PictureFileName.empty())
    refresh = [&] {
      const double now = NowSeconds();
      // Shows the unfinished picture once more than P seconds have passed since the last one, not
      // after each painted object.
      if (now - lastUpdate > P) {
        host->Present(*canvas);
        lastUpdate = now;
      }
    };
  PaintScene(*canvas, scene, labelMode, refresh);

  // Busy is still set here, so a redraw asked for by these events does not start a second pass.
  if (host && refreshing) host->ProcessEvents();
  if (host) host->Present(*canvas);
  if (!st.PictureFileName.empty()) SavePicture(*canvas, st.PictureFileName);
  if (refreshing) {
    gMenus.waiting = false;
    host->MenusChanged();
  }
}

namespace {

// The conditions under which the window's own events redraw.
bool WindowMayRedraw() {
  // Besides a usable network of permitted size this needs label marking that is not suspended and
  // a view box that is not almost a point: sides of 0.001 and 0.002 sum to 0.003 and block the
  // redraw.
  const DrawState& st = Drawing();
  const net1* N = CurrentNetwork;
  return Usable(N) && st.MarkVerticesUsing < MarkSuspended &&
         N->dimen <= Options().MaxVerticesToDraw &&
         std::fabs(st.ViewMinX - st.ViewMaxX) + std::fabs(st.ViewMinY - st.ViewMaxY) > 0.005;
}

}  // namespace

// Repaints with show false, so the host is not asked to bring up the window while it is being
// painted.
void DrawWindowPainted() {
  if (!DrawWindowOptions().onpaint1 || !WindowMayRedraw()) return;
  DrawNetwork(Drawing().MarkVerticesUsing, false);
}

void DrawWindowResized(int clientWidth, int clientHeight) {
  DrawState& st = Drawing();
  // The new size is stored before the options are looked at, so a later drawing uses it even when
  // redrawing on resize is off.
  st.ClientWidth = std::max(1, clientWidth);
  st.ClientHeight = std::max(1, clientHeight);
  const DrawOptions& o = DrawWindowOptions();
  if (!o.onResized1 || !WindowMayRedraw()) return;
  int w = st.ClientWidth, h = st.ClientHeight;
  if (FitProportions(w, h)) {
    // The window takes the proportions of the view box; the resize that follows draws.
    st.ClientWidth = w;
    st.ClientHeight = h;
    if (gHost) gHost->ApplyClientSize();
    return;
  }
  DrawNetwork(st.MarkVerticesUsing, true);
}

// Suspending the marking makes WindowMayRedraw refuse, so late paint or resize events no longer
// draw.
void DrawWindowDestroyed() { Drawing().MarkVerticesUsing = MarkSuspended; }

void Redraw(bool show) {
  if (DrawWindowOff) return;
  DrawState& st = Drawing();
  const uint8_t mode = st.MarkVerticesUsing;
  // DrawNetwork may process window events before it sets Busy. With the mode suspended, paint and
  // resize handlers do not draw in that gap; the mode itself is passed as an argument and put back
  // afterwards.
  st.MarkVerticesUsing = MarkSuspended;
  DrawNetwork(mode, show);
  st.MarkVerticesUsing = mode;
}

}  // namespace omrex
