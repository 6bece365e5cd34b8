// The VRML 1.0 scene of the Draw window's layout.
#include "export/vrml_writer.h"

#include <cmath>

#include "export/export_values.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// A text inside a VRML string: the label's own escaping for the code page, then the two
// characters a VRML string escapes.
std::string VrmlString(std::string_view text) {
  // The quotes round the text are part of the result, so a caller that wants the bare text cuts
  // off the first and last character, as Header does. The text a"b comes out as "a\"b".
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// A VRML 1.0 material stays in force for the shapes after it in the same group, so the passes
// write one when the colour changes and not inside each shape. The output therefore depends on the
// order of the calls.
struct VrmlWriter {
  const Export3dParams& p;
  const DrawScene& s;
  ExportFile& f;
  // These start at the sizes of the parameters, but a size option in a label overwrites them: the
  // lines or vertices that follow keep the new size until another option changes it.
  double vertexSize, lineSize;

  // Callers write this before the Separator of the shape. Inside it, the colour would end with
  // that Separator and the next shape would not inherit it.
  void Material(TColor c) {
    f.Line("  Material { ambientColor  0.2 0.2 0.2");
    f.Line("           diffuseColor " + ColourText(c));
    f.Line("           specularColor 0 0 0");
    f.Line("           shininess 0.2");
    f.Line("           transparency 0}");
  }

  void Header() {
    f.Line("#VRML V1.0 ascii");
    f.Line("DEF BackgroundColor Info {string \"" + ColourText(NamedColourOrWhite(p.backgroundColor)) + "\"}");
    f.Line("");
    // This string stays open over the lines that follow and ends with the quote before the closing
    // brace, so the text between must not hold a bare quote.
    f.Line("  Info { string \"");
    // The network label inside the string: its quotes and backslashes escaped.
    const std::string title = VrmlString(EntityEscape(s.network->vsebina));
    f.Line("         File: " + title.substr(1, title.size() - 2));
    f.Line("         Scene obtained using Omrex " + VersionLabel);
    f.Line(std::string("         ") + ProductWebAddress);
    f.Line("         University of Drevinska");
    f.Line("         Marvonia");
    f.Line(std::string(48, ' ') + "\" }");
    f.Line("");
    f.Line("  PointLight { location 0 0 0 }       ");
    f.Line("");
  }

  // The lines: arcs, then edges. The last line colour, the width factor and the body shape
  // carry over from line to line and from pass to pass.
  std::optional<TColor> lastColour;
  double widthFactor = 1.0;
  bool cube = false;

  void LinePass(bool arcs) {
    const net1& N = *s.network;
    const DrawOptions& o = *s.options;
    const DrawState& st = *s.state;
    // Takes both drawing flags, not just the kind of this pass, so that arcs and edges share one
    // grey scale.
    const double valueMax = DrawnLineValueMax(s, p.drawArcs, p.drawEdges);
    int64_t drawn = 0;
    ForEachLine(&N, [&](const lines* l) {
      if (l->edge == arcs || !RelationDrawn(s, *l)) return;
      const datav* di = N.vd[static_cast<size_t>(l->i)];
      const datav* dj = N.vd[static_cast<size_t>(l->j)];
      if (!di || !dj) return;
      Point3 A = VertexTo3D(*di), B = VertexTo3D(*dj);
      if (l->smer) std::swap(A, B);  // A is the head end
      LineBody body;
      if (!PlaceLineBody(A, B, body)) return;
      // Counted after the last test that can skip a line, so that drawn is 1 at the first line
      // really written in this pass.
      ++drawn;
      const TColor fallback = l->edge ? st.EdgeColor : st.ArcColor;
      const std::string_view label = LineLabel(*l);
      if (o.Greyscale1) {
        const TColor c = ColorNameToTColor(GrayLevelName(l->val, valueMax), fallback);
        if (lastColour != c) Material(c);
        lastColour = c;
      } else if (l->edge ? o.RelationNumber1 : o.RelationNumber2) {
        // Written for each line without touching lastColour. When this happens in the arc pass,
        // which runs first, lastColour stays empty, and the first edge that asks for a colour
        // still gets its material.
        Material(ClassColour(l->nnum, s.settings->RelationColors));
      } else if (l->opis) {
        const TColor c = OptionColor(" c ", label, fallback);
        if (lastColour != c) Material(c);
        lastColour = c;
      } else if (drawn == 1) {
        // A line without a description writes a material just as the first of its pass. Later ones
        // take the material in force, which may be the colour of a described line before them.
        Material(fallback);
        lastColour = fallback;
      }
      // The options change the running state, so a line with " w 3 " also widens the undescribed
      // lines after it. The test for cyl comes after the one for cube, so a label holding both
      // gives a cylinder.
      if (l->opis) {
        if (auto w = WordAfter(label, " w ")) widthFactor = ExportNumber(ValDouble(*w));
        if (auto z = WordAfter(label, " size ")) lineSize = ExportNumber(ValDouble(*z));
        if (label.find("cube") != std::string_view::npos) cube = true;
        if (label.find("cyl") != std::string_view::npos) cube = false;
      }
      // With widthFactor 2 and lineSize 0.05, r is 0.1: the cylinder has radius 0.1, the box is
      // 0.2 wide, and the arrow has bottom radius 0.3 and height 0.5.
      const double r = widthFactor * lineSize;
      f.Line("  Separator {" + std::string(48, ' ') + "# Line " + IntStrW(l->i, 7) + "." + IntStr(l->j));
      f.Line("    Transform {");
      f.Line("       translation " + F(body.mid.x, 5) + " " + F(body.mid.y, 5) + " " + F(body.mid.z, 5));
      // Three numbers for the axis and one for the angle in radians. Cone, box and cylinder all
      // have their height along the y axis, so this one rotation turns arrow and body together.
      f.Line("       rotation " + F(body.rotation[0], 5) + " " + F(body.rotation[1], 5) + " " +
             F(body.rotation[2], 5) + " " + F(body.rotation[3], 5) + " }");
      if (!l->edge)
        f.Line("    Cone { bottomRadius " + FW(3 * r, 7, 4) + " height " + FW(5 * r, 7, 4) +
               " }             # Arrow");
      if (cube)
        f.Line("    Cube {  width " + FW(2 * r, 7, 4) + " depth " + FW(2 * r, 7, 4) + " height " +
               F(body.length, 5) + " }");
      else
        f.Line("    Cylinder {  radius " + FW(r, 7, 4) + " height " + F(body.length, 5) + " }");
      f.Line("  }");
    });
  }

  void Vertices() {
    const net1& N = *s.network;
    const DrawState& st = *s.state;
    const bool secondVector = s.secondVectorChosen;
    // Like vertexSize, the factors keep their values from vertex to vertex until an option
    // replaces them.
    double xFactor = 1.0, yFactor = 1.0;
    for (int32_t v = 1; v <= N.dimen; ++v) {
      const datav* d = N.vd[static_cast<size_t>(v)];
      if (!d) continue;
      const std::string_view desc = VertexDescription(N, v);
      if (desc.find("empty") != std::string_view::npos) continue;
      const datav* before = v > 1 ? N.vd[static_cast<size_t>(v - 1)] : nullptr;
      if (s.partition) {
        const int32_t c = s.partition->p[static_cast<size_t>(v)];
        if (v == 1 || c != s.partition->p[static_cast<size_t>(v - 1)])
          Material(ClassColour(c, s.settings->PartitionColors));
      } else if (v == 1 || !before || before->opis != d->opis) {
        Material(OptionColor(" ic ", desc, st.VertexColor));
      }
      // This address stays when the vertex has no URL option or IsAllowedLink refuses its link, so
      // the anchor is not left without a name.
      std::string link = "\"" + std::string(ProductWebAddress) + "\"";
      if (auto token = VertexOptionWord(N, v, "URL")) {
        // The link carries its quotes; one that lacks them gets them. Links of other
        // schemes than the web's and mail are not taken.
        const bool quoted = token->size() >= 2 && token->front() == '"' && token->back() == '"';
        if (IsAllowedLink(quoted ? token->substr(1, token->size() - 2) : *token))
          link = quoted ? *token : VrmlString(*token);
      }
      std::string text = VertexMarkPrefix(s, v, {"_", "(", ")_"});
      if (p.markMode == MarkLabels)
        text = EntityEscape(ReplaceChar(text + VertexLabelRange(s, v), U' ', U'_'));
      else
        text += IntStr(v);
      f.Line("  WWWAnchor{name " + link + " description " + VrmlString(text));
      f.Line("  Separator {" + std::string(48, ' ') + "# Vertex " + IntStrW(v, 7));
      // Leaves the variable as it is when the vertex lacks the option, which is how the sizes of
      // an earlier vertex stay in force.
      auto number = [&](std::string_view keyword, double& into) {
        if (auto token = VertexOptionWord(N, v, keyword)) into = ExportNumber(ValDouble(*token));
      };
      number("x_fact", xFactor);
      number("y_fact", yFactor);
      number("size", vertexSize);
      double sx = xFactor * vertexSize, sy = yFactor * vertexSize;
      if (s.vector) {
        const double value = std::fabs(s.vector->p[static_cast<size_t>(v)]);
        if (s.secondVector) {
          sx = vertexSize * xFactor * value;
          sy = vertexSize * yFactor * std::fabs(s.secondVector->p[static_cast<size_t>(v)]);
        } else {
          // The square root makes the drawn area, not the width, follow the value: 9 gives three
          // times the size of 1. With two vectors the values are used directly, one for the width
          // and one for the height.
          sx = std::sqrt(value) * vertexSize * xFactor;
          sy = std::sqrt(value) * vertexSize * yFactor;
        }
      }
      const Point3 P = VertexTo3D(*d);
      // At the origin the shape already stands in its place, so no node is needed.
      if (!(P.x == 0.0 && P.y == 0.0 && P.z == 0.0))
        f.Line("    Translation { translation " + F(P.x, 5) + " " + F(P.y, 5) + " " + F(P.z, 5) + " }");
      const bool box = desc.find("box") != std::string_view::npos ||
                       (desc.find("ellipse") == std::string_view::npos && p.defaults->Shape == 1);
      if (box)
        f.Line("    Cube { width " + FW(2 * sx, 7, 4) + " depth " + FW(2 * sx, 7, 4) + " height " +
               FW(2 * sy, 7, 4) + "}");
      else if (secondVector) {
        // The three factors apart, so that wide numbers never run together.
        f.Line("    Transform { scaleFactor       " + FW(sx, 7, 4) + " " + FW(sy, 7, 4) + " " + FW(sx, 7, 4) + " }");
        // The half sizes are in the scale factors above, so the sphere itself must have radius 1.
        f.Line("    Sphere { radius 1 }");
      } else {
        f.Line("    Sphere { radius " + FW(sx, 7, 4) + "}");
      }
      // The first brace closes the Separator, the second the WWWAnchor round it.
      f.Line("  }");
      f.Line("  }");
    }
  }
};

}  // namespace

void WriteVrml(ExportFile& f, const DrawScene& s, const Export3dParams& p) {
  // The fields not listed take their defaults. One writer serves both passes, which is what lets
  // colour, width and body shape carry over from the arcs to the edges.
  VrmlWriter w{p, s, f, p.VertexSize(), p.LineSize()};
  w.Header();
  if (p.drawArcs) w.LinePass(true);
  if (p.drawEdges) w.LinePass(false);
  w.Vertices();
}

}  // namespace omrex
