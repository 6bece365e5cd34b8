// Pathfinder reduction.
#include "netops/pathfinder.h"

#include <algorithm>
#include <cmath>

#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "netops/derived.h"

namespace omrex {
namespace {

bool HasNegativeValue(const net1& N) {
  bool negative = false;
  ForEachLine(&N, [&](const lines* l) { negative = negative || l->val < 0; });
  return negative;
}

bool AllEdges(const net1& N) {
  bool edges = true;
  ForEachLine(&N, [&](const lines* l) { edges = edges && l->edge; });
  return edges;
}

// The r-combination of two lengths: max * (1 + (min / max)^r)^(1/r), which neither
// overflows nor underflows where a^r and b^r would.
struct Minkowski {
  double r;
  double operator()(double a, double b) const {
    const double hi = std::max(a, b), lo = std::min(a, b);
    if (hi <= 0) return hi;
    return hi * std::pow(1 + std::pow(lo / hi, r), 1 / r);
  }
};
struct Sum {
  double operator()(double a, double b) const { return a + b; }
};
struct Euclid {
  double operator()(double a, double b) const { return std::sqrt(a * a + b * b); }
};
struct Largest {
  double operator()(double a, double b) const { return std::max(a, b); }
};

// The rounds of the intermediate vertices on the n x n matrix D, row by row. fast: the
// round of k changes neither row k nor column k (its combination is never below the
// length it starts from), so every row may take all its columns at once; otherwise the
// rows of an undirected network take j >= i and copy the result to (j, i) in the order
// the definition gives.
template <class Combine>
void Rounds(std::vector<double>& D, int32_t n, bool undirected, bool fast, Combine combine,
            const std::function<void(int32_t)>& progress) {
  const auto un = static_cast<size_t>(n);
  for (size_t k = 0; k < un; ++k) {
    if (progress) progress(static_cast<int32_t>(k) + 1);
    const double* rowK = D.data() + k * un;
    for (size_t i = 0; i < un; ++i) {
      const double dik = D[i * un + k];
      double* rowI = D.data() + i * un;
      if (fast) {
        // Nothing through k can be shorter when i does not reach k.
        if (dik >= RealInfinity) continue;
        for (size_t j = 0; j < un; ++j) rowI[j] = std::min(rowI[j], combine(dik, rowK[j]));
      } else if (undirected) {
        for (size_t j = i; j < un; ++j) {
          const double t = combine(D[i * un + k], D[k * un + j]);
          if (t < rowI[j]) rowI[j] = t;
          D[j * un + i] = rowI[j];
        }
      } else {
        for (size_t j = 0; j < un; ++j) {
          const double t = combine(D[i * un + k], D[k * un + j]);
          if (t < rowI[j]) rowI[j] = t;
        }
      }
    }
    D[k * un + k] = 0;
  }
}

}  // namespace

bool PathfinderTakesR(double r) { return r >= 0; }

PathfinderRefusal CheckPathfinder(const net1& N, double r) {
  if (!PathfinderTakesR(r)) return PathfinderRefusal::BadR;
  if (r != 0 && r != 1 && r != 2 && HasNegativeValue(N)) return PathfinderRefusal::NegativeValue;
  const int64_t n = N.dimen;
  if (n * n > MaxValueMatrixEntries) return PathfinderRefusal::NoMemory;
  const int64_t available = AvailableMemory();
  if (available >= 0 && n * n * static_cast<int64_t>(sizeof(double)) > available)
    return PathfinderRefusal::NoMemory;
  return PathfinderRefusal::None;
}

std::string PathfinderRefusalText(PathfinderRefusal why, int32_t n) {
  switch (why) {
    case PathfinderRefusal::None: return {};
    case PathfinderRefusal::BadR: return "Input r>0, or r=0 for Infinity";
    case PathfinderRefusal::NegativeValue:
      return "Negative line values can be combined only with r=1, r=2 or r=Infinity!";
    case PathfinderRefusal::NoMemory:
      return "Not enough memory for a matrix of " + IntStr(n) + " x " + IntStr(n) + " values!";
  }
  return {};
}

std::vector<uint8_t> PathfinderSurvivors(const net1& N, const PathfinderParams& p) {
  const int32_t n = N.dimen;
  const auto un = static_cast<size_t>(n);
  std::vector<double> D(un * un, RealInfinity);
  // The shortest of the lines of each pair.
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    double& th = D[static_cast<size_t>(t - 1) * un + static_cast<size_t>(h - 1)];
    th = std::min(th, l->val);
    if (l->edge) {
      double& ht = D[static_cast<size_t>(h - 1) * un + static_cast<size_t>(t - 1)];
      ht = std::min(ht, l->val);
    }
  });
  const bool undirected = AllEdges(N);
  const bool negative = HasNegativeValue(N);
  if (p.r == 0)
    Rounds(D, n, undirected, true, Largest{}, p.progress);
  else if (p.r == 1)
    Rounds(D, n, undirected, !negative, Sum{}, p.progress);
  else if (p.r == 2)
    Rounds(D, n, undirected, true, Euclid{}, p.progress);
  else
    Rounds(D, n, undirected, true, Minkowski{p.r}, p.progress);
  std::vector<uint8_t> keep;
  ForEachLine(&N, [&](const lines* l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    keep.push_back(l->val == D[static_cast<size_t>(t - 1) * un + static_cast<size_t>(h - 1)]);
  });
  return keep;
}

}  // namespace omrex
