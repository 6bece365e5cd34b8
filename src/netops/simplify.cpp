#include "netops/simplify.h"

#include <algorithm>
#include <vector>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// How often (in vertices) the edits tell their progress.
constexpr int32_t kProgressStride = 256;

double Combine(MergeRule rule, double kept, double other) {
  switch (rule) {
    case MergeRule::Sum:
    case MergeRule::Number: return kept + other;
    case MergeRule::Min: return RealMin(kept, other);
    case MergeRule::Max: return RealMax(kept, other);
    case MergeRule::Single: return kept;
  }
  return kept;
}

double Combine(PairValue rule, double first, double second) {
  switch (rule) {
    case PairValue::Sum: return first + second;
    case PairValue::Min: return RealMin(first, second);
    case PairValue::Max: return RealMax(first, second);
  }
  return first;
}

// Per-vertex tables indexed by the other end of a line, valid for the vertex whose number
// the stamp holds, so that nothing is cleared between vertices.
struct EndTable {
  explicit EndTable(int32_t n) : stamp(static_cast<size_t>(n) + 1, 0), count(stamp.size(), 0) {}
  std::vector<int32_t> stamp;
  std::vector<int32_t> count;
};

}  // namespace

int64_t RemoveLoopLines(net1& N) {
  int64_t loops = 0;
  ForEachLine(&N, [&](linesp p) {
    if (p->i == p->j) {
      p->k = 0;
      ++loops;
    }
  });
  if (loops > 0) PurgeMarkedLines(&N, 1);
  return loops;
}

int64_t MergeMultipleLines(net1& N, MergeRule rule, const EditProgress& progress) {
  // Values and marks are not part of the index, so it stays valid while they change.
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const bool ones = rule == MergeRule::Number || rule == MergeRule::Single;
  if (ones) ForEachLine(&N, [](linesp p) { p->val = 1.0; });
  const int32_t n = index->vertices();
  EndTable ends(n);

  // A line at v whose smaller end is v and whose other end v meets more than once: its
  // other end, relation, place in v's ring from the oldest line, and record.
  struct Repeated {
    int32_t other;
    int32_t relation;
    int64_t place;
    lines* line;
  };
  std::vector<Repeated> repeated;
  int64_t removed = 0;

  for (int32_t v = 1; v <= n; ++v) {
    if (progress && v % kProgressStride == 0) progress(100.0 * v / n);
    const std::span<const AdjacencyEntry> ring = index->at(v);
    const auto d = static_cast<int64_t>(ring.size());
    if (d < 2) continue;
    // The ring read from its oldest line: entries 1 .. d - 1, then the newest, entry 0.
    auto at = [&](int64_t place) -> const AdjacencyEntry& {
      return ring[static_cast<size_t>(place + 1 < d ? place + 1 : 0)];
    };
    bool any = false;
    for (int64_t t = 0; t < d; ++t) {
      const int32_t w = at(t).other();
      if (w < v) continue;  // decided at w
      const auto u = static_cast<size_t>(w);
      if (ends.stamp[u] != v) {
        ends.stamp[u] = v;
        ends.count[u] = 1;
      } else {
        ++ends.count[u];
        any = true;
      }
    }
    if (!any) continue;

    repeated.clear();
    for (int64_t t = 0; t < d; ++t) {
      const AdjacencyEntry& e = at(t);
      const int32_t w = e.other();
      if (w < v || ends.count[static_cast<size_t>(w)] < 2) continue;
      lines* l = N.pool.at(e.id());
      repeated.push_back({w, l->nnum, t, l});
    }
    std::sort(repeated.begin(), repeated.end(), [](const Repeated& a, const Repeated& b) {
      if (a.other != b.other) return a.other < b.other;
      if (a.relation != b.relation) return a.relation < b.relation;
      return a.place < b.place;
    });

    // Each run of one other end and relation, in ring order. With an edge among them every
    // arc goes (an arc before the edge meets it on its own walk, one after it is met by the
    // edge's walk); the first line of each kind and direction left keeps the group.
    for (size_t from = 0; from < repeated.size();) {
      size_t to = from + 1;
      while (to < repeated.size() && repeated[to].other == repeated[from].other &&
             repeated[to].relation == repeated[from].relation)
        ++to;
      if (to - from > 1) {
        bool edge = false;
        for (size_t r = from; r < to; ++r) edge = edge || repeated[r].line->edge;
        lines* kept[2] = {nullptr, nullptr};  // by direction
        for (size_t r = from; r < to; ++r) {
          lines* l = repeated[r].line;
          if (l->edge != edge) {
            l->k = 0;
            ++removed;
            continue;
          }
          lines*& first = kept[l->smer ? 1 : 0];
          if (!first) {
            first = l;
          } else {
            first->val = Combine(rule, first->val, l->val);
            l->k = 0;
            ++removed;
          }
        }
      }
      from = to;
    }
  }
  if (removed > 0)
    PurgeMarkedLines(&N, 1);
  else if (ones)
    NetworkChanged(&N);
  return removed;
}

int64_t PairOppositeArcs(net1& N, const OppositeArcs& how, const EditProgress& progress) {
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const int32_t n = index->vertices();

  // The arcs at v waiting for a partner, one queue per other end, in ring order; the arcs
  // of a queue all run one way (a loop's queue holds at most one arc).
  struct Waiting {
    lines* line;
    int32_t next;  // the next waiting arc of the same queue, -1 at the end
  };
  std::vector<Waiting> waiting;
  std::vector<int32_t> stamp(static_cast<size_t>(n) + 1, 0);
  std::vector<int32_t> head(stamp.size(), -1), tail(stamp.size(), -1);
  std::vector<uint8_t> leaving(stamp.size(), 0);
  int64_t removed = 0;

  auto pair = [&](lines* a, lines* b) {
    if (!how.single || a->val == b->val) {
      if (!how.single) a->val = Combine(how.value, a->val, b->val);
      a->edge = true;
      a->smer = true;
      b->k = 0;
    } else {
      const bool aLarger = a->val > b->val;
      const bool removeA = how.keep == KeepArc::Min ? aLarger : !aLarger;
      (removeA ? a : b)->k = 0;
    }
    ++removed;
  };

  for (int32_t v = 1; v <= n; ++v) {
    if (progress && v % kProgressStride == 0) progress(100.0 * v / n);
    const std::span<const AdjacencyEntry> ring = index->at(v);
    if (ring.size() < 2) continue;
    waiting.clear();
    for (const AdjacencyEntry& e : ring) {
      if (e.edge()) continue;
      const int32_t w = e.other();
      if (w < v) continue;  // settled at w: no opposite arcs are left unpaired there
      const auto u = static_cast<size_t>(w);
      lines* l = N.pool.at(e.id());
      if (l->k <= 0) continue;
      const uint8_t out = w == v ? 2 : (e.out() ? 1 : 0);  // loops pair with any loop
      if (stamp[u] != v) {
        stamp[u] = v;
        head[u] = tail[u] = -1;
      }
      if (head[u] >= 0 && (out == 2 || leaving[u] != out)) {
        const int32_t first = head[u];
        head[u] = waiting[static_cast<size_t>(first)].next;
        if (head[u] < 0) tail[u] = -1;
        pair(waiting[static_cast<size_t>(first)].line, l);
        continue;
      }
      const auto place = static_cast<int32_t>(waiting.size());
      waiting.push_back({l, -1});
      if (tail[u] >= 0)
        waiting[static_cast<size_t>(tail[u])].next = place;
      else
        head[u] = place;
      tail[u] = place;
      leaving[u] = out;
    }
  }
  if (removed > 0) PurgeMarkedLines(&N, 1);  // every pair removes a line
  return removed;
}

bool HasMultipleOutLines(const net1& N) {
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const int32_t n = index->vertices();
  std::vector<int32_t> seen(static_cast<size_t>(n) + 1, 0);
  for (int32_t c = 1; c <= n; ++c)
    for (const AdjacencyEntry& e : index->at(c)) {
      if (!e.out()) continue;
      int32_t& s = seen[static_cast<size_t>(e.other())];
      if (s == c) return true;
      s = c;
    }
  return false;
}

}  // namespace omrex
