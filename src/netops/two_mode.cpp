/*
 * Builds the lines and vertex data of networks converted between one and two modes. Each
 * conversion walks the source with ForEachLine, works out new end numbers by shifting them by the
 * size of a mode, and adds the line to a result that the caller has already made in the right
 * size. AddLike carries a line's mark, relation and label record over, so the conversions decide
 * only ends, value and kind. The source is only read, and sizes are not checked here, so callers
 * must do that first.
 */
#include "netops/two_mode.h"

#include <string>

#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Gives an empty label when v lies beyond the vertex data or has no record.
std::string LabelOf(const net1& N, int32_t v) {
  const datav* d = static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
  return d ? d->id : std::string();
}

void AddLike(kaz N, const lines* p, int32_t from, int32_t to, double value, bool edge) {
  AddLine(N, LineSpec{.from = from,
                      .to = to,
                      .mark = p->k,
                      .relation = p->nnum,
                      .value = value,
                      .edge = edge,
                      .labelRecord = p->opis});
}

// The label of the vertex that stands for a line of the incidence network.
std::string IncidenceVertexLabel(const net1& N, const lines* p) {
  if (p->opis) {
    const std::string& text = p->opis->op;
    if (const size_t at = text.find(" l "); at != std::string::npos) {
      // In "w 2 l abc" the match is at 3, so pos is 7, the 1-based place of "a", and the field
      // read is abc.
      size_t pos = at + 4;  // 1-based, just after " l "
      std::string field;
      NextField(text, pos, field);
      return field;
    }
  }
  int32_t tail = 0, head = 0;
  ArcEnds(p, tail, head);
  // Without a label of its own the line is named by its ends: a-b for an edge, a.b for an arc from
  // a to b.
  return LabelOf(N, tail) + (p->edge ? "-" : ".") + LabelOf(N, head);
}

}  // namespace

void TransposedTwoModeLines(const net1& source, kaz result) {
  const int32_t n = source.dimen, r = source.dimen2, c = n - r;
  // Old row i is new vertex c + i, old column j is new vertex j - r.
  auto renumber = [r, c](int32_t v) { return v <= r ? c + v : v - r; };
  result->mulnet = source.mulnet;
  for (int32_t v = 1; v <= n; ++v) SetVertexData(result, renumber(v), source.vd[static_cast<size_t>(v)]);
  ForEachLine(&source, [&](const lines* p) {
    int32_t tail = 0, head = 0;
    ArcEnds(p, tail, head);
    // The ends are swapped as well as renumbered, so an arc from a row to a column again starts in
    // the first mode.
    AddLike(result, p, renumber(head), renumber(tail), p->val, p->edge);
  });
}

void IncidenceLines(const net1& source, kaz result, const std::function<void(double)>& progress) {
  const int32_t n = source.dimen;
  const int64_t m = CountLines(&source);
  result->dimen2 = n;
  int64_t k = 0;
  ForEachLine(&source, [&](const lines* p) {
    ++k;
    if (k % 1000000 == 0 && progress) progress(100.0 * static_cast<double>(k) / static_cast<double>(m));
    const int32_t w = n + static_cast<int32_t>(k);
    // The k-th line visited owns vertex n + k, loops included. Its data record must already exist
    // in result.
    result->vd[static_cast<size_t>(w)]->id = IncidenceVertexLabel(source, p);
    if (p->i == p->j) return;  // a loop gets its vertex, no lines
    if (p->edge) {
      AddLike(result, p, p->i, w, p->val, true);
      AddLike(result, p, p->j, w, p->val, true);
    } else {
      int32_t tail = 0, head = 0;
      ArcEnds(p, tail, head);
      // The tail always gets -|value|; the head gets the value itself. An arc of 3 gives -3 and 3,
      // an arc of -3 gives -3 at both ends.
      const double a = p->val < 0 ? -p->val : p->val;
      AddLike(result, p, tail, w, -a, false);
      AddLike(result, p, head, w, p->val > 0 ? a : -a, false);
    }
  });
}

void OneModeToTwoModeLines(const net1& source, kaz result) {
  const int32_t n = source.dimen;
  result->dimen2 = n;
  for (int32_t i = 1; i <= n; ++i) {
    const datav* old = source.vd[static_cast<size_t>(i)];
    if (!old) continue;
    // The second copy of a vertex gets its own record, as the first n vertices of result keep
    // theirs.
    datav* d = NewVertexDataFrom(*old);
    d->opis = old->opis;
    SetVertexData(result, n + i, d);
  }
  ForEachLine(&source, [&](const lines* p) {
    // An edge stands for both directions: with n = 3, edge 1-2 becomes 1-5 and 2-4, while arc 1->2
    // gives only 1->5.
    if (p->edge) {
      AddLike(result, p, p->i, n + p->j, p->val, true);
      AddLike(result, p, p->j, n + p->i, p->val, true);
    } else {
      int32_t tail = 0, head = 0;
      ArcEnds(p, tail, head);
      AddLike(result, p, tail, n + head, p->val, false);
    }
  });
}

int64_t TwoModeToOneModeLines(const net1& source, kaz result) {
  const int32_t h = source.dimen2;
  for (int32_t v = 1; v <= h; ++v) SetVertexData(result, v, source.vd[static_cast<size_t>(v)]);
  int64_t skipped = 0;
  ForEachLine(&source, [&](const lines* p) {
    // i is the smaller end: a line between the modes has its row at i and its column at j.
    if (p->i > h || p->j <= h) {
      ++skipped;
      return;
    }
    const int32_t column = p->j - h;
    // An arc that ran from column to row keeps its direction: with h = 3, 6->2 becomes 3->2 and
    // 2->6 becomes 2->3.
    if (p->edge || p->smer)
      AddLike(result, p, p->i, column, p->val, p->edge);
    else
      AddLike(result, p, column, p->i, p->val, false);
  });
  return skipped;
}

}  // namespace omrex
