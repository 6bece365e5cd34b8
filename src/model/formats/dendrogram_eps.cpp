/*
 * Turns a binary tree of joins into an EPS drawing, with the leaves in rows from the top down and
 * each join as a bracket placed across the page by its dissimilarity. BuildDendrogram makes such a
 * tree from the linked nodes of a hierarchy, DendrogramLayoutFromOptions fixes the measures and
 * WriteDendrogramEps draws. The leaf order and the drawing both come from WalkDendrogram, so they
 * agree row for row. Joins count from 1; entry 0 is a placeholder.
 */
#include "model/formats/dendrogram_eps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "model/formats/postscript_text.h"
#include "model/session/dialogs.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

const char* const kNotBinary = "Exporting dendrograms to EPS works only for binary hierarchies!";

// The dissimilarity in a node name: the token after its "[", 0 when it is no number.
double Dissimilarity(const std::string& name) {
  const size_t open = name.find('[');
  if (open == std::string::npos) return 0.0;
  // Token positions count from 1, so open + 2 is the character after the bracket: in "12 [0.483]"
  // open is 3 and position 5 is the "0".
  size_t pos = open + 2;
  std::string token;
  NextTokenPunct(name, pos, token);
  double d = 0.0;
  TryValDouble(token, d);
  return d;
}

struct Point {
  int64_t x = 0;
  int64_t y = 0;
};

// Walks the tree depth first from the root, the first child before the second, without
// recursion: leaf(v) gives the point of a leaf, join(k, first, second) the point of join k
// from its children's points; returns the root's point.
template <class Leaf, class Join>
Point WalkDendrogram(const DendrogramTree& tree, Leaf&& leaf, Join&& join) {
  // stage tells how far join k has come: 0 not begun, 1 first child under way, 2 second child
  // under way. Meanwhile first keeps the first child's point.
  struct Frame {
    int32_t k = 0;
    int stage = 0;
    Point first;
  };
  std::vector<Frame> stack;
  Point last;
  auto visit = [&](const DendrogramChild& r) {
    if (r.inner)
      stack.push_back(Frame{r.value, 0, {}});
    else
      last = leaf(r.value);
  };
  visit(tree.root);
  while (!stack.empty()) {
    Frame& top = stack.back();
    const DendrogramJoin& in = tree.joins[static_cast<size_t>(top.k)];
    if (top.stage == 0) {
      // The stage is set before visit, because visit may push onto the stack and leave the
      // reference top dangling.
      top.stage = 1;
      visit(in.first);
    } else if (top.stage == 1) {
      top.first = last;
      top.stage = 2;
      visit(in.second);
    } else {
      last = join(top.k, top.first, last);
      stack.pop_back();
    }
  }
  return last;
}

}  // namespace

// Works in two passes: the first numbers the inner nodes, the second fills in their children,
// whose numbers are not yet known when the parent is met. root must not be null, and t must come
// in fresh, because joins are appended after its placeholder. After a false return t may be partly
// filled.
bool BuildDendrogram(kaza root, int32_t n, HierarchyDendrogram& t) {
  std::vector<kaza> order;
  std::vector<kaza> stack{root};
  while (!stack.empty()) {
    kaza x = stack.back();
    stack.pop_back();
    if (x->desno && x->desno->desno) return WarnAndFail(kNotBinary);
    order.push_back(x);
    if (x->naprej) stack.push_back(x->naprej);
    // Pushed last, so taken first: with two inner children the root gets number 1, its first child
    // 2 and its second child 3, before anything below them.
    if (x->desno) stack.push_back(x->desno);
  }
  auto refOf = [&](kaza x, DendrogramChild& r) {
    if (x->cluster) {
      r = DendrogramChild{false, x->cluster->id};
      if (r.value < 1 || r.value > n) {
        return WarnAndFail("Vertex " + IntStr(r.value) +
                           " of the hierarchy is not in the network!");
      }
      return true;
    }
    r.inner = true;
    return true;  // value set once every inner node has its number
  };
  for (kaza x : order) {
    if (x->cluster) continue;
    // The sibling test above catches a third child; this one catches an inner node with no child
    // or a single one.
    if (!x->naprej || !x->naprej->desno) return WarnAndFail(kNotBinary);
    t.tree.joins.push_back(DendrogramJoin{.d = Dissimilarity(x->ime), .first = {}, .second = {}});
    t.nodes.push_back(x);
  }
  // The number of each inner node, found through a map from node to k.
  std::vector<std::pair<const vozel*, int32_t>> byNode;
  byNode.reserve(t.nodes.size());
  for (size_t k = 1; k < t.nodes.size(); ++k)
    byNode.emplace_back(t.nodes[k], static_cast<int32_t>(k));
  std::sort(byNode.begin(), byNode.end());
  auto numberOf = [&](const vozel* x) {
    // INT32_MIN sorts below every k, so the search lands on the entry of x itself, which exists
    // because the first pass numbered each inner node it reached.
    auto it = std::lower_bound(byNode.begin(), byNode.end(), std::make_pair(x, INT32_MIN));
    return it->second;
  };
  for (size_t k = 1; k < t.nodes.size(); ++k) {
    DendrogramJoin& in = t.tree.joins[k];
    const kaza node = t.nodes[k];
    if (!refOf(node->naprej, in.first) || !refOf(node->naprej->desno, in.second)) return false;
    if (in.first.inner) in.first.value = numberOf(node->naprej);
    if (in.second.inner) in.second.value = numberOf(node->naprej->desno);
  }
  if (!refOf(root, t.tree.root)) return false;
  if (t.tree.root.inner) t.tree.root.value = numberOf(root);
  return true;
}


std::vector<int32_t> DendrogramLeafOrder(const DendrogramTree& tree) {
  std::vector<int32_t> order;
  WalkDendrogram(
      tree, [&](int32_t v) { order.push_back(v); return Point{}; },
      [](int32_t, Point, Point) { return Point{}; });
  return order;
}

DendrogramLayout DendrogramLayoutFromOptions(int64_t n, double rootHeight) {
  const OptionsModel& o = Options();
  DendrogramLayout l;
  // Keeps the divisions by n below defined when there are no leaves.
  n = std::max<int64_t>(n, 1);
  l.step = ValInt(o.Edit3);
  // With 20 leaves the step is 27; with 100 it is 5, which the clamp below raises to 8.
  if (l.step == 0) l.step = 550 / n;
  // At least 8, and small enough that every row fits the page's integer coordinates.
  l.step = std::clamp<int64_t>(l.step, 8, std::max<int64_t>(8, (INT32_MAX / 2) / n));
  l.fontSize = ValInt(o.Edit4);
  if (l.fontSize == 0) l.fontSize = std::min<int64_t>(l.step - 1, 15);
  l.start = ValInt(o.Edit6);
  if (l.start == 0) l.start = 95;
  l.width = ValInt(o.Edit7);
  if (l.width == 0) l.width = 445;
  l.lineWidth = ValInt(o.Edit8);
  if (l.lineWidth == 0) l.lineWidth = 1;
  l.dmin = ValDouble(o.Edit5);
  l.dmax = ValDouble(o.Edit9);
  if (l.dmax == 0.0) l.dmax = rootHeight;
  l.labelLength = std::max(ValInt(o.Edit15), 0);
  // The 30 leaves margins: 20 leaves at step 27 give 570, so the writer puts the first row at 533
  // and the last at 20.
  l.height = n * l.step + 30;
  return l;
}

bool WriteDendrogramEps(const std::string& name, const DendrogramTree& tree,
                        const DendrogramLayout& layout, const DendrogramPage& page) {
  TextFileWriter out;
  const WriteResult opened = OpenRetried(out, name, WriteEncoding::CodePage);
  if (!opened) return WarnNotWritten(name, opened);
  const int64_t step = layout.step, h = layout.fontSize, y0 = layout.start, width = layout.width;
  const int64_t lw = layout.lineWidth, height = layout.height;
  const double dmin = layout.dmin, dmax = layout.dmax;
  const int labelLength = layout.labelLength;
  // Equal limits draw every bracket at the start.
  const double scale = dmax == dmin ? 0.0 : static_cast<double>(width - y0) / (dmax - dmin);
  // Maps a dissimilarity to a position between y0 and width, both of them x coordinates. With
  // start 95, width 445 and limits 0 and 2 the scale is 175, so a join at 1 lands at 270.
  auto X = [&](double d) {
    double t = (d - dmin) * scale;
    // An infinite d times a zero scale gives NaN, which would slip through both range tests below
    // and cannot be converted to an integer.
    if (std::isnan(t)) t = 0.0;
    double x = std::nearbyint(std::clamp(t, -4e18, 4e18)) + static_cast<double>(y0);
    if (x > static_cast<double>(width)) x = static_cast<double>(width);
    // Tested last, so the start wins when width is smaller than y0.
    if (x < static_cast<double>(y0)) x = static_cast<double>(y0);
    return static_cast<int64_t>(x);
  };

  out.writeLine("%!PS-Adobe-3.0 EPSF-3.0");
  out.writeLine("%%Title: " + page.title);
  out.writeLine(std::string("%%Creator: Omrex: ") + ProductWebAddress);
  out.writeLine("%%CreationDate: " + CreationDateText());
  out.writeLine("%%BoundingBox: 0 0 " + Int64Str(width + 20) + " " + Int64Str(height + 50));
  out.writeLine("% height = " + Int64Str(height));
  out.writeLine(" ");
  out.writeLine("% step = " + Int64Str(step));
  out.writeLine("% h = " + Int64Str(h));
  out.writeLine("% y0 = " + Int64Str(y0));
  out.writeLine("% width = " + Int64Str(width));
  out.writeLine("% line width = " + Int64Str(lw));
  out.writeLine("% dmin = " + RealStr(dmin, 0, 2));
  out.writeLine("% dmax = " + RealStr(dmax, 0, 2));
  out.writeLine(" ");
  for (const std::string& line : Cp1252HelveticaLines("")) out.writeLine(line);
  out.writeLine("/Helvetica 20 selectfont");
  out.writeLine(IntStrW(0, 5) + " " + Int64Str(height + 30) + " moveto");
  out.writeLine("(Omrex" + PostScriptString(page.heading) + " [" + RealStr(dmin, 4, 2) + "," +
                RealStr(dmax, 4, 2) + "]) show");
  out.writeLine(Int64Str(width - 120) + " " + Int64Str(height + 30) + " moveto");
  out.writeLine(IntStrW(0, 5) + " " + Int64Str(height + 5) + " moveto");
  out.writeLine("/Helvetica " + Int64StrW(h, 2) + " selectfont");
  out.writeLine(Int64StrW(lw, 5) + " setlinewidth");

  // Each leaf takes the next row, each join's bracket follows the drawing of both children.
  int64_t row = height - 10;
  const Point root = WalkDendrogram(
      tree,
      [&](int32_t v) {
        row -= step;
        const std::string text = page.mode == 1 ? VertexLabelPadded(v, labelLength) : IntStr(v);
        // The baseline sits a third of the font size below the row, so the text is roughly centred
        // on its line. PSTextLine takes a 32-bit position, hence the clamp.
        const int64_t y = std::clamp<int64_t>(row - h / 3, INT32_MIN, INT32_MAX);
        out.writeLine(PSTextLine(static_cast<int32_t>(y), text, labelLength));
        return Point{y0, row};
      },
      [&](int32_t k, Point a, Point b) {
        const int64_t x = X(tree.joins[static_cast<size_t>(k)].d);
        out.writeLine(Int64Str(b.x) + " " + Int64Str(b.y) + " moveto " + Int64Str(x) + " " +
                      Int64Str(b.y) + " lineto " + Int64Str(x) + " " + Int64Str(a.y) + " lineto " +
                      Int64Str(a.x) + " " + Int64Str(a.y) + " lineto stroke");
        // Half way between the children in whole units: rows 533 and 506 give 519.
        return Point{x, (a.y + b.y) / 2};
      });
  // The stem from the root to the right edge; it has no length when the root already lies at
  // width.
  out.writeLine(Int64StrW(root.x, 3) + " " + Int64StrW(root.y, 3) + " moveto " +
                Int64StrW(width, 3) + " " + Int64StrW(root.y, 3) + " lineto stroke ");
  out.writeLine(" showpage");
  out.writeLine("% end end");
  // Write errors are looked at only here, after the last line, so the result of close decides
  // between success and the warning.
  if (const WriteResult closed = out.close(); !closed) return WarnNotWritten(name, closed);
  return true;
}

}  // namespace omrex
