/*
 * Searches for clusters that raise a quality measure (modularity, signed modularity or VOS) and
 * scores given partitions with such measures. DetectCommunities turns the network into the input
 * Level and the Setup constants, then hands both to one Restart per attempt and keeps the best
 * outcome. A Restart alternates between Mover, which shifts single vertices between clusters, and
 * Coarsened, which makes each cluster a vertex of a smaller graph; the coarse partitions are then
 * projected back and moved again. Mover holds the working arrays and the running quality that
 * Restart reads, so each thread needs its own. CommunityRunRefusal belongs before a run, because
 * the search divides by the sums it tests. The Compute functions work directly on the lines,
 * without levels.
 */
#include "clustering/communities.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <memory>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/core/sorting.h"
#include "model/core/weighted_graph.h"

namespace omrex {
namespace {

// A move counts only when its gain exceeds this.
constexpr double kGainThreshold = 1e-12;
// How far ahead local moving asks for the lines of the vertices it visits next and for
// the clusters of the neighbours it meets next.
constexpr int32_t kAheadVertices = 2;
constexpr int64_t kAheadLines = 8;
// The best gain before any candidate is weighed.
constexpr double kNoGain = -999999999.0;

// One level of a run: the graph of its vertices and their strengths (VOS: weights). The
// signed method keeps the lines of the two signs apart, so that they never cancel.
struct Level {
  WeightedGraph graph;     // plain: the values; signed: those above 0; VOS: a'
  WeightedGraph negative;  // signed: the magnitudes of the values at or below 0
  // Entry 0 is unused. On a coarse level an entry is the sum over the vertices merged into it, so
  // for VOS it counts input vertices.
  std::vector<double> k;   // [1..n]
  std::vector<double> kNeg;
  int32_t n() const { return graph.rows; }
};

// The constants of a run, fixed over its levels.
struct Setup {
  CommunityMethod method = CommunityMethod::Modularity;
  double resolution = 1.0;
  double alpha = 0.5;
  // InputLevel fills m and mNeg before the first move. They serve as divisors in Mover on every
  // level, so all levels measure quality on the same scale.
  double m = 0;     // plain: sum of values; signed: of the positive ones; VOS: T
  double mNeg = 0;  // signed: sum of the magnitudes of the others; VOS: M
  int32_t maxRepetitions = 50;
};

// Strengths of the rows of a symmetric graph: every entry, a loop twice.
std::vector<double> Strengths(const WeightedGraph& g) {
  std::vector<double> k(static_cast<size_t>(g.rows) + 1, 0.0);
  for (int32_t v = 1; v <= g.rows; ++v) {
    double s = 0;
    const auto cols = g.neighbours(v);
    const auto vals = g.values(v);
    // A loop has both ends at v, so its entry counts twice. With a line of 3 between vertices 1
    // and 2 and a loop of 2 at 1, the strengths are 3 + 4 = 7 and 3, and LineSum gives 10 / 2 = 5,
    // the sum of the two values.
    for (size_t p = 0; p < cols.size(); ++p) s += cols[p] == v ? 2 * vals[p] : vals[p];
    k[static_cast<size_t>(v)] = s;
  }
  return k;
}

// Half the strengths summed: the sum of the values of the lines.
double LineSum(const std::vector<double>& k) {
  long double s = 0;
  for (size_t v = 1; v < k.size(); ++v) s += k[v];
  return static_cast<double>(s / 2);
}

// The entries of g for which keep(value) holds, with value replaced by map(value).
template <class Keep, class Map>
WeightedGraph Filtered(const WeightedGraph& g, Keep keep, Map map) {
  WeightedGraph out;
  out.rows = g.rows;
  out.columns = g.columns;
  out.symmetric = g.symmetric;
  out.start.assign(g.start.size(), 0);
  for (int32_t v = 1; v <= g.rows; ++v) {
    // The first pass only counts, to fix the bounds start[v] to start[v + 1] of each row. The
    // second pass appends in the same order, so the entries fall into these rows only if keep
    // answers the same both times.
    int64_t d = 0;
    for (double x : g.values(v)) d += keep(x);
    out.start[static_cast<size_t>(v) + 1] = out.start[static_cast<size_t>(v)] + d;
  }
  out.column.reserve(static_cast<size_t>(out.start.back()));
  out.value.reserve(static_cast<size_t>(out.start.back()));
  for (int64_t p = 0; p < g.entries(); ++p) {
    const double x = g.value[static_cast<size_t>(p)];
    if (!keep(x)) continue;
    out.column.push_back(g.column[static_cast<size_t>(p)]);
    out.value.push_back(map(x));
  }
  return out;
}

// The input level of N for the method, and the run's constants in setup.
Level InputLevel(const net1& N, Setup& setup) {
  Level L;
  const auto A = Adjacency(N);
  WeightedGraph g = GraphOfIndex(*A, {.mode = ModeAll});
  const int32_t n = g.rows;
  switch (setup.method) {
    case CommunityMethod::Modularity:
      L.graph = std::move(g);
      L.k = Strengths(L.graph);
      setup.m = LineSum(L.k);
      break;
    case CommunityMethod::SignedModularity:
      // The test looks at the value alone, so the two entries of a line land in the same graph and
      // both graphs stay symmetric. A line of value 0 goes to the negative graph, where it adds
      // nothing to the sums but still makes the cluster at its other end a candidate for a move.
      L.graph = Filtered(g, [](double x) { return x > 0; }, [](double x) { return x; });
      L.negative = Filtered(g, [](double x) { return x <= 0; }, [](double x) { return -x; });
      L.k = Strengths(L.graph);
      L.kNeg = Strengths(L.negative);
      setup.m = LineSum(L.k);
      setup.mNeg = LineSum(L.kNeg);
      break;
    case CommunityMethod::VOS: {
      L.graph = std::move(g);
      for (double& a : L.graph.value) a = std::fabs(a);
      // Taken before the loop below overwrites the values: each division needs the strengths of
      // the original magnitudes at both ends.
      const std::vector<double> s = Strengths(L.graph);
      setup.mNeg = LineSum(s);  // M
      for (int32_t v = 1; v <= n; ++v) {
        const int64_t end = L.graph.end(v);
        for (int64_t p = L.graph.begin(v); p < end; ++p) {
          const auto u = static_cast<size_t>(L.graph.column[static_cast<size_t>(p)]);
          // For a line of 3 that is the only line of both its ends, the product is 3 * 3 = 9 and
          // the value becomes 1/3.
          const double product = s[static_cast<size_t>(v)] * s[u];
          double& a = L.graph.value[static_cast<size_t>(p)];
          // A line of value 0 can have ends of strength 0; the test keeps 0/0, a NaN, out of the
          // sums.
          a = product != 0 ? a / product : 0.0;
        }
      }
      setup.m = LineSum(Strengths(L.graph));  // T
      // Every input vertex weighs 1, so the tot of a cluster in Mover is its number of vertices.
      L.k.assign(static_cast<size_t>(n) + 1, 1.0);
      break;
    }
  }
  return L;
}

// The level of the clusters 1..count of C[1..n] on L.
Level Coarsened(const Level& L, const std::vector<int32_t>& C, int32_t count, bool isSigned) {
  Level next;
  // The numbers in C index next.k, so they must lie in 1..count, as Mover::Run leaves them.
  const std::span<const int32_t> cluster(C.data(), static_cast<size_t>(L.n()) + 1);
  AggregateGraph(L.graph, cluster, count, next.graph);
  // The strengths are added up from the finer level instead of being read off the aggregated
  // graph, since for VOS they are vertex counts that the line values cannot give.
  next.k.assign(static_cast<size_t>(count) + 1, 0.0);
  for (int32_t v = 1; v <= L.n(); ++v)
    next.k[static_cast<size_t>(C[static_cast<size_t>(v)])] += L.k[static_cast<size_t>(v)];
  if (isSigned) {
    // Lines of value 0 are not carried to the coarser levels.
    WeightedGraph negative;
    AggregateGraph(L.negative, cluster, count, negative);
    next.negative = Filtered(negative, [](double x) { return x != 0; }, [](double x) { return x; });
    next.kNeg.assign(static_cast<size_t>(count) + 1, 0.0);
    for (int32_t v = 1; v <= L.n(); ++v)
      next.kNeg[static_cast<size_t>(C[static_cast<size_t>(v)])] += L.kNeg[static_cast<size_t>(v)];
  }
  return next;
}

// Entry 0 is filled too, so C[v] = v holds over the whole vector and the vertex numbers can serve
// as cluster numbers 1..n.
std::vector<int32_t> Singletons(int32_t n) {
  std::vector<int32_t> C(static_cast<size_t>(n) + 1);
  for (int32_t v = 0; v <= n; ++v) C[static_cast<size_t>(v)] = v;
  return C;
}

// The quality on one graph: sum over clusters of [2 in(c) - gamma tot(c)^2 / (2m)], with
// the tot of the clusters given; VOS penalises W (W - 1) instead of tot^2.
long double TermSum(const WeightedGraph& g, const std::vector<int32_t>& C, std::span<const double> tot,
                    int32_t K, double m, double resolution, bool vos) {
  long double inner = 0;
  for (int32_t v = 1; v <= g.rows; ++v) {
    const int32_t c = C[static_cast<size_t>(v)];
    const int64_t end = g.end(v);
    for (int64_t p = g.begin(v); p < end; ++p) {
      const int32_t u = g.column[static_cast<size_t>(p)];
      // The symmetric graph holds a line between two vertices in both their rows; u >= v takes it
      // once, and the factor 2 in the result makes up for it.
      if (u >= v && C[static_cast<size_t>(u)] == c) inner += g.value[static_cast<size_t>(p)];
    }
  }
  long double penalty = 0;
  for (int32_t c = 1; c <= K; ++c) {
    const long double t = tot[static_cast<size_t>(c)];
    // With the VOS form a cluster of one vertex costs 0 and one of four costs 4 * 3 = 12.
    penalty += vos ? t * (t - 1) : t * t;
  }
  // The result is not yet normalised: the caller divides it by 2m, or for VOS by 2T while M is the
  // m given here. An m of 0 would divide by zero.
  return 2 * inner - resolution * penalty / (2 * static_cast<long double>(m));
}

// The working state of local moving, made once for the n of the input level and used with
// fewer entries on the coarse levels.
class Mover {
 public:
  // setup is kept by reference and must outlive the Mover. n has to be that of the largest level
  // it will be used on, as the arrays are not enlarged later.
  Mover(int32_t n, const Setup& setup) : s_(setup) {
    const auto size = static_cast<size_t>(n) + 1;
    tot_.assign(size, 0.0);
    weight_.assign(size, 0.0);
    members_.assign(size, 0);
    mark_.assign(size, 0);
    if (setup.method == CommunityMethod::SignedModularity) {
      totNeg_.assign(size, 0.0);
      weightNeg_.assign(size, 0.0);
    }
    neighbours_.reserve(64);
    free_.reserve(size);
  }

  // The running quality of the partition being moved: RunAs sets it at its start and adds the gain
  // of each move. Restart compares it between levels to decide when to stop; calling Quality alone
  // does not change it.
  long double quality = 0;

  // One local-moving phase on L with the partition C[1..n] (its clusters numbered 1..K;
  // singletons: C[v] = v). C ends renumbered by first occurrence; returns its clusters.
  int32_t Run(const Level& L, std::vector<int32_t>& C, bool singletons, int32_t level,
              RandomGenerator& random, const CommunityObserver* observer, int32_t& repetitions) {
    // The method becomes a template argument here, once per phase, so that the loops over vertices
    // and lines carry no test of it.
    switch (s_.method) {
      case CommunityMethod::Modularity:
        return RunAs<CommunityMethod::Modularity>(L, C, singletons, level, random, observer,
                                                  repetitions);
      case CommunityMethod::SignedModularity:
        return RunAs<CommunityMethod::SignedModularity>(L, C, singletons, level, random,
                                                        observer, repetitions);
      case CommunityMethod::VOS:
        return RunAs<CommunityMethod::VOS>(L, C, singletons, level, random, observer,
                                           repetitions);
    }
    return 0;
  }

  // The quality of C on L (clusters 1..K), computed afresh; fills tot and the members.
  long double Quality(const Level& L, const std::vector<int32_t>& C, int32_t K) {
    // Uses the k stored in the level, so it works alike on the input graph and on a coarse one.
    // The arrays it fills are the ones RunAs goes on to update move by move.
    const int32_t n = L.n();
    const bool isSigned = s_.method == CommunityMethod::SignedModularity;
    // The numbers above K are free: their sums start at 0.
    for (int32_t c = 1; c <= std::max(n, K); ++c) {
      tot_[static_cast<size_t>(c)] = 0;
      members_[static_cast<size_t>(c)] = 0;
      if (isSigned) totNeg_[static_cast<size_t>(c)] = 0;
    }
    for (int32_t v = 1; v <= n; ++v) {
      const auto c = static_cast<size_t>(C[static_cast<size_t>(v)]);
      tot_[c] += L.k[static_cast<size_t>(v)];
      ++members_[c];
      if (isSigned) totNeg_[c] += L.kNeg[static_cast<size_t>(v)];
    }
    const double g = s_.resolution;
    switch (s_.method) {
      case CommunityMethod::Modularity:
        return TermSum(L.graph, C, tot_, K, s_.m, g, false) / (2 * static_cast<long double>(s_.m));
      case CommunityMethod::SignedModularity: {
        const long double pos = TermSum(L.graph, C, tot_, K, s_.m, g, false) / (2 * static_cast<long double>(s_.m));
        const long double neg = TermSum(L.negative, C, totNeg_, K, s_.mNeg, g, false) / (2 * static_cast<long double>(s_.mNeg));
        // Negative lines inside clusters lower the quality; alpha weighs them against the positive
        // ones, so 0.5 gives both halves equal weight.
        return (1 - static_cast<long double>(s_.alpha)) * pos - static_cast<long double>(s_.alpha) * neg;
      }
      case CommunityMethod::VOS:
        // The penalty inside TermSum is scaled by M and the whole by T, the sum of the normalised
        // values.
        return TermSum(L.graph, C, tot_, K, s_.mNeg, g, true) / (2 * static_cast<long double>(s_.m));
    }
    return 0;
  }

 private:
  template <CommunityMethod kMethod>
  int32_t RunAs(const Level& L, std::vector<int32_t>& C, bool singletons, int32_t level,
                RandomGenerator& random, const CommunityObserver* observer, int32_t& repetitions) {
    constexpr bool kSigned = kMethod == CommunityMethod::SignedModularity;
    constexpr bool kVOS = kMethod == CommunityMethod::VOS;
    const int32_t n = L.n();
    if (observer && observer->levelBegin) observer->levelBegin(level);
    int32_t K = n;
    // With singletons K is n and there is nothing to search. Otherwise the largest number is taken
    // as K, which relies on the clusters being numbered without gaps.
    if (!singletons) {
      K = 0;
      for (int32_t v = 1; v <= n; ++v) K = std::max(K, C[static_cast<size_t>(v)]);
    }
    free_.clear();
    // For K = 3 and n = 5 the stack holds 4, 5 and the first vertex to found a new cluster gets 5.
    // From singletons it starts empty and fills only as clusters lose their last member.
    for (int32_t c = K + 1; c <= n; ++c) free_.push_back(c);  // n on top
    // stamp starts again from 0 in each call, so marks left by an earlier phase could otherwise
    // equal a new stamp and let an old weight be added to.
    std::fill(mark_.begin(), mark_.begin() + n + 1, 0);
    // Must come before the first move: it also fills tot_, totNeg_ and members_ for C, on which
    // all gains below rest.
    quality = Quality(L, C, K);

    // Gains in the units compared with the threshold: plain 2m times the change of Q,
    // signed and VOS the change itself; a move adds gain * toQuality to the quality.
    const double g = kVOS ? s_.resolution / (2 * s_.mNeg) : s_.resolution / (2 * s_.m);
    // The negative graph has its own sum of magnitudes, and so its own penalty factor.
    const double gNeg = kSigned ? s_.resolution / (2 * s_.mNeg) : 0.0;
    // Each sign is divided by its own 2m before the two are combined, so signed gains are already
    // changes of the quality. In the plain case the division is left to toQuality.
    const double posScale = kSigned ? (1 - s_.alpha) / (2 * s_.m) : kVOS ? 1 / (2 * s_.m) : 1.0;
    const double negScale = kSigned ? s_.alpha / (2 * s_.mNeg) : 0.0;
    const long double toQuality = kSigned || kVOS ? 1.0L : 1 / (2 * static_cast<long double>(s_.m));

    int64_t stamp = 0;
    int32_t r = 0;
    bool stable = true;
    do {
      ++r;
      RandomPermutation(order_, n, random);
      // Any move in this round clears the flag again. The phase therefore ends after a full round
      // without a move, or at maxRepetitions.
      stable = true;
      for (int32_t p = 1; p <= n; ++p) {
        if (observer && observer->progress && (p & 65535) == 0)
          observer->progress(static_cast<double>(p) / n * 100, r);
        const int32_t v = order_[static_cast<size_t>(p)];
        // The lines of a vertex visited soon are brought into the cache meanwhile.
        if (p + kAheadVertices <= n) {
          const int64_t soon = L.graph.begin(order_[static_cast<size_t>(p + kAheadVertices)]);
          __builtin_prefetch(L.graph.column.data() + soon);
          __builtin_prefetch(L.graph.value.data() + soon);
        }
        const int32_t a = C[static_cast<size_t>(v)];
        // A new stamp for each vertex makes all earlier entries of weight_ stale at once, without
        // clearing an array of length n per vertex.
        ++stamp;
        neighbours_.clear();
        double own = 0, loop = 0, ownNeg = 0, loopNeg = 0;
        // The lines of one sign at v: the weight to v's own cluster, of its loops and to
        // each neighbouring cluster (listed when first met, both sums from 0).
        auto walk = [&](const WeightedGraph& G, double& ownSum, double& loopSum,
                        std::vector<double>& into, std::vector<double>& otherSign) {
          const int32_t* column = G.column.data();
          const double* value = G.value.data();
          const int64_t end = G.end(v);
          for (int64_t q = G.begin(v); q < end; ++q) {
            if (q + kAheadLines < end) __builtin_prefetch(&C[static_cast<size_t>(column[q + kAheadLines])]);
            const int32_t u = column[q];
            const double w = value[q];
            // The loop also enters ownSum, because C[v] is a. The sums to other clusters do not
            // contain it, which is why gainOf adds it to them: a loop moves along with its vertex.
            if (u == v) loopSum += w;
            const auto c = static_cast<size_t>(C[static_cast<size_t>(u)]);
            if (c == static_cast<size_t>(a)) {
              ownSum += w;
            } else if (mark_[c] == stamp) {
              into[c] += w;
            } else {
              mark_[c] = stamp;
              into[c] = w;
              // A cluster may be reached by lines of one sign only; its other sum would then still
              // hold the value of an earlier vertex.
              if constexpr (kSigned) otherSign[c] = 0;
              neighbours_.push_back(static_cast<int32_t>(c));
            }
          }
        };
        walk(L.graph, own, loop, weight_, weightNeg_);
        // Runs under the same stamp, so clusters met over positive lines are not listed twice and
        // their negative sums go on from the 0 set by the first walk.
        if constexpr (kSigned) walk(L.negative, ownNeg, loopNeg, weightNeg_, weight_);
        const double kv = L.k[static_cast<size_t>(v)];
        // VOS: the changes of W (W - 1) when w joins (2 W w + w^2 - w) or leaves
        // (2 W w - w^2 - w); modularity: of tot^2.
        const double e = kVOS ? kv : 0.0;
        // What v contributes where it is now. tot_[a] still includes kv, so leaving changes tot^2
        // by 2 tot kv - kv^2, while joining another cluster changes it by 2 tot kv + kv^2.
        const double base = 2 * own - g * (2 * tot_[static_cast<size_t>(a)] * kv - kv * kv - e);
        double kvNeg = 0, baseNeg = 0;
        if constexpr (kSigned) {
          kvNeg = L.kNeg[static_cast<size_t>(v)];
          baseNeg = 2 * ownNeg - gNeg * (2 * totNeg_[static_cast<size_t>(a)] * kvNeg - kvNeg * kvNeg);
        }
        // The gain of taking v out of a and putting it into a cluster with the given sums. For two
        // singletons joined by a line of 1 at resolution 1, g is 1/2 and base is -0.5; joining
        // gives 2 - 0.5 * 3 + 0.5 = 1. Times toQuality, 1/2, the quality rises by 0.5, from -0.5
        // to 0.
        auto gainOf = [&](double into, double totC, double intoNeg, double totNegC) {
          const double pos = 2 * (into + loop) - g * (2 * totC * kv + kv * kv - e) - base;
          if constexpr (kSigned) {
            const double neg = 2 * (intoNeg + loopNeg) - gNeg * (2 * totNegC * kvNeg + kvNeg * kvNeg) - baseNeg;
            return posScale * pos - negScale * neg;
          } else {
            return posScale * pos;
          }
        };
        double best = kNoGain;
        int32_t target = 0;
        for (int32_t c : neighbours_) {
          const auto cc = static_cast<size_t>(c);
          const double gain = gainOf(weight_[cc], tot_[cc], kSigned ? weightNeg_[cc] : 0.0,
                                     kSigned ? totNeg_[cc] : 0.0);
          // The comparison is strict, so among equal gains the cluster met first in the rows of v
          // wins.
          if (gain > best) {
            best = gain;
            target = c;
          }
        }
        // An empty cluster is tried only when no neighbouring one gives a gain. It has no lines to
        // v and a tot of 0, hence the zeros. For a vertex already alone this works out at a gain
        // of 0, so it stays where it is.
        if (best <= kGainThreshold && !free_.empty()) {
          best = gainOf(0, 0, 0, 0);
          if (best > kGainThreshold) {
            target = free_.back();
            free_.pop_back();
          }
        }
        if (best > kGainThreshold) {
          quality += best * toQuality;
          const auto aa = static_cast<size_t>(a), tt = static_cast<size_t>(target);
          // The sums follow each move at once, so the next vertex in the order is weighed against
          // the changed clusters.
          tot_[aa] -= kv;
          tot_[tt] += kv;
          if constexpr (kSigned) {
            totNeg_[aa] -= kvNeg;
            totNeg_[tt] += kvNeg;
          }
          ++members_[tt];
          if (--members_[aa] == 0) {
            // An empty cluster's number is free again; its sums are exactly 0.
            tot_[aa] = 0;
            if constexpr (kSigned) totNeg_[aa] = 0;
            free_.push_back(a);
          }
          C[static_cast<size_t>(v)] = target;
          stable = false;
        }
      }
      if (observer && observer->repetition) observer->repetition(r, quality);
    } while (!stable && r < s_.maxRepetitions);
    repetitions = r;
    // Emptied clusters leave gaps in the numbers. Coarsened needs them closed, and the return
    // value less 1 is the number of clusters.
    const int32_t clusters = CanonicalRenumberSimple(C, C, n) - 1;
    if (observer && observer->levelEnd) observer->levelEnd(clusters);
    return clusters;
  }

  const Setup& s_;
  // All four are indexed by cluster number. weight_ and weightNeg_ are valid only for clusters
  // whose mark_ equals the current stamp.
  std::vector<double> tot_, totNeg_, weight_, weightNeg_;
  // Emptiness is judged by this count and not by tot_, which can be 0 for a cluster of vertices
  // without lines, or be left slightly off 0 by rounding.
  std::vector<int32_t> members_;
  std::vector<int64_t> mark_;
  // free_ is a stack of unused cluster numbers, neighbours_ the candidate clusters of the current
  // vertex, and order_ the random visiting order, read from index 1.
  std::vector<int32_t> neighbours_, free_, order_;
};

// levels, repetitions and iterations are the largest values reached in the restart, not totals.
// iterations stays 0 when the multi-level method is not used.
struct RestartOutcome {
  std::vector<int32_t> partition;
  long double quality = 0;
  int32_t clusters = 0;
  int32_t levels = 1;
  int32_t repetitions = 0;
  int32_t iterations = 0;
};

// |x - y| / |y|, as the stop rules of the multi-level method compare.
double RelativeChange(long double x, long double y) {
  // With y = 0 the result is infinite if x differs, and NaN if x is 0 too. Comparisons with NaN
  // are false, so both loops of MultiLevel that test it then stop.
  return static_cast<double>(std::fabs(x - y) / std::fabs(y));
}

// One restart of a run from the singletons of the input level.
class Restart {
 public:
  // The input level, setup, parameters and mover are held by reference and must outlive the
  // restart. The generator is a copy, so its draws do not disturb another restart.
  Restart(const Level& input, const Setup& setup, const CommunityParams& params, Mover& mover,
          RandomGenerator random, const CommunityObserver* observer)
      : L0_(input), s_(setup), p_(params), mover_(mover), random_(random), observer_(observer) {}

  RestartOutcome Run() {
    RestartOutcome out;
    out.partition = Singletons(L0_.n());
    if (p_.multiLevel)
      MultiLevel(out);
    else
      SingleRefinement(out);
    std::vector<int32_t>& C = out.partition;
    out.clusters = CanonicalRenumberSimple(C, C, L0_.n()) - 1;
    // Computed afresh on the input level instead of taken from the running value, which gathers
    // the rounding of every move. Restarts are thus compared by the same calculation.
    out.quality = mover_.Quality(L0_, C, out.clusters);
    return out;
  }

 private:
  bool isSigned() const { return s_.method == CommunityMethod::SignedModularity; }

  // Every phase passes through here, so that out.repetitions ends as the longest phase of the
  // restart. Returns the number of clusters left in C.
  int32_t Move(const Level& L, std::vector<int32_t>& C, bool singletons, int32_t level,
               RestartOutcome& out) {
    int32_t repetitions = 0;
    const int32_t count = mover_.Run(L, C, singletons, level, random_, observer_, repetitions);
    out.repetitions = std::max(out.repetitions, repetitions);
    return count;
  }

  // Climbs through ever coarser levels once, projects the result straight onto the input vertices
  // and moves these a last time. The levels in between are not refined.
  void SingleRefinement(RestartOutcome& out) {
    std::vector<int32_t>& C0 = out.partition;
    int32_t level = 1;
    int32_t previous = L0_.n();
    int32_t count = Move(L0_, C0, true, level, out);
    if (p_.maxLevels <= 1) return;
    // Adding at the end of a deque leaves its elements in place, so the references below and
    // partBelow are not invalidated by the two additions.
    std::deque<Level> levels;
    std::deque<std::vector<int32_t>> parts;
    // Stops when a level merged nothing, since the next one would be the same graph again, and
    // when two clusters or fewer remain.
    while (count > 2 && count < previous && level < p_.maxLevels) {
      previous = count;
      ++level;
      const Level& below = levels.empty() ? L0_ : levels.back();
      const std::vector<int32_t>& partBelow = parts.empty() ? C0 : parts.back();
      levels.push_back(Coarsened(below, partBelow, count, isSigned()));
      parts.push_back(Singletons(count));
      count = Move(levels.back(), parts.back(), true, level, out);
    }
    out.levels = std::max(out.levels, level);
    // Only the partitions are needed from here on, so the coarse graphs are released before the
    // last phase.
    levels.clear();
    // The partitions must be applied from fine to coarse, as the clusters of one level are the
    // vertices of the next. If C0[v] is 5, the first partition sends 5 to 2 and the second sends 2
    // to 1, v ends in cluster 1.
    for (const std::vector<int32_t>& P : parts)
      for (int32_t v = 1; v <= L0_.n(); ++v)
        C0[static_cast<size_t>(v)] = P[static_cast<size_t>(C0[static_cast<size_t>(v)])];
    parts.clear();
    if (observer_ && observer_->refinementBegin) observer_->refinementBegin();
    // Starts from the projected clusters, hence false: single vertices can now leave a cluster
    // they were carried into as part of a coarse vertex.
    Move(L0_, C0, false, level, out);
    if (observer_ && observer_->refinementEnd) observer_->refinementEnd();
  }

  // Repeats a cycle of climbing to coarser levels and coming back down, with a local-moving phase
  // on the way down wherever a level had merged clusters. C0 holds the partition of the input
  // vertices between cycles, and count its number of clusters.
  void MultiLevel(RestartOutcome& out) {
    std::vector<int32_t>& C0 = out.partition;
    int32_t iteration = 1;
    // The first cycle is announced here because the moves on level 1 belong to it; the loop
    // announces only the later ones.
    if (observer_ && observer_->phase) observer_->phase(1, false);
    int32_t count = Move(L0_, C0, true, 1, out);
    // Far from any quality, so that the first test of the coarsening loop does not stop it. The
    // value is kept from cycle to cycle, not reset.
    long double previous = kNoGain;
    long double Qc = 0;
    bool refined = false;
    do {
      if (observer_ && observer_->phase && iteration > 1) observer_->phase(iteration, false);
      // Coarsening: levels 2, 3, ... each moved from its singletons.
      std::vector<Level> levels;  // levels[i] is level i + 2
      std::vector<std::vector<int32_t>> parts;
      int32_t level = 1;
      levels.reserve(static_cast<size_t>(std::clamp(p_.maxLevels, 0, 64)));
      // Goes on while the last phase changed the quality by more than a relative 1e-8 and
      // maxLevels allows another level.
      while (RelativeChange(previous, mover_.quality) > 1e-8 && level < p_.maxLevels) {
        previous = mover_.quality;
        ++level;
        const Level& below = levels.empty() ? L0_ : levels.back();
        const std::vector<int32_t>& partBelow = parts.empty() ? C0 : parts.back();
        Level next = Coarsened(below, partBelow, count, isSigned());
        levels.push_back(std::move(next));
        parts.push_back(Singletons(count));
        count = Move(levels.back(), parts.back(), true, level, out);
      }
      out.levels = std::max(out.levels, level);
      // The quality at the top of the climb, against which the loop condition measures what the
      // refinement gained.
      Qc = mover_.quality;
      if (observer_ && observer_->phase) observer_->phase(iteration, true);
      ++iteration;
      // Refinement: the partition of each level projected onto the level below and moved.
      refined = false;
      // At each step level equals the number of partitions left. After reaching level 3 there are
      // two: the first step projects the partition of level 3 onto level 2, the second that of
      // level 2 onto the input level.
      for (--level; level > 0; --level) {
        const std::vector<int32_t>& last = parts.back();
        std::vector<int32_t>& P = parts.size() >= 2 ? parts[parts.size() - 2] : C0;
        const Level& Nw = levels.size() >= 2 ? levels[levels.size() - 2] : L0_;
        int32_t largest = 0;
        const auto entries = static_cast<int32_t>(last.size()) - 1;
        for (int32_t j = 1; j <= entries; ++j) largest = std::max(largest, last[static_cast<size_t>(j)]);
        count = largest;
        // If there are as many clusters as entries, nothing was merged. Numbering by first
        // occurrence then makes last the identity, so projecting would leave P as it is and the
        // step is skipped.
        if (entries > largest) {
          for (int32_t v = 1; v <= Nw.n(); ++v)
            P[static_cast<size_t>(v)] = last[static_cast<size_t>(P[static_cast<size_t>(v)])];
          count = Move(Nw, P, false, level, out);
          refined = true;
        }
        parts.pop_back();
        levels.pop_back();
      }
    } while (RelativeChange(mover_.quality, Qc) >= 1e-8 && refined && iteration <= p_.maxIterations);
    // iteration was already advanced within the loop, so the number of cycles done is one less.
    out.iterations = std::max(out.iterations, iteration - 1);
  }

  const Level& L0_;
  const Setup& s_;
  const CommunityParams& p_;
  Mover& mover_;
  RandomGenerator random_;
  const CommunityObserver* observer_;
};

// A restart's seed: the next draw of the run's generator, mixed so that the sequences of
// consecutive restarts do not overlap.
uint32_t RestartSeed(RandomGenerator& random) {
  // The draw serves only to advance the generator, so that each call finds another state in Seed.
  random.Real();
  uint32_t x = random.Seed();
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// The tests match the split in InputLevel: a value of 0 counts among the negative ones. With both
// flags set no line passes.
double SumOfValues(const net1& N, bool magnitudes, bool positiveOnly, bool negativeOnly) {
  long double m = 0;
  ForEachLine(&N, [&](const lines* l) {
    if (positiveOnly && !(l->val > 0)) return;
    if (negativeOnly && !(l->val <= 0)) return;
    m += magnitudes ? std::fabs(l->val) : l->val;
  });
  return static_cast<double>(m);
}

// Calls f(u, v, value) for every line of N once (u <= v), walking its adjacency index.
template <class F>
void ForEachLineOnce(const net1& N, F&& f) {
  const auto A = Adjacency(N);
  for (int32_t v = 1; v <= A->vertices(); ++v)
    for (const AdjacencyEntry& e : A->at(v)) {
      const int32_t u = e.other();
      // The line is met from both its ends; only the visit from the smaller vertex is passed on.
      // Parallel lines each get a call of their own.
      if (u >= v) f(v, u, A->line(e.id()).val);
    }
}

}  // namespace

bool HasNegativeLine(const net1& N) {
  bool negative = false;
  ForEachLine(&N, [&](const lines* l) { negative = negative || l->val < 0; });
  return negative;
}

std::string CommunityRunRefusal(const net1& N, CommunityMethod method) {
  switch (method) {
    case CommunityMethod::Modularity:
      if (SumOfValues(N, false, false, false) == 0)
        return "Modularity is not defined: line values sum to 0.";
      break;
    case CommunityMethod::SignedModularity:
      if (SumOfValues(N, false, true, false) == 0)
        return "Signed modularity is not defined: there are no positive lines in a network.";
      break;
    case CommunityMethod::VOS:
      if (SumOfValues(N, true, false, false) == 0)
        return "VOS Quality is not defined: line values sum to 0.";
      break;
  }
  return "";
}

// params.random is dereferenced and must be set. Limits below 1 for restarts and repetitions are
// raised to 1.
CommunityResult DetectCommunities(const net1& N, const CommunityParams& params) {
  Setup setup{.method = params.method,
              .resolution = params.resolution,
              .alpha = params.alpha,
              .maxRepetitions = std::max(params.maxRepetitions, 1)};
  const Level L0 = InputLevel(N, setup);
  const int32_t n = L0.n();
  const int32_t restarts = std::max(params.restarts, 1);
  CommunityResult result;
  result.quality = kNoGain * 100000;  // below every quality
  bool any = false;
  // Must be called in the order of the restarts: a later one replaces the result only if strictly
  // better, so the earliest wins a tie. The reached maxima are taken from every outcome, including
  // those not kept.
  auto take = [&](int32_t t, RestartOutcome& o) {
    const bool improved = !any || o.quality > result.quality;
    result.levelsReached = std::max(result.levelsReached, o.levels);
    result.repetitionsReached = std::max(result.repetitionsReached, o.repetitions);
    result.iterationsReached = std::max(result.iterationsReached, o.iterations);
    if (improved) {
      any = true;
      result.quality = o.quality;
      result.clusters = o.clusters;
      result.partition = std::move(o.partition);
    }
    if (params.observer && params.observer->restartDone)
      params.observer->restartDone(t, o.quality, o.clusters, improved);
  };
  if (restarts == 1) {
    Mover mover(n, setup);
    RestartOutcome o = Restart(L0, setup, params, mover, RandomGenerator(RestartSeed(*params.random)),
                               params.observer).Run();
    take(1, o);
    return result;
  }
  // Restarts in batches on every core, taken in order.
  const int threads = ThreadsAsked(params.threads);
  // A mover is made when its thread first needs it and reused in later batches, which saves
  // allocating arrays of n + 1 entries for every restart.
  std::vector<std::unique_ptr<Mover>> movers(static_cast<size_t>(threads));
  for (int32_t first = 1; first <= restarts; first += threads) {
    const int32_t batch = std::min<int32_t>(threads, restarts - first + 1);
    std::vector<uint32_t> seeds(static_cast<size_t>(batch));
    // Drawn here in sequence, before the threads start, so the seed of a given restart does not
    // depend on the number of threads or their timing.
    for (uint32_t& seed : seeds) seed = RestartSeed(*params.random);
    std::vector<RestartOutcome> outcomes(static_cast<size_t>(batch));
    std::atomic<int32_t> next{0};
    OnThreads(std::min(threads, batch), [&](int t) {
      std::unique_ptr<Mover>& mover = movers[static_cast<size_t>(t)];
      if (!mover) mover = std::make_unique<Mover>(n, setup);
      // Each thread fetches the next restart as soon as it is done with one. An index goes to one
      // thread only, so no two write the same outcome.
      for (int32_t k; (k = next.fetch_add(1)) < batch;)
        outcomes[static_cast<size_t>(k)] =
            Restart(L0, setup, params, *mover, RandomGenerator(seeds[static_cast<size_t>(k)]), nullptr).Run();
    });
    // The threads get no observer, so with several restarts only restartDone is reported, from
    // this loop.
    for (int32_t k = 0; k < batch; ++k) take(first + k, outcomes[static_cast<size_t>(k)]);
  }
  return result;
}

// ---------------------------------------------------------------- given partitions

int32_t NormalisedClusters(std::span<const int32_t> p, int32_t n, std::vector<int32_t>& out) {
  // A partition longer than the network is cut, and vertices beyond its end get class 0 before
  // renumbering.
  std::vector<int32_t> src(p.begin(), p.begin() + std::min<size_t>(p.size(), static_cast<size_t>(n) + 1));
  src.resize(static_cast<size_t>(n) + 1, 0);
  const int32_t k = CanonicalRenumber(src, out, n, true) - 1;
  bool missing = false;
  for (int32_t v = 1; v <= n; ++v)
    if (out[static_cast<size_t>(v)] >= MissingValue - 1) {
      // All missing vertices share one extra cluster after the others: with k = 3 they get number
      // 4, and 4 is returned.
      out[static_cast<size_t>(v)] = k + 1;
      missing = true;
    }
  return missing ? k + 1 : k;
}

namespace {

// tot and in of the clusters of the lines that pass keep, with their values mapped.
struct ClusterSums {
  std::vector<long double> tot, in;
  long double m = 0;
};

// keep decides whether a line counts and also sets w, the value it counts with, so one function
// serves the plain values and the two signs.
template <class Keep>
ClusterSums SumByClusters(const net1& N, const std::vector<int32_t>& C, int32_t K, Keep keep) {
  ClusterSums s;
  s.tot.assign(static_cast<size_t>(K) + 1, 0);
  s.in.assign(static_cast<size_t>(K) + 1, 0);
  ForEachLineOnce(N, [&](int32_t u, int32_t v, double value) {
    double w = 0;
    if (!keep(value, w)) return;
    const auto cu = static_cast<size_t>(C[static_cast<size_t>(u)]);
    const auto cv = static_cast<size_t>(C[static_cast<size_t>(v)]);
    // Both ends are counted, a loop twice at the same cluster, so the tot of all clusters add up
    // to 2m.
    s.tot[cu] += w;
    s.tot[cv] += w;
    if (cu == cv) s.in[cu] += w;
    s.m += w;
  });
  return s;
}

// With a line of 2 inside cluster 1 and a line of 3 from it to cluster 2, tot is 7 and 3, in is 2
// and 0, and m is 5. At resolution 1 this gives (4 - 49/10 - 9/10) / 10 = -0.18.
long double ModularityOf(const ClusterSums& s, int32_t K, double resolution) {
  if (s.m == 0) return 0;
  long double sum = 0;
  for (int32_t c = 1; c <= K; ++c)
    sum += 2 * s.in[static_cast<size_t>(c)] -
           resolution * s.tot[static_cast<size_t>(c)] * s.tot[static_cast<size_t>(c)] / (2 * s.m);
  return sum / (2 * s.m);
}

}  // namespace

PartitionQuality ComputeModularity(const net1& N, std::span<const int32_t> p, double resolution) {
  std::vector<int32_t> C;
  PartitionQuality q;
  q.clusters = NormalisedClusters(p, N.dimen, C);
  const ClusterSums s = SumByClusters(N, C, q.clusters, [](double x, double& w) {
    w = x;
    return true;
  });
  q.quality = ModularityOf(s, q.clusters, resolution);
  return q;
}

PartitionQuality ComputeSignedModularity(const net1& N, std::span<const int32_t> p, double alpha,
                                         double resolution) {
  std::vector<int32_t> C;
  PartitionQuality q;
  q.clusters = NormalisedClusters(p, N.dimen, C);
  const ClusterSums pos = SumByClusters(N, C, q.clusters, [](double x, double& w) {
    w = x;
    return x > 0;
  });
  const ClusterSums neg = SumByClusters(N, C, q.clusters, [](double x, double& w) {
    w = -x;
    return x <= 0;
  });
  // Each part is divided by its own sum, so both signs must be present; otherwise the result
  // carries only the number of clusters and the initial quality.
  if (pos.m == 0 || neg.m == 0) return q;
  q.quality = (1 - static_cast<long double>(alpha)) * ModularityOf(pos, q.clusters, resolution) -
              static_cast<long double>(alpha) * ModularityOf(neg, q.clusters, resolution);
  return q;
}

// Returns false when a sum it would divide by is 0; out then holds the number of clusters but no
// computed quality.
bool ComputeVOSQuality(const net1& N, std::span<const int32_t> p, double resolution,
                       PartitionQuality& out) {
  const int32_t n = N.dimen;
  std::vector<int32_t> C;
  out = PartitionQuality{};
  out.clusters = NormalisedClusters(p, n, C);
  std::vector<double> s(static_cast<size_t>(n) + 1, 0.0);
  long double m = 0;
  ForEachLineOnce(N, [&](int32_t u, int32_t v, double a) {
    s[static_cast<size_t>(u)] += a;
    s[static_cast<size_t>(v)] += a;
    m += a;
  });
  auto raw = [&](int32_t v) {
    return static_cast<size_t>(v) < p.size() ? p[static_cast<size_t>(v)] : 0;
  };
  long double inner = 0, T = 0;
  // A second walk over the lines is needed because each division uses the finished strengths of
  // both ends.
  ForEachLineOnce(N, [&](int32_t u, int32_t v, double a) {
    const double product = s[static_cast<size_t>(u)] * s[static_cast<size_t>(v)];
    const long double x = product != 0 ? std::fabs(a) / product : 0.0;
    T += x;
    if (raw(u) == raw(v)) inner += x;
  });
  if (m == 0 || T == 0) return false;
  std::vector<long double> size(static_cast<size_t>(out.clusters) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) size[static_cast<size_t>(C[static_cast<size_t>(v)])] += 1;
  long double penalty = 0;
  for (int32_t c = 1; c <= out.clusters; ++c)
    penalty += size[static_cast<size_t>(c)] * (size[static_cast<size_t>(c)] - 1);
  out.quality = (2 * inner - resolution * penalty / (2 * m)) / (2 * T);
  return true;
}

}  // namespace omrex
