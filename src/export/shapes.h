// The vertex shapes of the EPS and SVG exports: the nine built-in shape types with their
// hook points (the places on the outline where lines attach), the fallback shape "circdef"
// of every export, and the shapes file that defines shapes by name (default "shapes.cfg",
// written with nine shapes when it is missing).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/session/export_defaults_model.h"
#include "model/text/textfile.h"

namespace omrex {

// A hook: its distance from the shape's centre in the scale of s_size, and its angle
// (radians, counter-clockwise, y up).
struct HookPoint {
  double radius = 0.0, angle = 0.0;
};

// One shape of an export. Texts are cut to 30 characters.
struct ShapeRecord {
  double s_size = 0.0, x_fact = 1.0, y_fact = 1.0, phi = 0.0, r = 0.0, q = 0.001, bw = 0.0;
  std::string name, ic, bc, lc, proc, font;
  double la = 0.0, lr = 0.0, lphi = 0.0, fos = 0.0;
  // [0] is the centre (radius 0, angle 0); the outline hooks follow, numbered from 1.
  std::vector<HookPoint> hooks;
};

// What the shape builder reads: the export defaults, the vertex size factors and the kind
// of export.
struct ShapeInputs {
  const ExportDefaultsModel* defaults = nullptr;
  double E = 1.0;             // the defaults' "Size of Vertices"
  double F = 1.0;             // the export's sizeFactor
  float vertexScale = 1.0f;   // E x F in single precision
  bool eps = true;            // EPS/PS (else SVG)
  std::string svgFont;        // the label font of SVG shapes
};

// Shape type numbers and their names in shape words and the shapes file.
enum ShapeType : int { kEllipse = 0, kBox, kDiamond, kTriangle, kCross, kEmpty, kHouse, kMan, kWoman };
// The type a shape name selects (exact, lower case): "box" 1 ... "woman" 8, any other 0.
int ShapeTypeOfName(std::string_view name);
// The shape name of item i of the defaults' Shape choice (0 "ellipse" ... 6 "woman"); an
// item outside 0..6 counts as 0.
std::string_view ShapeChoiceName(int item);

// The built-in shape of type for the inputs, named name.
ShapeRecord BuildBuiltinShape(const ShapeInputs& in, int type, const std::string& name);

// The shapes of one export: newest first by name, with the fallback name of shapes that
// the shapes file does not define.
class ShapeList {
 public:
  // Starts the list with "circdef", the built-in shape of the defaults' Shape choice, and
  // reads the shapes file's lines (a file that cannot be read defines nothing).
  ShapeList(const ShapeInputs& in, const std::string& shapesFileName);
  // The shape of that name (cut to 30 characters), reading its block from the shapes file
  // when the list does not hold it yet; a name without a block gives the shape most
  // recently read from the file, or "circdef". Never null.
  const ShapeRecord* Resolve(const std::string& name);
  // The shape of exactly that name already in the list; nullptr when none.
  const ShapeRecord* Find(std::string_view name) const;
  const std::string& DefaultShapeProc() const { return defaultShapeProc_; }

 private:
  bool ReadBlock(const std::string& name);
  ShapeRecord* Add(ShapeRecord r);

  ShapeInputs in_;
  std::vector<std::string> lines_;  // the shapes file
  std::vector<std::unique_ptr<ShapeRecord>> records_;
  std::unordered_map<std::string, const ShapeRecord*> byName_;  // newest of each name
  std::unordered_set<std::string> noBlock_;  // names the file does not define
  std::string defaultShapeProc_ = "circdef";
};

// What EnsureShapesFile found or did.
enum class ShapesFileState {
  Ready,       // a shapes file, or the default content written where none was
  NotShapes,   // someone's own file, or nothing a file could be read from: left as it is
  NotWritten,  // the default content could not be written
};
// Makes sure the shapes file exists: writes the default content where no file of that name
// exists or the file is empty (written: what became of it). A file holding no line whose
// first word is SHAPE, or one that cannot be read, is someone's own and is left as it is.
ShapesFileState EnsureShapesFile(const std::string& fileName, WriteResult& written);
// The warning of a file that is not a shapes file and is left as it is.
std::string NotShapesFileWarning(const std::string& fileName);
// Writes the default content of nine shapes; failed when the file cannot be written.
WriteResult WriteDefaultShapesFile(const std::string& fileName);
// The lines of the default content.
std::vector<std::string> DefaultShapesFileLines();

// Texts of shape records, parameters and descriptions are cut to this many characters.
inline constexpr size_t kShapeTextLength = 30;
std::string Cut30(std::string_view text);

}  // namespace omrex
