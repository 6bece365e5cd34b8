/*
 * Writes one network picture as an SVG file and then an HTML page that shows it. WriteSvg makes an
 * SvgWriter whose Write runs a fixed order: header, the lines and vertices grouped by export kind,
 * the closing tags, the page. Lines are resolved one after another into the shared lp_, where a
 * look set by one line stays for the next, so the order of lines shapes the output; the grouped
 * kinds note that look beforehand in carries_. A legend entry opens a group in the picture and
 * adds a check box row for the page under the same number. The SVG must be flushed and closed
 * before the page is made, because the page may read the file back. The functions at the end
 * escape texts and derive the names of pages and of numbered pictures.
 */
#include "export/svg_writer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "draw/colours.h"
#include "draw/description_keywords.h"
#include "export/export_values.h"
#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr TColor kWhite = 0xFFFFFF, kBlack = 0;
constexpr const char* kPluginsPage = "https://www.w3.org/Graphics/SVG/";

// One character outside these ranges makes an XML parser reject the whole file, so Escaped
// replaces whatever fails here. Of the control characters only tab, line feed and carriage return
// pass; surrogates and U+FFFE and U+FFFF do not.
bool XmlAllows(char32_t c) {
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
         (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends x with 2 decimals (RealStr(x, 0, 2)).
void Num(std::string& out, double x) {
  x = WrittenNumber(x);
  // Turns negative zero into plain zero, since -0.0 == 0 holds but to_chars would print it as
  // "-0.00".
  if (x == 0) x = 0;
  // The largest double has 309 digits before the point; with sign, point and two decimals that is
  // 313 characters, so to_chars cannot run out of room. It also writes a "." whatever the locale,
  // as SVG numbers need.
  char buffer[400];
  const auto r = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 2);
  out.append(buffer, r.ptr);
}
std::string N2(double x) {
  std::string s;
  Num(s, x);
  return s;
}

// Lets the colour setting "No" be recognised in any case. The casts matter because toupper is
// undefined for negative char values.
bool EqualsNoCase(const std::string& a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The colour of a name as rgb(r,g,b); "No" gives white.
std::string Colour(std::string_view name, TColor fallback) {
  return ColorToSvgRgb(ColorNameToTColor(name, fallback));
}

// The pieces of a label: the two characters "\n" split them.
std::vector<std::string_view> Pieces(std::string_view text) {
  // The result has at least one piece: an empty text gives one empty piece, and a separator at the
  // end gives an empty last one. The pieces are views into text, which has to outlive them.
  std::vector<std::string_view> out;
  size_t from = 0;
  while (true) {
    const size_t at = text.find("\\n", from);
    out.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) break;
    // Steps over both characters of the separator, a backslash and an n, not one line feed.
    from = at + 2;
  }
  return out;
}

// A gradient id from a colour name: without ( and ), and only characters that keep the
// id and the url() that names it intact.
std::string GradientId(std::string_view name) {
  // For example "a(b) c" becomes "ab_c". The gradient definitions and the fills that refer to them
  // both derive the id here, so a change to the rule reaches both sides at once.
  std::string id;
  for (char c : name) {
    if (c == '(' || c == ')') continue;
    const bool keep = std::isalnum(static_cast<unsigned char>(c)) || c == ',' || c == '.' ||
                      c == '-' || c == '_';
    id += keep ? c : '_';
  }
  return id;
}

// rgb(r,g,b) back to its channels.
void Channels(const std::string& rgb, int& r, int& g, int& b) {
  // The zeros remain where sscanf finds no match, so a text of another form yields black.
  r = g = b = 0;
  std::sscanf(rgb.c_str(), "rgb(%d,%d,%d)", &r, &g, &b);
}

// The file name after its last "/" or "\".
std::string BaseName(const std::string& name) {
  const size_t at = name.find_last_of("/\\");
  return at == std::string::npos ? name : name.substr(at + 1);
}

// Gives obj only when it covers vertices 1 to n, else null. Vertices count from 1, so p needs n +
// 1 elements for p[n] to exist. The writer reads null as "no such partition" and can then index by
// vertex without further tests.
template <class T>
const T* Sized(const T* obj, int32_t n) {
  return obj && obj->dimen >= n && obj->p.size() > static_cast<size_t>(n) ? obj : nullptr;
}

// The remainder of C++ takes the sign of a; adding b once more brings it into 0..b-1 for positive
// b. For a = -1 and b = 40: -1, then 39, then 39.
int FloorMod(int64_t a, int64_t b) { return static_cast<int>(((a % b) + b) % b); }

// The SVG path of the man and woman shapes: M, L or A with the arc's radii and flags, the
// point; all in multiples of the half sizes.
struct PathStep {
  char command;
  // The radii and the two flags are read for A steps only; M and L rows carry zeros there.
  double rx, ry;
  int large, sweep;
  double x, y;
};
// y grows downwards, so 9.04 is at the feet and the head lies at negative y. The first row has to
// be the M step, as Shape writes the rows in order and adds the closing z itself. The head is the
// A step with the large flag: it joins two points 0.86 apart the long way round.
constexpr PathStep kMan[] = {
    {'M', 0, 0, 0, 0, -0.15, 9.04},      {'A', 0.5, 0.5, 0, 1, -2.15, 9.04},
    {'L', 0, 0, 0, 0, -2.15, -3.74},     {'A', 0.185, 0.185, 0, 0, -2.52, -3.74},
    {'L', 0, 0, 0, 0, -2.52, 1.04},      {'A', 0.695, 0.695, 0, 1, -3.91, 1.04},
    {'L', 0, 0, 0, 0, -3.91, -4.57},     {'A', 2.08, 1.73, 0, 1, -2.18, -6.3},
    {'L', 0, 0, 0, 0, -0.43, -6.52},     {'L', 0, 0, 0, 0, -0.43, -6.87},
    {'A', 1.71, 1.71, 1, 1, 0.43, -6.87}, {'L', 0, 0, 0, 0, 0.43, -6.52},
    {'L', 0, 0, 0, 0, 2.18, -6.3},       {'A', 2.08, 1.73, 0, 1, 3.91, -4.57},
    {'L', 0, 0, 0, 0, 3.91, 1.04},       {'A', 0.695, 0.695, 0, 1, 2.52, 1.04},
    {'L', 0, 0, 0, 0, 2.52, -3.74},      {'A', 0.185, 0.185, 0, 0, 2.15, -3.74},
    {'L', 0, 0, 0, 0, 2.15, 9.04},       {'A', 0.5, 0.5, 0, 1, 0.17, 9.04},
    {'L', 0, 0, 0, 0, 0.15, 1.74},       {'L', 0, 0, 0, 0, -0.15, 1.74},
};
// The points mirror each other about x = 0, from -0.26 at the start to 0.26 near the end, so a
// change on one side needs its counterpart on the other.
constexpr PathStep kWoman[] = {
    {'M', 0, 0, 0, 0, -0.26, 9.05},      {'A', 0.73, 0.73, 0, 1, -1.72, 9.05},
    {'L', 0, 0, 0, 0, -1.72, 3.53},      {'L', 0, 0, 0, 0, -3.79, 3.53},
    {'L', 0, 0, 0, 0, -1.64, -4.01},     {'A', 0.18, 0.18, 0, 0, -2, -4.01},
    {'L', 0, 0, 0, 0, -3.41, 0.56},      {'A', 0.632, 0.632, 0, 1, -4.57, 0.06},
    {'L', 0, 0, 0, 0, -3.08, -5},        {'A', 3.07, 3.07, 0, 1, -0.43, -6.55},
    {'L', 0, 0, 0, 0, -0.6, -6.81},      {'A', 1.7, 1.725, 1, 1, 0.6, -6.81},
    {'L', 0, 0, 0, 0, 0.43, -6.55},      {'A', 3.07, 3.07, 0, 1, 3.08, -5},
    {'L', 0, 0, 0, 0, 4.57, 0.06},       {'A', 0.632, 0.632, 0, 1, 3.41, 0.56},
    {'L', 0, 0, 0, 0, 2, -4.01},         {'A', 0.18, 0.18, 0, 0, 1.64, -4.01},
    {'L', 0, 0, 0, 0, 3.79, 3.53},       {'L', 0, 0, 0, 0, 1.72, 3.53},
    {'L', 0, 0, 0, 0, 1.72, 9.05},       {'A', 0.73, 0.73, 0, 1, 0.26, 9.05},
    {'L', 0, 0, 0, 0, 0.26, 3.53},       {'L', 0, 0, 0, 0, -0.26, 3.53},
};

// What of a line carries over to the next line of a pass: the look its description's
// keywords set (widths, colours, arrow, label look).
struct LineCarry {
  double edgeWidth = 0.0, arcWidth = 0.0, arrowSize = 0.0, llr = 0.0, lla = 0.0, lfos = 0.0;
  std::string edgeColor, arcColor, arrowType, llc, lfont;

  // The braces fill the members in the order they are declared, six numbers and then five texts.
  // Swapping two members of the same type would still compile but exchange their values. A new
  // member needs a place here and in To.
  static LineCarry Of(const LineDrawParams& p) {
    return {p.edgeWidth, p.arcWidth, p.g.arrowSize, p.llr, p.lla, p.lfos,
            p.edgeColor, p.arcColor, p.arrowType, p.llc, p.lfont};
  }
  void To(LineDrawParams& p) const {
    p.edgeWidth = edgeWidth;
    p.arcWidth = arcWidth;
    p.g.arrowSize = arrowSize;
    p.llr = llr;
    p.lla = lla;
    p.lfos = lfos;
    p.edgeColor = edgeColor;
    p.arcColor = arcColor;
    p.arrowType = arrowType;
    p.llc = llc;
    p.lfont = lfont;
  }
  // Exact comparison of all members; CarryBefore uses it to store a look only when it differs from
  // the one before.
  bool operator==(const LineCarry&) const = default;
};

// Whether a line's description sets a look that carries over.
bool SetsCarriedLook(const lines& l) {
  // A line without a description has no keywords and leaves the running look as it is.
  if (!l.opis) return false;
  for (const LineDescriptionField& f : ReadLineDescriptionFields(l.opis->op, l.edge)) {
    switch (f.keyword) {
      // These labels have to cover the keywords that change a member of LineCarry. If one were
      // left out, CarryBefore would not record the change, and the following lines of the grouped
      // kinds would be drawn in an outdated look.
      case LineKeyword::W:
      case LineKeyword::C:
      case LineKeyword::A:
      case LineKeyword::S:
      case LineKeyword::LR:
      case LineKeyword::LC:
      case LineKeyword::LA:
      case LineKeyword::FOS:
      case LineKeyword::FONT:
        return true;
      default:
        break;
    }
  }
  return false;
}

// A line of a group with the carried look it is resolved from.
struct GroupLine {
  const lines* line;
  // An index into carries_ rather than a pointer, since that vector grows during bucketing and may
  // move its elements.
  uint32_t carry;
};

// One object serves one export: the legend counter, the buffers and the page rows start fresh with
// the object and are not reset by Write. It keeps references to the job, its options and its
// defaults, which have to outlive it.
class SvgWriter {
 public:
  // The options and defaults are dereferenced in the initialisers and the settings in the body, so
  // the job needs all three set.
  SvgWriter(ExportJob& job, const LineValueClasses* classes)
      : job_(job), classes_(classes), o_(*job.scene.options), d_(*job.defaults) {
    n_ = job.Vertices();
    H_ = job.req.pageHeight;
    controls_ = job.req.svgWithControls;
    kind_ = job.req.exportType;
    effect3d_ = d_.effect3d || d_.effect3dlin;
    vertexOpacity_ = FieldValue(d_.Edit13);
    lineOpacity_ = FieldValue(d_.Edit10);
    font_ = job.scene.settings->FontName.substr(0, 30);
    if (!IsFontFamily(font_)) font_ = "Helvetica";  // a style takes a family name, nothing else
    bold_ = job.scene.settings->ListBox1FontBold ? ";font-weight: bold" : "";
    // True as soon as there is something to write at the vertices, be it a label, a vector value
    // or a class symbol. Label and ClassSymbol still test for themselves which of these applies.
    labelsShown_ = job.req.markMode == MarkLabels || job.req.markMode == MarkNumbers ||
                   o_.VectorValues1 || o_.PartitionClasses1 || o_.ShapesBelongingtoPartitionClusters1;
    // A copy of the scene with its two vectors removed, so the tooltips of legend entries list the
    // vertices without their values.
    plain_ = job.scene;
    plain_.labelVector = plain_.labelSecondVector = nullptr;
    second_ = Sized(job.scene.secondPartition, n_);
    third_ = Sized(job.scene.thirdPartition, n_);
    current_ = Sized(job.currentPartition, n_);
    const std::vector<uint8_t>& marks = job.scene.clusterMarks;
    // Stays false for an empty mark vector or one without a 1. The methods test this flag before
    // they index clusterMarks, so an empty vector is not indexed.
    clusterMarked_ = std::find(marks.begin(), marks.end(), 1) != marks.end();
  }

  // Failed when a file could not be written; notWritten then names it.
  WriteResult Write(std::string& notWritten) {
    // Names the file being worked on before each step that can fail: first the SVG, later the
    // page. It is cleared once both are written.
    notWritten = job_.req.fileName;
    if (WriteResult opened = svg_.open(job_.req.fileName, WriteEncoding::Utf8); !opened)
      return opened;
    Header();
    switch (kind_) {
      // SVG paints in document order, so lines go out before vertices and the vertices cover the
      // line ends.
      case kSvgGeneral:
        AllLines();
        AllVertices();
        break;
      case kSvgLabelsArcsEdges:
        LineGroups();
        VertexGroups();
        break;
      case kSvgClasses:
      case kSvgNestedClasses:
      case kSvgSemiLines:
        ClassGroups();
        break;
      case kSvgLineValuesNested:
      case kSvgLineValues:
        LineClassGroups();
        break;
      case kSvgRelations:
        RelationGroups();
        AllVertices();
        break;
      default:
        break;
    }
    // Closes the network layer that Header leaves open; the groups written in between have closed
    // themselves by now.
    Out("</g>         <!-- Layer Network -->");
    Out("</svg>");
    // The rest of the buffer has to reach the file before it is closed, and the file has to be
    // closed before WritePage, which for most kinds copies the picture from disk into the page.
    Flush();
    if (WriteResult closed = svg_.close(); !closed) return closed;
    notWritten = SvgPageName(job_.req.fileName);
    if (WriteResult page = WritePage(); !page) return page;
    notWritten.clear();
    return WriteResult::Written();
  }

 private:
  // ---------------------------------------------------------------- output
  void Out(std::string_view line) {
    // Collects text and hands it on in blocks of about 1 MiB (1 << 20 bytes), which spares a file
    // write for each short element. Code that appends to buf_ directly ends with a call of Out, so
    // the size is checked then.
    buf_ += line;
    buf_ += '\n';
    if (buf_.size() >= (1u << 20)) Flush();
  }
  void Flush() {
    svg_.write(buf_);
    buf_.clear();
  }
  void Page(std::string_view line) {
    // The check box rows are known only while the picture is drawn, yet belong in the middle of
    // the page, so they wait in page_ until WritePage puts them into the form.
    page_ += line;
    page_ += '\n';
  }

  std::string Rgb(const std::string& name, TColor fallback) const { return Colour(name, fallback); }

  // ---------------------------------------------------------------- header
  void Header() {
    const std::string label = job_.scene.network->vsebina;
    const std::string W = IntStr(job_.req.pageWidth), H = IntStr(job_.req.pageHeight);
    // An XML declaration is valid only at the very start of the file. CopyPictureInto also
    // recognises this line by its beginning and leaves it out of the page.
    Out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    Out("<!-- Title: " + CommentText(label) + " -->");
    Out("<!-- Creator: Omrex " + VersionLabel + ": " + ProductWebAddress + " -->");
    Out("<!-- CreationDate: " + CreationDateText() + " -->");
    // The root tag has to stay on one line that begins with "<svg ", since CopyPictureInto looks
    // for that text and inserts the width and height right after its fourth character.
    Out("<svg xml:space=\"preserve\" viewBox=\"0 0 " + W + " " + H +
        "\" xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\">");
    Out("<title>" + SvgText(label) + "</title>");
    Background(W, H);
    VertexGradients();
    if (job_.signature) {
      Out("<g inkscape:groupmode=\"layer\" id=\"OmrexSig\" inkscape:label=\"OmrexSignature\">");
      // The text ends 4 units from the right edge and stands 4 above the lower one: for a page
      // 1000 wide x is 996, and the end anchor lets the text run to the left from there.
      Out("<text x=\"" + IntStr(job_.req.pageWidth - 4) + "\" y=\"" + IntStr(job_.req.pageHeight - 4) +
          "\" style=\"font-family:Helvetica;font-size:8px;fill:rgb(160,160,160);"
          "text-anchor:end;\">Omrex</text>");
      Out("</g>      <!-- Layer Signature -->");
    }
    Out("");
    // This group stays open for the whole drawing; Write closes it after the last line or vertex.
    Out("<g inkscape:groupmode=\"layer\" id=\"OmrexNet\" inkscape:label=\"OmrexNetwork\">");
  }

  // A text for an XML comment: never two hyphens in a row, nor one at its end.
  static std::string CommentText(std::string_view s) {
    std::string out = SvgText(s);
    std::string safe;
    for (char c : out) {
      // XML forbids a double hyphen inside a comment. "a--b" becomes "a- -b", and "a-" gets a
      // blank at its end so that the hyphen does not join the closing mark.
      if (c == '-' && !safe.empty() && safe.back() == '-') safe += ' ';
      safe += c;
    }
    if (!safe.empty() && safe.back() == '-') safe += ' ';
    return safe;
  }

  void Background(const std::string& W, const std::string& H) {
    const std::string border = Rgb(job_.borderColor, 0x7F7F7F);
    const std::string open =
        "<g inkscape:groupmode=\"layer\" id=\"OmrexBack\" inkscape:label=\"OmrexBackground\">";
    const bool radial = d_.Gradients == 2;
    // A gradient needs a second colour, so with bck_col1 at "No" the method goes on to the plain
    // rectangle. Gradients 1 runs from top to bottom, 2 runs outwards from the middle.
    if ((d_.Gradients == 1 || radial) && !EqualsNoCase(d_.bck_col1, "No")) {
      Out("<defs>");
      Out(radial ? " <radialGradient id=\"MyGradient\" gradientUnits=\"objectBoundingBox\">"
                 : "  <linearGradient id=\"MyGradient\" x1=\"0%\" x2=\"0%\" y1=\"0%\" y2=\"100%\" "
                   "gradientUnits=\"objectBoundingBox\">");
      Out("   <stop offset=\"0%\" style=\"stop-color:" + Rgb(job_.backgroundColor, kWhite) + "\"/>");
      // With a third colour the second one sits at 50%; without it the second one moves to 100%,
      // so the gradient reaches the edge in both cases.
      if (!EqualsNoCase(d_.bck_col2, "No")) {
        Out("   <stop offset=\"50%\" style=\"stop-color:" + Rgb(d_.bck_col1, kWhite) + "\"/>");
        Out("   <stop offset=\"100%\" style=\"stop-color:" + Rgb(d_.bck_col2, kWhite) + "\"/>");
      } else {
        Out("   <stop offset=\"100%\" style=\"stop-color:" + Rgb(d_.bck_col1, kWhite) + "\"/>");
      }
      Out(radial ? " </radialGradient>" : " </linearGradient>");
      Out("</defs>");
      Out(open);
      Out("<rect style=\"fill:url(#MyGradient);stroke:" + border + "\" width=\"" + W +
          "\" height=\"" + H + "\"/>");
      Out("</g>      <!-- Layer Background -->");
    } else if (!EqualsNoCase(d_.bck_col1, "No") || !EqualsNoCase(d_.Edit6, "No") ||
               !EqualsNoCase(d_.Edit7, "No")) {
      // The plain rectangle appears when at least one of the three settings differs from "No".
      // With all three at "No" nothing is written and the picture has no background.
      Out(open);
      Out("<rect width=\"" + W + "\" height=\"" + H + "\" style=\"fill:" +
          Rgb(job_.backgroundColor, kWhite) + ";stroke:" + border + ";\" />");
      Out("</g>    <!-- Layer Background -->");
    }
  }

  // One gradient for every interior colour, in the order the vertices first use them.
  void VertexGradients() {
    // Without a 3D effect Shape and LegendEntry fill with plain colours, so no definitions are
    // needed.
    if (!effect3d_) return;
    // By this flag effect3dlin gives the radial gradient, while effect3d alone gives the linear
    // one.
    const bool radial = d_.effect3dlin;
    Out("<defs>");
    std::unordered_set<std::string> seen;
    for (int32_t v = 1; v <= n_; ++v) {
      const std::string& ic = job_.vertexParams[static_cast<size_t>(v)].ic;
      const std::string id = GradientId(ic);
      // An id may occur only once in a document, so vertices that share a colour share the
      // gradient of the first of them.
      if (!seen.insert(id).second) continue;
      const std::string C = Rgb(ic, kWhite);
      int r, g, b;
      Channels(C, r, g, b);
      // Light means that a channel exceeds 0.3 of 255, so 77 or more. Such a colour runs to its
      // half: rgb(200,100,50) ends at rgb(100,50,25). A darker one would show hardly any change
      // that way, so it runs from a light grey to itself.
      const bool light = r / 255.0 > 0.3 || g / 255.0 > 0.3 || b / 255.0 > 0.3;
      // nearbyint rounds halves to the even neighbour in the default rounding mode: 25 gives 12
      // (from 12.5) and 27 gives 14 (from 13.5).
      const auto half = [](int c) { return static_cast<int>(std::nearbyint(c / 2.0)); };
      const std::string dark =
          "rgb(" + IntStr(half(r)) + "," + IntStr(half(g)) + "," + IntStr(half(b)) + ")";
      const std::string from = light ? C : "rgb(160,160,160)", to = light ? dark : C;
      const std::string o0 = radial ? "0" : "0%", o1 = radial ? "1" : "100%";
      Out(radial ? " <radialGradient id=\"" + id +
                       "\" cx=\"30%\" cy=\"30%\" fx=\"30%\" fy=\"30%\" r=\"100%\" "
                       "gradientUnits=\"objectBoundingBox\">"
                 : " <linearGradient id=\"" + id +
                       "\" x1=\"0%\" x2=\"0%\" y1=\"0%\" y2=\"100%\" gradientUnits=\"objectBoundingBox\">");
      Out("  <stop offset=\"" + o0 + "\" style=\"stop-color:" + from + "\"/>");
      Out("  <stop offset=\"" + o1 + "\" style=\"stop-color:" + to + "\"/>");
      Out(radial ? " </radialGradient>" : " </linearGradient>");
    }
    Out("</defs>");
  }

  // ---------------------------------------------------------------- legend
  // Opens the group of a legend entry; tooltip lists the vertices of the entry's class.
  void LegendEntry(const std::string& name, int64_t cls, bool fromPartition,
                   const std::vector<int32_t>* tooltip = nullptr) {
    // The count starts at -1, so the first entry is number 0, the same as the position of its
    // check box in the page's form. The group opened here stays open; the caller fills it and
    // writes its closing tag.
    const int32_t K = ++clusterCount_;
    const std::string k = IntStr(K);
    const std::string htmlName = HtmlText(name);
    // Without legend marks in the picture the group has the bare number as its id, and the check
    // box passes that number to the page's script.
    if (!controls_) {
      Out("");
      Out("<g id=\"" + k + "\">");
      Page("   <TD><INPUT TYPE=\"checkbox\" VALUE=\"\" ONCLICK=\"hilite_elem(this," + k + ")\">" +
           htmlName + "</TD></tr>");
      return;
    }
    std::string col;
    // The negated MissingValue is the callers' sign for an entry without a palette colour; it gets
    // one fixed dark red.
    if (cls == -static_cast<int64_t>(MissingValue)) {
      col = "rgb(102,0,0)";
    } else {
      const OptionsModel& s = *job_.scene.settings;
      const tipbarva row = ColorNameToMageElement(static_cast<int32_t>(cls),
                                                  fromPartition ? s.PartitionColors : s.RelationColors);
      // With a 3D effect an entry from a partition refers to a gradient by the id that GradientId
      // makes of the palette name, the same way the vertices do. Entries from relations or line
      // values use the plain colour.
      col = fromPartition && effect3d_ ? "url(#" + GradientId(row.s) + ")" : Rgb(std::string(row.s), kWhite);
    }
    // Legend rows are 13 units apart: entry 0 has its mark at y 10 and its text at 14, entry 1 at
    // 23 and 27.
    const std::string Y = IntStr(13 * K + 10);
    // A white mark would vanish on a white ground, so it gets thin black outlines.
    const bool white = col == "rgb(255,255,255)";
    Out("");
    Out("<g id=\"c" + k + "on\" visibility=\"visible\">");
    std::string e = white ? "  <ellipse style=\"fill:" + col + ";stroke:rgb(0,0,0);stroke-width:0.50\""
                          : "  <ellipse style=\"fill:" + col + ";stroke:" + col + ";stroke-width:0.00\"";
    e += " rx=\"5\" ry=\"5\" cx=\"6\" cy=\"" + Y + "\" ";
    if (tooltip) {
      // Goes into buf_ directly because Out would end a line after each name; the names are to
      // form one list such as "a, b" inside the title.
      buf_ += e;
      buf_ += ">\n    <title>";
      bool first = true;
      for (int32_t v : *tooltip) {
        if (!first) buf_ += ", ";
        first = false;
        buf_ += SvgText(VertexLabelText(plain_, v, job_.req.markMode));
      }
      Out("</title>");
      Out("</ellipse> ");
    } else {
      Out(e + "/> ");
    }
    Out("</g>");
    // The "off" mark lies above the "on" mark, which stays visible underneath. Its ring has radius
    // 4.25 and width 2.5, so it reaches 4.25 + 1.25 = 5.5 and covers the filled circle of radius 5
    // completely.
    Out("<g id=\"c" + k + "off\" visibility=\"hidden\">");
    if (white)
      Out("  <ellipse style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"5.50\" "
          "ry=\"5.50\" cx=\"6\" cy=\"" + Y + "\"/>");
    Out("  <ellipse style=\"fill:rgb(255,255,255);stroke:" + col +
        ";stroke-width:2.50\" rx=\"4.25\" ry=\"4.25\" cx=\"6\" cy=\"" + Y + "\"/>");
    if (white)
      Out("  <ellipse style=\"fill:rgb(255,255,255);stroke:rgb(0,0,0);stroke-width:0.50\" rx=\"3.00\" "
          "ry=\"3.00\" cx=\"6\" cy=\"" + Y + "\"/>");
    // A click on the "off" mark hides it and so uncovers the "on" mark; a click on the "on" mark
    // shows the "off" mark again.
    Out("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"hidden\" begin=\"c" + k +
        "off.click\"/>");
    Out("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"visible\" begin=\"c" + k +
        "on.click\"/>");
    Out("</g>");
    Out("<text style=\"font-size:10px;font-style:normal;\" xml:space=\"preserve\" x=\"16\" y=\"" +
        IntStr(13 * K + 14) + "\"><tspan>" + SvgText(name) + "</tspan></text>");
    Out("");
    // The group of the entry's contents reacts to the same two marks the other way round: "on"
    // clicked hides it, "off" clicked shows it.
    Out("<g id=\"c" + k + "\">");
    Out("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"hidden\" begin=\"c" + k +
        "on.click\"/>");
    Out("  <set attributeName=\"visibility\" attributeType=\"CSS\" to=\"visible\" begin=\"c" + k +
        "off.click\"/>");
    // Here the id begins with a letter, so the script call has to pass it as a quoted text.
    Page("   <TD><INPUT TYPE=\"checkbox\" VALUE=\"\" ONCLICK=\"hilite_elem(this,'c" + k + "')\">" +
         htmlName + "</TD></tr>");
  }

  // ---------------------------------------------------------------- vertices
  struct VertexState {
    // The values of one vertex after the partition settings and the radial label rule are applied.
    // Position and label values are taken from here, while size, rotation and border still come
    // from the vertex parameters.
    double X = 0, Y = 0, la = 0, lphi = 0, lr = 0, fos = 0;
    std::string labelColour;
    std::string proc;
  };

  // Strips blanks and tabs at both ends so that the exact comparisons in Shape and ClassSymbol
  // match. An empty result is drawn as an ellipse, like any name not treated on its own.
  std::string ProcOf(const ShapeRecord& s) const {
    std::string proc = s.proc;
    while (!proc.empty() && (proc.back() == ' ' || proc.back() == '\t')) proc.pop_back();
    while (!proc.empty() && (proc.front() == ' ' || proc.front() == '\t')) proc.erase(0, 1);
    return proc;
  }

  VertexState StateOf(int32_t v) const {
    const VertexDrawParams& p = job_.vertexParams[static_cast<size_t>(v)];
    VertexState s;
    s.X = p.x;
    // Parameters count y upwards and SVG counts it downwards: on a page 1000 high, y 200 becomes
    // 800.
    s.Y = H_ - p.y;
    s.la = p.la;
    s.lphi = p.lphi;
    s.lr = p.lr;
    s.fos = p.fos;
    s.proc = ProcOf(*p.shape);
    s.labelColour = p.lc;
    if (o_.SecondPartitionforFont1Visible && o_.SecondPartitionforFont1 && second_)
      s.labelColour = std::string(ColorNameToMageElement(second_->p[static_cast<size_t>(v)],
                                                         job_.scene.settings->PartitionColors2).s);
    // A label angle from 360 on is relative to the ray from the picture's centre (0.5, 0.5)
    // through the vertex. With la 370 and a vertex straight above the centre, alpha is 90, the
    // text angle becomes 90 + 370 - 360 = 100, and the label is placed in direction 90.
    if (s.la >= 360) {
      const datav* d = job_.scene.network->vd[static_cast<size_t>(v)];
      const double alpha = d ? PolarAngle({d->x - 0.5, 0.5 - d->y}) * 180 / kPi : 0.0;
      s.la = alpha + s.la - 360;
      s.lphi = alpha;
    }
    // The class in the third partition is added to the default font size, and FontSizeInRange has
    // the last word on the sum. In Label the same settings suppress the label for class 0.
    if (o_.UseThirdPartitionforFontSize1Visible && o_.UseThirdPartitionforFontSize1 && third_)
      s.fos = FontSizeInRange(FieldValue(d_.fos) + third_->p[static_cast<size_t>(v)]);
    return s;
  }

  std::string FontOf(const VertexDrawParams& p) const {
    // The name goes into a style attribute, so one that is not a plain font family is replaced by
    // font_, which the constructor has tested in the same way.
    return SvgText(IsFontFamily(p.font) ? p.font : font_);
  }

  bool InMarkedCluster(int32_t v) const {
    return clusterMarked_ && job_.scene.clusterMarks[static_cast<size_t>(v)];
  }

  // The URL of the vertex's description, or empty.
  std::string Url(int32_t v) const {
    const size_t at = FindVertexOption(*job_.scene.network, v, "URL");
    // Position 0 means that the vertex has no such option; any other value is where NextToken
    // begins to read the address.
    if (at == 0) return {};
    const datav* d = job_.scene.network->vd[static_cast<size_t>(v)];
    std::string token;
    size_t pos = at;
    NextToken(*d->opis, pos, token);
    // The length test keeps a token that is a single quote from being cut as if it had two.
    if (token.size() >= 2 && token.front() == '"' && token.back() == '"') token = token.substr(1, token.size() - 2);
    // An address that does not pass the test counts as none, so the vertex is drawn without a link
    // around it.
    return IsAllowedLink(token) ? token : std::string();
  }

  enum class Part { Whole, Shape, Label };

  // The vertex element of v, or its shape or its label part alone (kind 2).
  void Vertex(int32_t v, Part part) {
    const VertexState s = StateOf(v);
    Out("<!-- Vertex: " + IntStrW(v, 5) + " -->");
    const bool tips = d_.SVGTitlesVertices;
    // In this part the label alone lies inside the link; the class symbol follows outside it.
    if (part == Part::Label) {
      if (labelsShown_ && LabelAllowed(v)) {
        const std::string url = Url(v);
        if (!url.empty()) Out("<a xlink:href=\"" + SvgText(url) + "\">");
        Label(v, s);
        if (!url.empty()) Out("</a>");
      }
      ClassSymbol(v, s);
      return;
    }
    const std::string url = Url(v);
    if (!url.empty()) Out("<a xlink:href=\"" + SvgText(url) + "\">");
    // A title element describes its parent. Tooltip writes the title after the shape, so this
    // group is needed to tie the two together; otherwise the title would apply to the surrounding
    // layer or legend group.
    if (tips) Out("<g>");
    Shape(v, s);
    if (part == Part::Whole && labelsShown_) {
      if (LabelAllowed(v)) Label(v, s);
      ClassSymbol(v, s);
    }
    if (tips) Out("</g>");
    if (!url.empty()) Out("</a>");
  }

  bool LabelAllowed(int32_t v) const {
    // The restriction works only while some cluster is marked. With no mark set, the labels of all
    // vertices are allowed even if markClusterOnly is on.
    return !(job_.req.markClusterOnly && clusterMarked_ && !job_.scene.clusterMarks[static_cast<size_t>(v)]);
  }

  void Shape(int32_t v, const VertexState& s) {
    const VertexDrawParams& p = job_.vertexParams[static_cast<size_t>(v)];
    // Returns before Tooltip too, so a vertex of this kind leaves neither a shape nor a title.
    if (s.proc == "empty") return;
    std::string style = "fill:";
    if (effect3d_) style += "url(#" + GradientId(p.ic) + ")";
    else style += Rgb(p.ic, kWhite);
    // Opacity is written only when it is below 1, which keeps the style of ordinary pictures
    // short.
    if (vertexOpacity_ < 1) {
      style += ";opacity:" + N2(vertexOpacity_);
      if (p.bw > 0) style += ";stroke-opacity:" + N2(vertexOpacity_);
    }
    if (p.bw > 0) style += ";stroke:" + Rgb(p.bc, kBlack) + ";stroke-width:" + N2(p.bw);
    const double xs = p.xsize, ys = p.ysize;
    const bool rotated = std::fabs(p.phi) > 0.0001;
    // The sign changes because phi counts counter-clockwise and SVG rotates clockwise for positive
    // angles: a quarter turn becomes rotate(-90.00).
    const std::string rotation = "<g transform=\"rotate(" + N2(-p.phi * 180 / kPi) + ")\">";
    // The outlines are built around the origin. The translation is the outer group and the
    // rotation the inner one, so a shape turns about its own centre before it is moved; the other
    // order would swing it around the page's corner.
    const std::string translation = "<g transform=\"translate(" + N2(s.X) + " " + N2(s.Y) + ")\">";
    std::string d;
    auto pt = [&d](double x, double y) {
      Num(d, x);
      d += ' ';
      Num(d, y);
    };
    if (s.proc == "box") {
      d = "M ";
      // The sizes are half widths and half heights: xs 10 and ys 5 give a box of 20 by 10.
      pt(-xs, -ys);
      d += " L ";
      pt(xs, -ys);
      d += " L ";
      pt(xs, ys);
      d += " L ";
      pt(-xs, ys);
      d += " z";
    } else if (s.proc == "diamond") {
      // q is the share of the half width that the top and bottom edges take up. With xs 10 and q
      // 0.5 they run from -5 to 5, a hexagon; q close to 0 gives a diamond with sharp points, and
      // q 1 gives a box.
      const double q = p.q;
      d = "M " + N2(-xs) + " 0 L ";
      pt(-xs * q, ys);
      d += " L ";
      pt(xs * q, ys);
      d += " L " + N2(xs) + " 0 L ";
      pt(xs * q, -ys);
      d += " L ";
      pt(-xs * q, -ys);
      d += " z";
    } else if (s.proc == "tria") {
      // Here the sizes count in full, not as halves: xs 10 gives a triangle 10 wide, where a box
      // would be 20 wide.
      d = "M ";
      pt(xs / 2, ys / 2);
      d += " L 0 " + N2(-ys / 2) + " L ";
      pt(-xs / 2, ys / 2);
      d += " z";
    } else if (s.proc == "house") {
      // The corners in multiples of the half sizes, starting at the lower left; with y downwards,
      // (0, -1) is the top of the roof.
      const double pts[][2] = {{-0.7, 1},   {0.7, 1},   {0.7, -0.3}, {1, -0.3}, {1, -0.4},
                               {0, -1},     {-1, -0.4}, {-1, -0.3},  {-0.7, -0.3}};
      for (size_t k = 0; k < std::size(pts); ++k) {
        d += k == 0 ? "M " : " L ";
        pt(pts[k][0] * xs, pts[k][1] * ys);
      }
      d += " z";
    } else if (s.proc == "man" || s.proc == "woman") {
      const bool man = s.proc == "man";
      const PathStep* steps = man ? kMan : kWoman;
      const size_t count = man ? std::size(kMan) : std::size(kWoman);
      for (size_t k = 0; k < count; ++k) {
        const PathStep& st = steps[k];
        if (k > 0) d += ' ';
        d += st.command;
        d += ' ';
        // An arc needs its radii, the axis rotation (0 here) and the two flags before its end
        // point. The radii scale with xs and ys separately, so the arcs stretch along with the
        // figure.
        if (st.command == 'A') {
          pt(st.rx * xs, st.ry * ys);
          d += " 0 " + IntStr(st.large) + " " + IntStr(st.sweep) + " ";
        }
        pt(st.x * xs, st.y * ys);
      }
      d += " z";
    } else {
      // The ellipse and every other procedure.
      if (!rotated) {
        // Without a rotation the ellipse takes the position as its centre and needs no groups,
        // which keeps files of large networks smaller.
        Out("<ellipse cx=\"" + N2(s.X) + "\" cy=\"" + N2(s.Y) + "\" rx=\"" + N2(xs) + "\" ry=\"" + N2(ys) +
            "\" style=\"" + style + ";\"/>");
      } else {
        Out(translation);
        Out(rotation);
        Out("<ellipse cx=\"0.00\" cy=\"0.00\" rx=\"" + N2(xs) + "\" ry=\"" + N2(ys) + "\" style=\"" +
            style + ";\"/>");
        Out("</g></g>");
      }
      // This branch returns early, so it has to write the tooltip itself.
      Tooltip(v);
      return;
    }
    Out(translation);
    if (rotated) Out(rotation);
    Out("<path d=\"" + d + "\" style=\"" + style + ";\"/>");
    if (rotated) Out("</g>");
    Out("</g>");
    Tooltip(v);
  }

  void Tooltip(int32_t v) {
    if (!d_.SVGTitlesVertices) return;
    // The text of a tooltip is that of the label, so there is none when neither labels, numbers
    // nor vector values are shown.
    if (!(job_.req.markMode == MarkLabels || job_.req.markMode == MarkNumbers || o_.VectorValues1)) return;
    const std::string text = VertexLabelText(job_.scene, v, job_.req.markMode);
    if (text.find("\\n") == std::string::npos) {
      Out("<title>" + SvgText(text) + "</title>");
      return;
    }
    // The opening tag goes straight into buf_ so that the first piece follows it without a line
    // break; Out then ends a line after each piece, which puts the pieces on lines of their own.
    buf_ += "<title>";
    for (std::string_view piece : Pieces(text)) Out(SvgText(piece));
    Out("</title>");
  }

  void Label(int32_t v, const VertexState& s) {
    // With the font size taken from the third partition, class 0 means no label.
    if (o_.UseThirdPartitionforFontSize1Visible && o_.UseThirdPartitionforFontSize1 && third_ &&
        third_->p[static_cast<size_t>(v)] == 0)
      return;
    // Tooltips replace the labels. The exception is a marked cluster when only that cluster is to
    // be labelled: its labels stay visible.
    if (d_.SVGTitlesVertices && !(job_.req.markClusterOnly && InMarkedCluster(v))) return;
    const std::string text = VertexLabelText(job_.scene, v, job_.req.markMode);
    if (text.empty()) return;
    const VertexDrawParams& p = job_.vertexParams[static_cast<size_t>(v)];
    // Moves from the centre by lr in direction lphi, with the angle negated since y runs
    // downwards: lr 10 and lphi 90 put the label 10 above the centre.
    double px = s.X + s.lr * std::cos(-s.lphi * kPi / 180);
    double py = s.Y + s.lr * std::sin(-s.lphi * kPi / 180);
    const std::string colour = Rgb(s.labelColour, kBlack);
    const std::string font = FontOf(p);
    const std::vector<std::string_view> pieces = Pieces(text);
    const bool rotated = std::fabs(s.la) > 0.0001;
    for (size_t k = 0; k < pieces.size(); ++k) {
      double tx = px, ty = py;
      // For a rotated text the position moves into the translation and the text itself starts at
      // the origin; otherwise the rotation would also move it away from its place.
      if (rotated) {
        Out("<g transform=\"translate(" + N2(px) + " " + N2(py) + ")\">");
        Out("<g transform=\"rotate(" + N2(-s.la) + ")\">");
        tx = ty = 0;
      }
      // With lr 0 the label belongs on the centre. SVG places the baseline, so it is lowered by a
      // third of the font size: 4 for size 12. The middle anchor below does the same for the
      // horizontal direction.
      if (s.lr == 0) ty += s.fos / 3;
      std::string line = "<text x=\"" + N2(tx) + "\" y=\"" + N2(ty) + "\" style=\"font-family:" + font +
                         bold_ + ";font-size:" + IntStr(static_cast<int64_t>(std::llround(s.fos))) +
                         "px;fill:" + colour;
      if (s.lr == 0) line += ";text-anchor:middle;";
      Out(line + "\">" + SvgText(pieces[k]) + "</text>");
      if (rotated) Out("</g></g>");
      if (k + 1 < pieces.size()) {
        // The next piece lies one font size further, at a right angle to the reading direction.
        // For la 0 that is straight down; for la 90, where the text reads upwards, it is to the
        // right.
        py += s.fos * std::cos(-s.la * kPi / 180);
        px -= s.fos * std::sin(-s.la * kPi / 180);
      }
    }
  }

  void ClassSymbol(int32_t v, const VertexState& s) {
    // The symbol comes from the second partition, so without one that covers the vertices nothing
    // is drawn.
    if (!(o_.PartitionClasses1 || o_.ShapesBelongingtoPartitionClusters1) || !second_) return;
    const VertexDrawParams& p = job_.vertexParams[static_cast<size_t>(v)];
    const OptionsModel& settings = *job_.scene.settings;
    std::string colour = s.labelColour;
    // A colour from the third partition comes first. Failing that, the label colour is used,
    // unless the vertex is filled with one of the palette entries listed here, on which the symbol
    // is written in white.
    if (o_.UseThirdPartitionforColorofSymbols1 && third_) {
      colour = std::string(ColorNameToMageElement(third_->p[static_cast<size_t>(v)], settings.PartitionColors2).s);
    } else if (job_.req.withPartition && current_) {
      static constexpr int kDark[] = {4, 8, 9, 12, 13, 14, 18, 33, 35, 37, 39};
      // The class is wrapped into the palette's rows before it is used as an index; FloorMod keeps
      // a negative class within bounds as well.
      const int index = settings.PartitionColors[static_cast<size_t>(
          FloorMod(current_->p[static_cast<size_t>(v)], PaletteRows))];
      if (std::find(std::begin(kDark), std::end(kDark), index) != std::end(kDark)) colour = "White";
    }
    const std::string text = VertexSymbolText(job_.scene, v);
    // The shapes leave different room for a symbol inside, so its size is scaled by the kind of
    // shape.
    const double factor = s.proc == "tria"                      ? 0.3
                          : s.proc == "man" || s.proc == "woman" ? 2.0
                          : s.proc == "house" || s.proc == "diamond" ? 0.6
                                                                     : 1.0;
    const double symbolSize = FieldValue(d_.SymbolSize);
    // A negative setting is an absolute size: -12 gives 12. A positive one is relative to the
    // shape: half sizes 10 and 8, a house and setting 1 give 8 x 0.6 x 2 x 1 = 9.6.
    const double size = FontSizeInRange(
        symbolSize < 0 ? -symbolSize : std::min(p.xsize, p.ysize) * factor * 2 * symbolSize);
    // Written as !(size > 0) so that a size that is not a number is refused as well.
    if (text.empty() || !(size > 0)) return;
    double tx = s.X, ty = s.Y;
    const bool rotated = std::fabs(p.phi) > 0.0001;
    // The symbol turns with the shape by phi, unlike the label, which follows its own angle la.
    if (rotated) {
      Out("<g transform=\"translate(" + N2(s.X) + " " + N2(s.Y) + ")\">");
      Out("<g transform=\"rotate(" + N2(-p.phi * 180 / kPi) + ")\">");
      tx = ty = 0;
    }
    Out("<text x=\"" + N2(tx) + "\" y=\"" + N2(size / 3 + ty) + "\" style=\"font-family:" + FontOf(p) +
        ";font-size:" + IntStr(static_cast<int64_t>(std::llround(size))) + "px;fill:" +
        Rgb(colour, kBlack) + ";text-anchor:middle;\">" + SvgText(text) + "</text>");
    if (rotated) Out("</g></g>");
  }

  // ---------------------------------------------------------------- lines
  void StartLinePass() {
    // Has to run before every pass over lines: resolving leaves each line's look in lp_, and
    // without the reset a pass would begin in the look of the last line drawn before it.
    SetLineDefaults(job_, lp_);
    lp_.lfont = font_;
    parallel_ = std::make_unique<ParallelLines>(*job_.scene.network);
  }

  // Resolves line l in the pass's running look.
  void Resolve(const lines& l) { ResolveLineDrawParams(job_, l, *parallel_, lp_); }

  std::string LineColour(bool arc, int64_t c) {
    std::string col = Rgb(arc ? lp_.arcColor : lp_.edgeColor, kBlack);
    // The opacity is appended to the colour text, so callers put the result right after "stroke:"
    // or "fill:" and get both settings.
    const std::string opacity = lineOpacity_ < 1 ? ";opacity:" + N2(lineOpacity_) : "";
    const int option = job_.req.svgLineOption;
    if (kind_ >= kSvgLineValuesNested) {
      // Options 2 and 6 replace the line's own colour by the palette entry of class c.
      if (option == 2 || option == 6)
        col = Rgb(std::string(ColorNameToMageElement(static_cast<int32_t>(c),
                                                     job_.scene.settings->RelationColors).s),
                  kBlack);
      if (option == 3 || option == 5) {
        int r, g, b;
        Channels(col, r, g, b);
        // Options 3 and 5 fade the line's colour towards white for low classes. With the highest
        // class 4 and class 1 the factor is 2 / 5 = 0.4, so a black channel becomes 255 - 102 =
        // 153; class 4 keeps the full colour. LineClassGroups sets maxLineClass_ before it draws.
        const double f = (static_cast<double>(c) + 1) / (maxLineClass_ + 1);
        const auto grey = [f](int x) { return 255 - static_cast<int>(std::lround(f * (255 - x))); };
        col = "rgb(" + IntStr(grey(r)) + "," + IntStr(grey(g)) + "," + IntStr(grey(b)) + ")";
      }
    }
    return col + opacity;
  }

  // The line in lp_ with its comment, its arrow for an arc, and class c.
  void EdgeOrArc(bool edge, int64_t c) {
    const bool arc = !edge;
    Out(std::string(arc ? "<!-- Arc: " : "<!-- Edge: ") + IntStrW(lp_.from, 5) + IntStrW(lp_.to, 5) + " -->");
    const std::string dash = lp_.pattern == "Dots" ? "stroke-dasharray:5;" : "";
    double W = arc ? lp_.arcWidth : lp_.edgeWidth;
    // The arrow size is part of the look that carries over to the next line, so the scaled value
    // is taken back at the end. Otherwise the sizes would multiply from line to line. The width
    // needs no such care, being a local copy.
    const double savedArrow = lp_.g.arrowSize;
    const int option = job_.req.svgLineOption;
    if (kind_ >= kSvgLineValuesNested && (option == 4 || option == 5 || option == 6)) {
      // Class 0 keeps its width and higher classes grow in proportion: width 0.5 in class 2
      // becomes 1.5.
      W *= static_cast<double>(c) + 1;
      if (arc) lp_.g.arrowSize *= static_cast<double>(c) + 1;
    }
    const std::string col = LineColour(arc, c);
    const bool straight = lp_.g.Straight();
    const bool loop = lp_.from == lp_.to;
    auto line = [&] {
      if (straight) StraightLine(dash, W, col);
      else BezierLine(dash, W, col);
    };
    // An arrow along the line is painted over it, so the line comes first. For an arrow at the end
    // the line waits until PullBackArcEnd has worked on lp_.g, so that line and arrow meet at the
    // same point.
    if (lp_.ap > 0) line();
    // A curved loop without an arrow position gets no arrow.
    if (arc && !(!straight && loop && lp_.ap <= 0)) {
      LinePoint at;
      if (lp_.ap > 0) {
        // Works on a copy so that finding the arrow's place leaves the line's own geometry alone.
        LineGeometry g = lp_.g;
        at = straight ? StraightPointAtPosition(g, lp_.ap) : BezierPointAtPosition(g, lp_.ap);
        Arrow(g.x2, g.y2, at.arrowAngle, col);
      } else {
        at = PullBackArcEnd(lp_.g, false);
        Arrow(lp_.g.x2, lp_.g.y2, at.arrowAngle, col);
      }
    }
    if (lp_.ap <= 0) line();
    lp_.g.arrowSize = savedArrow;
  }

  void Arrow(double x, double y, double angle, const std::string& col) {
    // The arrow is drawn around its notch, with the tip 5S ahead and the wings S behind and 2.5S
    // to the sides. For S 2 the corners are (0,0), (-2,5), (10,0) and (-2,-5). The added 180
    // degrees turn the tip against the given angle.
    const double S = lp_.g.arrowSize;
    std::string s = "<g transform=\"translate(";
    Num(s, x);
    s += ' ';
    Num(s, y);
    s += ")\">";
    Out(s);
    Out("<g transform=\"rotate(" + N2(angle + 180) + ")\">");
    Out("<path d=\"M 0 0 L " + N2(-S) + " " + N2(2.5 * S) + " L " + N2(5 * S) + " 0 L " + N2(-S) + " " +
        N2(-2.5 * S) + " z\" style=\"fill:" + col + "\"/>");
    Out("</g></g>");
  }

  void LineEnding(std::string& s, const char* element) {
    // Receives the element with its tag still open and finishes it. With tooltips the title goes
    // inside the element, so it belongs to this line alone; without them, or without a label, the
    // tag closes itself.
    if (d_.SVGTitlesLines && !lp_.label.empty()) {
      s += ">";
      Out(s);
      Out("<title>" + SvgText(lp_.label) + "</title>");
      Out(std::string("</") + element + "> ");
    } else {
      s += std::string_view(element) == "line" ? "/>" : "/> ";
      Out(s);
    }
  }

  void StraightLine(const std::string& dash, double W, const std::string& col) {
    const LineGeometry& g = lp_.g;
    std::string s = "<line x1=\"";
    Num(s, g.x1);
    s += "\" y1=\"";
    Num(s, g.y1);
    s += "\" x2=\"";
    Num(s, g.x2);
    s += "\" y2=\"";
    Num(s, g.y2);
    s += "\" style=\"" + dash + "stroke-width:";
    Num(s, W);
    s += ";stroke:" + col + "\"";
    LineEnding(s, "line");
  }

  void BezierLine(const std::string& dash, double W, const std::string& col) {
    const LineGeometry& g = lp_.g;
    const Chord c = LineChord(g);
    const double L = c.length, D = c.direction;
    const double a1 = DegToRadWrapped(lp_.g.a1), a2 = DegToRadWrapped(lp_.g.a2);
    // Each control point lies k times half the chord away from its end. With a chord of 100 and k1
    // 0.5 that is 25 from the start. The angle a1 turns it away from the chord direction, a2 does
    // so at the far end, looking back; with both angles 0 the points lie on the chord.
    const double c1x = g.x1 + g.k1 * L / 2 * std::cos(D - a1), c1y = g.y1 + g.k1 * L / 2 * std::sin(D - a1);
    const double c2x = g.x2 + g.k2 * L / 2 * std::cos(D + kPi + a2),
                 c2y = g.y2 + g.k2 * L / 2 * std::sin(D + kPi + a2);
    std::string s = "<path d=\"M ";
    for (double x : {g.x1, g.y1}) {
      Num(s, x);
      s += ' ';
    }
    s += "C";
    for (double x : {c1x, c1y, c2x, c2y, g.x2, g.y2}) {
      s += ' ';
      Num(s, x);
    }
    s += "\" style=\"" + dash + "stroke-width:";
    Num(s, W);
    // Without fill:none a browser would fill the area under the curve in black.
    s += ";stroke:" + col + ";fill:none\"";
    LineEnding(s, "path");
  }

  void LineLabel() {
    if (lp_.label.empty()) return;
    // The position functions are given lp_.g itself, so the geometry is kept here and put back at
    // the end; the line is drawn from it afterwards.
    const LineGeometry kept = lp_.g;
    const LinePoint at = lp_.g.Straight() ? StraightPointAtPosition(lp_.g, lp_.lp)
                                          : BezierPointAtPosition(lp_.g, lp_.lp);
    const double dir = at.direction;
    // The offset is measured from the line's direction, not from the page: on a line running to
    // the right, llr 5 and llphi 90 put the label 5 above it.
    double lx = lp_.g.x1 + lp_.llr * std::cos(dir - lp_.llphi * kPi / 180);
    double ly = lp_.g.y1 + lp_.llr * std::sin(dir - lp_.llphi * kPi / 180);
    // An lla below 360 turns the text relative to the line, so 0 reads along it. From 360 on the
    // angle is relative to the page: 360 gives level text, and 390 gives a rotation of -30.
    const double rot = (lp_.lla >= 360 ? 360.0 : dir * 180 / kPi) - lp_.lla;
    const std::string font = SvgText(IsFontFamily(lp_.lfont) ? lp_.lfont : font_);
    const std::string colour = Rgb(lp_.llc, kBlack);
    const std::vector<std::string_view> pieces = Pieces(lp_.label);
    for (size_t k = 0; k < pieces.size(); ++k) {
      Out("<g transform=\"translate(" + N2(lx) + " " + N2(ly) + ")\">");
      Out("<g transform=\"rotate(" + N2(rot) + ")\">");
      Out("<text x=\"0\" y=\"0\" style=\"font-family:" + font + ";font-size:" + N2(lp_.lfos) +
          "px;fill:" + colour + ";text-anchor:middle;\">" + SvgText(pieces[k]) + "</text>");
      Out("</g></g>");
      if (k + 1 < pieces.size()) {
        // Further pieces are set one font size apart at a right angle to the text; for level text
        // that is straight down.
        ly += lp_.lfos * std::cos(rot * kPi / 180);
        lx -= lp_.lfos * std::sin(rot * kPi / 180);
      }
    }
    lp_.g = kept;
  }

  // A shown line: its label (unless the lines have tooltips) and the line.
  void LabelAndLine(const lines& l, int64_t c) {
    // The label goes first, while lp_.g is still as resolved, because EdgeOrArc may hand that
    // geometry to PullBackArcEnd. With line tooltips LineEnding writes the label instead.
    if (!d_.SVGTitlesLines) LineLabel();
    EdgeOrArc(l.edge, c);
  }

  bool RelationShown(const lines& l) const {
    // Without a selection of relations every relation counts as shown.
    const auto& relations = job_.scene.state->RelationsToDraw;
    return !relations || relations->Contains(l.nnum);
  }
  // The line selection of the kinds: the relation, and for kinds 1, 3, 4 and 5 the kind.
  bool Shown(const lines& l) const {
    if (kind_ == kSvgGeneral || (kind_ >= kSvgClasses && kind_ <= kSvgSemiLines)) return LineDrawn(job_, l);
    return RelationShown(l);
  }

  bool HasLines() const { return job_.scene.network->l != nullptr; }

  // ---- the groups of the bucketed kinds
  // Lines bucketed once in the network's order; each keeps the look the lines before it
  // in that order left, so that a group's line is drawn exactly as in one pass over all.
  std::vector<LineCarry> carries_;
  // The running look during bucketing, kept apart from lp_ so that collecting the lines does not
  // disturb the drawing.
  LineDrawParams carryState_;
  std::unique_ptr<ParallelLines> carryParallel_;

  void StartBucketing() {
    carries_.clear();
    SetLineDefaults(job_, carryState_);
    carryState_.lfont = font_;
    // Entry 0 is the default look. It also ensures that carries_ is not empty, which CarryBefore
    // needs for its last index.
    carries_.push_back(LineCarry::Of(carryState_));
    carryParallel_ = std::make_unique<ParallelLines>(*job_.scene.network);
  }
  // The carried look before l; advances it past l.
  uint32_t CarryBefore(const lines& l) {
    // Taken before the line's own keywords count, because ResolveGroupLine applies them itself
    // later. For three lines of which only the second sets a width, the first two get entry 0 and
    // the third gets entry 1.
    const uint32_t before = static_cast<uint32_t>(carries_.size() - 1);
    // Lines without such keywords cannot change the look, so they are not resolved here, which
    // saves most of the work in networks with plain lines.
    if (SetsCarriedLook(l)) {
      carries_.back().To(carryState_);
      ResolveLineDrawParams(job_, l, *carryParallel_, carryState_);
      LineCarry now = LineCarry::Of(carryState_);
      if (!(now == carries_.back())) carries_.push_back(std::move(now));
    }
    return before;
  }
  void ResolveGroupLine(const GroupLine& gl) {
    // The look left by the earlier lines has to be in lp_ before the line is resolved, since its
    // own keywords build on it. Whatever the previous line of the group left there is overwritten.
    carries_[gl.carry].To(lp_);
    Resolve(*gl.line);
  }

  // ---------------------------------------------------------------- kind 1
  void AllLines() {
    if (!HasLines()) return;
    Out("");
    StartLinePass();
    ForEachLine(job_.scene.network, [&](linesp l) {
      // Resolved before the test, since a line that is not shown still passes its look on to the
      // lines after it.
      Resolve(*l);
      if (!Shown(*l)) return;
      LabelAndLine(*l, 0);
    });
  }

  void AllVertices() {
    Out("");
    for (int32_t v = 1; v <= n_; ++v) Vertex(v, Part::Whole);
  }

  // ---------------------------------------------------------------- kind 2
  void LineGroups() {
    if (!HasLines()) return;
    struct PassKind {
      const char* name;
      bool arcs, labels;
    };
    // Each combination takes a pass of its own over all lines, so that its elements form one group
    // with one check box. Labels come before the lines and so are painted beneath them.
    for (const PassKind pass : {PassKind{"ArcsLabels", true, true}, PassKind{"EdgesLabels", false, true},
                                PassKind{"Arcs", true, false}, PassKind{"Edges", false, false}}) {
      StartLinePass();
      bool counted = false;
      ForEachLine(job_.scene.network, [&](linesp l) {
        Resolve(*l);
        // For a pass over arcs the edges are skipped, and the reverse. As in AllLines, the line
        // has been resolved before it is passed over, to keep the running look right.
        if (l->edge == pass.arcs || !RelationShown(*l)) return;
        if (pass.labels && lp_.label.empty()) return;
        // The group opens at the first line that belongs to it, so a network without edges gets no
        // entry for them, and the closing tag is written only when there is something to close.
        if (!counted) LegendEntry(pass.name, -static_cast<int64_t>(MissingValue), true);
        counted = true;
        if (pass.labels) {
          if (!d_.SVGTitlesLines) LineLabel();
        } else {
          EdgeOrArc(l->edge, 0);
        }
      });
      if (counted) Out("</g>");
    }
  }

  void VertexGroups() {
    Out("");
    // The shapes stand outside the switchable groups; only the labels get a check box.
    for (int32_t v = 1; v <= n_; ++v) Vertex(v, Part::Shape);
    if (!labelsShown_) return;
    for (int32_t v = 1; v <= n_; ++v) {
      // Opened at the first vertex, so a network without vertices has no entry, matching the test
      // at the closing tag.
      if (v == 1) LegendEntry("VerticesLabels", -static_cast<int64_t>(MissingValue), true);
      Vertex(v, Part::Label);
    }
    if (n_ >= 1) Out("</g>");
  }

  // ---------------------------------------------------------------- kinds 3, 4, 5
  // Groups by ascending class value; group 0 of kind 3 holds the lines among classes.
  void ClassGroups() {
    // Needs a class partition with an element for each vertex up to n_.
    const clu1& P = *job_.req.classPartition;
    // Classes from this value on count as missing.
    const int64_t missing = static_cast<int64_t>(MissingValue) - 1;
    // The classes as they are drawn: every missing class after the greatest other one.
    std::vector<int64_t> cls(static_cast<size_t>(n_) + 1, 0);
    int64_t high = 0;
    bool anyHigh = false, anyMissing = false;
    for (int32_t v = 1; v <= n_; ++v) {
      const int64_t c = P.p[static_cast<size_t>(v)];
      if (c >= missing) {
        anyMissing = true;
      } else if (!anyHigh || c > high) {
        high = c;
        anyHigh = true;
      }
    }
    if (!anyHigh) high = 0;
    for (int32_t v = 1; v <= n_; ++v) {
      const int64_t c = P.p[static_cast<size_t>(v)];
      // Missing classes move directly behind the greatest other one: with 1, 3 and a missing class
      // they become 4, so they form the last group.
      cls[static_cast<size_t>(v)] = c >= missing ? high + 1 : c;
    }
    (void)anyMissing;
    // The class values that occur, and each vertex's group.
    std::vector<int64_t> values(cls.begin() + 1, cls.end());
    // Only values that occur remain, in ascending order, so gaps between class numbers make no
    // empty groups.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    const bool among = kind_ == kSvgClasses;
    const size_t first = among ? 1 : 0;  // group 0: the lines among classes
    const size_t groups = values.size() + first;
    auto groupOf = [&](int32_t v) {
      const int64_t c = cls[static_cast<size_t>(v)];
      // Every vertex's class is among the values, so the search finds it exactly. For values 1, 3,
      // 4 class 3 has index 1, and group 2 when group 0 is set aside.
      return static_cast<size_t>(std::lower_bound(values.begin(), values.end(), c) - values.begin()) + first;
    };
    std::vector<std::vector<int32_t>> vertices(groups);
    for (int32_t v = 1; v <= n_; ++v) vertices[groupOf(v)].push_back(v);
    std::vector<std::vector<GroupLine>> linesOf(groups);
    StartBucketing();
    if (HasLines()) {
      ForEachLine(job_.scene.network, [&](linesp l) {
        // Called for each line in the network's order and before any choice is made, since it
        // moves the running look forward.
        const uint32_t carry = CarryBefore(*l);
        const size_t gi = groupOf(l->i), gj = groupOf(l->j);
        // Kind 3 keeps lines within a class in its group and puts the others into group 0. The
        // nested kind uses the lower of the two groups, as the page then shows a chosen group and
        // all higher ones, so the line appears only when both ends do. Otherwise the line goes
        // into the groups of both ends, each of which draws its half.
        if (kind_ == kSvgClasses) linesOf[gi == gj ? gi : 0].push_back({l, carry});
        else if (kind_ == kSvgNestedClasses) linesOf[std::min(gi, gj)].push_back({l, carry});
        else {
          linesOf[gi].push_back({l, carry});
          if (gj != gi) linesOf[gj].push_back({l, carry});
        }
      });
    }
    // The palette colours mark the classes of the current partition; when the groups come from a
    // different one, the entries of classes with vertices get the neutral colour.
    const bool current = job_.req.classPartition == job_.currentPartition;
    Out("");
    for (size_t g = 0; g < groups; ++g) {
      const bool lineGroup = among && g == 0;
      const int64_t j = lineGroup ? (values.empty() ? -1 : values[0] - 1) : values[g - first];
      bool entry = false;
      // A group with vertices gets its legend entry at once. One without them waits for its first
      // line that is shown, so that no empty entry arises.
      if (!vertices[g].empty()) {
        LegendEntry(IntStr(j), current ? j : -static_cast<int64_t>(MissingValue), true,
                    d_.SVGTitlesClusters ? &vertices[g] : nullptr);
        entry = true;
      }
      StartLinePass();
      for (const GroupLine& gl : linesOf[g]) {
        ResolveGroupLine(gl);
        if (!Shown(*gl.line)) continue;
        // Has to follow the resolving, because it overwrites the position and curvature found
        // there.
        if (kind_ == kSvgSemiLines) SemiLine(*gl.line, cls, j);
        if (!entry) {
          if (lineGroup) LegendEntry("Lines among clusters", -static_cast<int64_t>(MissingValue), true);
          else LegendEntry(IntStr(j), j, true);
          entry = true;
        }
        LabelAndLine(*gl.line, gl.line->k);
      }
      // After the group's lines, so that the vertices cover their ends.
      for (int32_t v : vertices[g]) Vertex(v, Part::Whole);
      if (entry) Out("</g>");
    }
  }

  // Kind 5: the line straight between the centres, cut at its midpoint where it leaves
  // class q, the arrow at the midpoint.
  void SemiLine(const lines& l, const std::vector<int64_t>& cls, int64_t q) {
    LineGeometry& g = lp_.g;
    const VertexDrawParams& a = job_.vertexParams[static_cast<size_t>(lp_.from)];
    const VertexDrawParams& b = job_.vertexParams[static_cast<size_t>(lp_.to)];
    g.a1 = g.a2 = 0;
    g.x1 = a.x;
    g.y1 = H_ - a.y;
    g.x2 = b.x;
    g.y2 = H_ - b.y;
    const double L = std::hypot(g.x2 - g.x1, g.y2 - g.y1);
    // The position counts back from the end point. For a line from 0 to 100 it is 50 at first. If
    // the end lies outside q, the line stops at 50 and the position is almost 0; if the start
    // does, the line begins at 50 and the position stays 50. The arrow is at 50 each time.
    lp_.ap = lp_.lp = L / 2;
    const RealPoint mid{(g.x1 + g.x2) / 2, (g.y1 + g.y2) / 2};
    (void)l;
    if (cls[static_cast<size_t>(lp_.to)] != q) {
      g.x2 = mid.x;
      g.y2 = mid.y;
      // Just above 0 on purpose: with 0 EdgeOrArc would treat the arrow as one at the end of the
      // line and pull the end back.
      lp_.ap = lp_.lp = 0.00000001;
    } else if (cls[static_cast<size_t>(lp_.from)] != q) {
      g.x1 = mid.x;
      g.y1 = mid.y;
    }
  }

  // ---------------------------------------------------------------- kinds 6, 7
  int32_t LineClass(const lines& l) const { return FindClassIndex(classes_->b, classes_->m, l.val); }

  std::string RangeName(int32_t j) const {
    // Class j reaches from above b[j] up to and including b[j + 1]; the first and last are open.
    // With bounds 1 and 5 the names are "(...1.00]", "(1.00...5.00]" and "(5.00...)".
    const std::vector<double>& b = classes_->b;
    const int32_t C = classes_->m;
    if (j == 0) return "(..." + N2(b[1]) + "]";
    if (j >= C) return "(" + N2(b[static_cast<size_t>(C)]) + "...)";
    return "(" + N2(b[static_cast<size_t>(j)]) + "..." + N2(b[static_cast<size_t>(j) + 1]) + "]";
  }

  void LineClassGroups() {
    if (!classes_) return;
    const int32_t C = classes_->m;
    // Lines and vertices by class 0..C.
    std::vector<std::vector<GroupLine>> linesOf(static_cast<size_t>(C) + 1);
    // The greatest class among a vertex's lines; -1 marks a vertex that has had no line so far.
    std::vector<int32_t> greatest(static_cast<size_t>(n_) + 1, -1);
    std::vector<std::pair<int32_t, int32_t>> incident;  // class, vertex (kind 7)
    // Starts with the limits the wrong way round, so the first line sets both.
    int32_t low = C, high = 0;
    bool any = false;
    StartBucketing();
    ForEachLine(job_.scene.network, [&](linesp l) {
      const uint32_t carry = CarryBefore(*l);
      const int32_t c = LineClass(*l);
      any = true;
      low = std::min(low, c);
      high = std::max(high, c);
      linesOf[static_cast<size_t>(c)].push_back({l, carry});
      for (int32_t v : {l->i, l->j}) {
        int32_t& m = greatest[static_cast<size_t>(v)];
        m = std::max(m, c);
        if (kind_ == kSvgLineValues) incident.emplace_back(c, v);
      }
    });
    // Has to be set before the first line is drawn, since LineColour divides by it plus one.
    maxLineClass_ = high;
    Out("");
    if (!any) return;
    for (int32_t v = 1; v <= n_; ++v)
      if (greatest[static_cast<size_t>(v)] < 0) {
        // A vertex without lines counts as class 0.
        greatest[static_cast<size_t>(v)] = 0;
        incident.emplace_back(0, v);
      }
    // Sorting by class and then vertex brings repeats together, such as those of a vertex with
    // several lines in one class or of a loop, and leaves the vertices of each class in ascending
    // order.
    std::sort(incident.begin(), incident.end());
    incident.erase(std::unique(incident.begin(), incident.end()), incident.end());
    std::vector<std::vector<int32_t>> verticesOf(static_cast<size_t>(C) + 1);
    // Kind 7 repeats a vertex in every class in which it has a line. The nested kind draws it
    // once, in its greatest class, so it stays visible as long as one of its strongest lines does.
    if (kind_ == kSvgLineValues) {
      for (const auto& [c, v] : incident) verticesOf[static_cast<size_t>(c)].push_back(v);
    } else {
      for (int32_t v = 1; v <= n_; ++v) verticesOf[static_cast<size_t>(greatest[static_cast<size_t>(v)])].push_back(v);
    }
    const int64_t colourClass = -static_cast<int64_t>(MissingValue);
    for (int32_t j = low; j <= high; ++j) {
      bool entry = false;
      StartLinePass();
      for (const GroupLine& gl : linesOf[static_cast<size_t>(j)]) {
        ResolveGroupLine(gl);
        if (!Shown(*gl.line)) continue;
        if (!entry) LegendEntry(RangeName(j), o_.UseColors1 ? j : colourClass, false);
        entry = true;
        LabelAndLine(*gl.line, j);
      }
      for (int32_t v : verticesOf[static_cast<size_t>(j)]) {
        // A class whose lines are all hidden still gets an entry when it has vertices; it then
        // bears the class number in place of the range.
        if (!entry) LegendEntry(IntStr(j), j, false);
        entry = true;
        Vertex(v, Part::Whole);
      }
      if (entry) Out("</g>");
    }
  }

  // ---------------------------------------------------------------- kind 8
  void RelationGroups() {
    if (!HasLines()) return;
    std::vector<int32_t> relations;
    ForEachLine(job_.scene.network, [&](linesp l) { relations.push_back(l->nnum); });
    std::sort(relations.begin(), relations.end());
    // Gives each relation that occurs one place, so that the search below finds a line's relation
    // exactly.
    relations.erase(std::unique(relations.begin(), relations.end()), relations.end());
    std::vector<std::vector<GroupLine>> linesOf(relations.size());
    StartBucketing();
    ForEachLine(job_.scene.network, [&](linesp l) {
      const uint32_t carry = CarryBefore(*l);
      const size_t at = static_cast<size_t>(std::lower_bound(relations.begin(), relations.end(), l->nnum) -
                                            relations.begin());
      linesOf[at].push_back({l, carry});
    });
    // Runs from the highest relation down, so the lowest is painted last and lies on top. The test
    // before the decrement lets the unsigned counter end at 0.
    for (size_t k = relations.size(); k-- > 0;) {
      const int32_t r = relations[k];
      std::string label = RelationLabel(r, job_.scene.network->mulnet);
      // Drops the first and last character of the label, which enclose the text; a shorter label
      // becomes empty.
      if (label.size() >= 2) label = label.substr(1, label.size() - 2);
      else label.clear();
      LegendEntry(IntStr(r) + " " + label, r, false);
      StartLinePass();
      for (const GroupLine& gl : linesOf[k]) {
        // The selection of relations is not asked here: every relation is drawn and has its own
        // check box on the page.
        ResolveGroupLine(gl);
        LabelAndLine(*gl.line, r);
      }
      Out("</g>");
    }
  }

  // ---------------------------------------------------------------- the HTML page
  // A line of the SVG file for the page: every character outside ASCII as a character
  // reference, as the page's own texts are, so the picture reads the same whatever code
  // page a browser takes the page in (the file declares UTF-8; the page declares none).
  static std::string AsciiMarkup(std::string_view line) {
    std::string out;
    out.reserve(line.size());
    for (size_t i = 0; i < line.size();) {
      if (static_cast<unsigned char>(line[i]) < 0x80) {
        out += line[i++];
        continue;
      }
      // DecodeUtf8At also moves i past the character, which is what carries the loop forward here.
      // An e with an acute accent, two bytes in UTF-8, becomes "&#233;".
      out += "&#" + std::to_string(static_cast<uint32_t>(DecodeUtf8At(line, i))) + ";";
    }
    return out;
  }

  // The SVG file as written, without its XML declaration, into the page; the picture gets
  // the size the embedding would give it. False (with errno) when it cannot be read.
  bool CopyPictureInto(TextFileWriter& out) {
    TextFileReader svg;
    if (!svg.open(job_.req.fileName)) return false;
    std::string line;
    bool root = false;
    while (svg.getLine(line)) {
      // The declaration may stand only at the start of an XML file, not within an HTML page.
      if (line.rfind("<?xml", 0) == 0) continue;
      if (!root && line.rfind("<svg ", 0) == 0) {
        root = true;
        // Index 4 is right behind "<svg", so the new attributes come before those already there.
        // Only the first such line is changed.
        line.insert(4, " width=\"" + N2(job_.req.pageWidth) + "\" height=\"" + N2(job_.req.pageHeight) + "\"");
      }
      out.writeLine(AsciiMarkup(line));
    }
    return true;
  }

  WriteResult WritePage() {
    const std::string name = SvgPageName(job_.req.fileName);
    TextFileWriter out;
    if (WriteResult opened = out.open(name, WriteEncoding::CodePage); !opened) return opened;
    out.writeLine("<HTML>");
    out.writeLine(" <HEAD>");
    out.writeLine("  <TITLE>" + HtmlText(job_.scene.network->vsebina) + "</TITLE>");
    const bool form = kind_ != kSvgGeneral;
    // The page's check boxes switch the groups of the picture, in either legend form: the
    // picture is then written into the page itself, since a browser keeps a page opened
    // from disk out of the document of an embedded file. The SVG file stays beside the
    // page, and its own legend marks work inline as well. A page without check boxes
    // embeds the file.
    if (form) {
      for (const char* line :
           {"<SCRIPT LANGUAGE=\"JavaScript1.2\"><!--", "/*",
            "* This function turns on/off various layers of the SVG picture.",
            "* It is called when the user clicks on any of the checkboxes in", "* the form below.", "*",
            "* Input Parameters:", "*   checkbox     - Form object (checkbox) that was clicked on.",
            "*   element_name - SVG element name that should be made visible/",
            "*                  invisible.", "*/", "function hilite_elem (checkbox, element_name)", "{",
            "   var svgobj;", "   var svgstyle;",
            "   var svgdoc = document;",
            "  // For selected element, get the elements style object, then set",
            "  // its visibility according to the state of the checkbox.",
            "   svgobj = svgdoc.getElementById(element_name);", "   if (!checkbox.checked)",
            "   { // Hide layer.", "      svgobj.setAttribute('display', 'none');", "   }", "   else",
            "   { // Show layer.", "      svgobj.setAttribute('display', 'inline');", "   }"})
        out.writeLine(line);
      // In the nested kinds a check box acts as a threshold: with boxes 0 to 4, a click on 2 hides
      // 0 and 1 and shows 3 and 4. The loops use one number both as group id and as position in
      // the form, which is why LegendEntry counts from 0.
      if (kind_ == kSvgNestedClasses || kind_ == kSvgLineValuesNested)
        for (const char* line :
             {"  // For all other elements set", "  // its visibility to true/false according to position",
              "   for (var i = 0;  i < element_name;  i++)", "    { svgobj = svgdoc.getElementById(i);",
              "      svgobj.setAttribute('display', 'none');",
              "      document.hilite_form.elements[i].checked = false;  }",
              "   for (var i = element_name+1;  i < document.hilite_form.elements.length;  i++)",
              "    { svgobj = svgdoc.getElementById(i);", "      svgobj.setAttribute('display', 'inline');",
              "      document.hilite_form.elements[i].checked = true;   }"})
          out.writeLine(line);
      out.writeLine("}");
      out.writeLine("// -->");
      out.writeLine("</SCRIPT>");
    }
    out.writeLine(" </HEAD>");
    out.writeLine("<BODY bgcolor=\"#fffff4\" text=\"black\" link=\"brown\" vlink=\"mahogany\" alink=\"blue\">");
    out.writeLine(" <center>");
    out.writeLine(" <table><tr><td>");
    if (form) {
      if (!CopyPictureInto(out)) {
        // The error number is taken first, as discarding the page may change errno.
        const int error = errno;
        out.discard();
        return WriteResult::Failed(error);
      }
    } else {
      // The bare file name is enough, because the page lies in the same directory as the SVG.
      out.writeLine("  <EMBED SRC=\"" + HtmlText(BaseName(job_.req.fileName)) + "\" NAME=\"network\"");
      out.writeLine("   HEIGHT=\"" + N2(job_.req.pageHeight) + "\" WIDTH=\"" + N2(job_.req.pageWidth) + "\"");
      out.writeLine("   TYPE=\"image/svg+xml\"");
      out.writeLine(std::string("   PLUGINSPAGE=\"") + kPluginsPage + "\">");
    }
    out.writeLine(" </td><td>");
    if (form) {
      out.writeLine("<FORM NAME=\"hilite_form\">");
      out.writeLine(" <TABLE BORDER=\"0\" CELLPADDING=\"0\" CELLSPACING=\"2\" WIDTH=\"100%\">");
      out.writeLine("  <TR>");
      // The rows collected by LegendEntry, in the order in which the groups were drawn.
      out.write(page_);
      // A browser may keep boxes unchecked over a reload while the picture comes back complete, so
      // the page's script checks them all again.
      for (const char* line :
           {" </TABLE>", " <SCRIPT><!--", "  // Make sure all checkboxes are checked whenever the page",
            "  // is reloaded in the browser.",
            "    for (var i = 0;  i < document.hilite_form.elements.length;  i++)",
            "      if (document.hilite_form.elements[i].type == 'checkbox')",
            "        document.hilite_form.elements[i].checked = true;", "  // -->", " </SCRIPT>", "</FORM>",
            "</td></tr>"})
        out.writeLine(line);
    }
    out.writeLine(" </table>");
    const int32_t number = SvgPictureNumber(job_.req.fileName);
    // Number 0 means that the file is not part of a series, and then no links are written.
    if (number > 0) {
      // The first picture has nothing before it; blanks take the place of the link, and likewise
      // after the last one.
      if (number == 1) {
        std::string spaces = " ";
        for (int k = 0; k < 14; ++k) spaces += "&nbsp;";
        out.writeLine(spaces);
      } else {
        out.writeLine(" <a href=\"" + HtmlText(SeriesPageName(job_.req.fileName, number - 1)) +
                      "\">Previous</a>&nbsp;");
      }
      if (job_.req.seriesGoesOn) {
        out.writeLine(" &nbsp;<a href=\"" + HtmlText(SeriesPageName(job_.req.fileName, number + 1)) +
                      "\">Next</a>&nbsp;&nbsp;");
      } else {
        std::string spaces = " ";
        for (int k = 0; k < 10; ++k) spaces += "&nbsp;";
        out.writeLine(spaces);
      }
    }
    out.writeLine(" </center>");
    out.writeLine("</BODY>");
    out.writeLine("</HTML>");
    return out.close();
  }

  ExportJob& job_;
  // May be null; the grouping by line values then draws nothing.
  const LineValueClasses* classes_;
  const DrawOptions& o_;
  const ExportDefaultsModel& d_;
  int32_t n_ = 0;
  // The page height, used to turn upward y values into SVG's downward ones.
  double H_ = 0;
  uint8_t kind_ = 1;
  bool controls_ = false, effect3d_ = false, labelsShown_ = false, clusterMarked_ = false;
  double vertexOpacity_ = 1, lineOpacity_ = 1;
  std::string font_, bold_;
  DrawScene plain_;  // the scene without vector values (cluster tooltips)
  const clu1* second_ = nullptr;
  const clu1* third_ = nullptr;
  const clu1* current_ = nullptr;
  TextFileWriter svg_;
  std::string buf_, page_;
  // Raised before use, so the first entry gets 0.
  int32_t clusterCount_ = -1;
  int32_t maxLineClass_ = 0;
  // The line being drawn and at the same time the running look of the pass. Resolve fills it, and
  // the label, line and arrow methods read it without further parameters.
  LineDrawParams lp_;
  std::unique_ptr<ParallelLines> parallel_;
};

}  // namespace

namespace {
// The text with & < > " ' escaped and characters XML does not allow replaced; for the HTML
// page (html) the apostrophe as a numeric reference and every character outside ASCII as a
// character reference.
std::string Escaped(std::string_view s, bool html) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    if (b < 0x80) {
      ++i;
      switch (b) {
        case '&': out += "&amp;"; continue;
        case '<': out += "&lt;"; continue;
        case '>': out += "&gt;"; continue;
        case '"': out += "&quot;"; continue;
        // A numeric reference is used for the page because the named one is not part of older
        // HTML.
        case '\'': out += html ? "&#39;" : "&apos;"; continue;
        default:
          // A control character that XML forbids drops out of the switch and is replaced below,
          // like any other such character.
          if (XmlAllows(b)) {
            out += static_cast<char>(b);
            continue;
          }
      }
    } else {
      c = DecodeUtf8At(s, i);
    }
    // U+FFFD, the replacement character, keeps the place of what cannot be written; on the page it
    // appears as "&#65533;".
    if (!XmlAllows(c)) c = 0xFFFD;
    if (html) out += "&#" + std::to_string(static_cast<uint32_t>(c)) + ";";
    else AppendUtf8(out, c);
  }
  return out;
}
}  // namespace

std::string SvgText(std::string_view s) { return Escaped(s, false); }
std::string HtmlText(std::string_view s) { return Escaped(s, true); }

std::string SvgPageName(const std::string& svgName) {
  const size_t dot = svgName.find_last_of('.');
  const size_t slash = svgName.find_last_of("/\\");
  // A dot counts as the start of an extension only behind the last separator: "x/pic.svg" gives
  // "x/pic.htm", but "a.b/pic" gives "a.b/pic.htm".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return svgName + ".htm";
  return svgName.substr(0, dot + 1) + "htm";
}

std::string SvgPictureName(const std::string& name) {
  constexpr std::string_view kPage = ".HTM";
  // Recognises the page's extension in any case, so "pic.Htm" gives "pic.svg"; a name with another
  // ending is returned unchanged.
  if (name.size() < kPage.size() || UpperAscii(std::string_view(name).substr(name.size() - kPage.size())) != kPage)
    return name;
  return name.substr(0, name.size() - kPage.size()) + ".svg";
}

int32_t SvgPictureNumber(const std::string& svgName) {
  const size_t at = svgName.find(".svg");
  // Four digits are expected before the extension: "net0012.svg" gives 12. "net12.svg" has letters
  // among its last four characters and gives 0, the sign for a file outside a series.
  if (at == std::string::npos || at < 4) return 0;
  int32_t value = 0;
  for (size_t k = at - 4; k < at; ++k) {
    const char c = svgName[k];
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
  }
  return value;
}

namespace {
std::string FourDigits(int32_t m) {
  // Pads on the left, so 7 becomes "0007"; a number with more than four digits stays as it is.
  std::string s = IntStr(m);
  while (s.size() < 4) s.insert(0, 1, '0');
  return s;
}
}  // namespace

std::string SeriesPageName(const std::string& svgName, int32_t m) {
  const size_t at = svgName.find(".svg");
  // Cuts the four characters before the extension, so "x/net0012.svg" with m 13 leads to
  // "net0013.htm". The directory is dropped because the links go from one page to another beside
  // it.
  const std::string stem = at == std::string::npos || at < 4 ? svgName : svgName.substr(0, at - 4);
  return BaseName(stem + FourDigits(m) + ".htm").substr(0, 200);
}

std::string SeriesPictureName(const std::string& fileName, int32_t i) {
  // Removes the last four characters whatever they are, taking them for the extension: "net.svg"
  // with 3 gives "net0003.svg". A shorter name leaves nothing but the number.
  const std::string stem = fileName.size() >= 4 ? fileName.substr(0, fileName.size() - 4) : std::string();
  return stem + FourDigits(i) + ".svg";
}

WriteResult WriteSvg(ExportJob& job, const LineValueClasses* lineClasses, std::string& notWritten) {
  // A fresh writer for each picture, so that the legend numbers and the page rows begin anew.
  SvgWriter w(job, lineClasses);
  return w.Write(notWritten);
}

}  // namespace omrex
