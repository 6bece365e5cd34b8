// The pieces the three-dimensional exports share.
#include "export/export3d.h"
#include "export/export_values.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

// ---------------------------------------------------------------- the output file

std::string ExportFileName(std::string_view name, std::string_view ext, ExportExtension rule) {
  // The folder part keeps its trailing separator, so folder plus completed base gives the whole
  // path again. Only base meets the rule: in "a.b/net" the dot of the folder does not count as an
  // extension.
  const size_t slash = name.find_last_of("/\\");
  const std::string_view folder = slash == std::string_view::npos ? std::string_view() : name.substr(0, slash + 1);
  const std::string_view base = name.substr(folder.size());
  std::string out(name);
  switch (rule) {
    case ExportExtension::NoShortExtension:
      return std::string(folder) + WithDefaultExtension(base, ext, ExtensionRule::NoShortExtension);
    case ExportExtension::FourthLastNotDot:
      return std::string(folder) + WithDefaultExtension(base, ext, ExtensionRule::FourthLastNotDot);
    case ExportExtension::LastFourNoDot: {
      // The last character counts too: a name ending in "." keeps it as it is.
      if (base.empty() || base.back() != '.')
        return std::string(folder) + WithDefaultExtension(base, ext, ExtensionRule::NoShortExtension);
      return out;
    }
  }
  // Reached only for a value that is none of the enumerators, since each case returns.
  return out;
}

WriteResult ExportFile::Open() {
  // The test comes first, so a name that cannot be written returns the test's own result and out_
  // is not opened.
  if (WriteResult tried = FileWriteTest(name_); !tried) return tried;
  return out_.open(name_, encoding_);
}

void ExportFile::Line(std::string_view text) {
  Put(text);
  out_.write(crlf_ ? "\r\n" : "\n");
}

void ExportFile::Put(std::string_view text) {
  // A label may hold a NUL byte, which no reader of these files takes.
  if (text.find('\0') == std::string_view::npos)
    out_.write(text);
  else
    out_.write(WithoutNul(text));
}

WriteResult ExportFile::Close() { return out_.close(); }

// ---------------------------------------------------------------- scene and numbers

Point3 VertexTo3D(const datav& d) {
  // The layout's y grows downwards and the scene's upwards, hence the swapped subtraction: a
  // vertex at (0.5, 0, 0.5) lands at (0, 3, 0), the middle of the cube's top face.
  return {(d.x - 0.5) * 6.0, (0.5 - d.y) * 6.0, (d.z - 0.5) * 6.0};
}

bool PlaceLineBody(Point3 head, Point3 tail, LineBody& body) {
  const Point3 D = head - tail;
  body.length = std::sqrt(D.x * D.x + D.y * D.y + D.z * D.z);
  // On this return only body.length has been set; mid and rotation still hold what the caller
  // passed in, so they must not be used.
  if (body.length <= 0.000001) return false;
  body.mid = {(head.x + tail.x) / 2, (head.y + tail.y) / 2, (head.z + tail.z) / 2};
  // The axis (0, 1, 0) x D, scaled so that short lines keep a usable axis.
  body.rotation[0] = 100.0 * D.z;
  body.rotation[1] = 0.0;
  body.rotation[2] = -100.0 * D.x;
  // c is the cosine of the angle between the y axis and D. The angle comes from the arctangent of
  // sine over cosine, so a c near 0 takes the right angle directly instead of dividing by it.
  const double c = D.y / body.length;
  double angle;
  if (std::fabs(c) < 0.000001) {
    angle = std::numbers::pi / 2;
  } else {
    // Rounding can push c * c just above 1, and max keeps the root from becoming NaN. For D = (3,
    // -3, 0), c is about -0.707, the arctangent gives -45 degrees, and adding pi turns that into
    // the wanted 135.
    angle = std::atan(std::sqrt(std::max(0.0, 1.0 - c * c)) / c);
    if (angle < 0) angle += std::numbers::pi;
  }
  body.rotation[3] = angle;
  // A line straight down comes here too: with c = -1 the arctangent is -0.0, which is not below 0,
  // so no pi was added. The sign of D.y tells the two directions apart.
  if (angle == 0.0) {
    // Straight up or straight down: the axis is zero, so turn about z.
    body.rotation[2] = 1.0;
    body.rotation[3] = D.y > 0 ? 0.0 : -3.14159;
  }
  return true;
}

namespace {
// The text of x in buffer when it fits there (the common case); 0 otherwise.
size_t FixedOnStack(double& x, int decimals, char (&buffer)[64]) {
  // x is a reference, so when this function returns 0 the caller's fallback formats the same
  // adjusted number.
  x = WrittenNumber(x);
  if (x == 0.0) x = 0.0;  // no "-0"
  // Written as a negated "less than" so that NaN is turned away as well. Below 1e15 with at most
  // 20 decimals a text has 15 digits, a sign, a point and 20 decimals at the longest, which fits
  // in the 64 characters.
  if (!(std::fabs(x) < 1e15) || decimals < 0 || decimals > 20) return 0;
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? static_cast<size_t>(r.ptr - buffer) : 0;
}
}  // namespace

std::string FW(double x, int width, int decimals) {
  char buffer[64];
  const size_t length = FixedOnStack(x, decimals, buffer);
  if (length == 0) return RealStr(x == 0.0 ? 0.0 : x, width, decimals);
  std::string out;
  // Width is a minimum: "1.50" in width 8 gets four blanks in front, while a longer text is
  // written in full.
  if (width > 0 && length < static_cast<size_t>(width)) out.assign(static_cast<size_t>(width) - length, ' ');
  out.append(buffer, length);
  return out;
}

void AppendF(std::string& out, double x, int decimals) {
  char buffer[64];
  const size_t length = FixedOnStack(x, decimals, buffer);
  if (length == 0) out += RealStr(x == 0.0 ? 0.0 : x, 0, decimals);
  else out.append(buffer, length);
}
std::string F(double x, int decimals) { return FW(x, 0, decimals); }

TColor NamedColourOrWhite(std::string_view name) { return ColorNameToTColor(name, ColourWhite); }

// ---------------------------------------------------------------- descriptions

std::optional<std::string> WordAfter(std::string_view text, std::string_view keyword) {
  const size_t at = text.find(keyword);
  if (at == std::string_view::npos) return std::nullopt;
  // Reading starts right behind the keyword. A keyword at the very end of text still yields a
  // value rather than nullopt, so callers must be ready for an empty word.
  size_t pos = at + keyword.size();
  std::string word;
  NextToken(text, pos, word);
  return word;
}

std::optional<std::string> VertexOptionWord(const net1& N, int32_t v, std::string_view keyword) {
  size_t at = FindVertexOption(N, v, keyword);
  // Position 0 means the keyword was not found; any other value is where reading goes on in the
  // same description.
  if (at == 0) return std::nullopt;
  std::string word;
  NextToken(VertexDescription(N, v), at, word);
  return word;
}

std::string_view VertexDescription(const net1& N, int32_t v) {
  // Vertices are numbered from 1, and a number outside 1..dimen or an empty slot gives "". The
  // view borrows the network's own string, so it must not outlive that description.
  if (v < 1 || v > N.dimen) return {};
  const datav* d = N.vd[static_cast<size_t>(v)];
  return d && d->opis ? std::string_view(*d->opis) : std::string_view();
}

std::string_view LineLabel(const lines& l) { return l.opis ? std::string_view(l.opis->op) : std::string_view(); }

// ---------------------------------------------------------------- vertex marks

std::string ClassSymbol(const DrawScene& scene, int32_t c) {
  const std::string& all = scene.settings->PartitionSymbols;
  std::vector<std::pair<size_t, size_t>> points;
  // Records the start and byte length of each character. A decoder that does not move on is
  // stepped over by one byte, so damaged text cannot hang the loop.
  for (size_t i = 0; i < all.size();) {
    const size_t from = i;
    DecodeUtf8At(all, i);
    if (i == from) ++i;
    points.emplace_back(from, i - from);
  }
  if (points.empty()) return {};
  const int64_t L = static_cast<int64_t>(points.size());
  // The second modulo brings negative classes into range: with five symbols, class 7 takes index 2
  // and class -1 takes index 4, the last one.
  const auto& p = points[static_cast<size_t>(((c % L) + L) % L)];
  return all.substr(p.first, p.second);
}

std::string VertexMarkPrefix(const DrawScene& s, int32_t v, const MarkPrefixStyle& style) {
  const DrawOptions& o = *s.options;
  const size_t vi = static_cast<size_t>(v);
  std::string prefix;
  if (o.VectorValues1 && s.labelVector) {
    const int dp = s.settings->DecimalPlaces;
    prefix = "[" + RealStr(s.labelVector->p[vi], 0, dp);
    if (s.labelSecondVector)
      prefix += "," + RealStr(s.labelSecondVector->p[vi], 0, dp);
    prefix += "]";
    prefix += style.vectorEnd;
  }
  if (s.secondPartition) {
    // The class parts are put in front of what is already there, so with all options on the order
    // is symbol, class number, then the bracketed vector values.
    const int32_t c = s.secondPartition->p[vi];
    if (o.PartitionClasses1)
      prefix = std::string(style.classOpen) + IntStr(c) + std::string(style.classClose) + prefix;
    if (o.ShapesBelongingtoPartitionClusters1)
      prefix = std::string(style.classOpen) + ClassSymbol(s, c) + std::string(style.classClose) + prefix;
  }
  return prefix;
}

std::string VertexLabelRange(const DrawScene& s, int32_t v) {
  const datav* d = s.network->vd[static_cast<size_t>(v)];
  if (!d) return {};
  // Positions count code points from 1, and a start below 1 is raised to 1. For the label "Anna",
  // 2 to 3 gives "nn"; a stop beyond the end just takes the rest.
  const int64_t start = std::max<int64_t>(s.state->LabelStart, 1);
  const int64_t stop = s.state->LabelStop;
  if (stop < start) return {};
  std::string out;
  size_t i = 0;
  for (int64_t k = 1; i < d->id.size() && k <= stop; ++k) {
    const size_t from = i;
    DecodeUtf8At(d->id, i);
    if (i == from) ++i;
    if (k >= start) out.append(d->id, from, i - from);
  }
  return out;
}

bool RelationDrawn(const DrawScene& s, const lines& l) {
  // A null set means that no choice of relations was made, so every relation counts as drawn.
  return !s.state->RelationsToDraw || s.state->RelationsToDraw->Contains(l.nnum);
}

double DrawnLineValueMax(const DrawScene& s, bool drawArcs, bool drawEdges) {
  // The small start value keeps the result above zero when no line is drawn or all values are 0,
  // so it can serve as a divisor. Values count by size: -4 weighs as much as 4.
  double most = 1e-7;
  ForEachLine(s.network, [&](const lines* l) {
    if ((l->edge ? drawEdges : drawArcs) && RelationDrawn(s, *l)) most = std::max(most, std::fabs(l->val));
  });
  return most;
}

}  // namespace omrex
