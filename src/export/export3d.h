// What the three-dimensional writers of the Draw window share (VRML, X3D, MDL molfile,
// Kinemage): the output file with its name rule, write test and safe replacement, the
// scene coordinates of a vertex, the placement of a line body, the keyword search in
// descriptions, colour texts and the mark texts of vertices. The writers write what they
// are given; their commands (export3d_commands.h) read the current objects, warn and log.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "draw/colours.h"
#include "draw/scene.h"
#include "export/export_values.h"
#include "model/session/export_defaults_model.h"
#include "model/text/textfile.h"

namespace omrex {

// The parameters of a VRML or X3D export. The sizes are the export defaults' numbers as
// given ("Size of Vertices", "Width of Lines"); the scene sizes are 0.15 and 0.04 times
// them.
struct Export3dParams {
  std::string fileName;
  bool withPartition = false;  // the current partition colours the vertices
  bool withVector = false;     // the current vector sizes the vertices
  double vertexFactor = 1.0;
  double lineFactor = 1.0;
  std::string backgroundColor = "No";
  uint8_t markMode = 1;  // MarkVerticesUsing
  bool drawArcs = true, drawEdges = true;
  // The shape of vertices, the arrow size and the background gradient (X3D).
  const ExportDefaultsModel* defaults = nullptr;

  double VertexSize() const { return 0.15 * ExportNumber(vertexFactor); }
  double LineSize() const { return 0.04 * ExportNumber(lineFactor); }
};

// ---------------------------------------------------------------- the output file
// How a name typed without an extension gets one (the rule looks at the name after its
// last folder separator only).
enum class ExportExtension : uint8_t {
  NoShortExtension,  // none of the 2nd-, 3rd- and 4th-last characters is "."
  LastFourNoDot,     // none of the last four characters is "."
  FourthLastNotDot,  // the 4th-last character is not "."
};
std::string ExportFileName(std::string_view name, std::string_view ext, ExportExtension rule);

// One export file. Open makes the write test (up to 1000 attempts); false when it fails,
// and nothing is written. The text goes to a temporary file beside the file, which
// replaces it at Close; Close is false when any write failed, and then no temporary is
// left and an older file of that name stays as it was. The command warns of either.
class ExportFile {
 public:
  ExportFile(std::string name, WriteEncoding encoding, bool crlf)
      : name_(std::move(name)), encoding_(encoding), crlf_(crlf) {}
  WriteResult Open();
  // A line (the line end is added).
  void Line(std::string_view text);
  // Text without a line end. NUL bytes (of labels) are left out, in lines too.
  void Put(std::string_view text);
  WriteResult Close();
  const std::string& Name() const { return name_; }

 private:
  std::string name_;
  WriteEncoding encoding_;
  bool crlf_;
  TextFileWriter out_;
};

// ---------------------------------------------------------------- scene and numbers
struct Point3 {
  double x = 0.0, y = 0.0, z = 0.0;
};
inline Point3 operator-(Point3 a, Point3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// The scene point of a vertex: the layout square as a cube of side 6 about the origin
// with y upwards: ((x - 0.5) 6, (0.5 - y) 6, (z - 0.5) 6).
Point3 VertexTo3D(const datav& d);

// The placement of a line body from tail B to head A: the midpoint, and the rotation that
// turns the y axis onto A - B (axis X, Y, Z and angle, written as four numbers).
struct LineBody {
  Point3 mid;
  double length = 0.0;
  double rotation[4] = {0, 0, 0, 0};
};
// False for a line of length up to 0.000001 (a loop or two vertices at one place).
bool PlaceLineBody(Point3 head, Point3 tail, LineBody& body);

// Fixed-point texts: decimals digits, no padding (F) or right-aligned in width (FW).
std::string F(double x, int decimals);
std::string FW(double x, int width, int decimals);
// F's text appended to out (for lines built piece by piece in one buffer).
void AppendF(std::string& out, double x, int decimals);

// "r g b", each channel / 255 with 4 decimals.
inline std::string ColourText(TColor c) { return ColorToRgbFractions(c); }
// The colour of a name or colour code, white for "No" and what is no colour.
TColor NamedColourOrWhite(std::string_view name);

// ---------------------------------------------------------------- descriptions
// The blank- or tab-delimited word after the first occurrence of keyword anywhere in text
// (a plain case-sensitive search); nullopt when text does not hold keyword.
std::optional<std::string> WordAfter(std::string_view text, std::string_view keyword);
// The word after the token that holds keyword in vertex v's description (FindVertexOption);
// nullopt when the description does not hold keyword.
std::optional<std::string> VertexOptionWord(const net1& N, int32_t v, std::string_view keyword);
// The description of vertex v ("" without one) and the label of a line ("" without one).
std::string_view VertexDescription(const net1& N, int32_t v);
std::string_view LineLabel(const lines& l);

// ---------------------------------------------------------------- vertex marks
// The texts that mark vertices: the vector values, the class and the class symbol of the
// second partition, each as the scene shows them, in the separators of the format.
struct MarkPrefixStyle {
  std::string_view vectorEnd;   // after "[value(,second)]"
  std::string_view classOpen;   // before the class or symbol
  std::string_view classClose;  // after it
};
std::string VertexMarkPrefix(const DrawScene& scene, int32_t v, const MarkPrefixStyle& style);
// The characters LabelStart..LabelStop of vertex v's label (code points).
std::string VertexLabelRange(const DrawScene& scene, int32_t v);
// The class symbol of class c: character (c mod count) + 1 of the partition symbols.
std::string ClassSymbol(const DrawScene& scene, int32_t c);

// The largest absolute value of the lines the export draws (edges and arcs as asked, the
// relations drawn), at least 1e-7: the scale of the grey levels.
double DrawnLineValueMax(const DrawScene& scene, bool drawArcs, bool drawEdges);
// Whether the relation of a line is among those drawn.
bool RelationDrawn(const DrawScene& scene, const lines& l);

}  // namespace omrex
