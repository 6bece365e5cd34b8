// The scene builder: vertex and line drawings from descriptions, objects and options.
#include "draw/scene.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/sorting.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Null stands both for a number outside 1..dimen and for an empty slot, so callers need one check.
// The size test matters too, since vd may hold fewer entries than dimen says.
const datav* VertexData(const net1& N, int32_t v) {
  if (v < 1 || v > N.dimen || static_cast<size_t>(v) >= N.vd.size()) return nullptr;
  return N.vd[v];
}

// The vertex's description, empty when it has none.
std::string_view Description(const datav& d) {
  // The view borrows the record's text, so it must not outlive that text.
  if (!d.opis) return {};
  return *d.opis;
}

std::string_view LineDescription(const lines& l) {
  if (!l.opis) return {};
  return l.opis->op;
}

// A scene without settings of its own falls back to the program's options.
const OptionsModel& Settings(const DrawScene& s) { return s.settings ? *s.settings : Options(); }

// Characters first..last (1-based, code points) of a label.
std::string LabelPart(const std::string& label, int32_t first, int32_t last) {
  // Counts code points, not bytes, and copies each one whole, so a multibyte character is never
  // cut. For "abcd" with 2..3, k = 2 and 3 append "bc" and k = 4 ends the loop. A first below 1
  // acts as 1, and a last beyond the end stops at the end.
  if (last < first) return {};
  std::string out;
  size_t i = 0;
  int32_t k = 0;
  while (i < label.size()) {
    const size_t from = i;
    DecodeUtf8At(label, i);
    if (i == from) ++i;
    ++k;
    if (k > last) break;
    if (k >= first) out.append(label, from, i - from);
  }
  return out;
}

// The code point at 0-based position k of a text, as UTF-8; empty for an empty text.
std::string CodePointAt(const std::string& text, int64_t k) {
  // Collects the byte offset and length of each code point first, because the wrap below needs
  // their count.
  std::vector<std::pair<size_t, size_t>> points;
  for (size_t i = 0; i < text.size();) {
    const size_t from = i;
    DecodeUtf8At(text, i);
    if (i == from) ++i;
    points.emplace_back(from, i - from);
  }
  if (points.empty()) return {};
  const int64_t L = static_cast<int64_t>(points.size());
  // Wraps k in both directions: the second addition of L makes a negative remainder valid. With 5
  // characters, k = 7 picks position 2 and k = -1 picks position 4.
  const auto& p = points[static_cast<size_t>(((k % L) + L) % L)];
  return text.substr(p.first, p.second);
}

// The base size from a vertex record (no resolved vertices).
double BaseSize(const DrawScene& s, const datav* d, int32_t v, int axis) {
  const DrawState& st = *s.state;
  double size = st.DrawVertexSize;
  const size_t vi = static_cast<size_t>(v);
  assert((!s.vector || vi < s.vector->p.size()) && (!s.secondVector || vi < s.secondVector->p.size()) &&
         "the vectors drawn hold p[1..n]");
  // With two vectors each axis scales linearly by its own value. A single vector scales both axes
  // by the square root, so the figure's area follows the value. For DrawVertexSize 3 and value 4,
  // that is 12 along x with two vectors and 6 with one. Signs are dropped.
  if (s.vector) {
    if (s.secondVector)
      size = std::fabs(axis == 0 ? s.vector->p[vi] : s.secondVector->p[vi]) * st.DrawVertexSize;
    else
      size = std::sqrt(std::fabs(s.vector->p[vi])) * st.DrawVertexSize;
  }
  // Perspective: depth 0.5 gives a factor of 1.5 / 1.5 = 1, and greater depths enlarge the figure.
  // Below -1 the formula would turn negative, so a fixed 0.2 is used instead. A vertex without a
  // record counts as depth 0.5.
  if (s.options->Fixedsizes1) {
    const double z = d ? d->z : 0.5;
    size = z >= -1 ? size * (z + 1) / 1.5 : size * 0.2;
  }
  return size;
}

// The drawing of a vertex with a record.
VertexDrawing Resolve(const DrawScene& s, const datav& d, int32_t v) {
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  const OptionsModel& settings = Settings(s);
  const size_t vi = static_cast<size_t>(v);
  assert((!s.partition || vi < s.partition->p.size()) && (!s.secondPartition || vi < s.secondPartition->p.size()) &&
         (!s.thirdPartition || vi < s.thirdPartition->p.size()) && "the partitions drawn hold p[1..n]");
  const std::string_view desc = Description(d);
  // One pass over the description supplies shape, factors, colours and text flags; the options
  // below decide which of them are used.
  const VertexKeywords kw = ReadVertexKeywords(desc);

  VertexDrawing out;
  out.x = d.x;
  out.y = d.y;
  out.z = d.z;
  out.shape = kw.shape;
  out.baseSize = BaseSize(s, &d, v, 0);
  out.sx = out.baseSize;
  out.sy = BaseSize(s, &d, v, 1);
  // The description's factors go into sx and sy only, so baseSize stays the size before them.
  // VertexSize applies the same rule when no resolved arrays exist, and the two must agree.
  if (o.Realsizes1 && !desc.empty()) {
    out.sx *= kw.xFact;
    out.sy *= kw.yFact;
  }
  uint8_t flags = VertexDrawing::Present;
  if (d.x <= 1.0) flags |= VertexDrawing::Shown;
  // Only a zero half-size can drop the figure, and only with Drawvertex1 on, for example when the
  // vector value is 0.
  if (!(o.Drawvertex1 && (out.sx == 0.0 || out.sy == 0.0))) flags |= VertexDrawing::Figure;
  if (kw.triangleText) flags |= VertexDrawing::TriangleText;
  if (kw.emptyText) flags |= VertexDrawing::EmptyText;

  out.border = st.VertexBorderColor;
  if (o.AsDefinedonInputFile1 && !desc.empty())
    out.border = kw.border.value_or(st.VertexBorderColor);
  out.fill = st.VertexColor;
  // A partition takes precedence over the interior colour in the description, which in turn
  // replaces the default.
  if (s.partition)
    out.fill = ClassColour(s.partition->p[vi], settings.PartitionColors);
  else if (o.DefinedonInputFile1 && !desc.empty())
    out.fill = kw.interior.value_or(st.VertexColor);

  // The class symbol of the second partition.
  if ((o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1) && s.secondPartition) {
    flags |= VertexDrawing::Symbol;
    // A negative DrawSymbolSize is an absolute size: -12 gives 12. Otherwise it is a factor on the
    // smaller half-size, so half-sizes 10 and 20 with 0.5 give 10 * 0.5 * 1.2 = 6.
    out.symbolSize = st.DrawSymbolSize < 0 ? std::fabs(st.DrawSymbolSize)
                                           : std::min(out.sy, out.sx) * st.DrawSymbolSize * 1.2;
    if (o.UseThirdPartitionforColorofSymbols1 && s.thirdPartition)
      out.symbolColour = ClassColour(s.thirdPartition->p[vi], settings.PartitionColors2);
    else if (d.z < kGreyDepth)
      out.symbolColour = ColourGrey;
    else
      out.symbolColour = st.DrawFontColor;
  }

  // The label: not for class 0 of the third partition when it sizes the labels; as a
  // tooltip only (or only for the cluster's members with Mark Cluster Only).
  const bool thirdSizes =
      o.UseThirdPartitionforFontSize1Visible && o.UseThirdPartitionforFontSize1 && s.thirdPartition;
  // clusterMarks is indexed by vertex number, so when not empty it must reach index n. An empty
  // mask means no marking at all, not that no vertex is a member.
  const bool marked = !s.clusterMarks.empty() && s.clusterMarks[vi] != 0;
  bool label = !(thirdSizes && s.thirdPartition->p[vi] == 0);
  // Tooltips suppress painted labels, except for marked members while SelectedGroup1 is on.
  if (o.LabelsasTooltips1 && !(o.SelectedGroup1 && !s.clusterMarks.empty() && marked))
    label = false;
  if (o.SelectedGroup1 && !s.clusterMarks.empty() && !marked) label = false;
  if (label) flags |= VertexDrawing::Label;
  // Later assignments win: the font colour, then grey for distant vertices, then the second
  // partition's class colour, which therefore also replaces the grey.
  out.labelColour = st.DrawFontColor;
  if (d.z < kGreyDepth) out.labelColour = ColourGrey;
  if (o.SecondPartitionforFont1Visible && o.SecondPartitionforFont1 && s.secondPartition)
    out.labelColour = ClassColour(s.secondPartition->p[vi], settings.PartitionColors2);
  // The class number is added to the font size: class 3 with size 10 gives 13.
  out.labelSize = thirdSizes ? s.thirdPartition->p[vi] + st.DrawFontSize : st.DrawFontSize;

  out.flags = flags;
  return out;
}

}  // namespace

// ---------------------------------------------------------------- vertices

VertexDrawing ResolveVertex(const DrawScene& s, int32_t v) {
  // A default drawing has no flags, so a missing Present tells the caller there is nothing to
  // draw.
  if (!s.network) return {};
  const datav* d = VertexData(*s.network, v);
  if (!d) return {};
  return Resolve(s, *d, v);
}

// The result is never null, even without a network. Every array has n + 1 entries so that vertex
// numbers index it directly; a vertex without a record keeps flags and sizes of 0. It is a
// snapshot, to be rebuilt when vertices, vectors or options change.
std::shared_ptr<const SceneVertices> ResolveVertices(const DrawScene& s) {
  auto all = std::make_shared<SceneVertices>();
  if (!s.network) return all;
  const int32_t n = s.network->dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  all->flags.assign(size, 0);
  all->baseSize.assign(size, 0.0);
  all->sx.assign(size, 0.0);
  all->sy.assign(size, 0.0);
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = VertexData(*s.network, v);
    if (!d) continue;
    const size_t k = static_cast<size_t>(v);
    const VertexDrawing r = Resolve(s, *d, v);
    all->flags[k] = r.flags;
    all->baseSize[k] = r.baseSize;
    all->sx[k] = r.sx;
    all->sy[k] = r.sy;
  }
  return all;
}

double VertexBaseSize(const DrawScene& s, int32_t v, int axis) {
  // Only the x base size is kept in the arrays, so axis 1 is always worked out afresh.
  if (s.vertices && axis == 0) return s.vertices->baseSize[static_cast<size_t>(v)];
  return BaseSize(s, VertexData(*s.network, v), v, axis);
}

double VertexSize(const DrawScene& s, int32_t v, int axis) {
  // The stored sizes already include the description's factors and must not be multiplied again.
  // The index is not checked, so v must lie in 1..n.
  if (s.vertices) return (axis == 0 ? s.vertices->sx : s.vertices->sy)[static_cast<size_t>(v)];
  const datav* d = VertexData(*s.network, v);
  double size = BaseSize(s, d, v, axis);
  if (s.options->Realsizes1 && d) {
    const std::string_view desc = Description(*d);
    // Looks up just the factor for this axis rather than reading all keywords.
    if (!desc.empty()) size *= SizeFactorKeyword(desc, axis);
  }
  return size;
}

VertexShape VertexShapeOf(const net1& N, int32_t v) {
  const datav* d = VertexData(N, v);
  if (!d) return VertexShape::Ellipse;
  const std::string_view desc = Description(*d);
  return desc.empty() ? VertexShape::Ellipse : VertexShapeKeyword(desc);
}

std::string VertexLabelText(const DrawScene& s, int32_t v, uint8_t labelMode) {
  const DrawOptions& o = *s.options;
  const DrawState& st = *s.state;
  const size_t vi = static_cast<size_t>(v);
  std::string text;
  // The vector values form a bracketed prefix, "[a]" or "[a,b]", and the label or number follows
  // after a space. In any other label mode the prefix stands alone.
  if (o.VectorValues1 && s.labelVector) {
    const int decimals = Settings(s).DecimalPlaces;
    text = "[" + RealStr(s.labelVector->p[vi], 0, decimals);
    if (s.labelSecondVector) text += "," + RealStr(s.labelSecondVector->p[vi], 0, decimals);
    text += "]";
  }
  if (labelMode == MarkLabels) {
    // Reads the record directly, so in this mode v must be a vertex that has one.
    const std::string part = LabelPart(s.network->vd[vi]->id, st.LabelStart, st.LabelStop);
    if (!text.empty()) text += " ";
    text += part;
  } else if (labelMode == MarkNumbers) {
    if (!text.empty()) text += " ";
    text += IntStr(v);
  }
  return text;
}

std::string VertexSymbolText(const DrawScene& s, int32_t v) {
  // The caller must have a second partition set; the Symbol flag is raised only when there is one.
  assert(v >= 0 && static_cast<size_t>(v) < s.secondPartition->p.size() && "the partitions drawn hold p[1..n]");
  const int32_t c = s.secondPartition->p[static_cast<size_t>(v)];
  // The class number is a 0-based position that wraps around the symbols, so class 0 shows the
  // first one.
  if (s.options->ShapesBelongingtoPartitionClusters1)
    return CodePointAt(Settings(s).PartitionSymbols, c);
  return IntStr(c);
}

// ---------------------------------------------------------------- lines

LineDrawing ResolveLine(const DrawScene& s, const lines& l, uint8_t labelMode) {
  const DrawState& st = *s.state;
  const DrawOptions& o = *s.options;
  LineDrawing out;
  uint8_t flags = 0;
  // A null relation set means that all relations are drawn.
  if (!st.RelationsToDraw || st.RelationsToDraw->Contains(l.nnum))
    flags |= LineDrawing::RelationShown;
  if (l.edge ? o.Edges2 : o.Arcs1) flags |= LineDrawing::KindShown;
  if (s.vertices) {
    const std::vector<uint8_t>& f = s.vertices->flags;
    // One shown end is enough, hence the OR of both flags. The branch below applies the same x <=
    // 1 test to the records when no arrays were resolved.
    if ((f[static_cast<size_t>(l.i)] | f[static_cast<size_t>(l.j)]) & VertexDrawing::Shown)
      flags |= LineDrawing::EndShown;
  } else {
    const datav* a = VertexData(*s.network, l.i);
    const datav* b = VertexData(*s.network, l.j);
    if ((a && a->x <= 1.0) || (b && b->x <= 1.0)) flags |= LineDrawing::EndShown;
  }
  if (l.i == l.j) flags |= LineDrawing::Loop;
  out.flags = flags;

  const std::string_view desc = LineDescription(l);
  const int32_t mode = l.edge ? o.Edges1Tag : o.Lines1Tag;
  const TColor fallback = l.edge ? st.EdgeColor : st.ArcColor;
  // Grey levels override every other colour choice and depend on lineValueMax, which must be set
  // from LineValueMaxOf beforehand. Mode 2 falls back to the default colour when the description
  // names none.
  if (o.Greyscale1)
    out.colour = ColorNameToTColor(GrayLevelName(l.val, s.lineValueMax), fallback);
  else if (mode == 2 && !desc.empty())
    out.colour = LineColourKeyword(desc).value_or(fallback);
  else if (mode == 3)
    out.colour = ClassColour(l.nnum, Settings(s).RelationColors);
  else
    out.colour = fallback;

  out.dotted = l.val < 0;
  // A pattern in the description overrides the dots that a negative value gives, in either
  // direction.
  if (labelMode != MarkNoLabelsNoArrows && !desc.empty())
    out.dotted = LinePatternKeyword(desc).value_or(out.dotted);
  // Value -2.5 with DrawLineSize 2 gives width 5; the sign shows only in the pattern.
  out.width = o.DifferentWidths2 ? st.DrawLineSize * std::fabs(l.val) : st.DrawLineSize;
  out.arrowSize = o.DifferentWidths2 ? std::fabs(l.val) * st.DrawArrowSize : st.DrawArrowSize;
  // smer gives the direction: when set the arrow points at j, otherwise at i. Edges and loops keep
  // 0 in both fields.
  if (!l.edge && l.i != l.j && labelMode < MarkNoLabelsNoArrows) {
    out.arrowHead = l.smer ? l.j : l.i;
    out.arrowTail = l.smer ? l.i : l.j;
  }
  return out;
}

double LineValueMaxOf(const DrawScene& s) {
  // Starting from 1e-7 keeps the result above zero when all values are 0. Values -4 and 3 give 4.
  double m = 1e-7;
  ForEachLine(s.network, [&](const lines* l) { m = std::max(m, std::fabs(l->val)); });
  return m;
}

bool LinesMarked(const DrawScene& s) { return s.options->withLabels1 || s.options->withValues1; }

std::string LineMarkText(const DrawScene& s, const lines& l) {
  const DrawOptions& o = *s.options;
  // Labels win over values when both options are on, even if the label turns out empty.
  if (o.withLabels1) return LineLabelKeyword(LineDescription(l));
  if (!o.withValues1) return {};
  const double a = std::fabs(l.val);
  // A fraction below 1e-5 counts as whole: 3.000001 is written without decimals, 2.5 with the set
  // number.
  return RealStr(l.val, 0, a - std::trunc(a) < 1e-5 ? 0 : Settings(s).DecimalPlaces);
}

std::vector<int32_t> DepthOrder(const DrawScene& s) {
  const int32_t n = s.network ? s.network->dimen : 0;
  std::vector<double> depth(static_cast<size_t>(n) + 1, 0.0);
  std::vector<int32_t> order(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) {
    const datav* d = VertexData(*s.network, v);
    // A vertex without a record sorts at the default depth 0.5, so each number in 1..n still has a
    // place.
    depth[static_cast<size_t>(v)] = d ? d->z : 0.5;
  }
  // With no vertices the result is just the unused slot 0, so callers read from index 1.
  if (n > 0) SortIndexByReal(depth, order, n);
  return order;
}

}  // namespace omrex
