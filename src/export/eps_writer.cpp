/*
 * Writes one picture of a network as an EPS file. WriteEps first sends the lines and then the
 * vertices to a Body, a buffered scratch file, because the bounding box in the header is known
 * once the drawing has widened job.extent. It then writes the header, the PostScript procedures if
 * asked for, the background box, the body and the closing lines. Writer mirrors the graphics state
 * already written, so a definition goes out when its value changes. The names and operand orders
 * that Writer emits have to match the procedures in ProcedureLines and EpsPrologueLines.
 */
#include "export/eps_writer.h"
#include "export/export_values.h"

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "draw/colours.h"
#include "export/postscript_colours.h"
#include "model/core/network.h"
#include "model/formats/postscript_text.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr double kPi = std::numbers::pi;

std::string F(double x) { return RealStr(WrittenNumber(x), 8, 2); }  // the 8:2 format
// A font size as the 8:2 format writes it, never 0.00: a font scaled by 0 stops the
// interpreter at the first label it shows.
std::string FontSizeText(double x) {
  // WrittenNumber comes before the comparison, so the limit is tested on the value that F prints.
  // A size of 0.004 becomes 0.01 and -0.004 becomes -0.01.
  x = WrittenNumber(x);
  if (std::fabs(x) < 0.01) x = x < 0 ? -0.01 : 0.01;
  return F(x);
}
double Deg(double radians) { return radians * 180 / kPi; }

// Half to even, as the bounding box rounds.
long long RoundEven(double x) { return static_cast<long long>(std::nearbyint(x)); }

// The procedures a shape may name; any other procedure name draws an ellipse.
bool KnownProcedure(const std::string& proc) {
  // The name is written as a PostScript literal that fa executes, so each entry needs a procedure
  // of the same name in ProcedureLines. The comparison is case sensitive.
  static const char* const kProcs[] = {"ellipse", "box",   "diamond", "tria", "cross",  "empty",
                                       "house",   "man",   "woman",   "circle", "square",
                                       "helicopter"};
  for (const char* p : kProcs)
    if (proc == p) return true;
  return false;
}

// Strips blanks and tabs at both ends before the lookup, so " box " is found as box. An empty name
// falls back to ellipse.
std::string ShapeProcedure(const ShapeRecord& s) {
  std::string proc = s.proc;
  while (!proc.empty() && (proc.back() == ' ' || proc.back() == '\t')) proc.pop_back();
  while (!proc.empty() && (proc.front() == ' ' || proc.front() == '\t')) proc.erase(0, 1);
  return KnownProcedure(proc) ? proc : "ellipse";
}

// These three names are the dash patterns defined in the prologue. Another name would be undefined
// when the interpreter reaches it, so Solid replaces it.
std::string Pattern(const std::string& p) {
  return p == "Solid" || p == "Dots" || p == "Dashed" ? p : "Solid";
}

std::string ArrowType(const std::string& t) { return t == "B" ? "B" : "A"; }

bool EqualsNoCase(const std::string& a, const char* b) {
  const std::string_view bv(b);
  if (a.size() != bv.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(bv[i])))
      return false;
  return true;
}

// Widens the extent by the box a label line's text covers (Helvetica's widths are below
// 0.62 of the size on average), so that the ink stays inside a clipped bounding box.
void WidenByText(PageExtent& e, const std::string& text, double size, double angleDeg, double ax,
                 double ay, bool centred) {
  // Counts code points and not bytes, since a UTF-8 letter of two bytes still takes one place on
  // the page.
  size_t count = 0;
  for (size_t i = 0; i < text.size();) {
    DecodeUtf8At(text, i);
    ++count;
  }
  // Ten characters at size 15 give 0.62 * 15 * 10 = 93 points.
  const double w = 0.62 * size * static_cast<double>(count);
  const double left = centred ? -w / 2 : 0.0, right = left + w;
  // The centred case follows cl, which lowers the baseline by fos / 2.5 and shifts the text by
  // half its width. At size 15 the box runs from -6 - 3.75 = -9.75 to 9; uncentred text runs from
  // -3.75 to 15.
  const double low = centred ? -size / 2.5 - 0.25 * size : -0.25 * size, high = low + 1.25 * size;
  const double a = angleDeg * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
  // Rotates the four corners about the anchor, because the extremes of a turned box lie at its
  // corners.
  for (double x : {left, right})
    for (double y : {low, high}) e.Widen(ax + x * c - y * s, ay + x * s + y * c);
}

// The label's lines: the two characters "\n" split them.
std::vector<std::string> LabelLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t from = 0;
  // The loop runs at least once, so empty text gives one empty line, and text that ends with the
  // separator gives an empty last line.
  while (true) {
    const size_t at = text.find("\\n", from);
    lines.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 2;
  }
  return lines;
}

// Gives a remainder from 0 to b - 1 for a negative a too, where % alone would give a negative
// index: FloorMod(-1, 3) is (-1 + 3) % 3 = 2. b must be positive.
int FloorMod(int64_t a, int64_t b) { return static_cast<int>(((a % b) + b) % b); }

// Returns the object if it can be indexed by the vertices 1 to n, else null, which the callers
// treat as a partition that is not there. Vertices count from 1, so p needs at least n + 1
// elements.
template <class T>
const T* Sized(const T* obj, int32_t n) {
  return obj && obj->dimen >= n && obj->p.size() > static_cast<size_t>(n) ? obj : nullptr;
}

// The body file: lines buffered and written to a scratch file beside the picture's.
class Body {
 public:
  // errno is copied at once, before another library call can change it.
  explicit Body(const std::string& picture) : file_(OpenScratchFile(picture)) {
    if (!file_) error_ = errno;
  }
  ~Body() {
    if (file_) std::fclose(file_);
  }
  bool ok() const { return file_ && error_ == 0; }
  // Why the body was not written (errno); 0 while it is.
  int error() const { return error_; }
  void Line(const std::string& text) {
    // A label may hold a NUL byte, which PostScript readers do not take.
    if (text.find('\0') == std::string::npos)
      buffer_ += text;
    else
      buffer_ += WithoutNul(text);
    buffer_ += '\n';
    // Writes out at 1 MiB, so the text of a large network is not held in memory.
    if (buffer_.size() >= (1u << 20)) Flush();
  }
  // Copies the body into out, line by line.
  bool CopyTo(TextFileWriter& out) {
    Flush();
    if (!ok()) return false;
    // A stream has to be flushed or repositioned between writing and reading. The body is then
    // read from its first byte.
    if (std::fflush(file_) != 0 || std::fseek(file_, 0, SEEK_SET) != 0) {
      error_ = errno;
      return false;
    }
    std::string pending;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file_)) > 0) {
      // A chunk can end in the middle of a line. The unfinished tail stays in pending and is
      // completed by the next chunk.
      pending.append(chunk, got);
      size_t from = 0;
      for (size_t nl = pending.find('\n'); nl != std::string::npos; nl = pending.find('\n', from)) {
        out.writeLine(std::string_view(pending).substr(from, nl - from));
        from = nl + 1;
      }
      pending.erase(0, from);
    }
    if (!pending.empty()) out.writeLine(pending);
    if (std::ferror(file_)) error_ = EIO;
    return error_ == 0;
  }

 private:
  void Flush() {
    // errno is zeroed so that a failed fwrite which sets no errno is reported as EIO and not as
    // some older error. The first error sticks: later flushes write nothing but still empty the
    // buffer, so it does not grow without end.
    errno = 0;
    if (file_ && !buffer_.empty() && error_ == 0 &&
        std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size())
      error_ = errno != 0 ? errno : EIO;
    buffer_.clear();
  }
  std::FILE* file_ = nullptr;
  int error_ = 0;
  std::string buffer_;
};

// The running values of the writers.
struct Writer {
  ExportJob& job;
  Body& body;
  bool rgb = false;
  std::string curIc = "White", curBc = "Black";
  // These starting values equal the prologue's defaults. For q this matters: its definition is
  // skipped while a vertex has 0.5, even for vertex 1, so the two places must agree.
  double curBw = 1.0, curR = 5.0, curQ = 0.5, curFos = 15.0;
  std::string curFont = "Helvetica";
  // The vertex being drawn.
  double la = 0.0, lphi = 0.0, lr = 0.0, pageY = 0.0;
  // Set by SetVertexState and read by WriteVertexLabel and WriteClassSymbol for the same vertex.
  std::string vertexLabelColor;

  const DrawOptions& O() const { return *job.scene.options; }
  std::string Colour(const std::string& text, const char* fallback) const {
    return PostScriptColour(text, rgb, fallback);
  }
  double H() const { return job.req.pageHeight; }

  // ---- vertices
  void FontSizeLines(double size) {
    // Both lines are needed: selectfont sets the font for show, while cl reads fos itself to
    // centre the text vertically.
    curFos = size;
    body.Line("/fos  " + FontSizeText(size) + "  def ");
    body.Line("/" + curFont + " fos  selectfont");
  }

  // Has to run before the other vertex writers, which read la, lphi, lr, pageY and
  // vertexLabelColor from here. Vertex 1 writes ic, bc, bw and r even when they are unchanged,
  // since the background box, placed ahead of the body, redefines them.
  void SetVertexState(int32_t v) {
    const VertexDrawParams& p = job.vertexParams[static_cast<size_t>(v)];
    const int32_t n = job.Vertices();
    if (p.ic != curIc || v == 1) {
      curIc = p.ic;
      const std::string ic = Colour(p.ic, "White");
      body.Line("/ic { " + ic + " } def ");
      // In PostScript a line width of 0 still strokes the thinnest line the device can draw, so
      // the boundary takes the interior colour and disappears in the fill.
      if (p.bw == 0) body.Line("/bc { " + ic + " } def ");
    }
    if (p.bc != curBc || v == 1) {
      curBc = p.bc;
      if (p.bw > 0) body.Line("/bc { " + Colour(p.bc, "Black") + " } def ");
    }
    if (p.bw != curBw || v == 1) {
      curBw = p.bw;
      body.Line("/bw { " + F(p.bw) + " } def ");
    }
    vertexLabelColor = p.lc;
    const clu1* second = Sized(job.scene.secondPartition, n);
    if (O().SecondPartitionforFont1Visible && O().SecondPartitionforFont1 && second)
      vertexLabelColor = std::string(ColorNameToMageElement(
          second->p[static_cast<size_t>(v)], job.scene.settings->PartitionColors2).s);
    la = p.la;
    lphi = p.lphi;
    lr = p.lr;
    // Page y grows downwards and PostScript y upwards: on a page 600 high, y 100 becomes 500.
    pageY = H() - p.y;
    // An angle of 360 or more is relative to the direction from the point (0.5, 0.5) to the
    // vertex, and the label is placed in that direction too. With alpha 45 and la 370 the text
    // turns by 45 + 370 - 360 = 55 degrees and lphi is 45.
    if (la >= 360) {
      const datav* d = job.scene.network->vd[static_cast<size_t>(v)];
      const double alpha = d ? Deg(PolarAngle({d->x - 0.5, 0.5 - d->y})) : 0.0;
      la = alpha + la - 360;
      lphi = alpha;
    }
    if (p.r != curR || v == 1) {
      curR = p.r;
      body.Line("/r { " + F(p.r) + " } def ");
    }
    if (p.q != curQ) {
      curQ = p.q;
      // With q 0 the first corner of diamond would fall on its starting point, so a small positive
      // value is written. This line uses three decimals, because F would turn 0.001 into 0.00.
      body.Line(p.q <= 0 ? std::string("/q { 0.001 } def ") : "/q { " + RealStr(WrittenNumber(p.q), 8, 3) + " } def ");
    }
    double size = p.fos;
    const clu1* third = Sized(job.scene.thirdPartition, n);
    // The vertex's class is added to the default size: 10 with class 3 asks for 13, which then
    // goes through FontSizeInRange.
    if (O().UseThirdPartitionforFontSize1Visible && O().UseThirdPartitionforFontSize1 && third)
      size = FontSizeInRange(FieldValue(job.defaults->fos) + third->p[static_cast<size_t>(v)]);
    if (size != curFos) FontSizeLines(size);
    // A name that PostScriptFontName rejects leaves the previous font in force, and curFont keeps
    // naming the font that was really written.
    if (p.font != curFont && PostScriptFontName(p.font)) {
      curFont = p.font;
      body.Line("/" + curFont + " fos  selectfont");
    }
    // The larger size is used both ways, so an ellipse turned by phi still fits. Half the boundary
    // width is added because a stroke lies on both sides of its path: size 10 with width 2 reaches
    // 11.
    const double M = std::max(p.xsize, p.ysize), w = curBw / 2;
    job.extent.Widen(p.x - M - w, pageY - M - w);
    job.extent.Widen(p.x + M + w, pageY + M + w);
  }

  void WriteVertexShape(int32_t v) {
    const VertexDrawParams& p = job.vertexParams[static_cast<size_t>(v)];
    const std::string proc = ShapeProcedure(*p.shape);
    body.Line("% Vertex: " + IntStrW(v, 5));
    // These three are built straight from their sizes and collapse when one is 0. The ellipse
    // procedure deals with 0 itself by using 0.001.
    if ((p.xsize == 0 || p.ysize == 0) && (proc == "box" || proc == "diamond" || proc == "tria"))
      return;
    // fa takes the sizes, the angle and the place in this order. phi is held in radians, while the
    // rotate operator wants degrees.
    body.Line("/" + proc + " " + F(p.xsize) + " " + F(p.ysize) + " " + F(Deg(p.phi)) + " " +
              F(p.x) + " " + F(pageY) + " fa");
  }

  void WriteVertexLabel(int32_t v) {
    const VertexDrawParams& p = job.vertexParams[static_cast<size_t>(v)];
    const int32_t n = job.Vertices();
    const clu1* third = Sized(job.scene.thirdPartition, n);
    // Class 0 in the third partition hides the label; it does not mean the default size.
    if (O().UseThirdPartitionforFontSize1Visible && O().UseThirdPartitionforFontSize1 && third &&
        third->p[static_cast<size_t>(v)] == 0)
      return;
    std::string text = VertexLabelText(job.scene, v, job.req.markMode);
    if (text.empty()) return;
    if (text.back() == ']' && job.req.markMode != MarkLabels && job.req.markMode != MarkNumbers)
      text += ' ';
    // The anchor lies lr away from the centre at the angle lphi, counterclockwise because pageY
    // grows upwards.
    double ax = p.x + lr * std::cos(lphi * kPi / 180);
    double ay = pageY + lr * std::sin(lphi * kPi / 180);
    body.Line("% Label: " + IntStrW(v, 5));
    const std::string colour = Colour(vertexLabelColor, "Black");
    const std::vector<std::string> lines = LabelLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
      // With lr 0 the text is centred on the vertex by cl; otherwise l starts it at the anchor.
      body.Line("(" + PostScriptString(lines[i]) + ") " + colour + " " + F(la) + " " + F(ax) +
                " " + F(ay) + (lr != 0 ? "     l" : "    cl"));
      WidenByText(job.extent, lines[i], curFos, la, ax, ay, lr == 0);
      if (i + 1 < lines.size()) {
        // Steps one font size at right angles to the text: at angle 0 the next line goes straight
        // down, at 90 it goes to the right.
        ay -= curFos * std::cos(la * kPi / 180);
        ax += curFos * std::sin(la * kPi / 180);
      }
    }
    if (lr != 0) job.extent.Widen(ax, ay);
  }

  void WriteClassSymbol(int32_t v) {
    const VertexDrawParams& p = job.vertexParams[static_cast<size_t>(v)];
    const int32_t n = job.Vertices();
    const clu1* second = Sized(job.scene.secondPartition, n);
    if (!(O().PartitionClasses1 || O().ShapesBelongingtoPartitionClusters1) || !second) return;
    const OptionsModel& settings = *job.scene.settings;
    const int32_t c = second->p[static_cast<size_t>(v)];
    std::string colour = vertexLabelColor;
    const clu1* third = Sized(job.scene.thirdPartition, n);
    const clu1* current = Sized(job.currentPartition, n);
    if (O().UseThirdPartitionforColorofSymbols1 && third) {
      colour = std::string(
          ColorNameToMageElement(third->p[static_cast<size_t>(v)], settings.PartitionColors2).s);
    } else if (job.req.withPartition && current) {
      // A class whose colour index is listed here gets a White symbol in place of the label
      // colour.
      static constexpr int kDark[] = {4, 8, 9, 12, 13, 14, 18, 33, 35, 37, 39};
      // FloorMod keeps a negative class, or one beyond the palette, inside its rows.
      const int index = settings.PartitionColors[static_cast<size_t>(
          FloorMod(current->p[static_cast<size_t>(v)], PaletteRows))];
      if (std::find(std::begin(kDark), std::end(kDark), index) != std::end(kDark)) colour = "White";
    }
    const std::string proc = ShapeProcedure(*p.shape);
    const double factor = proc == "tria"                    ? 0.3
                          : proc == "man" || proc == "woman" ? 1.0
                          : proc == "house" || proc == "diamond" ? 0.6
                                                                 : 0.9;
    const double symbolSize = FieldValue(job.defaults->SymbolSize);
    // A negative SymbolSize is the font size itself, so -12 gives 12. Otherwise the size follows
    // the smaller side: an ellipse of 10 by 20 with SymbolSize 0.8 gives 10 * 0.9 * 1.8 * 0.8 =
    // 12.96.
    const double size = symbolSize < 0 ? -symbolSize
                                       : std::min(p.xsize, p.ysize) * factor * 1.8 * symbolSize;
    // Written this way round, the test also stops a NaN, which size <= 0 would let through.
    if (!(size > 0)) return;
    if (size != curFos) FontSizeLines(size);
    std::string text;
    if (O().PartitionClasses1) {
      text = IntStr(c);
    } else {
      std::vector<std::string> symbols;
      const std::string& all = settings.PartitionSymbols;
      // DecodeUtf8At moves i past one character, so the string is cut between characters and not
      // inside one.
      for (size_t i = 0; i < all.size();) {
        const size_t start = i;
        DecodeUtf8At(all, i);
        symbols.push_back(all.substr(start, i - start));
      }
      if (symbols.empty()) {
        text = IntStr(c);
      } else {
        // Classes wrap round the symbols: with three symbols class 5 takes the third (5 % 3 = 2),
        // and so does class -1.
        const std::string& one = symbols[static_cast<size_t>(FloorMod(c, static_cast<int64_t>(symbols.size())))];
        size_t at = 0;
        const char32_t code = DecodeUtf8At(one, at);
        // A symbol outside ASCII is replaced by the class number.
        text = code > 127 ? IntStr(c) : EntityEscape(one);
      }
    }
    body.Line("(" + PostScriptString(text) + ") " + Colour(colour, "Black") + " " + F(Deg(p.phi)) +
              " " + F(p.x) + " " + F(pageY) + " cl");
  }

  // The shape comes before the texts so that its fill does not cover the vertex's own label and
  // symbol. A vertex drawn later can still cover those of an earlier one.
  void VertexPass() {
    const int32_t n = job.Vertices();
    const bool labels = job.req.markMode == MarkLabels || job.req.markMode == MarkNumbers ||
                        O().PartitionClasses1 || O().VectorValues1 ||
                        O().ShapesBelongingtoPartitionClusters1;
    const std::vector<uint8_t>& marks = job.scene.clusterMarks;
    for (int32_t v = 1; v <= n; ++v) {
      SetVertexState(v);
      WriteVertexShape(v);
      if (!labels) continue;
      // An unmarked vertex loses its label but keeps its class symbol.
      const bool outside = job.req.markClusterOnly && !marks.empty() && !marks[static_cast<size_t>(v)];
      if (!outside) WriteVertexLabel(v);
      WriteClassSymbol(v);
    }
  }

  // ---- lines
  LineDrawParams lp;

  // Builds the operands of a, sa, e, se and de: width, colour, pattern, then the points with the
  // terminal end first. The start comes last because the procedures begin with moveto, which takes
  // the two numbers on top of the stack.
  std::string Geometry(bool arc, const Chord& chord) {
    LineGeometry& g = lp.g;
    std::string s = arc ? F(lp.arcWidth) + " " + Colour(lp.arcColor, "Black")
                        : F(lp.edgeWidth) + " " + Colour(lp.edgeColor, "Black");
    s += " " + Pattern(lp.pattern) + " ";
    if (g.Straight()) {
      s += F(g.x2) + " " + F(g.y2) + " " + F(g.x1) + " " + F(g.y1);
      s += arc ? "    sa" : (g.k1 == -4 ? "    de" : "    se");
      return s;
    }
    const Bezier b = LineBezier(g, chord);
    s += F(b.p1.x) + " " + F(b.p1.y) + " " + F(b.p2.x) + " " + F(b.p2.y) + " " + F(g.x2) + " " +
         F(g.y2) + " " + F(g.x1) + " " + F(g.y1) + (arc ? "     a" : "     e");
    if (g.k1 >= 0) WidenExtentByBezier(b, job.extent);
    return s;
  }

  // Goes in front of the operands of a or sa. Those leave the name, size and angle on the stack
  // until the path is stroked and then run the named procedure at the end point.
  std::string ArrowHead(double angle) {
    return "/Arrow" + ArrowType(lp.arrowType) + " " + F(lp.g.arrowSize) + " " + F(angle) + " ";
  }

  std::string Ends() const { return IntStrW(lp.from, 5) + " " + IntStrW(lp.to, 5); }

  void WriteEdge() {
    body.Line((lp.g.k1 == -4 ? "% DoubleEdge: " : "% Edge: ") + Ends());
    body.Line(Geometry(false, LineChord(lp.g)));
  }

  void WriteArc() {
    body.Line("% Arc: " + Ends());
    // Has to come before Geometry, which reads lp.g and so draws the line up to the end as this
    // call leaves it.
    const LinePoint at = PullBackArcEnd(lp.g, true);
    body.Line(ArrowHead(at.arrowAngle) + Geometry(true, at.chord));
  }

  // The arrow alone at a point the line collapsed to.
  void ArrowOnly(double angle) {
    // Expects both ends of lp.g at the arrow's point. With the control arms at 0 too, the path has
    // no length, so the arrow head is what gets painted.
    lp.g.a1 = lp.g.a2 = 0;
    body.Line(ArrowHead(angle) + Geometry(true, LineChord(lp.g)));
  }

  void WriteStraightArrowAt() {
    const LinePoint at = StraightPointAtPosition(lp.g, lp.ap);
    ArrowOnly(at.arrowAngle);
  }

  void WriteBezierArrowAt() {
    const LinePoint at = BezierPointAtPosition(lp.g, lp.ap);
    ArrowOnly(at.arrowAngle);
  }

  // ---- oval lines
  RealPoint OvalCorner() const {
    return lp.g.k2 > 0 ? RealPoint{lp.g.x2, lp.g.y1} : RealPoint{lp.g.x1, lp.g.y2};
  }

  // oe rounds the corner with arct. When start, corner and end lie on one line there is nothing to
  // round, and it draws straight through the corner.
  void OvalLine() {
    const RealPoint C = OvalCorner();
    const double r = std::fabs(lp.g.k2);
    body.Line("% Oval Edge: " + Ends());
    body.Line(F(lp.edgeWidth) + " " + Colour(lp.edgeColor, "Black") + " " + Pattern(lp.pattern) +
              " " + F(r) + " " + F(C.x) + " " + F(C.y) + " " + F(lp.g.x2) + " " + F(lp.g.y2) +
              " " + F(lp.g.x1) + " " + F(lp.g.y1) + "    oe");
  }

  void WriteOvalArc() {
    body.Line("% OvalArc: " + Ends());
    const RealPoint start{lp.g.x1, lp.g.y1};
    const RealPoint C = OvalCorner();
    // The corner stands in for the start while the end is pulled back, so the arrow follows the
    // last leg and not the diagonal. The real start must be back before OvalLine, which derives
    // the corner from it.
    lp.g.x1 = C.x;
    lp.g.y1 = C.y;
    const LinePoint at = PullBackArcEnd(lp.g, true);
    lp.g.x1 = start.x;
    lp.g.y1 = start.y;
    OvalLine();
    lp.g.x1 = lp.g.x2;
    lp.g.y1 = lp.g.y2;
    body.Line("% Arc: " + Ends());
    ArrowOnly(at.arrowAngle);
  }

  // The point at position p along the oval line (from its terminal end).
  LinePoint OvalPointAtPosition(double p) {
    LineGeometry& g = lp.g;
    const RealPoint C = OvalCorner();
    const RealPoint P1{g.x1, g.y1}, P2{g.x2, g.y2};
    const double r = std::fabs(g.k2);
    // The legs run along the axes, so |dx| + |dy| is the length of a leg. The rounding takes r
    // from both legs and adds a quarter circle. From (0, 0) to (100, 50) with k2 10 the parts are
    // 90, 15.71 and 40, together 145.71.
    const double gl = std::fabs(C.x - P1.x) + std::fabs(C.y - P1.y) - r;
    const double h = kPi * r / 2;
    const double l = std::fabs(C.x - P2.x) + std::fabs(C.y - P2.y) - r;
    const double total = gl + h + l;
    // Below 1, p is a fraction of the length; from 1 on it is a distance. Both count back from the
    // terminal end. In the example above p 0.5 gives 72.85, which is 17.15 beyond the last leg and
    // the curve and lands at (72.85, 0); p 20 lands at (100, 30).
    const double m = p < 1 ? p * total : p;
    auto unit = [](RealPoint a, RealPoint b) {
      const double dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
      return len > 0 ? RealPoint{dx / len, dy / len} : RealPoint{0, 0};
    };
    const RealPoint u1 = unit(P1, C), u2 = unit(C, P2);  // directions of the two legs
    RealPoint at;
    double direction = 0.0;
    if (m < l) {
      at = {P2.x - m * u2.x, P2.y - m * u2.y};
      direction = PolarAngle(u2);
    } else if (m <= l + h) {
      // On the quarter circle from A (r before C) to B (r after C), s before B.
      const double s = m - l;
      const RealPoint A{C.x - r * u1.x, C.y - r * u1.y};
      const RealPoint centre{A.x + r * u2.x, A.y + r * u2.y};
      const double a0 = PolarAngle({A.x - centre.x, A.y - centre.y});
      const double turn = u1.x * u2.y - u1.y * u2.x >= 0 ? 1.0 : -1.0;  // left or right turn
      // At s 0 the angle is a quarter turn past A, which is B; at s = h it is back at A. The test
      // on r avoids dividing by 0 when the corner is not rounded.
      const double angle = a0 + turn * (kPi / 2 - (r > 0 ? s / r : 0.0));
      at = {centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)};
      direction = angle + turn * kPi / 2;
    } else {
      const double s = m - l - h;
      const RealPoint A{C.x - r * u1.x, C.y - r * u1.y};
      at = {A.x - s * u1.x, A.y - s * u1.y};
      direction = PolarAngle(u1);
    }
    // Collapses the line to the point found, so OvalLine has to be called before this method.
    g.x1 = g.x2 = at.x;
    g.y1 = g.y2 = at.y;
    LinePoint result;
    result.direction = direction;
    // The arrow procedures draw their tip towards negative x, so the head is turned half a circle
    // from the direction of travel.
    result.arrowAngle = WrapAngle360(Deg(direction + kPi));
    return result;
  }

  void WriteOvalArcArrowAt() {
    body.Line("% OvalArc: " + Ends());
    OvalLine();
    const LinePoint at = OvalPointAtPosition(lp.ap);
    ArrowOnly(at.arrowAngle);
  }

  // ---- circular lines
  struct Circle {
    RealPoint centre;
    double R = 0.0, start = 0.0, end = 0.0;  // degrees in [0, 360)
  };
  Circle CircleThroughEnds() const {
    const LineGeometry& g = lp.g;
    const RealPoint M{(g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2};
    const Chord c = LineChord(g);
    Circle k;
    // No circle through both ends has a radius below half the chord, so a smaller k2 is raised.
    // With a chord of 60, k2 20 becomes 30 and the centre is the midpoint, while k2 50 puts the
    // centre sqrt(2500 - 900) = 40 away from the chord, on the side given by its sign.
    k.R = std::max(c.length / 2, std::fabs(g.k2));
    const double s = SignOfDouble(g.k2);
    const double off = s * std::sqrt(std::max(0.0, k.R * k.R - (c.length / 2) * (c.length / 2)));
    k.centre = {M.x - off * std::sin(c.direction), M.y + off * std::cos(c.direction)};
    k.start = WrapAngle360(Deg(PolarAngle({g.x1 - k.centre.x, g.y1 - k.centre.y})));
    k.end = WrapAngle360(Deg(PolarAngle({g.x2 - k.centre.x, g.y2 - k.centre.y})));
    // ce draws counterclockwise from start to end, so swapping the angles gives the other of the
    // two arcs between the same points.
    if (g.k1 == -3) std::swap(k.start, k.end);
    return k;
  }

  void CircularPath(const Circle& k, bool arcHeader) {
    if (!arcHeader) body.Line("% Circular Edge: " + Ends());
    body.Line(F(lp.edgeWidth) + " " + Colour(lp.edgeColor, "Black") + " " + Pattern(lp.pattern) +
              " " + F(k.centre.x) + " " + F(k.centre.y) + " " + F(k.R) + " " + F(k.start) + " " +
              F(k.end) + "  ce");
    // An arc across 0 degrees gets its end one turn later, which is why the tests below also look
    // at angles above 360. From 300 to 60 becomes 300 to 420; that passes 360 but none of the
    // other tested angles, so the extent grows to the right.
    const double end = k.end < k.start ? k.end + 360 : k.end;
    auto passes = [&](double a) { return k.start <= a && a <= end; };
    if (passes(180) || passes(540)) job.extent.WidenX(k.centre.x - k.R);
    if (passes(360)) job.extent.WidenX(k.centre.x + k.R);
    if (passes(270) || passes(630)) job.extent.WidenY(k.centre.y - k.R);
    if (passes(90) || passes(450)) job.extent.WidenY(k.centre.y + k.R);
  }

  // The point at a distance before the terminal end (the arrow's back-off, or ap).
  LinePoint CirclePointAtPosition(const Circle& k, bool atEnd, double p) {
    const double start = k.start * kPi / 180;
    double end = k.end * kPi / 180;
    if (end < start) end += 2 * kPi;
    const double A = (end - start) * k.R;
    double distance = 0.0;
    if (atEnd) {
      const double D = ArrowBackoff(lp.g.arrowSize, lp.g.bw2, true);
      const double ratio = k.R > 0 ? std::min(D / (2 * k.R), 1.0) : 1.0;
      // D is a straight distance, so it is turned into arc length: a chord D spans 2R * asin(D /
      // 2R), with asin expressed through atan. For R 50 and D 50 that is 100 * asin(0.5) = 52.36.
      // A ratio of 1 would divide by 0 and takes the whole arc instead.
      distance = ratio >= 1.0 ? A : 2 * k.R * std::atan(ratio / std::sqrt(1 - ratio * ratio));
    } else {
      distance = p < 1 ? p * A : p;
    }
    // The angle travelled from the line's start, which lies at k.start, or at k.end when the
    // angles were swapped for k1 -3.
    const double along = k.R > 0 ? (A - distance) / k.R : 0.0;
    const double angle = lp.g.k1 == -3 ? end - along : start + along;
    const RealPoint at{k.centre.x + k.R * std::cos(angle), k.centre.y + k.R * std::sin(angle)};
    // Moves the terminal end alone. A caller that places an arrow or a label here copies it to x1
    // and y1.
    lp.g.x2 = at.x;
    lp.g.y2 = at.y;
    LinePoint r;
    r.arrowAngle = WrapAngle360(WrapAngle360(Deg(angle) + (lp.g.k1 == -3 ? 90 : 270)));
    r.direction = (r.arrowAngle - 180) * kPi / 180;
    return r;
  }

  void WriteCircularArc(bool atPosition) {
    body.Line("% CircularArc: " + Ends());
    // Taken before the end is moved, because a circle computed from the shortened line would have
    // another centre.
    const Circle whole = CircleThroughEnds();
    LinePoint at;
    if (atPosition) {
      CircularPath(whole, true);
      at = CirclePointAtPosition(whole, false, lp.ap);
    } else {
      at = CirclePointAtPosition(whole, true, 0);
      Circle shortened = whole;
      // The same circle up to the moved end (its start when the other arc is drawn).
      const double moved =
          WrapAngle360(Deg(PolarAngle({lp.g.x2 - whole.centre.x, lp.g.y2 - whole.centre.y})));
      if (lp.g.k1 == -3) shortened.start = moved;
      else shortened.end = moved;
      CircularPath(shortened, true);
    }
    lp.g.x1 = lp.g.x2;
    lp.g.y1 = lp.g.y2;
    ArrowOnly(at.arrowAngle);
  }

  void WriteDoubleArc() {
    body.Line("% DoubleArc: " + Ends());
    const LinePoint at = PullBackArcEnd(lp.g, true);
    WriteEdge();
    lp.g.x1 = lp.g.x2;
    lp.g.y1 = lp.g.y2;
    body.Line("% Arc: " + Ends());
    ArrowOnly(at.arrowAngle);
  }

  void WriteLineLabel() {
    // The position functions change lp.g. LinePass draws the line after its label, so the geometry
    // is saved here and put back at the end.
    const LineGeometry kept = lp.g;
    LinePoint at;
    const double k1 = lp.g.k1;
    if (k1 == -1) {
      at = OvalPointAtPosition(lp.lp);
    } else if (k1 == -2 || k1 == -3) {
      const Circle k = CircleThroughEnds();
      at = CirclePointAtPosition(k, false, lp.lp);
      lp.g.x1 = lp.g.x2;
      lp.g.y1 = lp.g.y2;
      at.direction = (at.arrowAngle - 180) * kPi / 180;
    } else if (!lp.g.Straight()) {
      at = BezierPointAtPosition(lp.g, lp.lp);
    } else {
      at = StraightPointAtPosition(lp.g, lp.lp);
    }
    const double delta = at.direction;
    // The offset angle llphi is relative to the line's direction: 90 puts the label on the left of
    // a line seen along its direction.
    double ax = lp.g.x1 + lp.llr * std::cos(lp.llphi * kPi / 180 + delta);
    double ay = lp.g.y1 + lp.llr * std::sin(lp.llphi * kPi / 180 + delta);
    job.extent.Widen(ax, ay);
    body.Line("% Label: ");
    // The reverse of the vertex labels: below 360 the angle is relative to the line, from 360 on
    // it is fixed. With a line at 30 degrees, lla 0 gives 30 and lla 370 gives 10.
    const double alpha = lp.lla >= 360 ? lp.lla - 360 : lp.lla + Deg(delta);
    const std::string colour = Colour(lp.llc, "Black");
    for (const std::string& line : LabelLines(lp.label)) {
      body.Line("(" + PostScriptString(line) + ") " + colour + " " + F(alpha) + " " + F(ax) + " " +
                F(ay) + "    cl");
      WidenByText(job.extent, line, curFos, alpha, ax, ay, true);
      ay -= lp.lfos * std::cos(alpha * kPi / 180);
      ax += lp.lfos * std::sin(alpha * kPi / 180);
    }
    lp.g = kept;
  }

  void LinePass() {
    SetLineDefaults(job, lp);
    lp.lfont = "Helvetica";
    ParallelLines parallel(*job.scene.network);
    ForEachLine(job.scene.network, [&](linesp l) {
      if (!LineDrawn(job, *l)) return;
      ResolveLineDrawParams(job, *l, parallel, lp);
      // Written before the line, which is therefore painted over its label where the two meet.
      if (!lp.label.empty()) WriteLineLabel();
      const double k1 = lp.g.k1;
      const bool arc = !l->edge;
      const bool atPosition = lp.ap != 0;
      // A negative k1 is a code for the kind of line: -1 oval, -2 and -3 the two arcs of a circle,
      // -4 double. The last branches take the straight and Bezier lines.
      if (k1 == -1) {
        if (atPosition) WriteOvalArcArrowAt();
        else if (arc) WriteOvalArc();
        else {
          OvalLine();
        }
      } else if (k1 == -2 || k1 == -3) {
        if (atPosition) WriteCircularArc(true);
        else if (arc) WriteCircularArc(false);
        else CircularPath(CircleThroughEnds(), false);
      } else if (k1 == -4) {
        if (!arc) WriteEdge();
        else if (!atPosition) WriteDoubleArc();
        else {
          WriteEdge();
          WriteStraightArrowAt();
        }
      } else if (!atPosition || !arc) {
        if (arc) WriteArc();
        else WriteEdge();
      } else {
        // The arc drawn as an edge in the arc's width and colour, then its arrow at ap.
        const double width = lp.edgeWidth;
        const std::string colour = lp.edgeColor;
        lp.edgeWidth = lp.arcWidth;
        lp.edgeColor = lp.arcColor;
        WriteEdge();
        lp.edgeWidth = width;
        lp.edgeColor = colour;
        if (lp.g.Straight()) WriteStraightArrowAt();
        else WriteBezierArrowAt();
      }
    });
  }
};

// The procedures take their operands from the stack, so their order has to agree with the strings
// Writer builds. fa notes the depth of the stack below its operands and pops whatever is left
// afterwards, because shapes such as circle and square do not use the two sizes. a and sa fetch
// the arrow's name from under the path data with 6 -1 roll once the line is stroked.
std::vector<std::string> ProcedureLines(bool signature) {
  std::vector<std::string> p = {
      "% labels",
      "  /l { gsave moveto rotate c show grestore } def",
      "  /cl { gsave moveto rotate c dup stringwidth exch -2 div exch fos add -2.5 div rmoveto",
      "        show grestore } def",
      "% arrows",
      "  /arrowA { newpath -10 0 moveto 15 h lineto d 0 lineto 15 h neg lineto closepath",
      "            gsave fill grestore 0.1 setlinewidth 0 setlinejoin stroke } def",
      "  /arrowB { /Bl h h mul 625 add sqrt def /Bd o Bl mul h div 10 sub def",
      "            /Bg h o Bl mul 25 div sub def",
      "            newpath 15 h moveto -10 0 lineto 15 h neg lineto 15 Bg neg lineto",
      "            Bd 0 lineto 15 Bg lineto closepath",
      "            gsave fill grestore 0.1 setlinewidth [] 0 setdash stroke } def",
      "  /ArrowA { gsave translate pop rotate 0.2 mul dup scale arrowA grestore } def",
      "  /ArrowB { gsave translate pop rotate 0.2 mul dup scale arrowB grestore } def",
      "% vertex",
      "  /v { gsave newpath 0 360 arc closepath gsave c fill grestore setlinewidth c stroke",
      "       grestore } def",
      "% edge",
      "  /e { gsave newpath moveto curveto setdash c setlinewidth stroke grestore } def",
      "% oval edge",
      "  /oe { gsave newpath 2 copy /Oy1 exch def /Ox1 exch def moveto",
      "        /Oy2 exch def /Ox2 exch def /Ov1 exch def /Ou1 exch def /Or exch def",
      "        Ou1 Ox1 sub Oy2 Ov1 sub mul Ov1 Oy1 sub Ox2 Ou1 sub mul sub abs 1e-9 gt",
      "        { Ou1 Ov1 Ox2 Oy2 Or *arct } { Ou1 Ov1 lineto } ifelse Ox2 Oy2 lineto",
      "        setdash c setlinewidth stroke grestore } def",
      "% circular edge",
      "  /ce { gsave newpath arc setdash c setlinewidth stroke grestore } def",
      "% straight edge",
      "  /se { gsave newpath moveto lineto setdash c setlinewidth stroke grestore } def",
      "% double edge",
      "  /de { gsave newpath moveto lineto setdash c dup 5.5 mul setlinewidth",
      "        gsave stroke grestore 3 mul setlinewidth White c stroke grestore } def",
      "% arc",
      "  /a { gsave newpath moveto curveto currentpoint /Ay exch def /Ax exch def",
      "       setdash c dup setlinewidth stroke [] 0 setdash Ax Ay 6 -1 roll cvx exec",
      "       grestore } def",
      "% straight arc",
      "  /sa { gsave newpath moveto 2 copy lineto /Ay exch def /Ax exch def",
      "        setdash c dup setlinewidth stroke [] 0 setdash Ax Ay 6 -1 roll cvx exec",
      "        grestore } def",
      "  /fillstroke { gsave ic c fill grestore bw setlinewidth bc c stroke } def",
      "% circle",
      "  /circle { newpath 0 0 10 0 360 arc closepath fillstroke } def",
      "% square",
      "  /square { newpath -10 -10 moveto 10 -10 lineto 10 10 lineto -10 10 lineto closepath",
      "            fillstroke } def",
      "% cross",
      "  /cross { newpath 0 -10 moveto 0 10 lineto -10 0 moveto 10 0 lineto",
      "           bw setlinewidth bc c stroke } def",
      "% box",
      "  /box { /Sb exch def /Sa exch def newpath 0 Sb neg moveto",
      "         Sa Sb neg Sa Sb r *arct Sa Sb Sa neg Sb r *arct",
      "         Sa neg Sb Sa neg Sb neg r *arct Sa neg Sb neg Sa Sb neg r *arct",
      "         closepath fillstroke } def",
      "% triangle",
      "  /tria { /Sb exch def /Sa exch def newpath Sa -2 div Sb -2 div moveto",
      "          Sa 2 div Sb -2 div lineto 0 Sb 2 div lineto closepath fillstroke } def",
      "% diamond",
      "  /diamond { /Sb exch def /Sa exch def newpath 0 Sb moveto",
      "             Sa q mul neg Sb Sa neg 0 r *arct Sa neg 0 Sa q mul neg Sb neg r *arct",
      "             Sa q mul neg Sb neg Sa q mul Sb neg r *arct Sa q mul Sb neg Sa 0 r *arct",
      "             Sa 0 Sa q mul Sb r *arct Sa q mul Sb 0 Sb r *arct",
      "             closepath fillstroke } def",
      "% ellipse",
      "  /ellipse { dup 0 eq { pop 0.001 } if exch dup 0 eq { pop 0.001 } if exch",
      "             matrix currentmatrix 3 1 roll scale newpath 0 0 1 0 360 arc closepath",
      "             setmatrix fillstroke } def",
      "% helicopter",
      "  /helicopter { gsave ic c -8 -3 translate 16 6 scale 16 6 true [16 0 0 -6 0 6]",
      "                {<ddff00ff541f8003fbf9001e>} imagemask grestore } def",
      "% man",
      "  /man { /Ma exch def /Mb exch def",
      "         /Mc 0.3762 Ma mul def /Md 4.1 Mb mul def /Me 5.4 Mb mul def /Mf 1.1 Mb mul def",
      "         /Mg 1.15 Ma mul def /Mh 2.7 Mb mul def /Mi 1.4 Mb mul def /Mj 2.075 Ma mul def",
      "         /Mk -0.6 Mb mul def /Ml 0.475 Mb mul def /Mm 1.475 Ma mul def",
      "         /Mn 2.4 Mb mul def /Mo 0.125 Ma mul def /Mp 0.725 Ma mul def",
      "         /Mq -5.875 Mb mul def /Mr 0.625 Mb mul def /Ms -1.075 Ma mul def",
      "         /Mt 0.1 Mb mul def",
      "         newpath Mc Md moveto 0 Me Mf 290 250 arc Mc neg Md lineto",
      "         Mg neg Mh Mi 90 180 arc Mj neg Mk Ml 180 360 arc Mm neg Mn Mo 180 0 arcn",
      "         Mp neg Mq Mr 180 360 arc 0 Ms Mt 180 0 arcn Mp Mq Mr 180 360 arc",
      "         Mm Mn Mo 180 0 arcn Mj Mk Ml 180 360 arc Mg Mh Mi 0 90 arc Mc Md lineto",
      "         closepath fillstroke } def",
      "% woman",
      "  /woman { /Ma exch def /Mb exch def",
      "           /Mc 0.3762 Ma mul def /Md 4.1 Mb mul def /Me 5.4 Mb mul def /Mf 1.1 Mb mul def",
      "           /Mi 1.4 Mb mul def /Mg 0.75 Ma mul def /Mh 2.9 Mb mul def /Mj 2.56 Ma mul def",
      "           /Mk 0.007 Mb mul def /Ml 0.42 Mb mul def /Mm 1.28 Ma mul def",
      "           /Mn 2.80 Mb mul def /Mo 1.08 Ma mul def /Mp 2.50 Ma mul def",
      "           /Mq -2.2 Mb mul def /Mr 1.15 Ma mul def /Ms 0.65 Ma mul def",
      "           /Mt -5.88 Mb mul def /Mu 0.5 Mb mul def /Mv 0.15 Mb mul def",
      "           newpath Mc Md moveto 0 Me Mf 290 250 arc Mc neg Md lineto",
      "           Mg neg Mh Mi 90 162 arc Mj neg Mk Ml 162 342 arc",
      "           Mm neg Mn lineto Mo neg Mn lineto Mp neg Mq lineto Mr neg Mq lineto",
      "           Ms neg Mt Mu 180 360 arc Mv neg Mq lineto Mv Mq lineto Ms Mt Mu 180 360 arc",
      "           Mr Mq lineto Mp Mq lineto Mo Mn lineto Mm Mn lineto",
      "           Mj Mk Ml 198 18 arc Mg Mh Mi 18 90 arc Mc Md lineto closepath fillstroke } def",
      "% house",
      "  /house { /Sb exch def /Sa exch def newpath 0 Sb moveto Sa neg 0.4 Sb mul lineto",
      "           Sa neg 0.3 Sb mul lineto -0.7 Sa mul 0.3 Sb mul lineto -0.7 Sa mul Sb neg lineto",
      "           0.7 Sa mul Sb neg lineto 0.7 Sa mul 0.3 Sb mul lineto Sa 0.3 Sb mul lineto",
      "           Sa 0.4 Sb mul lineto closepath fillstroke } def",
      "% empty",
      "  /empty { } def",
      "% figure scaled:   x_size y_size phi x y  fs",
      "  /fs { gsave translate rotate scale cvx exec grestore } def",
      "% figure absolute: x_size y_size phi x y  fa",
      "  /fa { gsave translate rotate 3 -1 roll count 3 sub /Fdepth exch def cvx exec",
      "        count Fdepth sub { pop } repeat grestore } def",
  };
  // The signature is drawn through fa, and its scale takes the two sizes: with 0.18 the font of 40
  // appears at 7.2 points.
  if (signature) {
    p.push_back("% signature");
    p.push_back("  /signature { scale /Helvetica-Bold 40 selectfont 0 0 moveto Gray50 c");
    p.push_back("               (Omrex) show } def");
  }
  return p;
}

}  // namespace

// Defines the names in two dictionaries, ColorDict and GraphPic. WriteEps opens both again in
// front of the drawing, so a picture without its own prologue depends on one that was given
// earlier.
std::vector<std::string> EpsPrologueLines(bool rgb, bool signature) {
  std::vector<std::string> out = {"%!PS",
                                  "% Color Dictionary / adapted from color.pro",
                                  "% Graph Dictionary / drawing graphs",
                                  "% --------------------------------------------",
                                  "% Torvisen Kravenot",
                                  "%",
                                  "",
                                  "/ColorDict 150 dict def",
                                  "",
                                  "ColorDict begin",
                                  " /B {bind def} def"};
  for (std::string& line : ColorDictLines(rgb)) out.push_back(std::move(line));
  // arct belongs to language level 2. On level 1 the arct* procedure stands in for it, calling
  // arcto and dropping the four numbers that arcto leaves on the stack.
  for (const char* line :
       {"end", "", "/GraphPic 50 dict def", "", "GraphPic begin", "% level1/level2",
        "  /arct* {arcto 4 {pop} repeat} bind def", "", "  /languagelevel where",
        "    {pop languagelevel}{1} ifelse", "  2 lt {", "    /*arct /arct* load def", "  }{",
        "    /*arct /arct load def", "  } ifelse", "", "% Parameters",
        "  /fos 15 def          % font size", "  /h  9 def            % arrow height",
        "  /d 10 def            % arrow depth", "  /o  5 def            % arrow width",
        "  /ic { White } def    % interior color (fill)",
        "  /bc { Black } def    % boundary color", "  /bw { 1 } def        % boundary width",
        "  /r  { 5 } def        % oval radius", "  /q  { 0.5 } def      % hexagon",
        "  /setFontSize { /fos exch def } def", "  /setArrHeight { /h exch def } def",
        "  /setArrDepth { /d exch def } def", "  /setArrWidth { /o exch def } def"})
    out.push_back(line);
  for (std::string& line : Cp1252HelveticaLines("  ")) out.push_back(std::move(line));
  for (const char* line : {"% Dash Patterns", "  /Solid { [ ] 0 } def", "  /Dashed { [4 3] 2 } def", "  /Dots { [3 6] 2 } def"})
    out.push_back(line);
  // setrgbcolor takes three numbers and setcmykcolor four, so rgb must be the same flag that
  // ColorDictLines and Writer use for the colours.
  out.push_back(rgb ? "  /c {setrgbcolor} def" : "  /c {setcmykcolor} def");
  for (std::string& line : ProcedureLines(signature)) out.push_back(std::move(line));
  out.push_back("");
  out.push_back("end");
  return out;
}

WriteResult WriteEps(ExportJob& job) {
  const std::string& fileName = job.req.fileName;
  Body body(fileName);
  // The target has not been opened yet, so a failure here leaves an existing picture as it was.
  if (!body.ok()) return WriteResult::Failed(body.error());
  Writer w{job, body};
  w.rgb = job.defaults->RGBColors;
  // Line labels are written at the current font size, so it starts from lfos and not from the 15
  // of the prologue.
  w.curFos = FieldValue(job.defaults->lfos);
  body.Line("/fos  " + FontSizeText(w.curFos) + "  def ");
  body.Line("/" + w.curFont + " fos  selectfont");
  // Lines go first, so the vertices are painted over their ends.
  w.LinePass();
  body.Line("% Change to Solid line");
  body.Line("Solid setdash");
  w.VertexPass();

  PageExtent& e = job.extent;
  // Runs after both passes, when the extent is final. The left and bottom edges stop at 0. The
  // background box and the signature further down use these widened values too.
  e.xMin = std::max(e.xMin - job.marginLeft, 0.0);
  e.yMin = std::max(e.yMin - job.marginBottom, 0.0);
  e.xMax += job.marginRight;
  e.yMax += job.marginTop;

  const bool background =
      !(EqualsNoCase(job.backgroundColor, "No") && EqualsNoCase(job.borderColor, "No"));
  TextFileWriter out;
  if (WriteResult opened = out.open(fileName, WriteEncoding::CodePage); !opened) return opened;
  out.writeLine("%!PS-Adobe-3.0 EPSF-3.0");
  out.writeLine("%%Title: " + job.scene.network->vsebina);
  out.writeLine("%%Creator: Omrex " + VersionLabel + ": " + ProductWebAddress);
  out.writeLine("%%CreationDate: " + CreationDateText());
  if (job.fixedPageBox)
    out.writeLine("%%BoundingBox: 0 0 " + IntStr(job.req.pageWidth) + " " + IntStr(job.req.pageHeight));
  else {
    // Outward to whole points, so that no ink (the page border's half width included) lies
    // outside the box.
    const double pad = background ? std::max(job.borderWidth, 0) / 2.0 : 0.0;
    // With xMin 10.4, xMax 200.2 and no border the box runs from 10 to 201.
    out.writeLine("%%BoundingBox: " +
                  Int64StrW(static_cast<long long>(std::floor(std::max(e.xMin - pad, 0.0))), 5) +
                  Int64StrW(static_cast<long long>(std::floor(std::max(e.yMin - pad, 0.0))), 5) +
                  Int64StrW(static_cast<long long>(std::ceil(e.xMax + pad)), 5) +
                  Int64StrW(static_cast<long long>(std::ceil(e.yMax + pad)), 5));
  }
  out.writeLine("%");
  const bool signature = job.signature;
  if (job.withPrologue)
    for (const std::string& line : EpsPrologueLines(w.rgb, signature)) out.writeLine(line);

  for (const char* line :
       {"% Straight Arc: type size angle width color pattern x2 y2 x1 y1 sa",
        "% Bezier Arc: type size angle width color pattern u1 v1 u2 v2 x2 y2 x1 y1 a",
        "% Straight Edge: width color pattern x2 y2 x1 y1 se",
        "% Bezier Edge: width color pattern u1 v1 u2 v2 x2 y2 x1 y1 e",
        "% Vertex: colorbnd widthbnd colorinside x y r v", "% Label: (label) color angle x y cl",
        "%", "ColorDict begin GraphPic begin", "%"})
    out.writeLine(line);
  if (background) {
    // One of the two colours may still be No here, and that one is painted White.
    const std::string bg = EqualsNoCase(job.backgroundColor, "No") ? "White" : job.backgroundColor;
    const std::string border = EqualsNoCase(job.borderColor, "No") ? "White" : job.borderColor;
    out.writeLine("Solid setdash");
    out.writeLine("/ic { " + w.Colour(bg, "White") + " } def ");
    out.writeLine("/bc { " + w.Colour(border, "White") + " } def ");
    out.writeLine("/bw { " + IntStr(job.borderWidth) + " } def ");
    out.writeLine("/r { " + IntStr(job.borderRadius) + " } def ");
    // The operands that box gets through fa: half the width, half the height, angle 0 and the
    // centre. An extent from 10 to 211 gives 201 / 2 = 100 and 221 / 2 = 110 by integer division.
    long long v[5];
    if (job.fixedPageBox) {
      v[0] = job.req.pageWidth / 2;
      v[1] = job.req.pageHeight / 2;
      v[2] = 0;
      v[3] = job.req.pageWidth / 2;
      v[4] = job.req.pageHeight / 2;
    } else {
      v[0] = RoundEven(e.xMax - e.xMin) / 2;
      v[1] = RoundEven(e.yMax - e.yMin) / 2;
      v[2] = 0;
      v[3] = RoundEven(e.xMax + e.xMin) / 2;
      v[4] = RoundEven(e.yMax + e.yMin) / 2;
    }
    std::string box = "/box";
    for (long long x : v) box += Int64StrW(x, 8);
    out.writeLine(box + " fa");
    out.writeLine("/ic { " + w.Colour(w.curIc, "White") + " } def ");
    out.writeLine("/bc { " + w.Colour(w.curBc, "Black") + " } def ");
    out.writeLine("/bw { " + F(w.curBw) + " } def ");
    out.writeLine("/r { " + F(w.curR) + " } def ");
  }
  if (!body.CopyTo(out)) {
    // The target's own error is reported if it has one, otherwise that of the scratch file. It is
    // read before discard gives up the unfinished picture.
    const int error = out.ok() ? body.error() : out.error();
    out.discard();
    return WriteResult::Failed(error);
  }
  if (signature) {
    if (job.fixedPageBox)
      out.writeLine("/signature 0.18 0.18 0 " + IntStr(job.req.pageWidth - 30) + " 12 fa");
    else
      out.writeLine("/signature 0.18 0.18 0 " + F(e.xMax - 30) + " " + F(e.yMin + 11) + " fa");
  }
  // The two end operators close GraphPic and ColorDict, opened just before the drawing.
  out.writeLine("showpage end end");
  return out.close();
}

}  // namespace omrex
