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

namespace {

// The rules of a block type over the counts of lines from rows to clusters, pass by pass:
// the arcs they add for unshrunk rows, and the flags of the pairs of clusters (a block from
// cluster a to cluster b is flag(a, b)) that the shrunk rows' counts set or clear.
class BlockTypeRules {
 public:
  BlockTypeRules(const net1& N, const ShrinkClusters& c, const ShrinkNumbering& s, int32_t type,
                 double density)
      : N_(N), c_(c), s_(s), K_(s.clusters), type_(type), density_(density), byNew_(type == 10),
        S_(static_cast<size_t>(K_) + 1, 0),
        B_(static_cast<size_t>(int64_t{K_} * K_), type == 3 || type == 4 ? 0 : 1),
        memberStart_(static_cast<size_t>(K_) + 2, 0), row_(K_),
        withLines_(static_cast<size_t>(K_) + 1, 0), failing_(static_cast<size_t>(K_) + 1, 0) {
    for (int32_t v = 1; v <= N.dimen; ++v)
      if (InCluster(v)) ++S_[static_cast<size_t>(s.newOf[static_cast<size_t>(v)])];
    // The members of each cluster (the shrunk rows of types 1 to 9).
    if (!byNew_) {
      for (int32_t v = 1; v <= N.dimen; ++v)
        if (InCluster(v)) ++memberStart_[static_cast<size_t>(s.newOf[static_cast<size_t>(v)]) + 1];
      for (size_t a = 1; a < memberStart_.size(); ++a) memberStart_[a] += memberStart_[a - 1];
      members_.resize(static_cast<size_t>(memberStart_.back()));
      std::vector<int64_t> fill(memberStart_.begin(), memberStart_.end() - 1);
      for (int32_t v = 1; v <= N.dimen; ++v)
        if (InCluster(v)) members_[static_cast<size_t>(fill[static_cast<size_t>(s.newOf[static_cast<size_t>(v)])]++)] = v;
    }
  }

  // Pass 1 (out1) counts lines from the rows, pass 2 lines to them.
  void Pass(bool out1, std::vector<NewLine>& out) {
    const RowCounts counts = CountLinesToClusters(N_, c_, s_, out1, byNew_);
    AddUnshrunkRowArcs(counts, out1, out);
    if (byNew_) {
      if (out1) FlagByDensity(counts);  // type 10 has no pass-2 rule for clusters
    } else {
      FlagByMembers(counts, out1);
    }
  }

  // An arc from a to b for every pair of clusters whose block passes.
  void AddBlockArcs(std::vector<NewLine>& out) const {
    for (int32_t a = 1; a <= K_; ++a)
      for (int32_t b = 1; b <= K_; ++b)
        if (B_[Cell(a, b)]) out.push_back({a, b, 1.0, 1, 1, false, nullptr});
  }

 private:
  bool InCluster(int32_t v) const { return c_.value[static_cast<size_t>(v)] != 0; }
  size_t Cell(int32_t a, int32_t b) const { return static_cast<size_t>(int64_t{a - 1} * K_ + (b - 1)); }
  uint8_t& Block(int32_t a, int32_t b) { return B_[Cell(a, b)]; }

  // Whether an unshrunk row with m lines to cluster k gets an arc to (pass 1) or from
  // (pass 2) k.
  bool Adds(int64_t m, int32_t k, bool out1) const {
    const int64_t sk = S_[static_cast<size_t>(k)];
    switch (type_) {
      case 1: return m == 0;
      case 2: return m >= sk;
      case 3: return out1 ? m >= sk : m >= 1;
      case 4: return out1 ? m >= 1 : m >= sk;
      case 5: return out1 ? m > 0 : m >= sk;
      case 6: return out1 ? m >= sk : m > 0;
      case 7: return m >= sk;
      case 8: return out1 ? m >= sk : m == 1;
      case 9: return out1 ? m == 1 : m >= sk;
      default: return static_cast<double>(m) >= density_ * static_cast<double>(sk);
    }
  }

  // Unshrunk rows: arcs from (pass 1) or to (pass 2) their vertex, for the clusters whose
  // count fits the rule, in ascending cluster order.
  void AddUnshrunkRowArcs(const RowCounts& counts, bool out1, std::vector<NewLine>& out) {
    const bool zeroAdds = type_ == 1 || (type_ == 10 && density_ <= 0);
    const int32_t rows = byNew_ ? s_.vertices : N_.dimen;
    for (int32_t r = 1; r <= rows; ++r) {
      const bool shrunk = byNew_ ? r <= K_ : InCluster(r);
      if (shrunk) continue;
      const int32_t w = byNew_ ? r : s_.newOf[static_cast<size_t>(r)];
      row_.Load(counts, r);
      auto add = [&](int32_t k) {
        if (out1)
          out.push_back({w, k, 1.0, 1, 1, false, nullptr});
        else
          out.push_back({k, w, 1.0, 1, 1, false, nullptr});
      };
      if (zeroAdds) {
        for (int32_t k = 1; k <= K_; ++k)
          if (Adds(row_[k], k, out1)) add(k);
      } else {
        std::vector<int32_t>& touched = row_.Touched();
        std::sort(touched.begin(), touched.end());
        for (int32_t k : touched)
          if (Adds(row_[k], k, out1)) add(k);
      }
    }
  }

  // Type 10, rows the new vertices: a block stays when its lines reach the density.
  void FlagByDensity(const RowCounts& counts) {
    for (int32_t a = 1; a <= K_; ++a) {
      row_.Load(counts, a);
      const double sa = static_cast<double>(S_[static_cast<size_t>(a)]);
      for (int32_t k = 1; k <= K_; ++k) {
        const double sk = static_cast<double>(S_[static_cast<size_t>(k)]);
        const double bound = density_ * sa * (k == a ? sa - 1 : sk);
        if (static_cast<double>(row_[k]) < bound) Block(a, k) = 0;
      }
    }
  }

  // Types 1 to 9, rows the members of each cluster a. For pass 2 the block runs from the
  // column cluster k into the row's cluster a.
  void FlagByMembers(const RowCounts& counts, bool out1) {
    auto flag = [&](int32_t a, int32_t k) -> uint8_t& { return out1 ? Block(a, k) : Block(k, a); };
    // Which rule applies to the shrunk rows in this pass: set on any member (3, 4), clear on
    // any member with a count (1), or clear unless every member satisfies a condition.
    enum class Rule { None, SetWhenDominant, ClearWhenAny, ClearUnlessAll };
    Rule rule = Rule::None;
    switch (type_) {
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
    if (rule == Rule::None) return;
    // The condition a member must meet for the block to stay (ClearUnlessAll).
    auto keeps = [&](int64_t m, int32_t a, int32_t k) -> bool {
      switch (type_) {
        case 2: return m >= S_[static_cast<size_t>(k)] - (k == a ? 1 : 0);
        case 5:
        case 6:
        case 7: return m > 0;
        default: return m == 1;  // 8, 9
      }
    };
    for (int32_t a = 1; a <= K_; ++a) {
      const auto b = static_cast<size_t>(memberStart_[static_cast<size_t>(a)]);
      const auto e = static_cast<size_t>(memberStart_[static_cast<size_t>(a) + 1]);
      if (rule == Rule::ClearUnlessAll) {
        std::fill(withLines_.begin(), withLines_.end(), 0);
        std::fill(failing_.begin(), failing_.end(), 0);
      }
      for (size_t i = b; i < e; ++i) {
        row_.Load(counts, members_[i]);
        for (int32_t k : row_.Touched()) {
          const int64_t m = row_[k];
          if (rule == Rule::ClearWhenAny) {
            flag(a, k) = 0;
          } else if (rule == Rule::SetWhenDominant) {
            if (m >= S_[static_cast<size_t>(k)]) flag(a, k) = 1;
          } else {
            ++withLines_[static_cast<size_t>(k)];
            if (!keeps(m, a, k)) ++failing_[static_cast<size_t>(k)];
          }
        }
      }
      if (rule != Rule::ClearUnlessAll) continue;
      // A member without lines to k fails exactly when a count of 0 fails.
      const auto size = static_cast<int64_t>(e - b);
      for (int32_t k = 1; k <= K_; ++k) {
        const auto kk = static_cast<size_t>(k);
        if (failing_[kk] > 0 || (withLines_[kk] < size && !keeps(0, a, k))) flag(a, k) = 0;
      }
    }
  }

  const net1& N_;
  const ShrinkClusters& c_;
  const ShrinkNumbering& s_;
  const int32_t K_;
  const int32_t type_;
  const double density_;
  const bool byNew_;
  std::vector<int64_t> S_;  // S_[k]: the members of cluster k
  std::vector<uint8_t> B_;  // the block flags, K x K
  std::vector<int64_t> memberStart_;
  std::vector<int32_t> members_;
  RowTable row_;
  std::vector<int64_t> withLines_, failing_;
};

}  // namespace

std::vector<NewLine> BlockTypeShrunkLines(const net1& N, const ShrinkClusters& c,
                                          const ShrinkNumbering& s, int32_t type,
                                          double density) {
  std::vector<NewLine> out;
  // Lines between unshrunk vertices, with value 1 and their own mark (hierarchies: not
  // between two border vertices).
  ForEachLine(&N, [&](const lines* p) {
    if (c.value[static_cast<size_t>(p->i)] != 0 || c.value[static_cast<size_t>(p->j)] != 0) return;
    if (c.Border(p->i) && c.Border(p->j)) return;
    int32_t tail = 0, head = 0;
    ArcEnds(p, tail, head);
    out.push_back({s.newOf[static_cast<size_t>(tail)], s.newOf[static_cast<size_t>(head)], 1.0,
                   p->nnum, p->k, static_cast<bool>(p->edge), p->opis});
  });
  BlockTypeRules rules(N, c, s, type, density);
  rules.Pass(true, out);
  rules.Pass(false, out);
  rules.AddBlockArcs(out);
  return out;
}

}  // namespace omrex
