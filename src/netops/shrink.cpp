#include "netops/shrink.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <string>

#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {

// ---------------------------------------------------------------- numbering

ShrinkNumbering NumberShrunkVertices(const ShrinkClusters& c, int32_t n) {
  ShrinkNumbering s;
  s.newOf.assign(static_cast<size_t>(n) + 1, 0);
  if (n < 1) return s;
  const SplitZerosCounts counts = RenumberSplitZeros(c.value, s.newOf, n);
  s.clusters = counts.classes;
  s.vertices = counts.total;
  return s;
}

// ---------------------------------------------------------------- aggregation
namespace {

// The first group of each pair of new vertices (a, b): a K x K table when both are
// clusters and the table is small, an open-addressing hash table otherwise. Groups of one
// pair (edges and arcs, relations) are chained through Group::next.
class PairHeads {
 public:
  static constexpr int64_t kDenseCells = int64_t{1} << 22;

  explicit PairHeads(int32_t clusters) : k_(clusters) {
    if (int64_t{k_} * k_ <= kDenseCells) dense_.assign(static_cast<size_t>(int64_t{k_} * k_), -1);
  }
  int32_t Find(int32_t a, int32_t b) const {
    if (InDense(a, b)) return dense_[Cell(a, b)];
    if (keys_.empty()) return -1;
    const uint64_t key = Key(a, b);
    for (size_t h = Hash(key);; h = (h + 1) & mask_) {
      if (keys_[h] == key) return values_[h];
      if (keys_[h] == kEmpty) return -1;
    }
  }
  void Set(int32_t a, int32_t b, int32_t head) {
    if (InDense(a, b)) {
      dense_[Cell(a, b)] = head;
      return;
    }
    if (2 * (used_ + 1) > keys_.size()) Grow();
    const uint64_t key = Key(a, b);
    for (size_t h = Hash(key);; h = (h + 1) & mask_) {
      if (keys_[h] == key) {
        values_[h] = head;
        return;
      }
      if (keys_[h] == kEmpty) {
        keys_[h] = key;
        values_[h] = head;
        ++used_;
        return;
      }
    }
  }

 private:
  static constexpr uint64_t kEmpty = ~uint64_t{0};
  bool InDense(int32_t a, int32_t b) const { return !dense_.empty() && a <= k_ && b <= k_; }
  size_t Cell(int32_t a, int32_t b) const {
    return static_cast<size_t>(int64_t{a - 1} * k_ + (b - 1));
  }
  static uint64_t Key(int32_t a, int32_t b) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
  }
  size_t Hash(uint64_t key) const {
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  void Grow() {
    const size_t capacity = keys_.empty() ? 1024 : 2 * keys_.size();
    std::vector<uint64_t> keys(capacity, kEmpty);
    std::vector<int32_t> values(capacity, -1);
    keys_.swap(keys);
    values_.swap(values);
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    used_ = 0;
    for (size_t i = 0; i < keys.size(); ++i)
      if (keys[i] != kEmpty) Set(static_cast<int32_t>(keys[i] >> 32), static_cast<int32_t>(keys[i] & 0xffffffffu), values[i]);
  }

  int32_t k_;
  std::vector<int32_t> dense_;
  std::vector<uint64_t> keys_;
  std::vector<int32_t> values_;
  size_t mask_ = 0;
  int shift_ = 64;
  size_t used_ = 0;
};

struct Group {
  NewLine line;
  int64_t count = 0;
  int32_t next = -1;
  bool copy = false;  // a line between two unshrunk vertices: always kept
};

}  // namespace

std::vector<NewLine> AggregateShrunkLines(const net1& N, const ShrinkClusters& c,
                                          const ShrinkNumbering& s, int32_t minLines,
                                          const ShrinkProgress& progress) {
  const int32_t* value = c.value.data();
  const int32_t* newOf = s.newOf.data();
  const bool hierarchy = !c.border.empty();
  const int64_t total = CountLines(&N);
  std::vector<Group> groups;
  PairHeads heads(s.clusters);
  int64_t done = 0;
  ForEachLine(&N, [&](const lines* p) {
    if (progress && (++done & 0xffff) == 0) progress(done, total);
    int32_t tail = 0, head = 0;
    ArcEnds(p, tail, head);
    const int32_t a = newOf[tail], b = newOf[head];
    if (value[p->i] == 0 && value[p->j] == 0) {
      if (hierarchy && c.Border(p->i) && c.Border(p->j)) return;
      Group g;
      g.line = {a, b, p->val, p->nnum, 1, static_cast<bool>(p->edge), p->opis};
      g.copy = true;
      groups.push_back(g);
      return;
    }
    // Edges have no direction: their pair is kept in ascending order.
    const bool edge = p->edge;
    const int32_t x = edge ? std::min(a, b) : a, y = edge ? std::max(a, b) : b;
    const int32_t first = heads.Find(x, y);
    for (int32_t g = first; g >= 0; g = groups[static_cast<size_t>(g)].next) {
      Group& group = groups[static_cast<size_t>(g)];
      if (group.line.edge == edge && group.line.relation == p->nnum) {
        ++group.count;
        group.line.value += p->val;
        return;
      }
    }
    Group g;
    g.line = {a, b, p->val, p->nnum, 1, edge, nullptr};
    g.count = 1;
    g.next = first;
    heads.Set(x, y, static_cast<int32_t>(groups.size()));
    groups.push_back(g);
  });
  std::vector<NewLine> out;
  out.reserve(groups.size());
  for (const Group& g : groups)
    if (g.copy || g.count >= minLines) out.push_back(g.line);
  return out;
}

// ---------------------------------------------------------------- block types
namespace {

// Counts of lines from rows to clusters, row by row: the clusters of row r are
// entry[start[r] .. start[r + 1] - 1], one entry per line.
struct RowCounts {
  std::vector<int64_t> start;
  std::vector<int32_t> entry;
};

// Pass 1 counts outgoing lines (out true), pass 2 incoming ones; rows are source vertices,
// or new vertices when byNew (type 10).
RowCounts CountLinesToClusters(const net1& N, const ShrinkClusters& c, const ShrinkNumbering& s,
                               bool out, bool byNew) {
  const int32_t rows = byNew ? s.vertices : N.dimen;
  RowCounts counts;
  counts.start.assign(static_cast<size_t>(rows) + 2, 0);
  auto row = [&](int32_t v) { return byNew ? s.newOf[static_cast<size_t>(v)] : v; };
  auto inCluster = [&](int32_t v) { return c.value[static_cast<size_t>(v)] != 0; };
  // f(row, cluster) for every count of the line.
  auto each = [&](const lines* p, auto&& f) {
    int32_t u = 0, w = 0;
    ArcEnds(p, u, w);
    if (!inCluster(u) && !inCluster(w)) return;
    if (out) {
      if (inCluster(w)) f(row(u), s.newOf[static_cast<size_t>(w)]);
      if (p->edge && inCluster(u)) f(row(w), s.newOf[static_cast<size_t>(u)]);
    } else {
      if (inCluster(u)) f(row(w), s.newOf[static_cast<size_t>(u)]);
      if (p->edge && inCluster(w)) f(row(u), s.newOf[static_cast<size_t>(w)]);
    }
  };
  ForEachLine(&N, [&](const lines* p) { each(p, [&](int32_t r, int32_t) { ++counts.start[static_cast<size_t>(r) + 1]; }); });
  for (size_t r = 1; r < counts.start.size(); ++r) counts.start[r] += counts.start[r - 1];
  counts.entry.resize(static_cast<size_t>(counts.start.back()));
  std::vector<int64_t> fill(counts.start.begin(), counts.start.end() - 1);
  ForEachLine(&N, [&](const lines* p) {
    each(p, [&](int32_t r, int32_t k) { counts.entry[static_cast<size_t>(fill[static_cast<size_t>(r)]++)] = k; });
  });
  return counts;
}

// The counts of one row in a table of the clusters, with the clusters touched.
class RowTable {
 public:
  explicit RowTable(int32_t clusters) : count_(static_cast<size_t>(clusters) + 1, 0) {}
  void Load(const RowCounts& counts, int32_t row) {
    for (int32_t k : touched_) count_[static_cast<size_t>(k)] = 0;
    touched_.clear();
    const auto b = static_cast<size_t>(counts.start[static_cast<size_t>(row)]);
    const auto e = static_cast<size_t>(counts.start[static_cast<size_t>(row) + 1]);
    for (size_t i = b; i < e; ++i) {
      const int32_t k = counts.entry[i];
      if (count_[static_cast<size_t>(k)]++ == 0) touched_.push_back(k);
    }
  }
  int64_t operator[](int32_t k) const { return count_[static_cast<size_t>(k)]; }
  std::vector<int32_t>& Touched() { return touched_; }

 private:
  std::vector<int64_t> count_;
  std::vector<int32_t> touched_;
};

}  // namespace

int64_t BlockTypeLineBound(const net1& N, const ShrinkClusters& c, const ShrinkNumbering& s) {
  const int64_t unshrunk = s.vertices - s.clusters;
  return CountLines(&N) + 2 * unshrunk * s.clusters + int64_t{s.clusters} * s.clusters;
}

std::vector<NewLine> BlockTypeShrunkLines(const net1& N, const ShrinkClusters& c,
                                          const ShrinkNumbering& s, int32_t type,
                                          double density) {
  const int32_t K = s.clusters;
  const bool byNew = type == 10;
  std::vector<NewLine> out;
  auto valueOf = [&](int32_t v) { return c.value[static_cast<size_t>(v)]; };

  // Lines between unshrunk vertices, with value 1 and their own mark (hierarchies: not
  // between two border vertices).
  ForEachLine(&N, [&](const lines* p) {
    if (valueOf(p->i) != 0 || valueOf(p->j) != 0) return;
    if (c.Border(p->i) && c.Border(p->j)) return;
    int32_t tail = 0, head = 0;
    ArcEnds(p, tail, head);
    out.push_back({s.newOf[static_cast<size_t>(tail)], s.newOf[static_cast<size_t>(head)], 1.0,
                   p->nnum, p->k, static_cast<bool>(p->edge), p->opis});
  });

  // S[k]: the members of cluster k.
  std::vector<int64_t> S(static_cast<size_t>(K) + 1, 0);
  for (int32_t v = 1; v <= N.dimen; ++v)
    if (valueOf(v) != 0) ++S[static_cast<size_t>(s.newOf[static_cast<size_t>(v)])];
  // B[a][b]: an arc from cluster a to cluster b.
  std::vector<uint8_t> B(static_cast<size_t>(int64_t{K} * K), type == 3 || type == 4 ? 0 : 1);
  auto block = [&](int32_t a, int32_t b) -> uint8_t& {
    return B[static_cast<size_t>(int64_t{a - 1} * K + (b - 1))];
  };
  // The members of each cluster (the shrunk rows of types 1 to 9).
  std::vector<int64_t> memberStart(static_cast<size_t>(K) + 2, 0);
  std::vector<int32_t> members;
  if (!byNew) {
    for (int32_t v = 1; v <= N.dimen; ++v)
      if (valueOf(v) != 0) ++memberStart[static_cast<size_t>(s.newOf[static_cast<size_t>(v)]) + 1];
    for (size_t a = 1; a < memberStart.size(); ++a) memberStart[a] += memberStart[a - 1];
    members.resize(static_cast<size_t>(memberStart.back()));
    std::vector<int64_t> fill(memberStart.begin(), memberStart.end() - 1);
    for (int32_t v = 1; v <= N.dimen; ++v)
      if (valueOf(v) != 0) members[static_cast<size_t>(fill[static_cast<size_t>(s.newOf[static_cast<size_t>(v)])]++)] = v;
  }

  RowTable row(K);
  std::vector<int64_t> withLines(static_cast<size_t>(K) + 1, 0), failing(static_cast<size_t>(K) + 1, 0);
  const int32_t rows = byNew ? s.vertices : N.dimen;
  for (int pass = 1; pass <= 2; ++pass) {
    const RowCounts counts = CountLinesToClusters(N, c, s, pass == 1, byNew);
    const bool out1 = pass == 1;

    // Unshrunk rows: arcs from (pass 1) or to (pass 2) their vertex, for the clusters whose
    // count fits the rule, in ascending cluster order.
    auto adds = [&](int64_t m, int32_t k) -> bool {
      const int64_t sk = S[static_cast<size_t>(k)];
      switch (type) {
        case 1: return m == 0;
        case 2: return m >= sk;
        case 3: return out1 ? m >= sk : m >= 1;
        case 4: return out1 ? m >= 1 : m >= sk;
        case 5: return out1 ? m > 0 : m >= sk;
        case 6: return out1 ? m >= sk : m > 0;
        case 7: return m >= sk;
        case 8: return out1 ? m >= sk : m == 1;
        case 9: return out1 ? m == 1 : m >= sk;
        default: return static_cast<double>(m) >= density * static_cast<double>(sk);
      }
    };
    const bool zeroAdds = type == 1 || (type == 10 && density <= 0);
    for (int32_t r = 1; r <= rows; ++r) {
      const bool shrunk = byNew ? r <= K : valueOf(r) != 0;
      if (shrunk) continue;
      const int32_t w = byNew ? r : s.newOf[static_cast<size_t>(r)];
      row.Load(counts, r);
      auto add = [&](int32_t k) {
        if (out1)
          out.push_back({w, k, 1.0, 1, 1, false, nullptr});
        else
          out.push_back({k, w, 1.0, 1, 1, false, nullptr});
      };
      if (zeroAdds) {
        for (int32_t k = 1; k <= K; ++k)
          if (adds(row[k], k)) add(k);
      } else {
        std::vector<int32_t>& touched = row.Touched();
        std::sort(touched.begin(), touched.end());
        for (int32_t k : touched)
          if (adds(row[k], k)) add(k);
      }
    }

    // Shrunk rows: the block flags. For pass 2 the block runs from the column cluster k
    // into the row's cluster a.
    auto flag = [&](int32_t a, int32_t k) -> uint8_t& { return out1 ? block(a, k) : block(k, a); };
    if (byNew) {
      if (!out1) continue;  // type 10 has no pass-2 rule for clusters
      for (int32_t a = 1; a <= K; ++a) {
        row.Load(counts, a);
        const double sa = static_cast<double>(S[static_cast<size_t>(a)]);
        for (int32_t k = 1; k <= K; ++k) {
          const double sk = static_cast<double>(S[static_cast<size_t>(k)]);
          const double bound = density * sa * (k == a ? sa - 1 : sk);
          if (static_cast<double>(row[k]) < bound) block(a, k) = 0;
        }
      }
      continue;
    }
    // Which rule applies to the shrunk rows in this pass: set on any member (3, 4), clear on
    // any member with a count (1), or clear unless every member satisfies a condition.
    enum class Rule { None, SetWhenDominant, ClearWhenAny, ClearUnlessAll };
    Rule rule = Rule::None;
    switch (type) {
      case 1: rule = out1 ? Rule::ClearWhenAny : Rule::None; break;
      case 2: rule = out1 ? Rule::ClearUnlessAll : Rule::None; break;
      case 3: rule = out1 ? Rule::SetWhenDominant : Rule::None; break;
      case 4: rule = out1 ? Rule::None : Rule::SetWhenDominant; break;
      case 5: rule = out1 ? Rule::ClearUnlessAll : Rule::None; break;
      case 6: rule = out1 ? Rule::None : Rule::ClearUnlessAll; break;
      case 7: rule = Rule::ClearUnlessAll; break;
      case 8: rule = out1 ? Rule::None : Rule::ClearUnlessAll; break;
      case 9: rule = out1 ? Rule::ClearUnlessAll : Rule::None; break;
      default: break;
    }
    if (rule == Rule::None) continue;
    // The condition a member must meet for the block to stay (ClearUnlessAll).
    auto keeps = [&](int64_t m, int32_t a, int32_t k) -> bool {
      switch (type) {
        case 2: return m >= S[static_cast<size_t>(k)] - (k == a ? 1 : 0);
        case 5:
        case 6:
        case 7: return m > 0;
        default: return m == 1;  // 8, 9
      }
    };
    for (int32_t a = 1; a <= K; ++a) {
      const auto b = static_cast<size_t>(memberStart[static_cast<size_t>(a)]);
      const auto e = static_cast<size_t>(memberStart[static_cast<size_t>(a) + 1]);
      if (rule == Rule::ClearUnlessAll) {
        std::fill(withLines.begin(), withLines.end(), 0);
        std::fill(failing.begin(), failing.end(), 0);
      }
      for (size_t i = b; i < e; ++i) {
        row.Load(counts, members[i]);
        for (int32_t k : row.Touched()) {
          const int64_t m = row[k];
          if (rule == Rule::ClearWhenAny) {
            flag(a, k) = 0;
          } else if (rule == Rule::SetWhenDominant) {
            if (m >= S[static_cast<size_t>(k)]) flag(a, k) = 1;
          } else {
            ++withLines[static_cast<size_t>(k)];
            if (!keeps(m, a, k)) ++failing[static_cast<size_t>(k)];
          }
        }
      }
      if (rule != Rule::ClearUnlessAll) continue;
      // A member without lines to k fails exactly when a count of 0 fails.
      const auto size = static_cast<int64_t>(e - b);
      for (int32_t k = 1; k <= K; ++k) {
        const auto kk = static_cast<size_t>(k);
        if (failing[kk] > 0 || (withLines[kk] < size && !keeps(0, a, k))) flag(a, k) = 0;
      }
    }
  }

  for (int32_t a = 1; a <= K; ++a)
    for (int32_t b = 1; b <= K; ++b)
      if (block(a, b)) out.push_back({a, b, 1.0, 1, 1, false, nullptr});
  return out;
}

}  // namespace omrex
