// The line merges of the operations on two networks.
#include "netops/two_networks.h"

#include <algorithm>

#include "model/core/network.h"

namespace omrex {
namespace {

// The lines of a vertex ring that leave v and are of one kind, oldest first: arcs whose
// tail is v, or edges whose other end is v or above.
class LeavingLines {
 public:
  LeavingLines() = default;
  LeavingLines(const net1& N, int32_t v, bool edges) : v_(v), edges_(edges) {
    newest_ = N.vl[static_cast<size_t>(v)];
    p_ = newest_ ? LinkAt(newest_, v) : nullptr;
    Skip();
  }
  const lines* get() const { return p_; }
  int32_t other() const { return OtherEnd(p_, v_); }
  void Next() {
    Step();
    Skip();
  }

 private:
  void Step() { p_ = p_ == newest_ ? nullptr : LinkAt(p_, v_); }
  bool Fits(const lines* l) const {
    if (l->edge != edges_) return false;
    if (edges_) return OtherEnd(l, v_) >= v_;
    return (l->smer ? l->i : l->j) == v_;
  }
  void Skip() {
    while (p_ && !Fits(p_)) Step();
  }

  const lines* newest_ = nullptr;
  const lines* p_ = nullptr;
  int32_t v_ = 0;
  bool edges_ = false;
};

// Which kinds of lines a network holds (one pass over its line records).
struct LineKinds {
  bool arcs = false;
  bool edges = false;
  bool has(bool edge) const { return edge ? edges : arcs; }
};

LineKinds KindsOf(const net1& N) {
  LineKinds k;
  N.pool.forEachSegment([&](uint32_t, const lines* records, uint32_t count) {
    for (uint32_t s = 0; s < count && !(k.arcs && k.edges); ++s) {
      if (records[s].i == 0) continue;  // a free slot
      (records[s].edge ? k.edges : k.arcs) = true;
    }
  });
  return k;
}

// Negative, zero or positive as p's key (other end, then relation) is below, equal to or
// above q's.
inline int CompareKeys(const LeavingLines& p, const LeavingLines& q, bool byRelation) {
  const int32_t a = p.other(), b = q.other();
  if (a != b) return a < b ? -1 : 1;
  if (!byRelation) return 0;
  const int32_t r = p.get()->nnum, s = q.get()->nnum;
  return r < s ? -1 : r > s ? 1 : 0;
}

// A line of the result from v to p's other end, with p's kind, label, relation and mark.
inline void AddFrom(net1& result, int32_t v, const LeavingLines& p, double value) {
  const lines* l = p.get();
  AddLine(&result, LineSpec{.from = v,
                            .to = p.other(),
                            .mark = l->k,
                            .relation = l->nnum,
                            .value = value,
                            .edge = l->edge,
                            .labelRecord = l->opis});
}

}  // namespace

std::string_view LineValueOpName(int32_t op) {
  static constexpr std::string_view kNames[] = {"Add", "Sub", "Mul", "Div",
                                                "Min", "Max", "1st", "2nd"};
  if (op < kFirstLineValueOp || op > kLastLineValueOp) return {};
  return kNames[op - 1];
}

double CombineLineValues(uint8_t op, double p, double q) {
  switch (op) {
    case 1: return p + q;
    case 2: return p - q;
    case 3: return p * q;
    case 4: return q == 0.0 ? RealInfinity : p / q;
    case 5: return std::min(p, q);
    case 6: return std::max(p, q);
    case 7: return p;
    case 8: return q;
    default: return p;
  }
}

void IntersectLineLists(const net1& first, const net1& second, const LineMergeParams& params,
                        net1& result) {
  const LineKinds a = KindsOf(first), b = KindsOf(second);
  const int32_t n = std::min(first.dimen, second.dimen);
  for (int32_t i = 1; i <= n; ++i) {
    for (const bool edges : {false, true}) {
      if (!a.has(edges) || !b.has(edges)) continue;
      LeavingLines p(first, i, edges), q(second, i, edges);
      while (p.get() && q.get()) {
        const int c = CompareKeys(p, q, params.byRelation);
        if (c > 0) {
          q.Next();
          continue;
        }
        if (c == 0) AddFrom(result, i, p, CombineLineValues(params.op, p.get()->val, q.get()->val));
        p.Next();
      }
    }
  }
}

void SubtractLineLists(const net1& first, const net1& second, bool byRelation, net1& result) {
  const LineKinds a = KindsOf(first), b = KindsOf(second);
  for (int32_t i = 1; i <= first.dimen; ++i) {
    for (const bool edges : {false, true}) {
      if (!a.has(edges)) continue;
      LeavingLines p(first, i, edges);
      if (i <= second.dimen && b.has(edges)) {
        LeavingLines q(second, i, edges);
        while (p.get() && q.get()) {
          const int c = CompareKeys(p, q, byRelation);
          if (c < 0) {
            AddFrom(result, i, p, p.get()->val);
            p.Next();
          } else if (c == 0) {
            p.Next();
          } else {
            q.Next();
          }
        }
      }
      for (; p.get(); p.Next()) AddFrom(result, i, p, p.get()->val);
    }
  }
}

void AppendRelationLabels(RelationLabelMap& into, const RelationLabelMap& after) {
  for (const auto& [relation, label] : after) into.emplace(relation, label);
}

}  // namespace omrex
