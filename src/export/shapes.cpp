/*
 * Builds the records that describe vertex shapes: sizes, colours, a procedure name and hooks,
 * which are points stored as length and angle, the centre first. BuildBuiltinShape makes a record
 * from the settings; ShapeList::ReadBlock starts from one and lays a block of the shapes file over
 * it. Resolve looks among the finished records, then in the file, then falls back to
 * defaultShapeProc_, which changes with each block found, so the order of calls matters.
 * EnsureShapesFile has to run before a ShapeList is made if its default content is to be seen,
 * because the constructor reads the file once.
 */
#include "export/shapes.h"
#include "export/export_values.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr double kPi = std::numbers::pi;
// A CIRC section with a smaller step would add more hooks than any outline needs.
constexpr double kLeastCircleStep = 360.0 / 100000.0;

struct Pt {
  double x, y;
};

// The right-hand half of the man outline (points 0..85); points 86..170 mirror 85..1.
std::vector<Pt> ManHalf() {
  std::vector<Pt> p = {{0, 65},       {2, 64.817},   {4, 64.247},   {6, 63.22},
                       {6.325, 63},   {8, 61.55},    {8.485, 61},   {9.798, 59},
                       {18.711, 39},  {21.298, 37},  {22.989, 35},  {24.149, 33},
                       {24.916, 31},  {25.356, 29}};
  // The straight side has odd heights from 27 down to 1, then even ones from 0 to -6, so the step
  // between the two loops is 1 instead of 2.
  for (int y = 27; y >= 1; y -= 2) p.push_back({25.5, double(y)});
  for (int y = 0; y >= -6; y -= 2) p.push_back({25.5, double(y)});
  p.insert(p.end(), {{24, -8}, {22, -10}, {20.75, -10.75}, {13.5, -10.75}});
  for (int y = -12; y >= -58; y -= 2) p.push_back({13.5, double(y)});
  p.insert(p.end(), {{13.495, -59}, {13.374, -60}, {13.081, -61}, {12.589, -62}, {12.25, -62.5},
                     {11.833, -63}, {11.312, -63.5}, {11, -63.75},   {10.641, -64},
                     {10.219, -64.25}, {9.699, -64.5}, {9, -64.75},  {7.25, -65},
                     {5.5, -64.75},  {4.801, -64.5}, {4.281, -64.25}, {3.859, -64},
                     {3.5, -63.75},  {3.188, -63.5}, {2.667, -63},   {2.25, -62.5},
                     {1.911, -62},   {1.419, -61},   {1.126, -60},   {1.005, -59},
                     {1, -58.75}});
  return p;
}

// The left-hand half of the woman outline (points 0..74); points 75..148 mirror 74..1.
std::vector<Pt> WomanHalf() {
  return {{0, 65},           {-1.69, 64.415},   {-3.9, 63.895},    {-5.59, 63.31},
          {-7.02, 62.205},   {-8.125, 61.1},    {-8.97, 59.93},    {-9.62, 58.825},
          {-10.53, 57.72},   {-10.66, 56.29},   {-11.05, 54.925},  {-11.765, 40.365},
          {-13.455, 39.39},  {-15.145, 38.545}, {-16.25, 37.44},   {-17.68, 35.88},
          {-19.045, 34.19},  {-20.02, 32.5},    {-20.54, 30.81},   {-21.125, 28.6},
          {-21.775, 26.325}, {-22.425, 24.115}, {-23.01, 21.84},   {-23.725, 19.63},
          {-24.31, 17.355},  {-24.96, 15.145},  {-25.61, 12.87},   {-26.26, 10.66},
          {-26.91, 8.385},   {-27.495, 6.175},  {-28.21, 3.9},     {-28.795, 1.69},
          {-29.705, -0.39},  {-29.705, -1.95},  {-28.73, -3.38},   {-27.43, -4.485},
          {-25.805, -5.37},  {-20.15, -7.28},   {-20.8, -9.555},   {-21.45, -11.765},
          {-22.1, -14.04},   {-22.75, -16.25},  {-23.335, -18.46}, {-24.05, -20.735},
          {-24.635, -22.945}, {-22.425, -22.945}, {-20.15, -22.945}, {-17.94, -22.945},
          {-15.665, -22.945}, {-13.455, -22.945}, {-11.18, -22.945}, {-11.18, -25.22},
          {-11.18, -27.43},  {-11.18, -29.705}, {-11.18, -31.915}, {-11.18, -34.19},
          {-11.18, -36.4},   {-11.18, -38.675}, {-11.18, -40.885}, {-11.18, -43.16},
          {-11.18, -45.37},  {-11.18, -47.645}, {-11.18, -49.855}, {-11.18, -52.13},
          {-11.18, -54.34},  {-11.18, -56.615}, {-11.18, -58.825}, {-10.92, -61.1},
          {-10.075, -62.335}, {-8.97, -63.31},  {-7.54, -63.655},  {-5.59, -63.655},
          {-3.64, -63.57},   {-2.795, -62.79},  {-1.82, -61.36}};
}

// A whole outline: the half, then its mirror image back up (half[k] for k = last .. 1).
std::vector<Pt> Outline(const std::vector<Pt>& half) {
  std::vector<Pt> all = half;
  // Stops before k = 0, because the top point lies on the axis and its mirror image would repeat
  // it: 86 points give 86 + 85 = 171. The half must not be empty, or size() - 1 would wrap round.
  for (size_t k = half.size() - 1; k >= 1; --k) all.push_back({-half[k].x, half[k].y});
  return all;
}

const std::vector<Pt>& ManOutline() {
  // Built at the first call and kept for the rest of the program, so the reference stays valid.
  static const std::vector<Pt> p = Outline(ManHalf());
  return p;
}
const std::vector<Pt>& WomanOutline() {
  static const std::vector<Pt> p = Outline(WomanHalf());
  return p;
}

HookPoint Cartesian(double x, double y) { return {std::sqrt(x * x + y * y), PolarAngle({x, y})}; }

double V(const std::string& text) { return ExportNumber(static_cast<double>(ValExt(text))); }

// The first two words of a line (blank/tab delimited), the first upper-cased.
struct Words {
  std::string first, second, firstUpper;
};
Words WordsOf(std::string_view line) {
  Words w;
  size_t pos = 1;
  NextToken(line, pos, w.first);
  NextToken(line, pos, w.second);
  w.firstUpper = UpperAscii(w.first);
  return w;
}

double Number(const std::string& word) {
  double v = 0.0;
  // A missing or unreadable word counts as 0, so a key without a value in the shapes file sets its
  // field to 0 rather than leaving it alone.
  return TryValDouble(word, v) ? ExportNumber(v) : 0.0;
}

// Shortest decimal text of a double ("64.817", "-2", "0").
std::string Shortest(double v) {
  if (v == 0.0) v = 0.0;  // no "-0"
  // The shortest form of a double needs at most 24 characters, so the buffer cannot run out.
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

// Tenths t / 10 in the shortest form, or with one decimal always.
std::string Tenths(int t, bool oneDecimal) {
  // The sign is taken off first because -5 / 10 is 0 and would lose it: -5 gives "-0.5". Zero
  // gives "0", or "0.0" with oneDecimal.
  const int a = std::abs(t);
  std::string s = (t < 0 ? "-" : "") + std::to_string(a / 10);
  if (oneDecimal || a % 10 != 0) s += "." + std::to_string(a % 10);
  return s;
}

}  // namespace

// Counts characters, not bytes, so a UTF-8 sequence is not split. Record names and the names
// looked up both pass through here, so a long name still finds its record.
std::string Cut30(std::string_view text) {
  size_t i = 0, count = 0;
  while (i < text.size() && count < kShapeTextLength) {
    DecodeUtf8At(text, i);
    ++count;
  }
  return std::string(text.substr(0, i));
}

// The index in kNames is the type. The comparison is exact and in small letters; "ellipse", an
// empty name and unknown names end as kEllipse.
int ShapeTypeOfName(std::string_view name) {
  static constexpr std::string_view kNames[] = {"",      "box",   "diamond", "triangle", "cross",
                                                "empty", "house", "man",     "woman"};
  for (int t = 1; t <= 8; ++t)
    if (name == kNames[t]) return t;
  return kEllipse;
}

// The items are numbered differently from the types: item 4 is the house, which is entry 6 in
// ShapeTypeOfName. The name links the two numberings, so an item must not be used as a type. Items
// outside 0 to 6 give the ellipse.
std::string_view ShapeChoiceName(int item) {
  static constexpr std::string_view kItems[] = {"ellipse", "box", "diamond", "triangle",
                                                "house",   "man", "woman"};
  return kItems[item >= 0 && item <= 6 ? item : 0];
}

// Fills the record from the settings first and then overrides what the type needs, so the order of
// the steps counts. in.defaults must not be null.
ShapeRecord BuildBuiltinShape(const ShapeInputs& in, int type, const std::string& name) {
  static constexpr std::string_view kProcs[] = {"ellipse", "box",   "diamond", "tria", "cross",
                                                "empty",   "house", "man",     "woman"};
  const ExportDefaultsModel& d = *in.defaults;
  // Scales s_size and the lengths of the hooks; angles and the x and y factors are left unscaled.
  const double EF = in.E * in.F;
  ShapeRecord R;
  R.name = Cut30(name);
  R.proc = std::string(kProcs[type >= 1 && type <= 8 ? type : 0]);
  R.s_size = 10 * EF;
  R.ic = Cut30(d.ic);
  R.bc = Cut30(d.bc);
  R.lc = Cut30(d.lc);
  R.la = V(d.la);
  R.phi = V(d.ShapeAngle) * kPi / 180;
  R.q = 0.001;
  R.font = in.eps ? "Helvetica" : Cut30(in.svgFont);
  R.r = 0;
  R.x_fact = V(d.xy) * in.vertexScale;
  R.y_fact = in.vertexScale;
  // These outlines reach up to 65 where the box reaches 10, so the factors shrink them: 65 x 0.3 =
  // 19.5. The hooks keep the unshrunk coordinates.
  if (type == kMan || type == kWoman) {
    R.x_fact *= 0.3;
    R.y_fact *= 0.3;
  }
  R.bw = V(d.bw) * 0.5;
  R.fos = V(d.fos);
  R.lr = V(d.lr);
  R.lphi = V(d.lphi);
  if (type == kEmpty) {
    R.fos = 1;
    R.lc = "White";
  }
  // Hook 0 is the centre for every type. ReadBlock relies on it when it cuts the list back to one
  // entry.
  R.hooks.push_back({0.0, 0.0});
  const double s = R.s_size;
  switch (type) {
    case kBox:
      // Walks round the square anticlockwise with 90 hooks a side. The number a is a step along
      // the side, not an exact angle: 45 is the corner (s, s), 90 is (0, s), but 20 is (s, 0.44
      // s).
      for (int a = 1; a <= 360; ++a) {
        Pt p;
        if (a <= 45) p = {s, a * s / 45};
        else if (a <= 135) p = {(90 - a) * s / 45, s};
        else if (a <= 225) p = {-s, (180 - a) * s / 45};
        else if (a <= 315) p = {(a - 270) * s / 45, -s};
        else p = {s, (a - 360) * s / 45};
        R.hooks.push_back(Cartesian(p.x, p.y));
      }
      break;
    case kDiamond:
      // One quarter of the steps for each side: a = 45 gives (s/2, s/2), the middle of the first
      // side, and a = 90 the top (0, s).
      for (int a = 1; a <= 360; ++a) {
        Pt p;
        if (a <= 90) p = {(90 - a) * s / 90, a * s / 90};
        else if (a <= 180) p = {(90 - a) * s / 90, (180 - a) * s / 90};
        else if (a <= 270) p = {(a - 270) * s / 90, (180 - a) * s / 90};
        else p = {(a - 270) * s / 90, (a - 360) * s / 90};
        R.hooks.push_back(Cartesian(p.x, p.y));
      }
      break;
    case kTriangle:
      // The size is doubled after s was taken from it, so the hooks below must use R.s_size; s
      // still holds 10 x EF.
      R.s_size = 20 * EF;
      for (int c = 100; c >= 1; --c) {
        // Points of a triangle in a square of side 1, one from each side per turn. At c = 100 they
        // are the corners (0.5, -0.5), (0, 0.5) and (-0.5, -0.5); the hundred turns give 300
        // hooks.
        const Pt ps[3] = {{c / 200.0, (100 - c) / 100.0 - 0.5},
                          {(c - 100) / 200.0, c / 100.0 - 0.5},
                          {0.5 - c / 100.0, -0.5}};
        for (const Pt& p : ps)
          R.hooks.push_back({std::sqrt(p.x * p.x + p.y * p.y) * R.s_size, PolarAngle({p.x, p.y})});
      }
      break;
    case kEmpty:
      break;
    case kHouse:
      // The walls stand at x = -7 and 7 from the base up to 0, the next loop adds the base between
      // them, and the last one runs down both roof slopes from (0, 10) to (-10, 4) and (10, 4).
      for (int i = -10; i <= 0; ++i) {
        R.hooks.push_back(Cartesian(7 * EF, i * EF));
        R.hooks.push_back(Cartesian(-7 * EF, i * EF));
      }
      for (int i = -6; i <= 6; ++i) R.hooks.push_back(Cartesian(i * EF, -10 * EF));
      for (int i = 0; i <= 10; ++i) {
        R.hooks.push_back(Cartesian(i * EF, (10 - 0.6 * i) * EF));
        R.hooks.push_back(Cartesian(-i * EF, (10 - 0.6 * i) * EF));
      }
      break;
    case kMan:
    case kWoman:
      for (const Pt& p : type == kMan ? ManOutline() : WomanOutline())
        R.hooks.push_back(Cartesian(p.x * EF, p.y * EF));
      break;
    default:  // ellipse, cross and any other type: a circle of radius s
      for (int a = 1; a <= 360; ++a) R.hooks.push_back({s, a * kPi / 180});
      break;
  }
  return R;
}

// ---------------------------------------------------------------- the list

ShapeList::ShapeList(const ShapeInputs& in, const std::string& shapesFileName) : in_(in) {
  // This record is made before any name is looked up, so "circdef" is found without a block in the
  // file.
  Add(BuildBuiltinShape(in_, ShapeTypeOfName(ShapeChoiceName(in_.defaults->Shape)), "circdef"));
  TextFileReader file;
  // If the file cannot be opened, lines_ stays empty, ReadBlock finds no block, and names without
  // a record go to the fallback.
  if (file.open(shapesFileName)) {
    std::string line;
    while (file.getLine(line)) lines_.push_back(line);
  }
}

ShapeRecord* ShapeList::Add(ShapeRecord r) {
  // Every record has its own allocation, so pointers in byName_ and those handed to callers stay
  // valid while records_ grows. With a name added twice the map turns to the newer record, and the
  // older one stays alive.
  records_.push_back(std::make_unique<ShapeRecord>(std::move(r)));
  ShapeRecord* p = records_.back().get();
  byName_[p->name] = p;
  return p;
}

const ShapeRecord* ShapeList::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

// Names without a block go into noBlock_, so the lines are searched once for each. Their fallback
// is not remembered: if "box" was read last, an unknown name gets the box, and after "man" has
// been read the same name gets the man. The result is null when defaultShapeProc_ has no record.
const ShapeRecord* ShapeList::Resolve(const std::string& wanted) {
  const std::string name = Cut30(wanted);
  if (const ShapeRecord* r = Find(name)) return r;
  if (!noBlock_.count(name) && ReadBlock(name)) return Find(name);
  noBlock_.insert(name);
  return Find(defaultShapeProc_);
}

// Looks for the line "SHAPE name" in any case and reads on from there. w always holds the words of
// the line read last, and the loops pass control to each other through it: each stops on a keyword
// that the next one tests.
bool ShapeList::ReadBlock(const std::string& name) {
  const std::string key = UpperAscii(name);
  size_t next = 0;  // the next line to read
  Words w;
  auto atEnd = [&] { return next >= lines_.size(); };
  auto read = [&]() -> const std::string& {
    static const std::string kNone;
    if (atEnd()) {
      // The words are emptied at the end of the lines, so no keyword of an earlier line is taken
      // for a new one.
      w = Words();
      return kNone;
    }
    const std::string& line = lines_[next++];
    w = WordsOf(line);
    return line;
  };
  while (!atEnd() && !(w.firstUpper == "SHAPE" && UpperAscii(w.second) == key)) read();
  if (atEnd()) return false;

  // Set as soon as the header is found, also when OverwriteShapes makes the rest of the block be
  // ignored.
  defaultShapeProc_ = name;
  ShapeRecord R = BuildBuiltinShape(in_, ShapeTypeOfName(name), name);
  if (in_.defaults->OverwriteShapes) {
    Add(std::move(R));
    return true;
  }
  const double EF = in_.E * in_.F;
  // The line below the header is the procedure name and is taken whole, not by its first word.
  R.proc = Cut30(read());
  R.r = 0;
  R.q = 0.5;
  // Values of the file replace those from the settings, keys that do not occur leave them, unknown
  // keys are passed over, and a repeated key counts with its last value.
  while (!atEnd() && w.firstUpper != "HOOKS" && w.firstUpper != "ENDSHAPE") {
    const std::string& line = read();
    const std::string& k = w.firstUpper;
    const double v = Number(w.second);
    if (k == "S_SIZE") R.s_size = v * EF;
    else if (k == "X_FACT") R.x_fact = v;
    else if (k == "Y_FACT") R.y_fact = v;
    else if (k == "PHI") R.phi = v * kPi / 180;
    else if (k == "R") R.r = v;
    else if (k == "Q") R.q = v;
    else if (k == "IC") {
      double n = 0.0;
      // A number in place of a colour name, as in "ic 0.5", becomes White.
      R.ic = TryValDouble(w.second, n) ? std::string("White") : Cut30(w.second);
    } else if (k == "BC") R.bc = Cut30(w.second);
    else if (k == "BW") R.bw = v;
    else if (k == "LC") R.lc = Cut30(w.second);
    else if (k == "LA") R.la = v;
    else if (k == "LR") R.lr = v;
    else if (k == "LPHI") R.lphi = v;
    else if (k == "FOS") R.fos = v;
    else if (k == "FONT") {
      // The rest of the line after the key and one separator.
      const size_t start = line.find_first_not_of(" \t");
      // Taken from the line and not from w.second, which would keep just "Times" of "Times New
      // Roman".
      const size_t keyEnd = line.find_first_of(" \t", start);
      R.font = keyEnd == std::string::npos ? std::string() : Cut30(line.substr(keyEnd + 1));
    }
  }
  bool firstSection = true;
  auto startSection = [&] {
    // The first section of hooks drops the built-in outline but keeps the centre; later sections
    // add to it. A block without a known section keeps the built-in hooks.
    if (firstSection) R.hooks.resize(1);
    firstSection = false;
  };
  // Every branch reads at least one line, which is what makes this loop end.
  while (!atEnd() && w.firstUpper != "ENDSHAPE") {
    const std::string type = UpperAscii(w.second);
    if (w.firstUpper == "HOOKS" && (type == "CART" || type == "POLAR")) {
      startSection();
      const bool cart = type == "CART";
      read();
      // A new HOOKS line ends the section without being used up, so the outer loop can open the
      // next section with it.
      while (!atEnd() && w.firstUpper != "HOOKS" && w.firstUpper != "ENDSHAPE") {
        const double a = Number(w.first), b = Number(w.second);
        // Both numbers of a CART line are lengths and are scaled; in a POLAR line the second is in
        // degrees, so "10 90" becomes 10 x EF at pi / 2.
        R.hooks.push_back(cart ? Cartesian(a * EF, b * EF) : HookPoint{a * EF, b * kPi / 180});
        read();
      }
    } else if (w.firstUpper == "HOOKS" && type == "CIRC") {
      startSection();
      read();
      const double radius = Number(w.first), step = Number(w.second);
      // A zero, negative or tiny step would loop without end or nearly so; it adds nothing, and a
      // first section then leaves the centre alone.
      if (step >= kLeastCircleStep)
        for (double sum = 0.0; sum < 360.0;) {
          // The sum is tested before the step is added, so "10 1" gives 360 hooks from 1 to 360
          // degrees, and a step that does not divide 360 ends beyond it: 100 gives 100, 200, 300,
          // 400.
          sum += step;
          R.hooks.push_back({radius * EF, sum * kPi / 180});
        }
      read();
    } else {
      read();  // a line no section expects: skipped
    }
  }
  // A block that runs to the end of the file without ENDSHAPE is added as well.
  Add(std::move(R));
  return true;
}

// ---------------------------------------------------------------- the file

ShapesFileState EnsureShapesFile(const std::string& fileName, WriteResult& written) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status st = fs::status(fileName, ec);
  // Only a file that is not there, or holds nothing at all, is given the default content.
  bool write = st.type() == fs::file_type::not_found;
  // ec is tested after the call because file_size reports failure through it. An empty file counts
  // as absent; a folder is not a regular file and ends as NotShapes.
  if (!write && st.type() == fs::file_type::regular && fs::file_size(fileName, ec) == 0 && !ec) write = true;
  if (!write) {
    TextFileReader file;
    if (st.type() == fs::file_type::regular && file.open(fileName)) {
      std::string line;
      // One SHAPE line is enough to accept the file; its blocks are not checked here, and written
      // stays untouched.
      while (file.getLine(line))
        if (WordsOf(line).firstUpper == "SHAPE") return ShapesFileState::Ready;
    }
    // Someone's own file, or nothing a file could be read from: never written over.
    return ShapesFileState::NotShapes;
  }
  written = WriteDefaultShapesFile(fileName);
  return written ? ShapesFileState::Ready : ShapesFileState::NotWritten;
}

std::string NotShapesFileWarning(const std::string& fileName) {
  return "Not a shapes file (no line begins with SHAPE), left as it is: " + fileName;
}

std::vector<std::string> DefaultShapesFileLines() {
  std::vector<std::string> out;
  // Puts the parts in the order ReadBlock expects: header, procedure name, parameters. The hooks
  // follow outside, and end() closes the block.
  auto block = [&](const char* header, const char* proc, std::initializer_list<const char*> params) {
    out.push_back(header);
    out.push_back(proc);
    for (const char* p : params) out.push_back(p);
  };
  auto end = [&] {
    out.push_back("ENDSHAPE");
    out.push_back("");
  };
  const std::initializer_list<const char*> boxParams = {
      "s_size    10", "x_fact    1", "y_fact    1", "phi 0",  "r  0",  "ic  White", "bc  Black",
      "bw  1",        "lc  Black",   "la 0",        "lr 0",   "lphi 0", "fos 15",   "font Helvetica"};
  const std::initializer_list<const char*> manParams = {
      "s_size    10", "x_fact    0.3", "y_fact    0.3", "phi 0", "ic White", "bc Black", "bw 1",
      "lc Black",     "la 0",          "lr 0",          "lphi 0", "fos 15",  "font Helvetica"};

  block("SHAPE BOX", "box", boxParams);
  out.push_back("HOOKS CART");
  // Tenths takes tenths, so 2 * k moves by 0.2. The five loops go once round the square from "10
  // 0.2" to "10 0", 50 + 100 + 100 + 100 + 50 = 400 hooks.
  for (int k = 1; k <= 50; ++k) out.push_back("10 " + Tenths(2 * k, false));
  for (int k = 1; k <= 100; ++k) out.push_back(Tenths(100 - 2 * k, false) + " 10");
  for (int k = 1; k <= 100; ++k) out.push_back("-10 " + Tenths(100 - 2 * k, false));
  for (int k = 1; k <= 100; ++k) out.push_back(Tenths(-100 + 2 * k, false) + " -10");
  for (int k = 1; k <= 50; ++k) out.push_back("10 " + Tenths(-100 + 2 * k, false));
  end();

  block("SHAPE ELLIPSE", "ellipse",
        {"s_size    10", "x_fact    1", "y_fact    1", "phi 0", "ic White", "bc Black", "bw 1",
         "lc Black", "la 0", "lr 0", "lphi 0", "fos 15", "font Helvetica"});
  out.push_back("HOOKS CIRC");
  out.push_back("10 1");
  end();

  block("SHAPE DIAMOND", "diamond",
        {"s_size    10", "x_fact    1", "y_fact    1", "phi  0", "r  0", "ic White", "bc Black",
         "bw 1", "q 0.001", "lc Black", "la 0", "lr 0", "lphi 0", "fos 15", "font Helvetica"});
  out.push_back("HOOKS POLAR");
  for (int k = 1; k <= 360; ++k) {
    // The corners are written as plain whole numbers, with 360 degrees as 0.
    if (k % 90 == 0) {
      out.push_back("10 " + std::to_string(k == 360 ? 0 : k));
      continue;
    }
    const double t = (k % 90) / 90.0;
    // The length is that of the point (1 - t, t) on a side, times 10: k = 45 gives t = 0.5 and the
    // line "7.071 45".
    out.push_back(RealStr(10 * std::sqrt((1 - t) * (1 - t) + t * t), 0, 3) + " " +
                  std::to_string(k));
  }
  end();

  block("SHAPE EMPTY  ", "empty",
        {"s_size    1", "x_fact    1", "y_fact    1", "phi  0", "ic White    ", "bc White", "bw 0",
         "lc White", "la 0", "lr 0", "lphi 0", "fos 1", "font Helvetica"});
  // No HOOKS section is written, so a shape asked for as "empty" keeps its single built-in hook,
  // the centre.
  end();

  block("SHAPE CROSS", "cross",
        {"s_size    10", "x_fact     1", "y_fact     1", "phi  0", "ic White", "bc Plum", "bw 1",
         "lc Black", "la 0", "lr 15", "lphi 45", "fos 15", "font Helvetica"});
  // Four hooks at the ends of the arms take the place of the full circle that the built-in cross
  // has.
  out.insert(out.end(), {"HOOKS POLAR", "10    90", "10   180", "10   270", "10    0"});
  end();

  block("SHAPE TRIANGLE", "tria",
        {"s_size    20", "x_fact    1", "y_fact    1", "phi 0", "r 0", "ic White", "bc Black",
         "bw 1", "lc Black", "la 0", "lr 0", "lphi 0", "fos 15", "font Helvetica"});
  out.push_back("HOOKS CART");
  // The three sides follow one another here: from (10, -10) up to the top, from (0, 10) down to
  // the left, then along the base. Each loop stops one step before the corner with which the next
  // begins.
  for (int k = 0; k <= 99; ++k) out.push_back(Tenths(100 - k, true) + " " + Tenths(-100 + 2 * k, true));
  for (int k = 0; k <= 99; ++k) out.push_back(Tenths(-k, true) + " " + Tenths(100 - 2 * k, true));
  for (int k = 0; k <= 99; ++k) out.push_back(Tenths(-100 + 2 * k, true) + " -10");
  end();

  for (const char* who : {"MAN", "WOMAN"}) {
    const bool man = who[0] == 'M';
    block(man ? "SHAPE MAN" : "SHAPE WOMAN", man ? "man" : "woman", manParams);
    out.push_back("HOOKS CART");
    // The points come from the outlines the built-in shapes use, so both must change together.
    // They have up to three decimals, which Tenths could not write.
    for (const Pt& p : man ? ManOutline() : WomanOutline())
      out.push_back(Shortest(p.x) + " " + Shortest(p.y));
    end();
  }

  block("SHAPE HOUSE", "house", boxParams);
  out.push_back("HOOKS CART");
  for (int y = -10; y <= 0; ++y) {
    out.push_back("7 " + std::to_string(y));
    out.push_back("-7 " + std::to_string(y));
  }
  for (int x = -6; x <= 6; ++x) out.push_back(std::to_string(x) + " -10");
  out.push_back("0 10");
  // Starts at 1 because the top "0 10" is written above; i = 10 gives 100 - 60 = 40 tenths, the
  // roof's end "10 4".
  for (int i = 1; i <= 10; ++i) {
    out.push_back(std::to_string(i) + " " + Tenths(100 - 6 * i, false));
    out.push_back(std::to_string(-i) + " " + Tenths(100 - 6 * i, false));
  }
  end();
  out.push_back("");
  return out;
}

WriteResult WriteDefaultShapesFile(const std::string& fileName) {
  TextFileWriter out;
  // A failed opening is returned at once and no line is written; otherwise the result is the one
  // close() gives.
  if (WriteResult opened = out.open(fileName, WriteEncoding::CodePage); !opened) return opened;
  for (const std::string& line : DefaultShapesFileLines()) out.writeLine(line);
  return out.close();
}

}  // namespace omrex
