#include "clustering/hierarchical.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"

namespace omrex {

LanceWilliams StartCoefficients(HierarchicalMethod method, const LanceWilliams& given) {
  LanceWilliams c = given;
  if (method == HierarchicalMethod::Minimum || method == HierarchicalMethod::Maximum) {
    c.alpha1 = c.alpha2 = 0.5;
    c.gamma = static_cast<double>(static_cast<int>(method)) - 2.5;
  } else if (method == HierarchicalMethod::General) {
    if (c.alpha1 * c.alpha1 + c.alpha2 * c.alpha2 + c.beta * c.beta + c.gamma * c.gamma < 1e-6)
      c = {0.625, 0.625, -0.25, 0.0};
  }
  return c;
}

bool IsNonmonotonic(const LanceWilliams& c) { return c.alpha1 + c.alpha2 + c.beta < 1.0; }

std::string HierarchicalMethodName(HierarchicalMethod method, const LanceWilliams& c) {
  switch (method) {
    case HierarchicalMethod::General:
      return "General " + RealStr(c.alpha1, 0, 2) + " " + RealStr(c.alpha2, 0, 2) + " " +
             RealStr(c.beta, 0, 2) + " " + RealStr(c.gamma, 0, 2);
    case HierarchicalMethod::Minimum: return "Minimum";
    case HierarchicalMethod::Maximum: return "Maximum";
    case HierarchicalMethod::Average: return "Average";
    case HierarchicalMethod::Ward: return "Ward";
    case HierarchicalMethod::WardSquared: return "Ward^2";
  }
  return "";
}

DissimilarityTriangle::DissimilarityTriangle(int32_t n) : n_(n) {
  const size_t entries = static_cast<size_t>(Bytes(n) / static_cast<int64_t>(sizeof(double)));
  // Room for the full matrix that the clustering unpacks the triangle into, when the
  // memory still available holds it (the part beyond the triangle stays untouched until
  // then); otherwise the clustering works on the triangle itself.
  const int64_t square = static_cast<int64_t>(n) * n * static_cast<int64_t>(sizeof(double));
  const int64_t available = AvailableMemory();
  if (n >= 2 && available >= 0 && square <= available) {
    try {
      d_.reserve(static_cast<size_t>(n) * static_cast<size_t>(n));
    } catch (const std::bad_alloc&) {
      d_.shrink_to_fit();
    }
  }
  if (d_.capacity() < entries) d_.reserve(entries);
#ifdef __linux__
  // Large pages: far fewer faults while the matrix is first written.
  const auto begin = reinterpret_cast<uintptr_t>(d_.data());
  const uintptr_t page = uintptr_t{1} << 21, from = (begin + page - 1) & ~(page - 1),
                  to = (begin + d_.capacity() * sizeof(double)) & ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
  d_.assign(entries, 0.0);
}

void FillDissimilarities(const net1& N, DissimilarityTriangle& D) {
  const int32_t n = D.size();
  ForEachLine(&N, [&](const lines* l) {
    if (l->i >= 1 && l->i <= n && l->j >= 1 && l->j <= n) D.at(l->i, l->j) = l->val;
  });
}

bool DistinctLineValues(const net1& N) {
  std::vector<double> values;
  values.reserve(static_cast<size_t>(CountLines(&N)));
  ForEachLine(&N, [&](const lines* l) {
    if (l->i != l->j) values.push_back(l->val);
  });
  std::sort(values.begin(), values.end());
  return std::adjacent_find(values.begin(), values.end()) == values.end();
}

namespace {

// The triangle's values moved in place into a full n x n matrix, row i at (i - 1) * n.
void UnpackToSquare(std::vector<double>& d, int32_t n) {
  const size_t un = static_cast<size_t>(n);
  d.resize(un * un);
  // Row i of the triangle, (i, i) .. (i, n), starts at (i - 1)(2n - i + 2) / 2; its place in
  // the square is at or after it, and the rows move from the last, so none is overwritten
  // before it has moved.
  for (size_t i = un; i >= 1; --i) {
    const size_t from = (i - 1) * (2 * un - i + 2) / 2, to = (i - 1) * un + (i - 1);
    std::memmove(d.data() + to, d.data() + from, (un - i + 1) * sizeof(double));
  }
  // The lower half mirrors the upper one, a tile at a time.
  constexpr size_t kTile = 64;
  for (size_t bi = 0; bi < un; bi += kTile)
    for (size_t bj = 0; bj <= bi; bj += kTile)
      for (size_t i = bi; i < std::min(bi + kTile, un); ++i)
        for (size_t j = bj; j < std::min(bj + kTile, i); ++j) d[i * un + j] = d[j * un + i];
}

// D in the full matrix: every cluster's dissimilarities are one row, read in memory order;
// a new value is written to both of its places.
struct SquareMatrix {
  double* base;
  size_t n;
  double get(int32_t i, int32_t j) const {
    return base[static_cast<size_t>(i - 1) * n + static_cast<size_t>(j - 1)];
  }
  void set(int32_t i, int32_t j, double v) const {
    base[static_cast<size_t>(i - 1) * n + static_cast<size_t>(j - 1)] = v;
    base[static_cast<size_t>(j - 1) * n + static_cast<size_t>(i - 1)] = v;
  }
  // Asks for the places of D(i, j) to be brought into the cache.
  void prefetch(int32_t i, int32_t j) const {
    __builtin_prefetch(base + static_cast<size_t>(j - 1) * n + static_cast<size_t>(i - 1), 1);
  }
};

// D in the packed triangle: (i, j) for i <= j at start[i] + j.
struct TriangleMatrix {
  double* base;
  const int64_t* start;
  double& at(int32_t i, int32_t j) const {
    return i <= j ? base[start[i] + j] : base[start[j] + i];
  }
  double get(int32_t i, int32_t j) const { return at(i, j); }
  void set(int32_t i, int32_t j, double v) const { at(i, j) = v; }
  void prefetch(int32_t i, int32_t j) const { __builtin_prefetch(&at(i, j), 1); }
};

constexpr double kFar = 1e30;
constexpr size_t kAhead = 16;

// The nearest of the candidates taken (the first in list order on ties: the smaller place)
// and the smallest dissimilarity to the others; 1e30 and above, and values that are not
// numbers, are never taken.
struct Nearest {
  double best = kFar, second = kFar;
  int32_t at = 0;
  void Take(double d, int32_t x, const int32_t* place) {
    if (d < best || (d == best && at != 0 && place[x] < place[at])) {
      second = best;
      best = d;
      at = x;
    } else if (d < second) {
      second = d;
    }
  }
};

template <class Matrix>
void Agglomerate(const Matrix& D, int32_t n, HierarchicalMethod method, LanceWilliams c,
                 std::vector<HierarchicalMerge>& merges) {
  const size_t slots = static_cast<size_t>(n) + 1;
  std::vector<int32_t> nn(slots, 0), size(slots, 1), id(slots, 0);
  // nnd(a) is the smallest dissimilarity of a to an active cluster (below 1e30) and nn(a)
  // one that has it; beyond(a) is at most the smallest one to every active cluster other
  // than nn(a) (1e30 when there is none). When nn(a) is merged and the new cluster comes
  // nearer than beyond(a), a search of a's nearest cluster among the others could find
  // nothing that near, so the new cluster is a's nearest without it.
  std::vector<double> nnd(slots, kFar), beyond(slots, kFar);
  // The active clusters by their numbers, ascending, so that rows are read in memory order.
  // Their list order (the first of equals wins) is that of their places: the cluster of
  // merge k at -k, so that the newest comes first, and a single vertex v at v, after every
  // merged cluster.
  std::vector<int32_t> active(static_cast<size_t>(n)), place(slots, 0);
  for (int32_t i = 1; i <= n; ++i) {
    id[static_cast<size_t>(i)] = i;
    place[static_cast<size_t>(i)] = i;
    active[static_cast<size_t>(i - 1)] = i;
  }
  const int32_t* const at = place.data();
  const auto keep = [&](int32_t a, const Nearest& r) {
    nnd[static_cast<size_t>(a)] = r.best;
    nn[static_cast<size_t>(a)] = r.at;
    beyond[static_cast<size_t>(a)] = r.second;
  };
  for (int32_t i = 1; i <= n; ++i) {
    Nearest r;
    for (int32_t j = 1; j <= n; ++j)
      if (j != i) r.Take(D.get(i, j), j, at);
    keep(i, r);
  }

  const bool ward = method == HierarchicalMethod::Ward || method == HierarchicalMethod::WardSquared;
  for (int32_t k = 1; k < n; ++k) {
    // The closest pair: the active cluster with the smallest nnd, first in list order on
    // ties; and the first two in list order.
    int32_t p = 0, head = 0, second = 0;
    double dmin = kFar;
    for (const int32_t x : active) {
      const double dx = nnd[static_cast<size_t>(x)];
      if (dx < dmin || (dx == dmin && p != 0 && at[x] < at[p])) {
        dmin = dx;
        p = x;
      }
      if (head == 0 || at[x] < at[head]) {
        second = head;
        head = x;
      } else if (second == 0 || at[x] < at[second]) {
        second = x;
      }
    }
    if (p == 0) {  // values of 1e30 and above, or not numbers: take the first two
      p = head;
      dmin = nnd[static_cast<size_t>(p)];
    }
    int32_t q = nn[static_cast<size_t>(p)];
    if (q == 0 || q == p) q = p == head ? second : head;
    const double d = dmin;
    // The new cluster goes by the smaller of the two numbers: its number is seen nowhere
    // (its place, size and id go with it), and low numbers hold the long parts of the
    // triangle's rows.
    const int32_t u = std::min(p, q);
    active.erase(std::lower_bound(active.begin(), active.end(), std::max(p, q)));
    const double sp = size[static_cast<size_t>(p)], sq = size[static_cast<size_t>(q)];
    if (method == HierarchicalMethod::Average) {
      c.alpha1 = sp / (sp + sq);
      c.alpha2 = sq / (sp + sq);
    }
    Nearest mine;
    // Every other active cluster a: its dissimilarity to the new cluster, and its nearest
    // cluster anew when that was p or q. The places read a few clusters ahead are asked
    // for early: in the triangle they lie in rows far apart.
    const size_t count = active.size();
    for (size_t ia = 0; ia < count; ++ia) {
      const int32_t a = active[ia];
      if (ia + kAhead < count) {
        D.prefetch(p, active[ia + kAhead]);
        D.prefetch(q, active[ia + kAhead]);
      }
      if (a == u) continue;
      const size_t as = static_cast<size_t>(a);
      if (ward) {
        const double sa = size[as], M = sp + sq + sa;
        c.alpha1 = (sp + sa) / M;
        c.alpha2 = (sq + sa) / M;
        c.beta = -sa / M;
      }
      const double dpa = D.get(p, a), dqa = D.get(q, a);
      const double dua = c.alpha1 * dpa + c.alpha2 * dqa + c.beta * d + c.gamma * std::fabs(dpa - dqa);
      D.set(u, a, dua);
      mine.Take(dua, a, at);
      if (nn[as] == p || nn[as] == q) {
        if (dua < beyond[as]) {
          nnd[as] = dua;
          nn[as] = u;
          continue;
        }
        // a's nearest among the active clusters other than the new one.
        Nearest r;
        for (size_t ix = 0; ix < count; ++ix) {
          const int32_t x = active[ix];
          if (ix + kAhead < count) D.prefetch(a, active[ix + kAhead]);
          if (x != a && x != u) r.Take(D.get(a, x), x, at);
        }
        keep(a, r);
      }
      if (dua < nnd[as]) {
        beyond[as] = std::min(beyond[as], nnd[as]);
        nnd[as] = dua;
        nn[as] = u;
      } else {
        beyond[as] = std::min(beyond[as], dua);
      }
    }

    HierarchicalMerge& m = merges[static_cast<size_t>(k)];
    m.height = d;
    const bool pLarger = size[static_cast<size_t>(p)] >= size[static_cast<size_t>(q)];
    m.left = pLarger ? id[static_cast<size_t>(p)] : id[static_cast<size_t>(q)];
    m.right = pLarger ? id[static_cast<size_t>(q)] : id[static_cast<size_t>(p)];
    id[static_cast<size_t>(u)] = kMergedClusterBase + k;
    size[static_cast<size_t>(u)] = size[static_cast<size_t>(p)] + size[static_cast<size_t>(q)];
    place[static_cast<size_t>(u)] = -k;
    keep(u, mine);
  }
}

}  // namespace

std::vector<HierarchicalMerge> ClusterHierarchically(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams c, bool) {
  const int32_t n = D.size();
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(std::max(n, 1)));
  if (n < 2) return merges;
  c = StartCoefficients(method, c);
  std::vector<double>& data = D.data();
  if (method == HierarchicalMethod::WardSquared)
    for (double& d : data) d *= d;
  const size_t triangle = data.size(), un = static_cast<size_t>(n);
  // Single linkage seldom looks for a new nearest cluster (see beyond in Agglomerate), and
  // the triangle serves it without more memory; the other methods search rows often and
  // read them whole from the full matrix when there was room for it.
  if (method != HierarchicalMethod::Minimum && data.capacity() >= un * un) {
    UnpackToSquare(data, n);
    Agglomerate(SquareMatrix{data.data(), un}, n, method, c, merges);
    data.resize(triangle);
  } else {
    std::vector<int64_t> start(un + 1, 0);
    for (int64_t i = 1; i <= n; ++i)
      start[static_cast<size_t>(i)] = (i - 1) * (2 * int64_t{n} - i + 2) / 2 - i;
    Agglomerate(TriangleMatrix{data.data(), start.data()}, n, method, c, merges);
  }
  return merges;
}

}  // namespace omrex
