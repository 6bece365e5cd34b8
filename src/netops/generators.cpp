#include "netops/generators.h"

#include <cmath>
#include <memory>
#include <unordered_set>
#include <vector>

#include "model/core/memory_status.h"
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

void GenerateOutDegreeLines(kaz N, int32_t min, int32_t max, bool simple,
                            const GeneratorProgress& progress) {
  const int32_t n = N->dimen;
  if (n <= 1) return;
  // lastTail[h] = i: the arc i -> h exists already (arcs leave i only while i is drawn).
  std::vector<int32_t> lastTail;
  if (simple) lastTail.assign(static_cast<size_t>(n) + 1, 0);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t k = RandomInt(max - min + 1) + min;
    if (simple) {
      for (int32_t added = 0; added < k;) {
        const int32_t h = RandomInt(n) + 1;
        if (h == i || lastTail[h] == i) continue;
        lastTail[h] = i;
        AddArc(N, i, h);
        ++added;
      }
      if (i % 500000 == 0 && progress)
        progress(RealStr(static_cast<double>(i) / n * 100, 10, 2) + "% vertices finished.");
    } else {
      for (int32_t added = 0; added < k; ++added) {
        int32_t h = RandomInt(n) + 1;
        while (h == i) h = RandomInt(n) + 1;
        AddArc(N, i, h);
      }
    }
  }
}

void GenerateErdosRenyiLines(kaz N, int64_t m, bool simple, const GeneratorProgress& progress) {
  const int32_t n = N->dimen;
  if (n < 2 || m <= 0) return;
  std::unordered_set<uint64_t> present;
  if (simple) present.reserve(static_cast<size_t>(m));
  for (int64_t b = 1; b <= m; ++b) {
    while (true) {
      const int32_t c = RandomInt(n) + 1;
      const int32_t d = RandomInt(n) + 1;
      if (c == d) continue;
      if (simple &&
          !present.insert((static_cast<uint64_t>(c) << 32) | static_cast<uint32_t>(d)).second)
        continue;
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

int64_t GenerateBernoulliLines(kaz N, const BernoulliParams& p, const GeneratorProgress& progress) {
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
    const long double r = RandomReal();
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

bool LinesFitInMemory(long double lines) {
  const int64_t available = AvailableMemory();
  if (available < 0) return true;
  // A line record with its share of the rings' heads and the label pool.
  constexpr long double kBytesPerLine = 64;
  return lines * kBytesPerLine <= static_cast<long double>(available);
}

}  // namespace omrex
