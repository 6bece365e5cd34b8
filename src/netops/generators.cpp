#include "netops/generators.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <vector>

#include "model/core/network.h"
#include "model/core/random.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

void AddArc(kaz N, int32_t from, int32_t to) {
  AddLine(N, LineSpec{.from = from, .to = to});
}
void AddEdge(kaz N, int32_t from, int32_t to) {
  AddLine(N, LineSpec{.from = from, .to = to, .edge = true});
}

// A row of the candidate numbering that only moves forward: the positions before the row
// and the row's number.
struct RowWalk {
  int64_t before = 0;
  int64_t row = 1;
};

}  // namespace

void CircleVertexData(kaz N) {
  const int32_t n = N->dimen;
  const ostalop description = std::make_shared<std::string>();
  for (int32_t i = 1; i <= n; ++i) {
    datav* d = NewVertexData();
    d->id = "v" + std::to_string(i);
    d->x = RampCos(i, n);
    d->y = RampSin(i, n);
    d->z = 0.5;
    d->opis = description;
    SetVertexData(N, i, d);
  }
}

void GenerateOutDegreeLines(kaz N, int32_t min, int32_t max, bool simple, RandomGenerator& random,
                            const GeneratorProgress& progress) {
  const int32_t n = N->dimen;
  if (n <= 1) return;
  // lastTail[h] = i: the arc i -> h exists already (arcs leave i only while i is drawn).
  std::vector<int32_t> lastTail;
  if (simple) lastTail.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = random.Int(max - min + 1) + min;
    if (simple) {
      for (int32_t added = 0; added < k;) {
        const int32_t h = random.Int(n) + 1;
        if (h == i || lastTail[h] == i) continue;
        lastTail[h] = i;
        AddArc(N, i, h);
        ++added;
      }
      if (i % 500000 == 0 && progress)
        progress(RealStr(static_cast<double>(i) / n * 100, 10, 2) + "% vertices finished.");
    } else {
      for (int32_t added = 0; added < k; ++added) {
        int32_t h = random.Int(n) + 1;
        while (h == i) h = random.Int(n) + 1;
        AddArc(N, i, h);
      }
    }
  }
}

void GenerateErdosRenyiLines(kaz N, int64_t m, bool simple, RandomGenerator& random,
                             const GeneratorProgress& progress) {
  const int32_t n = N->dimen;
  if (n < 2 || m <= 0) return;
  // The arcs made so far, in an open-addressing table (an arc key is never 0).
  std::vector<uint64_t> table;
  uint64_t mask = 0;
  if (simple) {
    size_t size = 16;
    while (size < static_cast<size_t>(m) * 2) size *= 2;
    table.assign(size, 0);
    mask = size - 1;
  }
  auto fresh = [&](uint64_t key) {
    uint64_t h = (key * 0x9E3779B97F4A7C15ull) >> 17;
    for (;; ++h) {
      uint64_t& slot = table[h & mask];
      if (slot == key) return false;
      if (slot == 0) {
        slot = key;
        return true;
      }
    }
  };
  for (int64_t b = 1; b <= m; ++b) {
    while (true) {
      const int32_t c = random.Int(n) + 1;
      const int32_t d = random.Int(n) + 1;
      if (c == d) continue;
      if (simple && !fresh((static_cast<uint64_t>(c) << 32) | static_cast<uint32_t>(d))) continue;
      AddArc(N, c, d);
      break;
    }
    if (b % 500000 == 0 && progress)
      progress(IntStrW(static_cast<int32_t>(b), 10) + " lines generated.");
  }
}

void GenerateCompleteLines(kaz N, bool directed, const GeneratorProgress& progress) {
  const int32_t n = N->dimen;
  for (int32_t i = 1; i <= n; ++i) {
    if (directed) {
      for (int32_t j = 1; j <= n; ++j)
        if (j != i) AddArc(N, i, j);
    } else {
      for (int32_t j = i + 1; j <= n; ++j) AddEdge(N, i, j);
    }
    if (i % 1000 == 0 && progress) progress(IntStrW(i, 10) + " vertices generated.");
  }
}

BernoulliCandidates CandidatesOf(const BernoulliParams& p) {
  const int64_t n = p.n;
  const int64_t n1 = p.firstMode;
  const int64_t n2 = n - n1;
  BernoulliCandidates c;
  switch (p.code) {
    case 1:
    case 3: c.count = n * (n - 1) / 2; break;
    case 2: c.count = n * (n - 1); break;
    case 5: c.count = 2 * n1 * n2; break;
    default: c.count = n1 * n2; break;
  }
  const long double e = p.code <= 3 ? static_cast<long double>(n - 1) : static_cast<long double>(n2);
  long double q = static_cast<long double>(p.average) / e;
  if (p.code > 3) q = q * (static_cast<long double>(n) / 2) / n1;
  if (p.code == 3 || p.code == 6) q = 2 * q;
  c.probability = q;
  return c;
}

int64_t GenerateBernoulliLines(kaz N, const BernoulliParams& p, RandomGenerator& random,
                               const GeneratorProgress& progress) {
  const BernoulliCandidates cand = CandidatesOf(p);
  const int64_t V = cand.count;
  const int64_t n = p.n;
  const int64_t n1 = p.firstMode;
  const int64_t n2 = n - n1;
  const int64_t U = n1 * n2;
  const long double g = std::log1p(-cand.probability);  // ln(1 - q); -inf when q = 1
  RowWalk rows, back;  // back: the second half of code 5, rows of the second mode
  int64_t P = 0, C = 0;
  while (P < V) {
    const long double r = random.Real();
    const long double jump = std::log1p(-r) / g;  // 0 when q = 1
    if (!(jump < static_cast<long double>(V - P))) break;  // past the last candidate
    P += static_cast<int64_t>(jump) + 1;
    if (P > V) break;
    ++C;
    switch (p.code) {
      case 1:
      case 3: {
        // Row f holds f - 1 positions; rows start at f = 2.
        if (rows.row == 1) rows.row = 2;
        while (P > rows.before + (rows.row - 1)) {
          rows.before += rows.row - 1;
          ++rows.row;
        }
        const auto f = static_cast<int32_t>(rows.row);
        const auto m = static_cast<int32_t>(P - rows.before);
        if (p.code == 1)
          AddEdge(N, f, m);
        else
          AddArc(N, f, m);
        break;
      }
      case 2: {
        while (P > rows.before + (n - 1)) {
          rows.before += n - 1;
          ++rows.row;
        }
        const auto f = static_cast<int32_t>(rows.row);
        const auto c = static_cast<int32_t>(P - rows.before);
        AddArc(N, f, c < f ? c : c + 1);
        break;
      }
      case 5:
        if (P > U) {
          const int64_t Q = P - U;
          while (Q > back.before + n1) {
            back.before += n1;
            ++back.row;
          }
          AddArc(N, static_cast<int32_t>(n1 + back.row), static_cast<int32_t>(Q - back.before));
          break;
        }
        [[fallthrough]];
      default: {
        while (P > rows.before + n2) {
          rows.before += n2;
          ++rows.row;
        }
        const auto f = static_cast<int32_t>(rows.row);
        const auto m = static_cast<int32_t>(n1 + P - rows.before);
        if (p.code == 6 || p.code == 5)
          AddArc(N, f, m);
        else
          AddEdge(N, f, m);
        break;
      }
    }
    if (C % 500000 == 0 && progress) progress(Int64StrW(C, 15) + " lines generated.");
  }
  return C;
}

void TrianglePairOfIndex(int64_t index, int32_t& row, int32_t& col) {
  // r0: the largest r with r(r + 1)/2 <= index, from a square root corrected by one step.
  const auto t = static_cast<unsigned __int128>(index);
  auto r0 = static_cast<int64_t>(std::sqrt(2.0L * static_cast<long double>(index) + 0.25L) - 0.5L);
  if (r0 < 0) r0 = 0;
  auto tri = [](int64_t r) { return static_cast<unsigned __int128>(r) * (r + 1) / 2; };
  while (r0 > 0 && tri(r0) > t) --r0;
  while (tri(r0 + 1) <= t) ++r0;
  row = static_cast<int32_t>(r0 + 2);
  col = static_cast<int32_t>(index - static_cast<int64_t>(tri(r0)) + 1);
}

namespace {

linesp EdgeOnPair(kaz N, int64_t index) {
  int32_t row = 0, col = 0;
  TrianglePairOfIndex(index, row, col);
  return FindLine(N, LineKey{.u = row, .v = col, .forward = true, .edge = true});
}

linesp AddEdgeOnPair(kaz N, int64_t index) {
  int32_t row = 0, col = 0;
  TrianglePairOfIndex(index, row, col);
  return AddLine(N, LineSpec{.from = row, .to = col, .edge = true});
}

// The sparse table over pair indices that the line values carry while the network grows:
// the value of the edge on pair x, or x itself.
double TableAt(kaz N, int64_t x) {
  const linesp e = EdgeOnPair(N, x);
  return e ? e->val : static_cast<double>(x);
}

}  // namespace

bool GenerateSmallWorldLines(kaz N, int32_t k, double p, RandomGenerator& random,
                             const GeneratorProgress& progress) {
  const int64_t n = N->dimen;
  const int64_t M = n * (n - 1) / 2;
  const int64_t slots = n * k;
  if (slots >= M) {  // k = (n - 1)/2 with n odd, or more: the complete graph
    for (int64_t x = 0; x < M; ++x) AddEdgeOnPair(N, x);
    // The pairs run out before n * k lines when k is above (n - 1) / 2.
    return slots == M;
  }
  const long double lnq = std::log1p(-static_cast<long double>(p));
  auto gap = [&] {
    return static_cast<int64_t>(std::log1p(-static_cast<long double>(random.Real())) / lnq);
  };
  int64_t s = gap();
  int64_t i = 0;
  for (int64_t v = 1; v <= n; ++v) {
    for (int64_t d = 1; d <= k; ++d) {
      if (s > 0) {
        const linesp e = AddLine(N, LineSpec{.from = static_cast<int32_t>(v),
                                             .to = static_cast<int32_t>((v - 1 + d) % n + 1),
                                             .edge = true});
        --s;
        ++i;
        if (i % 500000 == 0 && progress)
          progress(Int64StrW(i, 10) + " lines generated.");
        e->val = TableAt(N, i);
      } else {
        s = gap();
      }
    }
  }
  bool complete = true;
  for (int64_t t = i + 1; t <= slots; ++t) {
    const int64_t pos = t + static_cast<int64_t>(random.Real() * static_cast<double>(M - t));
    linesp holder = EdgeOnPair(N, pos);
    if (!holder) {
      holder = AddEdgeOnPair(N, pos);
    } else {
      int64_t target = std::llround(holder->val);
      int tries = 0;
      while ((target < 0 || target >= M || EdgeOnPair(N, target)) && tries < 1000) {
        target = static_cast<int64_t>(random.Real() * static_cast<double>(M));
        ++tries;
      }
      if (tries >= 1000) {
        complete = false;
        break;
      }
      AddEdgeOnPair(N, target);
    }
    if (t % 500000 == 0 && progress)
      progress(Int64StrW(t, 10) + " lines generated.");
    holder->val = TableAt(N, t);
  }
  ForEachLine(N, [](linesp l) { l->val = 1.0; });
  NetworkChanged(N);
  return complete;
}

int64_t ScaleFreeCapacity(const ScaleFreeParams& p) {
  const long double w = p.type == 2 ? 2 : 1;
  if (p.maxVertices == MissingValue) return p.maxLines;
  const long double m = static_cast<long double>(p.maxVertices) * p.average / w;
  const long double e = static_cast<long double>(p.initialVertices) * (p.initialVertices - 1) *
                        p.initialProbability / w;
  const long double cap = std::round(m + 3 * std::sqrt(m) + e + 3 * std::sqrt(e));
  const long double capped =
      p.maxLines != MissingValue ? std::min(cap, static_cast<long double>(p.maxLines)) : cap;
  return capped > 4e18L ? INT64_MAX : static_cast<int64_t>(capped);
}

ScaleFreeLines GrowScaleFree(const ScaleFreeParams& p, RandomGenerator& random,
                             const GeneratorProgress& progress, const GeneratorGoOn& goOn) {
  ScaleFreeLines out;
  const int64_t cap = ScaleFreeCapacity(p);
  auto& ls = out.lines;
  ls.reserve(static_cast<size_t>(std::min<int64_t>(cap, int64_t{1} << 26)));
  const bool directed = p.type == 1, undirected = p.type == 2, acyclic = p.type == 3;
  auto say = [&](const std::string& text) {
    if (progress) progress(text);
  };
  // Acyclic networks run from the higher to the lower number when beta > 0, else upwards.
  const bool downwards = p.beta > 0;

  int32_t H = p.initialVertices;
  const double f = acyclic ? 2 : 1;
  // The initial graph draws once for every pair of its vertices, which for many vertices
  // takes long even when few lines come of it.
  constexpr uint32_t kDrawsBetweenAsking = uint32_t{1} << 20;
  uint32_t draws = 0;
  for (int32_t a = 1; a <= p.initialVertices - 1; ++a) {
    for (int32_t b = directed ? 1 : a + 1; b <= p.initialVertices; ++b) {
      if (b == a) continue;
      if (++draws == kDrawsBetweenAsking) {
        draws = 0;
        if (goOn && !goOn("initial Erdos-Renyi graph, vertex " + IntStr(a) + " of " +
                          IntStr(p.initialVertices))) {
          out.stopped = true;
          return out;
        }
      }
      if (random.Real() < p.initialProbability * f) {
        if (static_cast<int64_t>(ls.size()) >= cap) {
          say(" Number of lines exceeded " + Int64Str(cap) +
              " already when generating initial Erdos-Renyi graph. Next try.");
          return out;
        }
        if (acyclic && downwards)
          ls.emplace_back(b, a);
        else
          ls.emplace_back(a, b);
      }
    }
  }

  // The attachment rule: the tail or head of a random stored line, or a uniform vertex.
  auto choose = [&](int32_t vertices) -> int32_t {
    const double r = random.Real();
    const auto count = static_cast<int32_t>(std::min<size_t>(ls.size(), INT32_MAX));
    if (count > 0 && r < p.alpha) return ls[random.Int(count)].first;
    if (count > 0 && r < p.alpha + p.beta) return ls[random.Int(count)].second;
    return random.Int(vertices) + 1;
  };

  const double qv = undirected ? 2 / p.average : 1 / p.average;
  bool lastAdded = false;
  while (static_cast<int64_t>(ls.size()) < p.maxLines && H <= p.maxVertices) {
    const auto i = static_cast<int64_t>(ls.size());
    if (i % 500000 == 0) {
      say(Int64StrW(i, 10) + " lines generated.");
      if (i > 0 && goOn && !goOn(Int64Str(i) + " lines generated")) {
        out.stopped = true;
        return out;
      }
    }
    if (i >= cap) {
      say(" Number of lines exceeded " + Int64Str(cap) + ". Next try!");
      return out;
    }
    // A step adds a vertex with probability qv. While there is one vertex no line can be
    // drawn, and the steps until the second joins (1/qv of them on average, without end
    // for a large average degree) change nothing else: it joins at once.
    if (H < 2)
      H = 2;
    else if (random.Real() < qv)
      ++H;
    lastAdded = false;
    const int32_t tail = p.adding == 2 ? H : choose(H);
    int32_t head = choose(H);
    for (int tries = 1; head == tail && tries < 1000; ++tries) head = choose(H);
    if (head == tail) {  // the rule keeps giving the tail: a uniform other vertex
      head = random.Int(H - 1) + 1;
      if (head >= tail) ++head;
    }
    int32_t t = tail, h = head;
    if (undirected && h < t) std::swap(t, h);
    if (acyclic && (downwards ? h > t : h < t)) std::swap(t, h);
    ls.emplace_back(t, h);
    lastAdded = true;
  }
  if (H > p.maxVertices) {  // the last step brought one vertex too many
    H = p.maxVertices;
    if (lastAdded) ls.pop_back();
  }
  out.vertices = H;
  out.ok = true;
  return out;
}

}  // namespace omrex
