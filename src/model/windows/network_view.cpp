/*
 * Turns a network into lines of text, either as lists of neighbours or as a matrix with a row for
 * each vertex. ViewNetwork leads the way: it works out a format from the line values, lets the
 * user choose the presentation of a small network or the vertex range of a large one, and has the
 * lines built into the caller's view. The complete flag of the view is set only once all its lines
 * are made, and only a complete view goes to the automatic report.
 */
#include "model/windows/network_view.h"

#include <algorithm>
#include <cmath>

#include "model/session/dialogs.h"
#include "model/core/network.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

constexpr int32_t kMatrixLimit = 100;     // fewer vertices may be shown as a matrix
constexpr int32_t kRangeLimit = 100;      // more vertices ask for the range of the lists
constexpr size_t kListTextLimit = 193;
constexpr const char* kViewWindow = "Form2";

// Counts whole digits by comparison: 150 is below 1000, the third bound, and gives 3. From
// 100000000 up the result stays at 9.
int DigitCount(double m) {
  static constexpr double kBounds[] = {10, 100, 1000, 10000, 100000, 1000000, 10000000,
                                       100000000};
  int digits = 1;
  for (double b : kBounds) {
    if (m < b) return digits;
    ++digits;
  }
  return digits;
}

// Appends the lists of one kind (arcs leaving each vertex, or edges at their smaller end);
// false when the user stopped.
bool AppendList(const net1* N, int32_t first, int32_t last, bool edges,
                std::vector<std::string>& out) {
  // The questions depend on where the range starts: arcs from vertex 1 ask at 1001 and 10001,
  // edges at 101 and 1001. They are put only once a line of this kind has been found.
  const int32_t ask1 = first + (edges ? 100 : 1000);
  const int32_t ask2 = first + (edges ? 1000 : 10000);
  std::string continuation(34, ' ');
  continuation[0] = '.';  // "." and 33 blanks
  bool found = false;
  for (int32_t v = first; v <= last; ++v) {
    if (found && (v == ask1 || v == ask2) && !AskYesNo("Still want to continue?")) return false;
    std::string text = " ";
    bool content = false;
    const linesp start = N->vl[static_cast<size_t>(v)];
    if (!start) continue;
    // The ring from the line after vl[v] (the oldest) back to vl[v].
    linesp p = LinkAt(start, v);
    while (true) {
      bool counted;
      int32_t neighbour;
      if (edges) {
        // An edge is met in the rings of both its ends; this test lists it at one alone, so an
        // edge with i = 3 and j = 7 appears at 3.
        counted = p->edge && p->i == v && v <= p->j;
        neighbour = p->j;
      } else {
        // The flag smer gives the direction: set, the arc leaves i; clear, it leaves j. The
        // neighbour is then the end that is not v, or v itself for a loop.
        counted = !p->edge && ((p->i == v && p->smer) || (p->j == v && !p->smer));
        neighbour = p->i == v ? p->j : p->i;
      }
      if (counted) {
        found = true;
        if (!content) {
          // The leading dot marks a continuation, which does not repeat the vertex number.
          if (text[0] != '.') text += IntStrW(v, NumberWidth) + "  --";
          content = true;
        }
        text += IntStrW(neighbour, NumberWidth);
      }
      // The text is cut after the neighbour that takes it past the limit. Clearing content keeps a
      // continuation that gets no neighbour from being written.
      if (text.size() > kListTextLimit) {
        out.push_back(text);
        text = continuation;
        content = false;
      }
      // The test stands after the work, so that start, the last of the ring, is handled too, and a
      // ring of one line is handled once.
      if (p == start) break;
      p = LinkAt(p, v);
    }
    if (content) out.push_back(text);
  }
  return true;
}

}  // namespace

NetworkViewFormat NetworkViewDefaults(const net1* N) {
  NetworkViewFormat f;
  if (!N || N->dimen < 1 || N->dimen >= kMatrixLimit) return f;
  bool valued = false, fractions = false, negative = false;
  double m = 0.0;
  ForEachLine(N, [&](linesp p) {
    const double v = p->val;
    if (v != 0.0 && v != 1.0) valued = true;
    const double nearest = std::nearbyint(v);  // halves to even
    if (std::fabs(v - nearest) > EpsilonE4) fractions = true;
    // m holds a rounded value and never falls, as a value larger than a whole number cannot round
    // to less than it.
    if (std::fabs(v) > m) m = std::fabs(nearest);
    if (nearest < 0) negative = true;
  });
  f.type = valued ? NetworkViewType::ValuedMatrix : NetworkViewType::BinaryMatrix;
  f.decimals = fractions ? 2 : 0;
  // The number of vertices counts too, since the column headings are vertex numbers of the same
  // width. With 20 vertices and values 150 and -3.5, the width is 3 digits + 1 + 1 for the sign +
  // 3 for the point and two decimals = 8.
  f.width = DigitCount(std::max<double>(N->dimen, m)) + 1 + (negative ? 1 : 0) +
            (f.decimals == 2 ? 3 : 0);
  return f;
}

void NetworkListLines(const net1* N, int32_t first, int32_t last, NetworkViewText& view) {
  view.lines.clear();
  view.complete = false;
  if (!N) return;
  view.caption = "Viewing Network  ---    " + N->vsebina;
  first = std::max(first, 1);
  // The lists index vl by vertex number, so the range also ends at its last entry; an empty vl
  // gives -1 and no vertex is visited.
  last = std::min({last, N->dimen, static_cast<int32_t>(N->vl.size()) - 1});
  view.lines.push_back("Arcslist");
  view.lines.push_back("");
  // When the user stops, the lines made so far stay in the view and complete stays false.
  if (!AppendList(N, first, last, false, view.lines)) return;
  view.lines.push_back("");
  view.lines.push_back("Edgeslist");
  view.lines.push_back("");
  if (!AppendList(N, first, last, true, view.lines)) return;
  view.complete = true;
}

void NetworkMatrixLines(const net1* N, bool valued, int width, int decimals,
                        NetworkViewText& view) {
  view.lines.clear();
  view.complete = false;
  if (!N) return;
  view.caption = "Viewing Network as a Matrix  ---    " + N->vsebina;
  view.lines.push_back("");
  const int32_t n = std::min(N->dimen, static_cast<int32_t>(N->vl.size()) - 1);
  // In a network of two modes the rows are the first dimen2 vertices and the columns the rest:
  // with n = 10 and dimen2 = 4 there are 4 rows, and column 1 is vertex 5. Otherwise the matrix is
  // square.
  const int32_t firstMode = N->dimen2 > 0 && N->dimen2 < n ? N->dimen2 : 0;
  const int32_t rows = firstMode > 0 ? firstMode : n;
  const int32_t columns = n - firstMode;

  std::string s;
  if (valued) {
    s = Spaces(7);
    for (int32_t k = firstMode + 1; k <= n; ++k) s += IntStrW(k, width);
    view.lines.push_back(s + "  Label");
    view.lines.push_back(Dashes(17) + Dashes(std::max(width, 0) * columns));
  } else {
    s = Spaces(6);
    // Column numbers are written downwards, tens above units, so vertex 23 is a 2 over a 3. The
    // six blanks put the right-aligned digit above its mark, as a row starts with seven
    // characters.
    for (int32_t k = firstMode + 1; k <= n; ++k) s += k >= 10 ? IntStrW(k / 10, 2) : "  ";
    view.lines.push_back(s);
    s = Spaces(6);
    for (int32_t k = firstMode + 1; k <= n; ++k) s += IntStrW(k % 10, 2);
    view.lines.push_back(s + "   Label");
    view.lines.push_back(Dashes(16) + Dashes(2 * columns));
  }

  // One row is held at a time, indexed from 1. The size is kept from going below one, as n is -1
  // when vl is empty.
  std::vector<double> cells(static_cast<size_t>(std::max(columns, 0)) + 1);
  for (int32_t r = 1; r <= rows; ++r) {
    std::fill(cells.begin(), cells.end(), 0.0);
    ForEachLineAt(N, r, ModeOut, [&](linesp p) {
      const int64_t c = int64_t(OtherEnd(p, r)) - firstMode;
      // Several lines to the same vertex add up in one cell, and a line to a vertex outside the
      // columns is left out.
      if (c >= 1 && c <= columns) cells[static_cast<size_t>(c)] += p->val;
    });
    s = "  " + IntStrW(r, 2) + ".  ";
    for (int32_t c = 1; c <= columns; ++c) {
      const double x = cells[static_cast<size_t>(c)];
      if (valued)
        s += RealStr(x, width, decimals);
      else
        s += std::fabs(x) >= EpsilonE4 ? "# " : ". ";
    }
    const datav* d = N->vd.size() > static_cast<size_t>(r) ? N->vd[static_cast<size_t>(r)] : nullptr;
    s += "  ";
    if (d) s += d->id;
    view.lines.push_back(s);
  }
  view.complete = true;
}

// False means no network or a dialog that was cancelled. A listing the user stopped midway still
// returns true, with complete false.
bool ViewNetwork(const net1* N, NetworkViewText& view) {
  view = NetworkViewText{};
  if (!N) return false;
  const NetworkViewFormat defaults = NetworkViewDefaults(N);
  int32_t type = static_cast<int32_t>(NetworkViewType::Lists);
  // A network of exactly 100 vertices is asked nothing here: it is too large for a matrix and not
  // large enough for the range questions, so it is listed whole.
  if (N->dimen >= 1 && N->dimen < kMatrixLimit) {
    type = static_cast<int32_t>(defaults.type);
    // The answer is compared with the values of NetworkViewType, so the numbers in the prompt must
    // agree with them.
    if (!InputIntegerInRange("Type of presentation", "1-Binary Matrix, 2-Valued Matrix, 3-Lists",
                             type, IntRange{1, 3}))
      return false;
  }
  if (type == static_cast<int32_t>(NetworkViewType::Lists)) {
    int32_t first = 1, last = N->dimen;
    if (N->dimen > kRangeLimit) {
      const std::string caption = " Network has " + IntStr(N->dimen) + " vertices. ";
      // Each question is repeated until 1 <= first <= last <= dimen holds for its bound; a cancel
      // leaves at once.
      do {
        if (!InputInteger(caption, "Show vertices from", first)) return false;
      } while (first < 1 || first > N->dimen);
      do {
        if (!InputInteger(caption, "Show vertices from " + IntStr(first) + " to", last))
          return false;
      } while (last < first || last > N->dimen);
    }
    NetworkListLines(N, first, last, view);
  } else {
    NetworkMatrixLines(N, type == static_cast<int32_t>(NetworkViewType::ValuedMatrix),
                       defaults.width, defaults.decimals, view);
  }
  if (view.complete && Options().AutoReport)
    SaveStringsOrToReport(ReportSource{kViewWindow, view.caption}, view.lines, "");
  return true;
}

}  // namespace omrex
