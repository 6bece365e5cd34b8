// One EPS/PS or SVG export of the Draw window's picture: what it was asked (the request),
// the shapes it built, every vertex's resolved drawing parameters in page coordinates, and
// the parameters of the line being written, resolved from the export defaults and the
// vertex and line descriptions. The writers draw from these records only; the command
// (export_commands.h) takes the current objects and the export defaults into the job and
// warns.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "draw/scene.h"
#include "export/line_geometry.h"
#include "export/shapes.h"
#include "model/session/export_defaults_model.h"

namespace omrex {

// The parameters of an export (ExportEpsSvg's, by name).
struct ExportRequest {
  uint8_t exportType = 0;     // 0 EPS/PS; 1..8 SVG kinds
  uint8_t svgLineOption = 0;
  bool withPartition = false;  // the partition colours the vertices
  bool withVector = false;     // the vector sizes the vertices
  bool markClusterOnly = false;
  uint8_t markMode = 1;        // MarkVerticesUsing
  std::string fileName;
  int epsMode = 1;             // 1..6: EPS/PS WYSIWYG, Clip, NoClip
  int pageWidth = 500, pageHeight = 500;
  bool drawArcs = true, drawEdges = true;
  uint8_t lineMarks = 0;       // 0 none, 1 labels, 2 values
  double sizeFactor = 1.0;     // DrawVertexSize / 8
  const clu1* classPartition = nullptr;
  const clu1* colorPartition = nullptr;
  bool svgWithControls = false;  // SVG: the legend's switches drawn in the SVG (else the page's)
  bool seriesGoesOn = false;     // a picture of a series that steps on: its page links the next
};

// The drawing parameters of one vertex (page coordinates; y as the writers store it).
struct VertexDrawParams {
  double x = 0.0, y = 0.0;
  double xsize = 0.0, ysize = 0.0;  // half sizes
  double phi = 0.0;                 // rotation, radians
  double r = 0.0, q = 0.0, bw = 0.0;
  const ShapeRecord* shape = nullptr;
  std::string ic, bc, lc, font;
  double la = 0.0, fos = 0.0, lr = 0.0, lphi = 0.0;
};

// The line being written. Colours, widths, the arrow and the label's look carry over from
// line to line within a pass; the rest is set anew for every line.
struct LineDrawParams {
  LineGeometry g;  // ends, curve, arrow size and the terminal vertex's border width
  double size1 = 0.0, size2 = 0.0;
  std::string h1, h2;
  double edgeWidth = 0.0, arcWidth = 0.0;
  std::string edgeColor, arcColor, pattern, arrowType = "A";
  double ap = 0.0;
  std::string label;
  double lp = 0.5, llr = 0.0, llphi = 0.0;
  std::string llc;
  double lla = 0.0, lfos = 0.0;
  std::string lfont;
  int32_t from = 0, to = 0;
};

// The offsets and directions of a shape's hooks for one vertex size and rotation: the same
// for every line at every vertex drawn alike, so they are computed once per export.
struct HookOffsets {
  std::vector<double> dx, dy, gamma;  // per hook; gamma only for radius > 0 (else NaN)
  // The hooks with a direction, by ascending gamma (the nearest to a direction is found by
  // a binary search).
  std::vector<std::pair<double, uint32_t>> byDirection;
};

// The line defaults of the export defaults as numbers, read once per export.
struct LineDefaultNumbers {
  double ap = 0, lp = 0.5, a1 = 0, a2 = 0, k1 = 1, k2 = 1, llphi = 0;
  double arcw = 1, linw = 2, ars = 1, lla = 0, llr = 0, lfos = 15;
};

struct ExportJob {
  ExportRequest req;
  DrawScene scene;  // the network, partitions, vectors, options and drawing state
  const ExportDefaultsModel* defaults = nullptr;
  const clu1* currentPartition = nullptr;  // CurrentPartition of the network's dimension
  PageExtent extent;
  bool fixedPageBox = true, withPrologue = true;
  int marginLeft = 15, marginBottom = 15, marginRight = 15, marginTop = 15;
  std::string backgroundColor = "No", borderColor = "No";
  int borderWidth = 1, borderRadius = 0;
  float vertexScale = 1.0f;
  bool signature = true;  // the signature stamp is written (see ExportSignatureOn)
  // The defaults' shapes file; a name without a folder lies in the working directory.
  std::string shapesFileName;
  std::unique_ptr<ShapeList> shapes;
  std::vector<VertexDrawParams> vertexParams;  // [1..n]
  // A man or woman shape of different x and y sizes was drawn with their average (EPS):
  // the command warns once.
  bool manWomanAveraged = false;
  // The largest absolute value of the lines drawn (grey levels), at least 1e-7.
  double lineValueMax = 1e-7;
  LineDefaultNumbers lineDefaults;
  // The hook offsets by shape, sizes and rotation, and each vertex's (null until asked).
  mutable std::map<std::tuple<const ShapeRecord*, double, double, double, bool>, HookOffsets> hookCache;
  mutable std::vector<const HookOffsets*> hookOf;

  bool Eps() const { return req.exportType == 0; }
  int32_t Vertices() const { return scene.network ? scene.network->dimen : 0; }
};

// The export defaults' number field as a number (0 for a text that is not one).
double FieldValue(const std::string& text);

// The shapes file the defaults name; a relative name lies in the working directory workDir.
std::string ShapesFilePath(const ExportDefaultsModel& d, const std::string& workDir);

// Whether the pictures carry the signature stamp: the working directory does not name the
// marker.
bool ExportSignatureOn(const std::string& workDir);

// Sets the page and the bounding-box mode of the request's EPS mode (Clip and NoClip:
// 500 x 500); the page is at least 1 x 1.
void SetExportPage(ExportJob& job);

// What a job draws from besides its request.
struct ExportJobSources {
  const ExportDefaultsModel* defaults = nullptr;
  DrawScene scene;                         // made for the job's page
  const clu1* currentPartition = nullptr;  // CurrentPartition
  std::string workDir;                     // the shapes file and the signature
};
// Reads the export defaults into the job (margins, background and border, vertex scale,
// line defaults, shapes file) and takes the scene, the partition, the largest line value
// and the signature. The page is set (SetExportPage).
void SetUpExportJob(ExportJob& job, ExportJobSources sources);
// The job's shapes (the shapes file must exist) and every vertex's parameters.
void ResolveShapesAndVertices(ExportJob& job);

// Sets up the shapes (the shapes file must exist) and every vertex's parameters: page
// position from the layout and ResolveVertexDrawParams.
void PrepareVertexParams(ExportJob& job);
// The parameters of vertex v from its description, shape, partition colour and vector sizes.
void ResolveVertexDrawParams(ExportJob& job, int32_t v);

// Whether a line is drawn by the export: its kind and relation.
bool LineDrawn(const ExportJob& job, const lines& l);
// The largest absolute value of the lines drawn (at least 1e-7).
double LineValueMaxOf(const ExportJob& job);

// The positions of parallel lines: for a line, the number of lines joining its two ends and
// its place among them (negative for the second half of a bundle that runs one way), as
// the from-vertex's ring gives them. Each from-vertex's ring is walked once.
class ParallelLines {
 public:
  explicit ParallelLines(const net1& N);
  // count and position of line l seen from vertex from.
  void Of(const lines* l, int32_t from, int32_t to, int32_t& count, int32_t& position);

 private:
  void Walk(int32_t u);
  const net1& N_;
  std::vector<uint8_t> walked_;
  std::vector<int32_t> count_, forward_;
  std::vector<std::pair<const lines*, int32_t>> met_;  // the walk's lines and forward counts
  // Lines of a bundle (count > 1) not asked for yet; a line alone between its ends is not
  // kept (count 1, position -1).
  std::unordered_map<const lines*, std::pair<int32_t, int32_t>> seen_;  // count, position
};

// The line pass's start values (once per pass).
void SetLineDefaults(const ExportJob& job, LineDrawParams& p);
// Resolves line l: ends, pattern, curvature, the description's fields and the window's
// options; then the hooks and the value label.
void ResolveLineDrawParams(const ExportJob& job, const lines& l, ParallelLines& parallel,
                           LineDrawParams& p);
// The end point of a line at vertex v for the hook choice text, the line leaving v in
// direction (radians).
RealPoint ResolveHook(const ExportJob& job, const std::string& text, int32_t v,
                      double direction);

}  // namespace omrex
