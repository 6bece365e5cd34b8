// The triadic census and the brokerage roles.
#include "netops/triads.h"

#include <algorithm>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

// Type by triad code (bits: 1 v->u, 2 u->v, 4 v->w, 8 w->v, 16 u->w, 32 w->u).
constexpr uint8_t kTypeOfCode[64] = {
    1, 2, 2, 3, 2, 4, 6, 8, 2, 6, 5, 7, 3, 8, 7, 11, 2, 6, 4, 8, 5, 9, 9, 13, 6, 10, 9, 14, 7, 14, 12, 15,
    2, 5, 6, 7, 6, 9, 10, 14, 4, 9, 9, 12, 8, 13, 14, 15, 3, 7, 8, 11, 7, 12, 14, 15, 8, 14, 13, 15, 11, 15, 15, 16};
constexpr uint8_t kArcs[kTriadTypes + 1] = {0, 0, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 6};
constexpr uint8_t kVersions[kTriadTypes + 1] = {0, 1, 6, 3, 3, 3, 6, 6, 6, 6, 2, 3, 3, 3, 6, 6, 1};
constexpr const char* kNames[kTriadTypes + 1] = {
    "",         " - 003  ", " - 012  ", " - 102  ", " - 021D ", " - 021U ", " - 021C ", " - 111D ",
    " - 111U ", " - 030T ", " - 030C ", " - 201  ", " - 120D ", " - 120U ", " - 120C ", " - 210  ",
    " - 300  "};

// A neighbour in the relation: its rank in the low 30 bits, and in the top two bits the
// dyad as the vertex whose list holds it sees it: 1 it sends an arc, 2 it receives one.
constexpr uint32_t kRankMask = (uint32_t{1} << 30) - 1;
constexpr uint32_t kSends = 1;
constexpr uint32_t kReceives = 2;
inline uint32_t RankOf(uint32_t e) { return e & kRankMask; }
inline uint32_t DyadOf(uint32_t e) { return e >> 30; }
// The same dyad as the other vertex sees it.
inline uint32_t Turned(uint32_t d) { return (d & kSends) << 1 | (d & kReceives) >> 1; }

// The relation of N with the vertices renumbered by decreasing degree (ranks 0..n-1, ties
// by vertex number): for every rank its distinct neighbours by ascending rank.
struct Relation {
  int32_t n = 0;
  std::vector<int32_t> vertex;  // vertex[r]: the vertex of rank r
  std::vector<int64_t> start;   // the neighbours of r are nb[start[r] .. start[r + 1] - 1]
  std::vector<uint32_t> nb;
  int64_t arcs = 0;

  std::span<const uint32_t> at(uint32_t r) const {
    return {nb.data() + start[r], static_cast<size_t>(start[r + 1] - start[r])};
  }
};

Relation BuildRelation(const net1& N) {
  Relation R;
  const int32_t n = N.dimen;
  R.n = n;
  const auto index = Adjacency(N);
  const auto un = static_cast<size_t>(n);

  // Line ends at each vertex without loops: an upper bound of its neighbours, and the key
  // of the order.
  std::vector<int64_t> ends(un + 1, 0);
  int64_t maxEnds = 0;
  for (int32_t v = 1; v <= n; ++v) {
    int64_t k = 0;
    for (const AdjacencyEntry& e : index->at(v)) k += e.other() != v;
    ends[static_cast<size_t>(v)] = k;
    maxEnds = std::max(maxEnds, k);
  }
  // Ranks by decreasing line ends, ties by vertex number (a counting sort).
  std::vector<int32_t> rank(un + 1, 0);
  R.vertex.assign(un, 0);
  {
    std::vector<int64_t> bucket(static_cast<size_t>(maxEnds) + 2, 0);
    for (int32_t v = 1; v <= n; ++v) ++bucket[static_cast<size_t>(maxEnds - ends[static_cast<size_t>(v)]) + 1];
    for (size_t k = 1; k < bucket.size(); ++k) bucket[k] += bucket[k - 1];
    for (int32_t v = 1; v <= n; ++v) {
      const auto r = bucket[static_cast<size_t>(maxEnds - ends[static_cast<size_t>(v)])]++;
      rank[static_cast<size_t>(v)] = static_cast<int32_t>(r);
      R.vertex[static_cast<size_t>(r)] = v;
    }
  }
  // Every line end at y about x goes to the list of x as (rank of y, dyad as x sees it);
  // taking the y by ascending rank leaves every list sorted, repeats side by side.
  std::vector<int64_t> fill(un + 1, 0);
  for (int32_t v = 1; v <= n; ++v) fill[static_cast<size_t>(rank[static_cast<size_t>(v)]) + 1] = ends[static_cast<size_t>(v)];
  for (size_t r = 1; r <= un; ++r) fill[r] += fill[r - 1];
  R.start = fill;
  R.nb.resize(static_cast<size_t>(fill[un]));
  for (size_t s = 0; s < un; ++s) {
    const int32_t y = R.vertex[s];
    for (const AdjacencyEntry& e : index->at(y)) {
      const int32_t x = e.other();
      if (x == y) continue;
      const uint32_t dyad = (e.in() ? kSends : 0) | (e.out() ? kReceives : 0);
      R.nb[static_cast<size_t>(fill[static_cast<size_t>(rank[static_cast<size_t>(x)])]++)] =
          static_cast<uint32_t>(s) | (dyad << 30);
    }
  }
  // Repeats merged, in place.
  int64_t out = 0;
  for (size_t r = 0; r < un; ++r) {
    const int64_t b = R.start[r], e = R.start[r + 1];
    R.start[r] = out;
    for (int64_t k = b; k < e; ++k) {
      const uint32_t x = R.nb[static_cast<size_t>(k)];
      if (out > R.start[r] && RankOf(R.nb[static_cast<size_t>(out - 1)]) == RankOf(x))
        R.nb[static_cast<size_t>(out - 1)] |= x;
      else
        R.nb[static_cast<size_t>(out++)] = x;
    }
  }
  R.start[un] = out;
  R.nb.resize(static_cast<size_t>(out));
  R.nb.shrink_to_fit();
  for (uint32_t e : R.nb) R.arcs += (DyadOf(e) & kSends) != 0;
  return R;
}

BrokerageRole RoleOf(int32_t source, int32_t broker, int32_t target) {
  if (source == broker && broker == target) return BrokerageRole::Coordinator;
  if (source == target) return BrokerageRole::Itinerant;
  if (broker == source) return BrokerageRole::Representative;
  if (broker == target) return BrokerageRole::Gatekeeper;
  return BrokerageRole::Liaison;
}

// The census proper; codes[c] counts the connected triads of code c, pairs[t] the triads
// with one joined pair (t = 2 for 012, 3 for 102).
struct CensusWalk {
  const Relation& R;
  const std::vector<int32_t>* partition;
  std::array<std::vector<int64_t>, kBrokerageRoles>* roles;
  std::array<uint64_t, 64> codes{};
  std::array<uint64_t, 4> pairs{};

  // x -> b -> y and y -> b -> x, as far as the dyads (as b sees them) have them.
  void Broker(uint32_t b, uint32_t x, uint32_t bx, uint32_t y, uint32_t by) {
    const auto cls = [&](uint32_t r) { return (*partition)[static_cast<size_t>(R.vertex[r])]; };
    const auto add = [&](uint32_t source, uint32_t target) {
      const BrokerageRole role = RoleOf(cls(source), cls(b), cls(target));
      ++(*roles)[static_cast<size_t>(role)][static_cast<size_t>(R.vertex[b])];
    };
    if ((bx & kReceives) && (by & kSends)) add(x, y);
    if ((by & kReceives) && (bx & kSends)) add(y, x);
  }

  void Run() {
    const auto n = static_cast<uint32_t>(R.n);
    const bool brokerage = roles != nullptr;
    std::vector<uint8_t> mark(n, 0);    // dyads of v's neighbours, as v sees them
    std::vector<uint8_t> markU(brokerage ? n : 0, 0);  // u's neighbours
    for (uint32_t v = 0; v < n; ++v) {
      const std::span<const uint32_t> Nv = R.at(v);
      if (Nv.empty()) continue;
      for (uint32_t e : Nv) mark[RankOf(e)] = static_cast<uint8_t>(DyadOf(e));
      // Neighbours of v beyond the current u, by dyad.
      std::array<uint64_t, 4> after{};
      for (size_t k = Nv.size(); k-- > 0;) {
        const uint32_t u = RankOf(Nv[k]);
        if (u <= v) break;
        const uint32_t duv = DyadOf(Nv[k]);
        const std::span<const uint32_t> Nu = R.at(u);
        uint64_t common = 0;
        std::array<uint64_t, 4> commonAfter{};
        for (uint32_t f : Nu) {
          const uint32_t w = RankOf(f);
          if (w == v) continue;
          const uint32_t duw = DyadOf(f);
          const uint32_t dvw = mark[w];
          if (dvw) {
            ++common;
            if (w > u) {
              ++codes[duv | dvw << 2 | duw << 4];
              ++commonAfter[dvw];
            }
          } else if (w > v) {
            // Joined to u only: u in the middle.
            ++codes[duv | duw << 4];
            if (brokerage) Broker(u, v, Turned(duv), w, duw);
          }
          if (brokerage) markU[w] = 1;
        }
        // Joined to v only, beyond u: v in the middle.
        for (uint32_t d = 1; d <= 3; ++d) codes[duv | d << 2] += after[d] - commonAfter[d];
        if (brokerage) {
          for (size_t j = k + 1; j < Nv.size(); ++j) {
            const uint32_t w = RankOf(Nv[j]);
            if (!markU[w]) Broker(v, u, duv, w, DyadOf(Nv[j]));
          }
          for (uint32_t f : Nu) markU[RankOf(f)] = 0;
        }
        // The triads of v and u with a third vertex joined to neither.
        const uint64_t joined = Nu.size() + Nv.size() - common - 2;
        pairs[duv == 3 ? 3 : 2] += n - joined - 2;
        ++after[duv];
      }
      for (uint32_t e : Nv) mark[RankOf(e)] = 0;
    }
  }
};

}  // namespace

int TriadType(int code) { return code >= 0 && code < 64 ? kTypeOfCode[code] : 0; }
int TriadArcs(int type) { return type >= 1 && type <= kTriadTypes ? kArcs[type] : 0; }
int TriadVersions(int type) { return type >= 1 && type <= kTriadTypes ? kVersions[type] : 0; }
const char* TriadName(int type) { return type >= 1 && type <= kTriadTypes ? kNames[type] : ""; }

TriadCensusResult ComputeTriadicCensus(const net1& N, const TriadCensusParams& p) {
  TriadCensusResult result;
  const int32_t n = N.dimen;
  if (n <= 0) return result;
  const Relation R = BuildRelation(N);
  result.arcs = R.arcs;
  const bool brokerage = p.partition && p.partition->size() > static_cast<size_t>(n);
  if (brokerage)
    for (auto& role : result.roles) role.assign(static_cast<size_t>(n) + 1, 0);
  CensusWalk walk{R, brokerage ? p.partition : nullptr, brokerage ? &result.roles : nullptr};
  walk.Run();
  for (int code = 0; code < 64; ++code) result.counts[kTypeOfCode[code]] += walk.codes[static_cast<size_t>(code)];
  result.counts[2] += walk.pairs[2];
  result.counts[3] += walk.pairs[3];
  result.counts[1] = 0;
  if (n <= kMaxCensusVertices) {
    // All triples, exactly: n(n-1)(n-2)/6 fits 64 bits up to this size.
    const auto un = static_cast<unsigned __int128>(n);
    uint64_t rest = static_cast<uint64_t>(n >= 3 ? un * (un - 1) * (un - 2) / 6 : 0);
    for (int t = 2; t <= kTriadTypes; ++t) rest -= result.counts[static_cast<size_t>(t)];
    result.counts[1] = rest;
  }
  return result;
}

std::array<long double, kTriadTypes + 1> ExpectedTriadCounts(int32_t n, int64_t arcs) {
  std::array<long double, kTriadTypes + 1> e{};
  const long double ln = n;
  const long double p = n >= 2 ? static_cast<long double>(arcs) / ln / (ln - 1) : 0.0L;
  // n(n-1)(n-2)/6 p^k (1-p)^(6-k), the larger factors first.
  const auto expected = [&](int k) {
    long double x = ln;
    if (p > 0.5L) {
      for (int i = 0; i < k; ++i) x *= p;
      x *= ln - 1;
      for (int i = 0; i < 6 - k; ++i) x *= 1 - p;
    } else {
      for (int i = 0; i < 6 - k; ++i) x *= 1 - p;
      x *= ln - 1;
      for (int i = 0; i < k; ++i) x *= p;
    }
    return x * (ln - 2) / 6;
  };
  long double others = 0;
  for (int t = 2; t <= kTriadTypes; ++t) {
    e[static_cast<size_t>(t)] = kVersions[t] * expected(kArcs[t]);
    others += e[static_cast<size_t>(t)];
  }
  if (n <= kMaxCensusVertices) e[1] = ln * (1.0L / 6) * (ln - 1) * (ln - 2) - others;
  return e;
}

}  // namespace omrex
