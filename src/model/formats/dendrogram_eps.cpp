#include "model/formats/dendrogram_eps.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "model/commands/object_commands.h"
#include "model/session/dialogs.h"
#include "model/session/export_defaults.h"
#include "model/session/options.h"
#include "model/core/reldecl.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

constexpr int kOpenAttempts = 1000;
constexpr int32_t kInnerIdBase = 10000000;

const char* const kNeedNetwork = "Hierarchy and corresponding Network needed.";
const char* const kNotBinary = "Exporting dendrograms to EPS works only for binary hierarchies!";

// A child of an inner node: another inner node (by its number k) or a leaf (its vertex).
struct ChildRef {
  bool inner = false;
  int32_t value = 0;
};

struct InnerNode {
  kaza node = nullptr;
  double d = 0.0;
  ChildRef first, second;
};

// The tree as the drawing reads it; inner[0] is unused, inner[1] is the root when the root
// is an inner node.
struct Dendrogram {
  std::vector<InnerNode> inner{InnerNode{}};
  ChildRef root;
};

// The dissimilarity in a node name: the token after its "[", 0 when it is no number.
double Dissimilarity(const std::string& name) {
  const size_t open = name.find('[');
  if (open == std::string::npos) return 0.0;
  size_t pos = open + 2;
  std::string token;
  NextTokenPunct(name, pos, token);
  double d = 0.0;
  TryValDouble(token, d);
  return d;
}

// Numbers the inner nodes (a node, then the nodes through its next sibling, then those
// below its first child) and checks that the tree can be drawn; false after the warning.
bool BuildDendrogram(kaza root, int32_t n, Dendrogram& t) {
  std::vector<kaza> order;
  std::vector<kaza> stack{root};
  while (!stack.empty()) {
    kaza x = stack.back();
    stack.pop_back();
    if (x->desno && x->desno->desno) {
      ShowWarning(kNotBinary);
      return false;
    }
    order.push_back(x);
    if (x->naprej) stack.push_back(x->naprej);
    if (x->desno) stack.push_back(x->desno);
  }
  auto refOf = [&](kaza x, ChildRef& r) {
    if (x->cluster) {
      r = ChildRef{false, x->cluster->id};
      if (r.value < 1 || r.value > n) {
        ShowWarning("Vertex " + IntStr(r.value) + " of the hierarchy is not in the network!");
        return false;
      }
      return true;
    }
    r.inner = true;
    return true;  // value set once every inner node has its number
  };
  for (kaza x : order) {
    if (x->cluster) continue;
    if (!x->naprej || !x->naprej->desno) {
      ShowWarning(kNotBinary);
      return false;
    }
    InnerNode in;
    in.node = x;
    in.d = Dissimilarity(x->ime);
    t.inner.push_back(in);
  }
  // The number of each inner node, found through a map from node to k.
  std::vector<std::pair<const vozel*, int32_t>> byNode;
  byNode.reserve(t.inner.size());
  for (size_t k = 1; k < t.inner.size(); ++k)
    byNode.emplace_back(t.inner[k].node, static_cast<int32_t>(k));
  std::sort(byNode.begin(), byNode.end());
  auto numberOf = [&](const vozel* x) {
    auto it = std::lower_bound(byNode.begin(), byNode.end(), std::make_pair(x, INT32_MIN));
    return it->second;
  };
  for (size_t k = 1; k < t.inner.size(); ++k) {
    InnerNode& in = t.inner[k];
    if (!refOf(in.node->naprej, in.first) || !refOf(in.node->naprej->desno, in.second))
      return false;
    if (in.first.inner) in.first.value = numberOf(in.node->naprej);
    if (in.second.inner) in.second.value = numberOf(in.node->naprej->desno);
  }
  if (!refOf(root, t.root)) return false;
  if (t.root.inner) t.root.value = numberOf(root);
  return true;
}

struct Point {
  int64_t x = 0;
  int64_t y = 0;
};

}  // namespace

bool ExportDendrogramEps(const std::string& fileName, int32_t mode) {
  kazhi H = CurrentHierarchy;
  kaz N = CurrentNetwork;
  if (!H || !H->k || !N || H->dimen < 1 || N->dimen != H->dimen) {
    ShowWarning(kNeedNetwork);
    return false;
  }
  if (H->k->ime.find('[') == std::string::npos) {
    ShowWarning("Dissimilarities must be stored in nodes of Hierarchy between [ and ].");
    return false;
  }
  const int64_t n = H->dimen;
  Dendrogram tree;
  if (!BuildDendrogram(H->k, N->dimen, tree)) return false;

  // Drawing parameters; 0 (or a text that is no number) gives the default.
  const OptionsModel& o = Options();
  int64_t step = ValInt(o.Edit3);
  if (step == 0) step = 550 / n;
  // At least 8, and small enough that every row fits the page's integer coordinates.
  step = std::clamp<int64_t>(step, 8, std::max<int64_t>(8, (INT32_MAX / 2) / n));
  int64_t h = ValInt(o.Edit4);
  if (h == 0) h = std::min<int64_t>(step - 1, 15);
  int64_t y0 = ValInt(o.Edit6);
  if (y0 == 0) y0 = 95;
  int64_t width = ValInt(o.Edit7);
  if (width == 0) width = 445;
  int64_t lw = ValInt(o.Edit8);
  if (lw == 0) lw = 1;
  const double dmin = ValDouble(o.Edit5);
  double dmax = ValDouble(o.Edit9);
  if (dmax == 0.0) dmax = tree.inner.size() > 1 ? tree.inner[1].d : 0.0;
  if (dmax == dmin) {
    ShowWarning("Minimum and maximum distance of the dendrogram must differ!");
    return false;
  }
  const int labelLength = std::max(ValInt(o.Edit15), 0);
  const int64_t height = n * step + 30;
  const double scale = static_cast<double>(width - y0) / (dmax - dmin);
  auto X = [&](double d) {
    double t = (d - dmin) * scale;
    if (std::isnan(t)) t = 0.0;
    double x = std::nearbyint(std::clamp(t, -4e18, 4e18)) + static_cast<double>(y0);
    if (x > static_cast<double>(width)) x = static_cast<double>(width);
    if (x < static_cast<double>(y0)) x = static_cast<double>(y0);
    return static_cast<int64_t>(x);
  };

  const std::string name = WithDefaultExtension(fileName, ".eps", ExtensionRule::FourthLastNotDot);
  TextFileWriter out;
  bool opened = false;
  for (int attempt = 0; attempt < kOpenAttempts && !opened; ++attempt)
    opened = out.open(name, WriteEncoding::CodePage);
  if (!opened) {
    ShowWarning("It is not possible to write to file " + name);
    return false;
  }
  BeginReport("Exporting dendrogram to EPS");
  for (size_t k = 1; k < tree.inner.size(); ++k)
    tree.inner[k].node->id = kInnerIdBase + static_cast<int32_t>(k);

  out.writeLine("%!PS-Adobe-3.0 EPSF-3.0");
  out.writeLine("%%Title: " + H->vsebina);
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
  out.writeLine("/Helvetica 20 selectfont");
  out.writeLine(IntStrW(0, 5) + " " + Int64Str(height + 30) + " moveto");
  out.writeLine("(Omrex  [" + RealStr(dmin, 4, 2) + "," + RealStr(dmax, 4, 2) + "]) show");
  out.writeLine(Int64Str(width - 120) + " " + Int64Str(height + 30) + " moveto");
  out.writeLine(IntStrW(0, 5) + " " + Int64Str(height + 5) + " moveto");
  out.writeLine("/Helvetica " + Int64StrW(h, 2) + " selectfont");
  out.writeLine(Int64StrW(lw, 5) + " setlinewidth");

  // Depth first from the root, the first child before the second; each leaf takes the next
  // row, each inner node's bracket follows the drawing of both its children.
  int64_t row = height - 10;
  Point last;
  auto drawLeaf = [&](int32_t v) {
    row -= step;
    std::string text;
    if (mode == 1) {
      text = VertexLabelPadded(v, labelLength);
    } else {
      text = IntStr(v);
    }
    const int64_t y = std::clamp<int64_t>(row - h / 3, INT32_MIN, INT32_MAX);
    out.writeLine(PSTextLine(static_cast<int32_t>(y), text, labelLength));
    last = Point{y0, row};
  };
  struct Frame {
    int32_t k = 0;
    int stage = 0;
    Point first;
  };
  std::vector<Frame> stack;
  auto visit = [&](const ChildRef& r) {
    if (r.inner)
      stack.push_back(Frame{r.value, 0, {}});
    else
      drawLeaf(r.value);
  };
  visit(tree.root);
  while (!stack.empty() && out.ok()) {
    const size_t top = stack.size() - 1;
    const InnerNode& in = tree.inner[static_cast<size_t>(stack[top].k)];
    if (stack[top].stage == 0) {
      stack[top].stage = 1;
      visit(in.first);
    } else if (stack[top].stage == 1) {
      stack[top].first = last;
      stack[top].stage = 2;
      visit(in.second);
    } else {
      const Point a = stack[top].first, b = last;
      const int64_t x = X(in.d);
      out.writeLine(Int64Str(b.x) + " " + Int64Str(b.y) + " moveto " + Int64Str(x) + " " +
                    Int64Str(b.y) + " lineto " + Int64Str(x) + " " + Int64Str(a.y) + " lineto " +
                    Int64Str(a.x) + " " + Int64Str(a.y) + " lineto stroke");
      last = Point{x, (a.y + b.y) / 2};
      stack.pop_back();
    }
  }
  out.writeLine(Int64StrW(last.x, 3) + " " + Int64StrW(last.y, 3) + " moveto " +
                Int64StrW(width, 3) + " " + Int64StrW(last.y, 3) + " lineto stroke ");
  out.writeLine(" showpage");
  out.writeLine("% end end");
  if (!out.close()) {
    ShowWarning("It is not possible to write to file " + name);
    EndInfoReport();
    return false;
  }
  WriteSessionLog(DendrogramLog{H->oznaka_tabele, N->oznaka_tabele,
                                MacroRecording ? std::string("?") : name, mode, H->dimen}
                      .Format());
  EndReport();
  return true;
}

}  // namespace omrex
