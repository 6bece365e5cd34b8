/*
 * Classifies the vertices of a network by how its lines connect them, as bow-tie parts, components
 * inside classes, or groups held together by a share of their lines. The partition being built
 * doubles as the search state: its values say which vertices a search may still enter and which
 * are settled, so the order of the phases matters. The component search is shared by the
 * refinement and the p-cliques, which pass each result as the next free class number. Network
 * lines are read through an adjacency index and never changed; vertex numbers start at 1 and entry
 * 0 is unused.
 */
#include "clustering/bowtie.h"

#include <algorithm>
#include <deque>
#include <map>

#include "analysis/bicomponents.h"
#include "analysis/components.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

// Tarjan's search over the vertices whose value is at least next, with working arrays
// kept between calls and cleared for the members searched.
class ComponentSplitter {
 public:
  // The arrays are sized once for all vertices, and index_ 0 means not yet visited. The index A is
  // held by reference and must outlive the splitter.
  ComponentSplitter(const AdjacencyIndex& A, bool strong)
      : A_(A), mode_(strong ? ModeOut : ModeAll),
        index_(static_cast<size_t>(A.vertices()) + 1, 0),
        low_(static_cast<size_t>(A.vertices()) + 1, 0),
        onStack_(static_cast<size_t>(A.vertices()) + 1, 0) {}

  // On entry the members must hold values of at least next and all other vertices smaller ones,
  // since that comparison alone keeps the search inside. With next 5 and arcs 1->2, 2->1, 2->3
  // among members 1, 2, 3, vertex 3 completes first and gets 5, then 1 and 2 get 6, and 7 is
  // returned.
  int32_t Split(std::span<const int32_t> members, std::span<int32_t> values, int32_t next) {
    const int32_t first = next;
    int32_t counter = 0;
    struct Frame {
      int32_t v;
      int64_t pos;
    };
    std::vector<Frame> frames;
    std::vector<int32_t> stack;
    // The frame stack stands in for recursion, so a long path cannot exhaust the call stack.
    auto visit = [&](int32_t v) {
      index_[static_cast<size_t>(v)] = low_[static_cast<size_t>(v)] = ++counter;
      onStack_[static_cast<size_t>(v)] = 1;
      stack.push_back(v);
      frames.push_back({v, A_.begin(v)});
    };
    for (int32_t root : members) {
      if (index_[static_cast<size_t>(root)] != 0) continue;
      visit(root);
      while (!frames.empty()) {
        Frame& f = frames.back();
        // v is copied because visit pushes a frame, which may reallocate frames and leave f
        // dangling.
        const int32_t v = f.v;
        if (f.pos < A_.end(v)) {
          // The position moves on before any descent, so the frame resumes at the next line when
          // the child is done.
          const AdjacencyEntry& e = A_.entry(f.pos++);
          if (!e.fits(mode_)) continue;
          const int32_t w = e.other();
          // Finished members hold values of at least first and get past this test; onStack_ then
          // keeps them from lowering low_.
          if (values[static_cast<size_t>(w)] < first) continue;
          if (index_[static_cast<size_t>(w)] == 0)
            visit(w);
          else if (onStack_[static_cast<size_t>(w)])
            low_[static_cast<size_t>(v)] = std::min(low_[static_cast<size_t>(v)], index_[static_cast<size_t>(w)]);
          continue;
        }
        frames.pop_back();
        // No vertex of v's subtree reaches above v, so the stack down to v is one component. In
        // weak mode the line back to the parent is followed too, so only a root ends here and
        // takes its whole component.
        if (low_[static_cast<size_t>(v)] == index_[static_cast<size_t>(v)]) {
          int32_t x = 0;
          do {
            x = stack.back();
            stack.pop_back();
            onStack_[static_cast<size_t>(x)] = 0;
            values[static_cast<size_t>(x)] = next;
          } while (x != v);
          ++next;
        }
        // This is the return step of the recursion: the parent inherits the earliest index its
        // child could reach.
        if (!frames.empty()) {
          const size_t parent = static_cast<size_t>(frames.back().v);
          low_[parent] = std::min(low_[parent], low_[static_cast<size_t>(v)]);
        }
      }
    }
    // Clearing just the members keeps a call linear in them and not in n, which matters when a
    // partition has many classes.
    for (int32_t v : members) index_[static_cast<size_t>(v)] = low_[static_cast<size_t>(v)] = 0;
    return next;
  }

 private:
  const AdjacencyIndex& A_;
  uint8_t mode_;
  std::vector<int32_t> index_, low_;
  std::vector<uint8_t> onStack_;
};

// Breadth-first growth from the vertices queued, along the lines of mode at the vertex
// expanded, into the vertices that accept(w) (which marks them).
template <class Accept>
void Grow(const AdjacencyIndex& A, std::deque<int32_t>& queue, uint8_t mode, Accept&& accept) {
  // accept must refuse a vertex it has already taken, or the loop would not end. The queue is
  // empty afterwards and can be filled again for the next phase.
  while (!queue.empty()) {
    const int32_t v = queue.front();
    queue.pop_front();
    A.forEach(v, mode, [&](const AdjacencyEntry& e) {
      if (accept(e.other())) queue.push_back(e.other());
    });
  }
}

}  // namespace

// Grows the parts outward from the core, each phase claiming only vertices still in class 0. With
// core {1,2} and arcs 3->1, 2->4, 3->5, 5->4, 6->4, 3->7, vertex 3 is IN, 4 OUT, 5 a tube, 6 a
// tendril found backwards from OUT, and 7 a tendril found by the last sweep.
std::vector<int32_t> BowTiePartition(const net1& N) {
  const int32_t n = N.dimen;
  const auto A = Adjacency(N);
  const ComponentResult strong = ComputeComponents(N, {.kind = ComponentKind::Strong});
  std::vector<int32_t> size(static_cast<size_t>(strong.count) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) ++size[static_cast<size_t>(strong.classes[static_cast<size_t>(v)])];
  // The strict comparison below keeps the first numbered of equally large components.
  int32_t lssc = 1;
  for (int32_t c = 2; c <= strong.count; ++c)
    if (size[static_cast<size_t>(c)] > size[static_cast<size_t>(lssc)]) lssc = c;

  std::vector<int32_t> part(static_cast<size_t>(n) + 1, kBowTieOthers);
  int32_t root = 0;
  std::deque<int32_t> queue;
  auto queueClass = [&](int32_t k) {
    for (int32_t v = 1; v <= n; ++v)
      if (part[static_cast<size_t>(v)] == k) queue.push_back(v);
  };
  for (int32_t v = 1; v <= n; ++v)
    if (strong.classes[static_cast<size_t>(v)] == lssc) {
      part[static_cast<size_t>(v)] = kBowTieLSSC;
      if (!root) root = v;
    }
  // Only a network without vertices leaves root at 0.
  if (!root) return part;
  auto claim = [&](int32_t k) {
    return [&part, k](int32_t w) {
      if (part[static_cast<size_t>(w)] != kBowTieOthers) return false;
      part[static_cast<size_t>(w)] = k;
      return true;
    };
  };
  queueClass(kBowTieLSSC);
  Grow(*A, queue, ModeIn, claim(kBowTieIn));
  queueClass(kBowTieLSSC);
  Grow(*A, queue, ModeOut, claim(kBowTieOut));
  // Vertices reached from IN are flagged but stay in class 0, so that the backward search from OUT
  // can still claim them and tell tubes from tendrils.
  std::vector<uint8_t> fromIn(static_cast<size_t>(n) + 1, 0);
  queueClass(kBowTieIn);
  Grow(*A, queue, ModeOut, [&](int32_t w) {
    if (part[static_cast<size_t>(w)] != kBowTieOthers || fromIn[static_cast<size_t>(w)]) return false;
    fromIn[static_cast<size_t>(w)] = 1;
    return true;
  });
  queueClass(kBowTieOut);
  Grow(*A, queue, ModeIn, [&](int32_t w) {
    if (part[static_cast<size_t>(w)] != kBowTieOthers) return false;
    part[static_cast<size_t>(w)] = fromIn[static_cast<size_t>(w)] ? kBowTieTubes : kBowTieTendrils;
    return true;
  });
  // Vertices reached from IN that do not reach OUT are still 0 here, as are those joined to the
  // rest only through tendrils; sharing the root's weak component makes them tendrils.
  const ComponentResult weak = ComputeComponents(N, {.kind = ComponentKind::Weak});
  const int32_t rootComponent = weak.classes[static_cast<size_t>(root)];
  for (int32_t v = 1; v <= n; ++v)
    if (part[static_cast<size_t>(v)] == kBowTieOthers && weak.classes[static_cast<size_t>(v)] == rootComponent)
      part[static_cast<size_t>(v)] = kBowTieTendrils;
  return part;
}

int32_t SplitIntoComponents(const net1& N, std::span<const int32_t> members, bool strong,
                            std::span<int32_t> values, int32_t next) {
  const auto A = Adjacency(N);
  ComponentSplitter splitter(*A, strong);
  return splitter.Split(members, values, next);
}

Refinement RefinePartition(const net1& N, std::span<const int32_t> old, bool strong) {
  const int32_t n = N.dimen;
  const auto A = Adjacency(N);
  ComponentSplitter splitter(*A, strong);
  Refinement r;
  r.partition.assign(static_cast<size_t>(n) + 1, 0);
  // The ordered map yields the classes by increasing old value, which fixes the new numbering.
  std::map<int32_t, std::vector<int32_t>> classes;
  for (int32_t v = 1; v <= n; ++v) classes[old[static_cast<size_t>(v)]].push_back(v);
  int32_t next = 1;
  for (const auto& [value, members] : classes) {
    // Raising just this class to next opens it to Split: earlier classes hold smaller numbers and
    // later ones still 0. If the first class splits in two, they become 1 and 2 and the second
    // class starts at 3.
    for (int32_t v : members) r.partition[static_cast<size_t>(v)] = next;
    next = splitter.Split(members, r.partition, next);
  }
  r.classes = next - 1;
  return r;
}

// Peels off trees and dyads, cuts each bicomponent down to members that pass the proportion test,
// then sorts the leftovers into liaisons and others. Peeled lines still count in the proportions,
// because the counting does not consult the removal flags.
std::vector<int32_t> PCliquesPartition(const net1& N, double p, bool strong) {
  const int32_t n = N.dimen;
  const auto A = Adjacency(N);
  std::vector<int32_t> part(static_cast<size_t>(n) + 1, 0);
  auto at = [](std::vector<int32_t>& x, int32_t v) -> int32_t& { return x[static_cast<size_t>(v)]; };

  // Peeling: isolates, trees and mutual dyads, pass after pass.
  {
    std::vector<uint8_t> removed(N.pool.slotLimit(), 0);
    struct Seen {
      int32_t count = 0;
      bool metRemoved = false;
      const AdjacencyEntry* first[2] = {nullptr, nullptr};
    };
    // Counting stops at 3, since the peeling tells apart only 0, 1, 2 and more remaining lines.
    auto look = [&](int32_t v) {
      Seen s;
      for (const AdjacencyEntry& e : A->at(v)) {
        if (removed[e.id()]) {
          s.metRemoved = true;
          continue;
        }
        if (s.count < 2) s.first[s.count] = &e;
        if (++s.count == 3) break;
      }
      return s;
    };
    // Removals take effect within the pass. For the path 3-1-2-4, pass 1 puts the ends 3 and 4 in
    // class 2; in pass 2 vertex 1 has one line left and gets 4, and vertex 2 then has none and
    // gets 2.
    for (int32_t pass = 1;; ++pass) {
      bool changed = false;
      for (int32_t j = 1; j <= n; ++j) {
        if (at(part, j) != 0) continue;
        const Seen s = look(j);
        if (s.count == 0) {
          at(part, j) = s.metRemoved ? 2 : 1;
          changed = true;
        } else if (s.count == 1) {
          removed[s.first[0]->id()] = 1;
          at(part, j) = pass == 1 ? 2 : 4;
          changed = true;
        } else if (s.count == 2) {
          const AdjacencyEntry& a = *s.first[0];
          const AdjacencyEntry& b = *s.first[1];
          const int32_t w = a.other();
          // Both lines must join the same pair with differing direction flags, and w must have no
          // further line.
          if (w == b.other() && A->line(a.id()).smer != A->line(b.id()).smer && look(w).count == 2) {
            at(part, j) = at(part, w) = 3;
            removed[a.id()] = removed[b.id()] = 1;
            changed = true;
          }
        }
      }
      if (!changed) break;
    }
  }

  // Whether a line at a counts as leaving a.
  auto leaves = [&](const AdjacencyEntry& e, int32_t a) {
    if (!strong) return true;
    const lines& l = A->line(e.id());
    return l.i == a ? l.smer : !l.smer;
  };
  std::vector<int32_t> out(static_cast<size_t>(n) + 1, 0), outIn = out, in = out, inIn = out;
  // Every member of a group must carry its number before this runs, as inside usually reads part.
  auto count = [&](int32_t a, auto&& inside) {
    at(out, a) = at(outIn, a) = at(in, a) = at(inIn, a) = 0;
    for (const AdjacencyEntry& e : A->at(a)) {
      const bool isInside = inside(e.other());
      if (leaves(e, a)) {
        ++at(out, a);
        if (isInside) ++at(outIn, a);
      } else {
        ++at(in, a);
        if (isInside) ++at(inIn, a);
      }
    }
  };
  // A vertex with no line in a tested direction fails whatever p is. At p = 0.5, two inside lines
  // of four pass. In the weak case every line counts as leaving, so one ratio decides.
  auto passes = [&](int32_t a) {
    if (!(at(out, a) > 0 && p <= static_cast<double>(at(outIn, a)) / at(out, a))) return false;
    return !strong || (at(in, a) > 0 && p <= static_cast<double>(at(inIn, a)) / at(in, a));
  };

  // Groups from the bicomponents.
  const BicomponentResult bic = ComputeBicomponents(N, {.minSize = 2, .collectMembers = true});
  ComponentSplitter splitter(*A, strong);
  std::vector<uint8_t> queued(static_cast<size_t>(n) + 1, 0);
  int32_t t = 6;
  for (int32_t b = 1; b <= bic.components; ++b) {
    std::vector<int32_t> group;
    for (int64_t k = bic.start[static_cast<size_t>(b) - 1]; k < bic.start[static_cast<size_t>(b)]; ++k) {
      const int32_t v = bic.members[static_cast<size_t>(k)];
      // A vertex dropped from an earlier group may join a later one, but a peeled or already
      // grouped vertex may not.
      if (at(part, v) == 0 || at(part, v) == 6) group.push_back(v);
    }
    if (group.empty()) continue;
    ++t;
    for (int32_t v : group) at(part, v) = t;
    std::deque<int32_t> queue;
    for (int32_t v : group) {
      count(v, [&](int32_t w) { return at(part, w) == t; });
      queue.push_back(v);
      queued[static_cast<size_t>(v)] = 1;
    }
    // A removal only lowers the ratios of the others: remove failing members until every
    // member left passes.
    while (!queue.empty()) {
      const int32_t a = queue.front();
      queue.pop_front();
      // Cleared before the test, so that a later loss of a neighbour can queue the vertex again.
      queued[static_cast<size_t>(a)] = 0;
      if (at(part, a) != t || passes(a)) continue;
      at(part, a) = 6;
      for (const AdjacencyEntry& e : A->at(a)) {
        const int32_t w = e.other();
        if (w == a || at(part, w) != t) continue;
        // The line as w counts it.
        if (leaves(e, w))
          --at(outIn, w);
        else
          --at(inIn, w);
        if (!queued[static_cast<size_t>(w)]) {
          queued[static_cast<size_t>(w)] = 1;
          queue.push_back(w);
        }
      }
    }
    std::vector<int32_t> kept;
    for (int32_t v : group)
      if (at(part, v) == t) kept.push_back(v);
    // The unused number is handed back so that group numbers have no gaps.
    if (kept.empty()) {
      --t;
      continue;
    }
    std::sort(kept.begin(), kept.end());
    // Split returns the number after the last one given; t must be the last one used. A group 7
    // falling into two components takes 7 and 8, and the next group starts at 9.
    t = splitter.Split(kept, part, t) - 1;
  }

  // Liaisons: class 6 stays when the vertex passes against every group together.
  for (int32_t v = 1; v <= n; ++v) {
    if (at(part, v) != 6) continue;
    count(v, [&](int32_t w) { return at(part, w) >= 7; });
    if (!passes(v)) at(part, v) = 5;
  }
  return part;
}

}  // namespace omrex
