// The scene of a drawing: what every vertex and line of a network looks like, resolved
// from the description keywords, the partitions and vectors shown and the Draw window's
// options, in layout coordinates. The window's painter (scene_painter.h) turns it into
// pixels; the picture exports read the same drawings in their own coordinates.
//
// A scene is built from a DrawScene, which names everything the drawing reads, so that an
// export can build the scene of the network it writes without the window. Vertices, lines
// and labels are resolved when they are read, so that a million lines take no memory of
// their own; a whole pass keeps what the lines read of their ends in compact arrays
// (ResolveVertices). Nothing here depends on pixels but the sizes, which are the window's.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/colours.h"
#include "draw/description_keywords.h"
#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "model/core/records.h"
#include "model/session/options_model.h"

namespace omrex {

// The resolved drawing of one vertex. Sizes are half-sizes in pixels of the drawing's
// surface (the window's sizes are pixels), font sizes in points.
struct VertexDrawing {
  enum : uint8_t {
    Shown = 1,          // x <= 1: a vertex beyond the right edge is not drawn
    Figure = 2,         // its figure is painted ("Hide Vertex" hides one of size 0)
    Label = 4,          // its label may be painted (the text decides: see VertexLabelText)
    Symbol = 8,         // the class symbol of the second partition is painted
    TriangleText = 16,  // its description says "triangle": lines end at the inscribed circle
    EmptyText = 32,     // its description says "empty": lines end at the centre
    Present = 64,       // the vertex has a record (a vertex without one is not drawn)
  };
  double x = 0.0, y = 0.0, z = 0.5;  // layout coordinates and depth
  double baseSize = 0.0;             // the vectors' and the perspective's size along x
  double sx = 0.0, sy = 0.0;         // the figure's half-sizes (x_fact and y_fact applied)
  TColor fill = 0, border = 0;
  TColor labelColour = 0, symbolColour = 0;
  double labelSize = 0.0;   // points, before rounding
  double symbolSize = 0.0;  // points, before rounding
  VertexShape shape = VertexShape::Ellipse;
  uint8_t flags = 0;

  bool Has(uint8_t flag) const { return (flags & flag) != 0; }
};

// What the lines of a pass read of their end vertices, indexed by vertex number [1..n]
// ([0] unused): compact arrays, since a million lines read them in no particular order.
struct SceneVertices {
  std::vector<uint8_t> flags;  // VertexDrawing's flags
  std::vector<double> baseSize, sx, sy;
  size_t size() const { return flags.size(); }
};

// The curvature of a line: Bezier angles (degrees) and velocities at both ends. The window
// draws every line straight.
struct LineCurve {
  double a1 = 0.0, a2 = 0.0, k1 = 1.0, k2 = 1.0;
  bool Straight() const { return a1 == 0.0 && a2 == 0.0; }
};

// The resolved drawing of one line.
struct LineDrawing {
  enum : uint8_t {
    RelationShown = 1,  // its relation is among those drawn
    KindShown = 2,      // edges or arcs, as the options say
    EndShown = 4,       // at least one end is a vertex that is shown
    Loop = 8,           // both ends at one vertex: not painted
  };
  TColor colour = 0;   // also the colour of the arrow head
  double width = 0.0;  // pen width in pixels, before rounding
  bool dotted = false;
  // The arrow head points at this vertex (0: no arrow: an edge, a loop, or no arrows shown).
  int32_t arrowHead = 0;
  int32_t arrowTail = 0;
  double arrowSize = 0.0;  // pixels, before rounding
  LineCurve curve;
  uint8_t flags = 0;

  bool Has(uint8_t flag) const { return (flags & flag) != 0; }
  // The filters of the drawing pass: relation, kind and a shown end.
  bool Drawn() const {
    return (flags & (RelationShown | KindShown | EndShown)) ==
           (RelationShown | KindShown | EndShown);
  }
};

// What one drawing shows, resolved once from the objects it draws: the network, the
// partition and vectors drawn (nullptr when not drawn or of another dimension), the
// second and third partitions of the marks, the Mark Cluster Only mask, the mapping and
// the options.
struct DrawScene {
  const net1* network = nullptr;
  const clu1* partition = nullptr;         // colours the vertices (DrawWithPartition)
  const vec* vector = nullptr;             // sizes the vertices (DrawWithVector)
  const vec* secondVector = nullptr;       // y sizes (with vector)
  bool secondVectorChosen = false;         // CurrentSecondVector exists (line radii)
  const clu1* secondPartition = nullptr;   // cluster symbols, label colours
  const clu1* thirdPartition = nullptr;    // symbol colours, label sizes
  const vec* labelVector = nullptr;        // Vector Values: the current vector of dimension n
  const vec* labelSecondVector = nullptr;  // and the second vector
  std::vector<uint8_t> clusterMarks;       // Mark Cluster Only: 1 for members (empty: none)
  ViewMapping mapping;
  std::string fontName;
  const DrawState* state = nullptr;        // sizes, colours, label range, relations drawn
  const DrawOptions* options = nullptr;    // the Draw window's option items
  const OptionsModel* settings = nullptr;  // colour orders, symbols, decimal places
  // The largest absolute line value (grey levels); a pass sets it (LineValueMaxOf).
  double lineValueMax = 1e-7;
  // The sizes and flags of every vertex (ResolveVertices); null: resolved when read. The
  // vertices must not move while it is set.
  std::shared_ptr<const SceneVertices> vertices;
};

// The drawing of vertex v (1-based).
VertexDrawing ResolveVertex(const DrawScene& scene, int32_t v);
// The sizes and flags of every vertex; empty without a network.
std::shared_ptr<const SceneVertices> ResolveVertices(const DrawScene& scene);

// Half-size of vertex v (1-based) along axis 0 (x) or 1 (y) in pixels: DrawVertexSize,
// by the vectors and the perspective.
double VertexBaseSize(const DrawScene& scene, int32_t v, int axis);
// The same with the x_fact / y_fact factors of the description (Realsizes1).
double VertexSize(const DrawScene& scene, int32_t v, int axis);
// The shape vertex v's description names.
VertexShape VertexShapeOf(const net1& N, int32_t v);

// The label text of vertex v with label mode labelMode (a MarkVerticesUsing value): the
// vector values, the label's characters LabelStart..LabelStop or the number; empty when
// nothing is shown. Lines of the text are separated by a backslash and "n".
std::string VertexLabelText(const DrawScene& scene, int32_t v, uint8_t labelMode);
// The class symbol of vertex v: a character of the partition symbols or the class number.
std::string VertexSymbolText(const DrawScene& scene, int32_t v);

// The drawing of a line with label mode labelMode.
LineDrawing ResolveLine(const DrawScene& scene, const lines& line, uint8_t labelMode);
// The largest absolute line value of the network (at least 1e-7): what the pass shows in
// grey levels.
double LineValueMaxOf(const DrawScene& scene);
// Whether the lines are marked (labels or values), and the mark of one line: the label of
// its description or its value; empty when nothing is marked.
bool LinesMarked(const DrawScene& scene);
std::string LineMarkText(const DrawScene& scene, const lines& line);

// The vertices in ascending depth (SortIndexByReal's order), [1..n].
std::vector<int32_t> DepthOrder(const DrawScene& scene);

// Vertices at this depth or above are painted over the lines.
inline constexpr double kFrontDepth = 0.4999;
// Labels and symbols behind this depth are grey.
inline constexpr double kGreyDepth = 0.499;

}  // namespace omrex
