// The X3D scene of the Draw window's layout.
#include "export/x3d_writer.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <optional>

#include "export/export_values.h"
#include "model/core/network.h"
#include "model/formats/graphml_writer.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// The value goes in as it stands, so text that comes from the network has to pass through
// XmlEscape before it gets here.
std::string Q(std::string_view value) { return "'" + std::string(value) + "'"; }

// In X3D a material belongs to its own Shape and does not reach the next one, so each Shape
// repeats its appearance line. The elements are written as plain lines, and the method that opens
// one must see to its closing on each path.
struct X3dWriter {
  const Export3dParams& p;
  const DrawScene& s;
  ExportFile& f;
  double vertexSize, lineSize;
  // Carries over from line to line and from the arcs to the edges: a line whose label has no w
  // option takes the factor last set.
  double widthFactor = 1.0;
  // The appearance line of the colour of the shape being written, made again only when the
  // colour changes; the line being built, its buffer kept from line to line.
  std::optional<TColor> colour;
  std::string appearance;
  std::string line;
  std::string rotation;  // the text of the rotation of the line being written

  // Has to come before Appearance, which writes the text kept here and would write an empty line
  // before the first colour is set. An empty colour is unequal to any given one, so the first call
  // builds the text.
  void SetColour(TColor c) {
    if (colour == c) return;
    colour = c;
    appearance = "    <Appearance><Material diffuseColor=" + Q(ColourText(c)) + "/></Appearance> ";
  }
  void Appearance() { f.Line(appearance); }
  // line + the numbers, blank-separated, each with the given decimals.
  void AppendNumbers(std::initializer_list<double> numbers, int decimals) {
    bool first = true;
    for (double x : numbers) {
      if (!first) line += ' ';
      first = false;
      AppendF(line, x, decimals);
    }
  }
  // Written directly, past SetColour, so that the colour of a text does not replace the kept
  // appearance of the shapes.
  void TextAppearance(TColor c) {
    f.Line("    <Appearance> <Material diffuseColor=" + Q(ColourText(c)) + "/> </Appearance>");
  }
  // The Transform of a shape at the given place, turned by the rotation's text (a line's
  // body and its arrow share one) unless that is empty.
  void Translation(Point3 at, std::string_view rotation = {}) {
    // Starts the shared line buffer afresh, so nothing half built may be in it at this point. The
    // parameter hides the member of the same name. The Transform opened here is left for the
    // caller to close.
    line.assign("  <Transform translation='");
    AppendNumbers({at.x, at.y, at.z}, 5);
    if (!rotation.empty()) {
      line += "' rotation='";
      line += rotation;
    }
    line += "'>";
    f.Line(line);
  }
  // A font's size is above 0 in X3D: a size that is not is the window's font size, and a
  // size beyond what the font engines draw is the largest they do.
  std::string FontStyle(double size, std::string_view style = {}) {
    // Written as a negation so that a size that is not a number is replaced too. After the range
    // check the size is divided by 40: 12 becomes 0.3. The result begins with the bracket that
    // ends the Text tag, which callers leave open.
    if (!(size > 0)) size = s.state->DrawFontSize;
    size = FontSizeInRange(size);
    return "> <FontStyle family=" + Q(XmlEscape(s.fontName)) + " size=" + Q(F(size / 40, 4)) +
           std::string(style) + "/> </Text>";
  }

  void Head() {
    f.Line("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    // The head stays without a DOCTYPE and without the schema attributes: X3D readers take
    // the file without them, and pictures written earlier keep this head.
    f.Line("<X3D version='3.0' profile='Immersive'>");
    f.Line("<head>");
    f.Line("<meta name='title' content=" + Q(XmlEscape(s.network->vsebina)) + "/>");
    std::string date = CreationDateText();
    // Keeps the text before the first comma. Without a comma the search gives npos and the whole
    // text stays.
    date = date.substr(0, date.find(','));
    f.Line("<meta name='created' content=" + Q(date) + "/>");
    f.Line("<meta name='generator' content='Pelkan Zulvo and Torvisen Kravenot: Omrex " + VersionLabel + ": " +
           ProductWebAddress + "'/>");
    f.Line("</head>");
    f.Line("");
    // The Scene and X3D elements stay open here; WriteX3d closes them after the last vertex.
    f.Line("<Scene>");
    f.Line("");
    const ExportDefaultsModel& d = *p.defaults;
    const std::string back = ColourText(NamedColourOrWhite(p.backgroundColor));
    // A gradient has one angle fewer than colours, measured in radians from straight up. The first
    // colour is overhead, the second at 0.786 (about 45 degrees), and the plain background colour
    // from 1.571 (the horizon) downwards.
    if (d.Gradients != 0)
      f.Line("  <Background skyAngle='0.786, 1.571' skyColor='" + ColourText(NamedColourOrWhite(d.bck_col2)) +
             ", " + ColourText(NamedColourOrWhite(d.bck_col1)) + ", " + back + "'/>");
    else
      f.Line("  <Background skyColor=" + Q(back) + "/>");
    f.Line("");
  }

  // The half sizes of vertex v.
  void Sizes(int32_t v, double& sx, double& sy) const {
    // Depends on v alone and changes nothing, so LinePass can ask for the size of an arc's head
    // before any vertex is written. With a vector the x_fact and y_fact options are not read.
    const size_t vi = static_cast<size_t>(v);
    if (s.vector) {
      const double value = std::fabs(s.vector->p[vi]);
      if (s.secondVector) {
        sx = value * vertexSize;
        sy = std::fabs(s.secondVector->p[vi]) * vertexSize;
      } else {
        // For a value of 4 and a vertexSize of 0.1 both half sizes are 0.2, so the area grows with
        // the value. Two vectors are used without the root, the first for x and the second for y.
        sx = sy = std::sqrt(value) * vertexSize;
      }
      return;
    }
    // A missing option means 1 here: nothing is taken over from an earlier vertex.
    auto factor = [&](std::string_view keyword) {
      const auto token = VertexOptionWord(*s.network, v, keyword);
      return token ? ExportNumber(ValDouble(*token)) : 1.0;
    };
    sx = factor("x_fact") * vertexSize;
    sy = factor("y_fact") * vertexSize;
  }

  void LinePass(bool arcs) {
    const net1& N = *s.network;
    const DrawOptions& o = *s.options;
    const DrawState& st = *s.state;
    // Both drawing flags go in, so the grey levels of the arc pass and the edge pass are measured
    // against the same maximum.
    const double valueMax = DrawnLineValueMax(s, p.drawArcs, p.drawEdges);
    const double ars = ExportNumber(ValDouble(p.defaults->ars));
    ForEachLine(&N, [&](const lines* l) {
      if (l->edge == arcs || !RelationDrawn(s, *l)) return;
      const datav* di = N.vd[static_cast<size_t>(l->i)];
      const datav* dj = N.vd[static_cast<size_t>(l->j)];
      if (!di || !dj) return;
      Point3 A = VertexTo3D(*di), B = VertexTo3D(*dj);
      // The vertex at the arrow's end; its size later decides how far the arrow keeps from it. The
      // swap below puts its point into A.
      const int32_t head = l->smer ? l->j : l->i;
      if (l->smer) std::swap(A, B);
      LineBody body;
      // Nothing has been written for the line yet, so leaving here leaves no element open.
      if (!PlaceLineBody(A, B, body)) return;
      const std::string_view label = LineLabel(*l);
      std::string text;
      if (o.withLabels1) {
        text = XmlEscape(LineLabelKeyword(label));
      } else if (o.withValues1) {
        text = RealStr(l->val, 0, s.settings->DecimalPlaces);
      }
      // The anchor exists just for lines with a text. The test before its closing tag is the same,
      // and text must not change in between.
      if (!text.empty()) f.Line("  <Anchor description=" + Q(text) + ">");
      // Made once for each line, because the body and a separately placed arrow are turned by the
      // same numbers.
      rotation.clear();
      for (int k = 0; k < 4; ++k) {
        if (k > 0) rotation += ' ';
        AppendF(rotation, body.rotation[k], 5);
      }
      Translation(body.mid, rotation);
      // The arc's own ends: from its tail to the vertex it points to.
      const int32_t from = l->edge ? l->i : (l->smer ? l->i : l->j);
      // For i 3 and j 5 an arc is written as 5.3 without smer and as 3.5 with it, an edge as 3-5.
      // The single hyphen matters, since XML forbids two in a row inside a comment.
      const int32_t to = l->edge ? l->j : (l->smer ? l->j : l->i);
      line.assign(l->edge ? "  <Shape>              <!-- Edge " : "  <Shape>              <!-- Arc ");
      line += IntStr(from);
      line += l->edge ? '-' : '.';
      line += IntStr(to);
      line += " -->";
      f.Line(line);
      const TColor fallback = l->edge ? st.EdgeColor : st.ArcColor;
      // The first case that applies wins: grey level, relation colour, colour option of the label,
      // default. Unlike the width, the colour does not carry over to a line without a description.
      TColor c = fallback;
      if (o.Greyscale1) c = ColorNameToTColor(GrayLevelName(l->val, valueMax), fallback);
      else if (l->edge ? o.RelationNumber1 : o.RelationNumber2) c = ClassColour(l->nnum, s.settings->RelationColors);
      else if (l->opis) c = OptionColor(" c ", label, fallback);
      SetColour(c);
      Appearance();
      if (o.DifferentWidths2) widthFactor = l->val;
      else if (auto w = WordAfter(label, " w ")) widthFactor = ExportNumber(ValDouble(*w));
      // With lineSize 0.04 and widthFactor 3, r is 0.06; for ars 1 the cone then gets bottom
      // radius 0.18 and height 0.3. Line values can be negative, so the sizes are written as
      // absolute values.
      const double r = 0.5 * widthFactor * lineSize;
      line.assign("    <Cylinder radius='");
      AppendF(line, std::fabs(r), 5);
      line += "' height='";
      AppendF(line, body.length, 5);
      line += "'/>";
      f.Line(line);
      f.Line("  </Shape>");
      if (!l->edge) {
        // For an arrow near the head the body's Transform is closed and a new one opened. Either
        // way exactly one is open afterwards, and the closing tag after the arrow fits both cases.
        if (!o.Arrowsinthemiddle1) {
          f.Line("  </Transform>");
          double sx = 0, sy = 0;
          Sizes(head, sx, sy);
          // The share of the way from the head A to the tail B at which the cone's centre lies.
          // With half sizes of 0.1, r 0.06 and length 2 it is 0.13 / 2 = 0.065, so the point is
          // 0.935 of A plus 0.065 of B.
          const double t = (std::max(sx, sy) + 0.5 * r) / body.length;
          const Point3 Q3{(1 - t) * A.x + t * B.x, (1 - t) * A.y + t * B.y, (1 - t) * A.z + t * B.z};
          Translation(Q3, rotation);
        }
        f.Line("  <Shape>");
        Appearance();
        line.assign("    <Cone bottomRadius='");
        AppendF(line, 3 * std::fabs(ars * r), 5);
        line += "' height='";
        AppendF(line, 5 * std::fabs(ars * r), 5);
        line += "'/>";
        f.Line(line);
        f.Line("  </Shape>");
      }
      f.Line("  </Transform>");
      if (!text.empty()) {
        // Given no rotation, so the text is not turned along with the line.
        Translation(body.mid);
        f.Line("  <Shape>");
        TextAppearance(OptionColor(" lc ", label, st.DrawFontLinesColor));
        double size = st.DrawFontSize;
        if (auto fos = WordAfter(label, " fos ")) {
          const double given = ExportNumber(ValDouble(*fos));
          // A size of 0 counts as not given and keeps the window's font size.
          if (given != 0) size = given;
        }
        f.Line("    <Text string=" + Q(text) + FontStyle(size));
        f.Line("  </Shape>");
        f.Line("  </Transform>");
        f.Line("  </Anchor>");
      }
      f.Line("");
    });
  }

  void Vertices() {
    const net1& N = *s.network;
    const DrawOptions& o = *s.options;
    const DrawState& st = *s.state;
    const bool secondVector = s.secondVectorChosen;
    const int defaultShape = p.defaults->Shape;
    // Decides on the drawn text alone. The label is built for each vertex written, because the
    // anchor's description uses it even when no mark is shown.
    const bool anyMark = p.markMode == 1 || p.markMode == 2 || p.markMode == 3 || o.PartitionClasses1 ||
                         o.ShapesBelongingtoPartitionClusters1 || o.VectorValues1;
    for (int32_t v = 1; v <= N.dimen; ++v) {
      const size_t vi = static_cast<size_t>(v);
      const datav* d = N.vd[vi];
      if (!d) continue;
      const std::string_view desc = VertexDescription(N, v);
      if (desc.find("empty") != std::string_view::npos) continue;
      const std::string prefix = VertexMarkPrefix(s, v, {" ", "", " "});
      const std::string raw = p.markMode == MarkNumbers ? prefix + IntStr(v) : prefix + VertexLabelRange(s, v);
      const std::string label = XmlEscape(raw);
      const auto token = VertexOptionWord(N, v, "URL");
      if (token && IsAllowedLink(token->size() >= 2 ? token->substr(1, token->size() - 2) : "")) {
        const std::string link = XmlEscape(token->size() >= 2 ? token->substr(1, token->size() - 2) : "");
        f.Line("  <Anchor url=" + Q(link) + " description=" + Q(IntStr(v) + ": " + label + " " + link) + ">");
      } else {
        f.Line("  <Anchor description=" + Q(IntStr(v) + ": " + label) + ">");
      }
      double sx = 0, sy = 0;
      Sizes(v, sx, sy);
      const Point3 P = VertexTo3D(*d);
      Translation(P);
      // The partition wins over the ic option. This must stay ahead of the Appearance call in the
      // Shape below.
      SetColour(s.partition ? ClassColour(s.partition->p[vi], s.settings->PartitionColors)
                            : OptionColor(" ic ", desc, st.VertexColor));
      enum { Sphere, Box, Cylinder, Cone } shape = Sphere;
      auto has = [&](std::string_view w) { return desc.find(w) != std::string_view::npos; };
      // The first match wins, and a word of the description goes before the default shape. The
      // leading blank is part of the test: without it " woman" would also match man and become a
      // cone. With no match the shape stays a sphere.
      if (has(" box") || has(" house")) shape = Box;
      else if (has(" diamond")) shape = Cylinder;
      else if (has(" triangle") || has(" man")) shape = Cone;
      else if (has(" ellipse") || has(" woman")) shape = Sphere;
      else if (defaultShape == 1 || defaultShape == 6) shape = Box;
      else if (defaultShape == 2) shape = Cylinder;
      else if (defaultShape == 3 || defaultShape == 4) shape = Cone;
      // Box, cylinder and cone take a width and a height of their own. A sphere has a single
      // radius, so two half sizes need an extra Transform that scales a sphere of radius 1.
      const bool scaled = shape == Sphere && secondVector;
      if (scaled) f.Line("  <Transform  scale='" + F(sx, 4) + " " + F(sy, 4) + " " + F(sx, 4) + "'>");
      f.Line("  <Shape>              <!-- Vertex " + IntStr(v) + " -->");
      Appearance();
      switch (shape) {
        case Box:
          // X3D wants full lengths here, hence the doubled half sizes; the depth equals the width.
          f.Line("    <Box size='" + F(2 * sx, 4) + " " + F(2 * sy, 4) + " " + F(2 * sx, 4) + "'/>");
          break;
        case Cylinder:
          f.Line("    <Cylinder radius=" + Q(F(sx, 4)) + " height=" + Q(F(2 * sy, 4)) + "/>");
          break;
        case Cone:
          f.Line("    <Cone bottomRadius=" + Q(F(sx, 4)) + " height=" + Q(F(2 * sy, 4)) + "/>");
          break;
        case Sphere:
          f.Line(scaled ? "    <Sphere radius='1'/>" : "    <Sphere radius=" + Q(F(sx, 4)) + "/>");
          break;
      }
      f.Line("  </Shape>");
      if (scaled) f.Line("  </Transform>");
      f.Line("  </Transform>");
      // An empty mark list counts as all vertices marked. With marks, SelectedGroup1 limits the
      // texts to the marked vertices, while the shapes are drawn regardless.
      const bool marked = s.clusterMarks.empty() || s.clusterMarks[vi] != 0;
      if (anyMark && (!o.SelectedGroup1 || marked)) {
        // The text starts at the right border of the shape at mid height, where a cone is half as
        // wide as at its base. For P.x 1 and sx 0.2 that is 1.1 for a cone and 1.2 for the others.
        const double fx = shape == Cone ? 0.5 : 1.0;
        Translation({P.x + fx * sx, P.y, P.z});
        f.Line("  <Shape>");
        if (o.SecondPartitionforFont1Visible && o.SecondPartitionforFont1 && s.secondPartition)
          TextAppearance(ClassColour(s.secondPartition->p[vi], s.settings->PartitionColors2));
        else
          TextAppearance(OptionColor(" lc ", desc, st.DrawFontColor));
        double size = st.DrawFontSize;
        // Class 2 gives the window's font size: with 12, class 1 gives 6 and class 3 gives 18.
        // Class 0 gives 0, which FontStyle turns back into the window's size.
        if (o.UseThirdPartitionforFontSize1Visible && o.UseThirdPartitionforFontSize1 && s.thirdPartition)
          size = s.thirdPartition->p[vi] * st.DrawFontSize * 0.5;
        else if (auto token = VertexOptionWord(N, v, "fos"))
          size = ExportNumber(ValDouble(*token));
        const std::string_view bold = s.settings->ListBox1FontBold ? " style='bold'" : "";
        f.Line("    <Text string=" + Q(label) + FontStyle(size, bold));
        f.Line("  </Shape>");
        if ((o.PartitionClasses1 || o.ShapesBelongingtoPartitionClusters1) && s.secondPartition &&
            o.UseThirdPartitionforColorofSymbols1 && s.thirdPartition) {
          // A second text in the same Transform and of the same size, so it lies over the
          // beginning of the label and shows that part in the colour of the third partition.
          f.Line("  <Shape>");
          TextAppearance(ClassColour(s.thirdPartition->p[vi], s.settings->PartitionColors2));
          // The class part of the label: up to its first blank, or its first character
          // (escaped on its own, so that no reference is cut).
          std::string first;
          if (o.PartitionClasses1) {
            // The search starts at the second character, so a blank in front does not give an
            // empty part: "3 Anna" gives "3". Without a later blank the whole text is taken.
            first = raw.substr(0, raw.find(' ', 1));
          } else {
            size_t i = 0;
            // Moves i past the first character, which may take several bytes in UTF-8.
            DecodeUtf8At(raw, i);
            first = raw.substr(0, i);
          }
          f.Line("    <Text string=" + Q(XmlEscape(first)) + FontStyle(size, bold));
          f.Line("  </Shape>");
        }
        f.Line("  </Transform>");
      }
      f.Line("  </Anchor>");
      f.Line("");
    }
  }
};

}  // namespace

void WriteX3d(ExportFile& f, const DrawScene& s, const Export3dParams& p) {
  // One writer for both passes, so the width factor reaches the edges as the arcs left it.
  X3dWriter w{p, s, f, p.VertexSize(), p.LineSize()};
  w.Head();
  if (p.drawArcs) w.LinePass(true);
  if (p.drawEdges) w.LinePass(false);
  w.Vertices();
  f.Line("</Scene>");
  f.Line("</X3D>");
}

}  // namespace omrex
