// The line merges of the operations on two networks.
#include "netops/two_networks.h"

#include <algorithm>
#include <cstddef>

#include "model/core/network.h"

namespace omrex {
namespace {

// Walks two lists of lines vertex by vertex, like the merge of two sorted sequences, and adds the
// lines that meet or fail to meet to a result network. At each vertex arcs are merged before
// edges, through one cursor per network that skips lines of the other kind. Both lists must
// already be in the same key order, since the cursors only move forward. The input lines are read
// only, and the value of a matched line comes from the operation number.
constexpr ptrdiff_t kAhead = 8;

// The lines of one kind that leave v, in the order of a leaving list.
class LeavingLines {
 public:
  LeavingLines() = default;
  LeavingLines(const LeavingLineLists& lists, int32_t v, bool edges)
      : limit_(lists.lines.data() + lists.lines.size()), v_(v), edges_(edges) {
    const std::span<const linesp> at = lists.at(v);
    p_ = at.data();
    end_ = at.data() + at.size();
    Skip();
  }
  bool ok() const { return p_ != end_; }
  const lines* get() const { return *p_; }
  int32_t other() const { return OtherEnd(*p_, v_); }
  void Next() {
    ++p_;
    Skip();
  }

 private:
  void Skip() {
    for (; p_ != end_; ++p_) {
      // The bound is the end of the whole array, not of this vertex's lines, so the look-ahead may
      // reach into the lines of later vertices but never reads a pointer beyond the array.
      if (limit_ - p_ > kAhead) __builtin_prefetch(p_[kAhead]);
      if ((*p_)->edge == edges_) break;
    }
  }

  const linesp* p_ = nullptr;
  const linesp* end_ = nullptr;
  const linesp* limit_ = nullptr;
  int32_t v_ = 0;
  bool edges_ = false;
};

// Which kinds of lines a leaving list holds.
struct LineKinds {
  bool arcs = false;
  bool edges = false;
  bool has(bool edge) const { return edge ? edges : arcs; }
};

LineKinds KindsOf(const LeavingLineLists& lists) {
  LineKinds k;
  // Stops as soon as both kinds are seen. With one kind only, the merges can skip the pass for the
  // other kind at every vertex.
  for (const linesp l : lists.lines) {
    (l->edge ? k.edges : k.arcs) = true;
    if (k.arcs && k.edges) break;
  }
  return k;
}

int32_t VerticesOf(const LeavingLineLists& lists) {
  // The list has one start per vertex plus two entries, so 12 entries mean 10 vertices. The test
  // for fewer than 2 keeps the unsigned size from wrapping on an empty list.
  return lists.start.size() < 2 ? 0 : static_cast<int32_t>(lists.start.size()) - 2;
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
  // Tested on the full number before it indexes the names: 5 gives kNames[4], "Min", while 0 or 9
  // gives an empty name.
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

void IntersectLineLists(const LeavingLineLists& first, const LeavingLineLists& second,
                        const LineMergeParams& params, net1& result) {
  const LineKinds a = KindsOf(first), b = KindsOf(second);
  const int32_t n = std::min(VerticesOf(first), VerticesOf(second));
  for (int32_t i = 1; i <= n; ++i) {
    for (const bool edges : {false, true}) {
      if (!a.has(edges) || !b.has(edges)) continue;
      LeavingLines p(first, i, edges), q(second, i, edges);
      while (p.ok() && q.ok()) {
        const int c = CompareKeys(p, q, params.byRelation);
        if (c > 0) {
          q.Next();
          continue;
        }
        // On a match only p moves on, so a further line of the first network with the same key
        // meets the same q. With p at 3, 3, 5 and q at 3, 4, 5, both 3s use q's 3, then q passes 4
        // and the 5s meet.
        if (c == 0) AddFrom(result, i, p, CombineLineValues(params.op, p.get()->val, q.get()->val));
        p.Next();
      }
    }
  }
}

void SubtractLineLists(const LeavingLineLists& first, const LeavingLineLists& second,
                       bool byRelation, net1& result) {
  const LineKinds a = KindsOf(first), b = KindsOf(second);
  const int32_t s = VerticesOf(first), t = VerticesOf(second);
  for (int32_t i = 1; i <= s; ++i) {
    for (const bool edges : {false, true}) {
      if (!a.has(edges)) continue;
      LeavingLines p(first, i, edges);
      // Beyond t the second network has no list to ask for, so all lines of the first at i fall
      // through to the last loop.
      if (i <= t && b.has(edges)) {
        LeavingLines q(second, i, edges);
        while (p.ok() && q.ok()) {
          const int c = CompareKeys(p, q, byRelation);
          if (c < 0) {
            AddFrom(result, i, p, p.get()->val);
            p.Next();
          } else if (c == 0) {
            // Here q stays, so one line of the second network removes all equal ones of the first:
            // from 2, 4, 4, 7 minus 4 remain 2 and 7, the 7 added by the loop below once q has run
            // out.
            p.Next();
          } else {
            q.Next();
          }
        }
      }
      for (; p.ok(); p.Next()) AddFrom(result, i, p, p.get()->val);
    }
  }
}

void AppendRelationLabels(RelationLabelMap& into, const RelationLabelMap& after) {
  for (const auto& [relation, label] : after) into.emplace(relation, label);
}

}  // namespace omrex
