/*
 * Clusters the vertices of a network bottom-up, joining only nodes that are linked, and cuts the
 * resulting trees into partitions. The constructor of ConstraintClustering copies the lines into a
 * working graph; Run then follows chains of ever smaller line values until two nodes are nearest
 * to each other, and Merge replaces the pair by a new node that inherits their lines. Vertices are
 * 1 to n and merged nodes follow from n + 1, so a parent has a larger number than its children.
 * The cutting functions depend on that order, which IsClusteringTree checks, and take m = 2n - 1
 * as the highest node number.
 */
#include "clustering/relational_constraint.h"

#include <algorithm>
#include <limits>

#include "model/core/network.h"
#include "model/core/sorting.h"

namespace omrex {

std::string ConstraintMethodText(ConstraintLinkage linkage, ConstraintStrategy strategy) {
  static const char* const kLinkage[] = {"[Min", "[Max", "[Avg"};
  static const char* const kStrategy[] = {"/Strict]", "/Leader]", "/Tolerant]"};
  // Values outside 1 to 3 are moved to the nearest end, so the tables are not read out of bounds.
  // Linkage 2 with strategy 3 gives "[Max/Tolerant]".
  const int l = std::clamp(static_cast<int>(linkage), 1, 3) - 1;
  const int s = std::clamp(static_cast<int>(strategy), 1, 3) - 1;
  return std::string(kLinkage[l]) + kStrategy[s];
}

namespace {

// A line of the working graph: an edge between a and b, or an arc a -> b. count is the
// number of input lines an averaged line stands for.
struct WorkLine {
  int32_t a = 0, b = 0;
  bool edge = true;
  // A consumed line is only switched off: its number stays in the lists of its ends until Purge
  // removes it there.
  bool live = true;
  double value = 0.0;
  int64_t count = 1;
};

// Holds the working graph of a single run. Run uses the lines up, so each clustering needs a fresh
// object, and the parameters must outlive it because they are held by reference.
class ConstraintClustering {
 public:
  ConstraintClustering(const net1& N, const RelationalConstraintParams& p) : p_(p), n_(N.dimen) {
    // n vertices allow at most n - 1 merges, so the highest number is 2n - 1 and slot 0 is spare:
    // 5 vertices need slots 0 to 9. The lower bound of 1 keeps slot 0 present for an empty
    // network.
    const size_t nodes = 2 * static_cast<size_t>(std::max(n_, 1));
    adj_.resize(nodes);
    done_.assign(nodes, 0);
    stampOut_.assign(nodes, 0);
    stampIn_.assign(nodes, 0);
    slotOut_.assign(nodes, 0);
    slotIn_.assign(nodes, 0);
    lines_.reserve(static_cast<size_t>(CountLines(&N)) + 1);
    // Ring order at each vertex as the network has it: the lines in the order they came.
    ForEachLine(&N, [&](const lines* l) {
      // Loops and lines with an end outside 1 to n take no part in the clustering.
      if (l->i == l->j || l->i < 1 || l->j < 1 || l->i > n_ || l->j > n_) return;
      int32_t a = l->i, b = l->j;
      // An arc without smer runs from j to i, so its ends are swapped to keep the rule that an arc
      // leads from a to b.
      if (!l->edge && !l->smer) std::swap(a, b);
      AddWorkLine(WorkLine{a, b, p_.undirected || static_cast<bool>(l->edge), true, l->val, 1});
    });
  }

  RelationalConstraintTree Run() {
    const size_t nodes = 2 * static_cast<size_t>(std::max(n_, 1));
    RelationalConstraintTree t;
    // A parent of 0 marks a root or an unused number, and a height of -1 a node that no merge
    // made. order begins with a dummy 0, so its vertices count from 1.
    t.parent.assign(nodes, 0);
    t.height.assign(nodes, -1.0);
    t.first.assign(nodes, 0);
    t.second.assign(nodes, 0);
    t.order.assign(1, 0);
    // total counts the nodes that exist, finished those merged or left without lines. Three
    // vertices joined into one tree go from 3 to 5 nodes; two merges finish four of them, and the
    // last node finishes by having no lines.
    int64_t total = n_, finished = 0, steps = 0;
    int32_t nextFree = 1;
    std::vector<int32_t> stack;
    while (finished < total) {
      int32_t l = 0;
      if (!stack.empty()) {
        l = stack.back();
        stack.pop_back();
        // A node merged while it waited lower in the chain is finished already.
        if (done_[static_cast<size_t>(l)]) continue;
      } else {
        while (nextFree <= total && done_[static_cast<size_t>(nextFree)]) ++nextFree;
        l = nextFree;
      }
      // Without live lines the node cannot be merged any more and stays a root. The rest of the
      // chain is taken up in the next round.
      if (LiveDegree(l) == 0) {
        done_[static_cast<size_t>(l)] = 1;
        ++finished;
        continue;
      }
      while (!stack.empty() && done_[static_cast<size_t>(stack.back())]) stack.pop_back();
      // When a chain is resumed, the value of the line to the node below is the bound to beat.
      // With no node below, or no line to it, the bound is infinite.
      int32_t prev = stack.empty() ? 0 : stack.back();
      double best = std::numeric_limits<double>::infinity();
      if (prev != 0) best = ValueBetween(prev, l, best);
      stack.push_back(l);
      // Take the path 1-2-3-4 with values 5, 3 and 4. From 1 the chain goes to 2 and then 3, whose
      // nearest is 2 again, so 2 and 3 merge as node 5 at height 3, leaving 1 and 5 on the stack.
      // A move to a node other than prev needs a strictly smaller value, so the chain cannot
      // circle.
      for (bool firstStep = true;; firstStep = false) {
        // Progress is reported once in 4096 steps, and steps are counted only when there is a
        // callback.
        if (p_.progress && (++steps & 4095) == 0) p_.progress(finished, total);
        int32_t nearest = 0;
        ForEachRingLine(l, [&](int32_t id) {
          const WorkLine& w = lines_[static_cast<size_t>(id)];
          const int32_t u = w.a == l ? w.b : w.a;
          // On a tie the previous node wins. Without this, equal values could hide that the pair
          // is reciprocal.
          if (w.value < best || (w.value == best && u == prev)) {
            nearest = u;
            best = w.value;
          }
        });
        // In the first step the answer prev is not enough: l may be a freshly merged node, and it
        // is not yet known whether l is nearest to prev in turn. So prev is pushed again and
        // examined from its own side. This can leave a finished node lower in the stack, which the
        // done_ tests skip.
        if (nearest == prev && !firstStep) break;
        prev = l;
        l = nearest;
        stack.push_back(l);
      }
      // The reciprocal pair: l on top, prev below it.
      Merge(l, prev, static_cast<int32_t>(total + 1), t);
      ++total;
      finished += 2;
      stack.pop_back();
      stack.pop_back();
      // The merged node takes the place of the pair at the top, so the chain goes on from it
      // instead of starting anew.
      stack.push_back(static_cast<int32_t>(total));
    }
    // Merge lists a vertex when it is first joined; vertices that were never joined are appended
    // here in ascending order.
    std::vector<char> listed(static_cast<size_t>(n_) + 1, 0);
    for (int32_t v : t.order) listed[static_cast<size_t>(v)] = 1;
    for (int32_t v = 1; v <= n_; ++v)
      if (!listed[static_cast<size_t>(v)]) t.order.push_back(v);
    t.size.assign(nodes, -1.0);
    t.size[0] = 0.0;
    t.height[0] = 0.0;
    for (int32_t v = 1; v <= n_; ++v) t.size[static_cast<size_t>(v)] = 1.0;
    // Ascending order suffices, since both members of a node have smaller numbers and their sizes
    // are known by then. Numbers above total keep size -1.
    for (int64_t x = n_ + 1; x <= total; ++x)
      t.size[static_cast<size_t>(x)] = t.size[static_cast<size_t>(t.first[static_cast<size_t>(x)])] +
                                       t.size[static_cast<size_t>(t.second[static_cast<size_t>(x)])];
    return t;
  }

 private:
  // Lines are referred to by index because lines_ may move when it grows; a reference into it does
  // not survive this call.
  int32_t AddWorkLine(const WorkLine& w) {
    const auto id = static_cast<int32_t>(lines_.size());
    lines_.push_back(w);
    adj_[static_cast<size_t>(w.a)].push_back(id);
    adj_[static_cast<size_t>(w.b)].push_back(id);
    return id;
  }

  // Drops the consumed lines from v's list, keeping the order of the others.
  void Purge(int32_t v) {
    auto& a = adj_[static_cast<size_t>(v)];
    a.erase(std::remove_if(a.begin(), a.end(),
                           [&](int32_t id) { return !lines_[static_cast<size_t>(id)].live; }),
            a.end());
  }
  size_t LiveDegree(int32_t v) {
    Purge(v);
    return adj_[static_cast<size_t>(v)].size();
  }
  // The live lines at v in ring order: the newest first, then the oldest onwards.
  template <class F>
  void ForEachRingLine(int32_t v, F&& f) {
    Purge(v);
    const std::vector<int32_t>& ring = adj_[static_cast<size_t>(v)];
    if (ring.empty()) return;
    f(ring.back());
    for (size_t k = 0; k + 1 < ring.size(); ++k) f(ring[k]);
  }

  // The value of the line between prev and l (the edge; the arc prev -> l, else l -> prev);
  // none when there is no such line.
  double ValueBetween(int32_t from, int32_t to, double none) {
    double forward = none, backward = none;
    bool hasForward = false, hasBackward = false;
    ForEachRingLine(to, [&](int32_t id) {
      const WorkLine& w = lines_[static_cast<size_t>(id)];
      if (w.edge || (w.a == from && w.b == to)) {
        if ((w.a == from || w.b == from) && !hasForward) {
          forward = w.value;
          hasForward = true;
        }
      } else if (w.a == to && w.b == from && !hasBackward) {
        backward = w.value;
        hasBackward = true;
      }
    });
    return hasForward ? forward : backward;
  }

  // A line t - x (or t -> x, x -> t) inherited from a member: added, or with Minimum and
  // Maximum folded into the line of that kind t has already.
  void Inherit(const WorkLine& w, int32_t member, int32_t t) {
    const bool out = w.edge || w.a == member;
    const int32_t x = w.a == member ? w.b : w.a;
    WorkLine copy = w;
    copy.live = true;
    if (w.edge) {
      copy.a = t;
      copy.b = x;
    } else if (out) {
      copy.a = t;
      copy.b = x;
    } else {
      copy.a = x;
      copy.b = t;
    }
    // Averages need every line with its count, so nothing is folded here; PoolAverages combines
    // them once both members have passed on their lines.
    if (p_.linkage == ConstraintLinkage::Average) {
      AddWorkLine(copy);
      return;
    }
    std::vector<uint32_t>& stamp = out ? stampOut_ : stampIn_;
    std::vector<int32_t>& slot = out ? slotOut_ : slotIn_;
    int32_t id;
    // The current stamp means that this merge already made a line of this kind to x. Values 3 and
    // 5 fold to 3 under Minimum and to 5 under Maximum.
    if (stamp[static_cast<size_t>(x)] == round_) {
      id = slot[static_cast<size_t>(x)];
      lines_[static_cast<size_t>(id)].value = Fold(lines_[static_cast<size_t>(id)].value, w.value);
    } else {
      id = AddWorkLine(copy);
      stamp[static_cast<size_t>(x)] = round_;
      slot[static_cast<size_t>(x)] = id;
    }
    if (!w.edge) {
      // Opposite arcs between t and x both take the folded value.
      std::vector<uint32_t>& otherStamp = out ? stampIn_ : stampOut_;
      std::vector<int32_t>& otherSlot = out ? slotIn_ : slotOut_;
      if (otherStamp[static_cast<size_t>(x)] == round_) {
        WorkLine& a = lines_[static_cast<size_t>(id)];
        WorkLine& b = lines_[static_cast<size_t>(otherSlot[static_cast<size_t>(x)])];
        a.value = b.value = Fold(a.value, b.value);
      }
    }
  }
  // Reached only for Minimum and Maximum, since Inherit returns earlier for the average.
  double Fold(double x, double y) const {
    return p_.linkage == ConstraintLinkage::Minimum ? std::min(x, y) : std::max(x, y);
  }

  // The average method: the lines of t to the same x pooled by their counts.
  void PoolAverages(int32_t t) {
    // A new round lets the out stamps and slots serve here as a map from neighbour to its place in
    // pools.
    ++round_;
    std::vector<int32_t> ring;
    ForEachRingLine(t, [&](int32_t id) { ring.push_back(id); });
    // Per neighbour: the first line (r), the first opposite line and the sums.
    struct Pool {
      int32_t r = -1, opposite = -1;
      double sum = 0.0;
      int64_t count = 0;
    };
    std::vector<Pool> pools;
    for (int32_t id : ring) {
      WorkLine& w = lines_[static_cast<size_t>(id)];
      const int32_t x = w.a == t ? w.b : w.a;
      if (stampOut_[static_cast<size_t>(x)] != round_) {
        stampOut_[static_cast<size_t>(x)] = round_;
        slotOut_[static_cast<size_t>(x)] = static_cast<int32_t>(pools.size());
        pools.push_back(Pool{id, -1, 0.0, 0});
      }
      Pool& pool = pools[static_cast<size_t>(slotOut_[static_cast<size_t>(x)])];
      // Weighted by count: value 2 standing for one line and value 5 standing for two give (2 +
      // 10) / 3 = 4.
      pool.sum += static_cast<double>(w.count) * w.value;
      pool.count += w.count;
      if (pool.r == id) continue;
      const WorkLine& r = lines_[static_cast<size_t>(pool.r)];
      // One line per direction survives, the first met, and it takes over the counts of the
      // others. Both directions get the same mean, but each keeps its own count, so a later
      // pooling counts no input line twice.
      const bool sameDirection = w.edge || w.a == r.a;
      if (sameDirection) {
        lines_[static_cast<size_t>(pool.r)].count += w.count;
        w.live = false;
      } else if (pool.opposite < 0) {
        pool.opposite = id;
      } else {
        lines_[static_cast<size_t>(pool.opposite)].count += w.count;
        w.live = false;
      }
    }
    for (const Pool& pool : pools) {
      const double v = pool.sum / static_cast<double>(pool.count);
      lines_[static_cast<size_t>(pool.r)].value = v;
      if (pool.opposite >= 0) lines_[static_cast<size_t>(pool.opposite)].value = v;
    }
  }

  void Merge(int32_t l, int32_t prev, int32_t t, RelationalConstraintTree& tree) {
    // (id, u) so that the line id -> u exists: the edge, or the arc, swapped when only
    // u -> id exists. Every line between them is consumed.
    int32_t id = l, u = prev;
    bool forward = false, backward = false;
    double forwardValue = std::numeric_limits<double>::infinity(), backwardValue = forwardValue;
    ForEachRingLine(id, [&](int32_t k) {
      WorkLine& w = lines_[static_cast<size_t>(k)];
      if (w.a != u && w.b != u) return;
      if (w.edge || w.a == id) {
        forwardValue = std::min(forwardValue, w.value);
        forward = true;
      } else {
        backwardValue = std::min(backwardValue, w.value);
        backward = true;
      }
      w.live = false;
    });
    // If only u -> id exists, the roles are exchanged so that id is the source. After this,
    // backward is true only when there was a line in both directions.
    if (!forward) {
      std::swap(id, u);
      std::swap(forwardValue, backwardValue);
      backward = false;
    }
    const bool keepAll = p_.undirected || backward;
    tree.parent[static_cast<size_t>(id)] = tree.parent[static_cast<size_t>(u)] = t;
    tree.first[static_cast<size_t>(t)] = id;
    tree.second[static_cast<size_t>(t)] = u;
    // Only original vertices enter the order; merged nodes brought theirs in when they were made.
    if (id <= n_) tree.order.push_back(id);
    if (u <= n_) tree.order.push_back(u);
    tree.height[static_cast<size_t>(t)] = forwardValue;
    done_[static_cast<size_t>(id)] = done_[static_cast<size_t>(u)] = 1;

    // Makes all earlier stamps stale at once, so the slot arrays need no clearing between merges.
    ++round_;
    const bool tolerant = p_.strategy == ConstraintStrategy::Tolerant;
    const bool leader = p_.strategy == ConstraintStrategy::Leader;
    std::vector<int32_t> touched;
    for (int32_t member : {id, u}) {
      std::vector<int32_t> ring;
      ForEachRingLine(member, [&](int32_t k) { ring.push_back(k); });
      for (int32_t k : ring) {
        // A copy is needed: Inherit may append to lines_, and a reference would then dangle.
        const WorkLine w = lines_[static_cast<size_t>(k)];
        lines_[static_cast<size_t>(k)].live = false;
        touched.push_back(w.a == member ? w.b : w.a);
        bool take = true;
        // Edges always pass. Suppose 1 -> 2 is merged, with no line back and arcs kept directed: 3
        // -> 1 and 2 -> 4 pass under each strategy, 6 -> 2 needs Leader or Tolerant, and 1 -> 5
        // needs Tolerant. An arc that is not taken is lost for good, as its line is already
        // switched off.
        if (!w.edge) {
          const bool outOfMember = w.a == member;
          if (member == id)
            take = !outOfMember || keepAll || tolerant;
          else
            take = outOfMember || keepAll || leader || tolerant;
        }
        if (take) Inherit(w, member, t);
      }
    }
    if (p_.linkage == ConstraintLinkage::Average) PoolAverages(t);
    // Clears the neighbours' lists of the lines switched off in this merge, including those
    // dropped by pooling.
    for (int32_t x : touched) Purge(x);
  }

  const RelationalConstraintParams& p_;
  int32_t n_;
  std::vector<WorkLine> lines_;
  std::vector<std::vector<int32_t>> adj_;
  std::vector<char> done_;
  // Per neighbour x of the merged node, the line t -> x (or the edge) and x -> t made in
  // this merge; a stamp equal to round_ marks the slot as set.
  std::vector<uint32_t> stampOut_, stampIn_;
  std::vector<int32_t> slotOut_, slotIn_;
  // Raised before each use, so the initial stamps of 0 do not count as set.
  uint32_t round_ = 0;
};

}  // namespace

RelationalConstraintTree ClusterWithRelationalConstraint(const net1& N,
                                                         const RelationalConstraintParams& p) {
  ConstraintClustering c(N, p);
  return c.Run();
}

// ---------------------------------------------------------------- the cuts

bool IsClusteringTree(const std::vector<int32_t>& tree, int32_t m) {
  // m must be odd because n vertices and n - 1 merged nodes make 2n - 1. Numbers that no merge
  // used may remain as roots, so several roots are accepted.
  if (m < 1 || m % 2 == 0 || tree.size() < static_cast<size_t>(m) + 1) return false;
  std::vector<int32_t> children(static_cast<size_t>(m) + 1, 0);
  for (int32_t x = 1; x <= m; ++x) {
    const int32_t p = tree[static_cast<size_t>(x)];
    if (p == 0) continue;
    // A parent must come after its child and be a merged node. For m = 5 the vertices are 1 to 3,
    // and only 4 and 5 can be parents.
    if (p <= x || p > m || p <= (m + 1) / 2) return false;
    if (++children[static_cast<size_t>(p)] > 2) return false;
  }
  return true;
}

namespace {

// Labels the vertices top-down: a node takes its parent's label, else its own number when
// it qualifies (only merged nodes); the labels renumbered by first occurrence.
template <class Qualifies>
std::vector<int32_t> LabelTopDown(const std::vector<int32_t>& tree, int32_t m, Qualifies&& qualifies,
                                  int32_t& clusters) {
  const int32_t n = (m + 1) / 2;
  std::vector<int32_t> label(static_cast<size_t>(m) + 1, 0);
  // Going downwards, a parent is labelled before its children, so the highest qualifying node
  // claims its whole subtree. With parents 4, 4, 5, 5, 0 and only node 4 qualifying, vertices 1
  // and 2 share a label and vertex 3 stays at 0.
  for (int32_t x = m; x >= 1; --x) {
    const int32_t p = tree[static_cast<size_t>(x)];
    if (p != 0 && label[static_cast<size_t>(p)] != 0)
      label[static_cast<size_t>(x)] = label[static_cast<size_t>(p)];
    else if (x > n && qualifies(x))
      label[static_cast<size_t>(x)] = x;
  }
  std::vector<int32_t> out(label.begin(), label.begin() + n + 1);
  clusters = CanonicalRenumber(out, out, n, false) - 1;
  return out;
}

}  // namespace

std::vector<int32_t> CutClusteringByThreshold(const std::vector<int32_t>& tree,
                                              const std::vector<double>& heights, int32_t m,
                                              double threshold, int32_t& clusters) {
  return LabelTopDown(
      tree, m,
      [&](int32_t x) {
        const double h = heights[static_cast<size_t>(x)];
        // The lower bound excludes numbers no merge used, whose height is -1.
        return h >= 0.0 && h <= threshold;
      },
      clusters);
}

std::vector<int32_t> CutClusteringBySize(const std::vector<int32_t>& tree, int32_t m, int32_t size,
                                         int32_t& clusters) {
  const int32_t n = (m + 1) / 2;
  std::vector<int64_t> count(static_cast<size_t>(m) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) count[static_cast<size_t>(v)] = 1;
  // Ascending order completes the count of a node before it is added to its parent.
  for (int32_t x = 1; x <= m; ++x) {
    const int32_t p = tree[static_cast<size_t>(x)];
    if (p != 0) count[static_cast<size_t>(p)] += count[static_cast<size_t>(x)];
  }
  // Only a subtree of exactly the given size qualifies. With parents 4, 4, 5, 5, 0 the counts of
  // nodes 4 and 5 are 2 and 3, so size 2 selects vertices 1 and 2, and size 3 selects all three.
  return LabelTopDown(
      tree, m, [&](int32_t x) { return count[static_cast<size_t>(x)] == size; }, clusters);
}

void ClusteringMembers(const std::vector<int32_t>& tree, int32_t m, std::vector<int32_t>& first,
                       std::vector<int32_t>& second) {
  const int32_t n = (m + 1) / 2;
  first.assign(static_cast<size_t>(m) + 1, 0);
  second.assign(static_cast<size_t>(m) + 1, 0);
  // Children are met in ascending order, so first receives the smaller number.
  for (int32_t x = 1; x <= m; ++x) {
    const int32_t p = tree[static_cast<size_t>(x)];
    if (p == 0) continue;
    if (first[static_cast<size_t>(p)] == 0)
      first[static_cast<size_t>(p)] = x;
    else
      second[static_cast<size_t>(p)] = x;
  }
  // For a vertex joined with a merged node, the merged node is put first: children 3 and 4 with n
  // = 3 become first 4 and second 3. Pairs of the same kind keep ascending order.
  for (int32_t x = n + 1; x <= m; ++x)
    if (first[static_cast<size_t>(x)] != 0 && first[static_cast<size_t>(x)] <= n &&
        second[static_cast<size_t>(x)] > n)
      std::swap(first[static_cast<size_t>(x)], second[static_cast<size_t>(x)]);
}

}  // namespace omrex
