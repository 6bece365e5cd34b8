#include "clustering/hierarchical.h"

#include <algorithm>
#include <cmath>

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
  d_.assign(static_cast<size_t>(Bytes(n) / static_cast<int64_t>(sizeof(double))), 0.0);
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

std::vector<HierarchicalMerge> ClusterHierarchically(DissimilarityTriangle& D,
                                                     HierarchicalMethod method,
                                                     LanceWilliams c, bool distinct) {
  const int32_t n = D.size();
  std::vector<HierarchicalMerge> merges(static_cast<size_t>(std::max(n, 1)));
  if (n < 2) return merges;
  c = StartCoefficients(method, c);
  if (method == HierarchicalMethod::WardSquared)
    for (double& d : D.data()) d *= d;
  // Single linkage on distinct values: a row of D holds the values of disjoint sets of the
  // input pairs, so no two are equal, and a cluster whose nearest neighbour was merged
  // finds the merged cluster nearest again, at its old distance. That holds while every
  // update gives exactly the smaller of its two values; pairs left without a line (0) count
  // as values too.
  bool knownNearest = false;
  if (method == HierarchicalMethod::Minimum && distinct) {
    int64_t zeros = 0;
    for (int32_t i = 1; i <= n; ++i)
      for (int32_t j = i + 1; j <= n; ++j) zeros += D.at(i, j) == 0.0;
    knownNearest = zeros <= 1;
  }

  constexpr double kFar = 1e30;
  const size_t slots = static_cast<size_t>(n) + 1;
  std::vector<int32_t> nn(slots, 0), size(slots, 1), id(slots, 0), next(slots, 0);
  std::vector<double> nnd(slots, kFar);
  // The active clusters, a list through next from head (0 ends it): 1, 2, ..., n at first.
  int32_t head = 1;
  for (int32_t i = 1; i <= n; ++i) {
    id[static_cast<size_t>(i)] = i;
    next[static_cast<size_t>(i)] = i < n ? i + 1 : 0;
  }
  // The nearest active cluster of a (a itself excluded), the first one met on ties.
  auto rescan = [&](int32_t a) {
    double best = kFar;
    int32_t at = 0;
    for (int32_t x = head; x != 0; x = next[static_cast<size_t>(x)]) {
      if (x == a) continue;
      const double d = D.at(a, x);
      if (d < best) {
        best = d;
        at = x;
      }
    }
    nnd[static_cast<size_t>(a)] = best;
    nn[static_cast<size_t>(a)] = at;
  };
  for (int32_t i = 1; i <= n; ++i) {
    double best = kFar;
    int32_t at = 0;
    for (int32_t j = 1; j <= n; ++j) {
      if (j == i) continue;
      const double d = D.at(i, j);
      if (d < best) {
        best = d;
        at = j;
      }
    }
    nnd[static_cast<size_t>(i)] = best;
    nn[static_cast<size_t>(i)] = at;
  }

  for (int32_t k = 1; k < n; ++k) {
    // The closest pair: the active cluster with the smallest nnd, first met on ties.
    int32_t p = 0, before = 0, prev = 0;
    double dmin = kFar;
    for (int32_t x = head; x != 0; prev = x, x = next[static_cast<size_t>(x)])
      if (nnd[static_cast<size_t>(x)] < dmin) {
        dmin = nnd[static_cast<size_t>(x)];
        p = x;
        before = prev;
      }
    if (p == 0) {  // values of 1e30 and above, or not numbers: take the first two
      p = head;
      dmin = nnd[static_cast<size_t>(p)];
    }
    int32_t q = nn[static_cast<size_t>(p)];
    if (q == 0 || q == p) q = p == head ? next[static_cast<size_t>(head)] : head;
    const double d = dmin;
    // Unlink p and q.
    if (before == 0)
      head = next[static_cast<size_t>(p)];
    else
      next[static_cast<size_t>(before)] = next[static_cast<size_t>(p)];
    if (head == q) {
      head = next[static_cast<size_t>(q)];
    } else {
      int32_t x = head;
      while (x != 0 && next[static_cast<size_t>(x)] != q) x = next[static_cast<size_t>(x)];
      if (x != 0) next[static_cast<size_t>(x)] = next[static_cast<size_t>(q)];
    }
    const double sp = size[static_cast<size_t>(p)], sq = size[static_cast<size_t>(q)];
    if (method == HierarchicalMethod::Average) {
      c.alpha1 = sp / (sp + sq);
      c.alpha2 = sq / (sp + sq);
    }
    const bool ward = method == HierarchicalMethod::Ward || method == HierarchicalMethod::WardSquared;
    double best = kFar;
    int32_t bestAt = 0;
    for (int32_t a = head; a != 0; a = next[static_cast<size_t>(a)]) {
      const size_t as = static_cast<size_t>(a);
      if (ward) {
        const double sa = size[as], M = sp + sq + sa;
        c.alpha1 = (sp + sa) / M;
        c.alpha2 = (sq + sa) / M;
        c.beta = -sa / M;
      }
      double& dpa = D.at(p, a);
      const double dqa = D.at(q, a);
      const double smaller = std::min(dpa, dqa);
      dpa = c.alpha1 * dpa + c.alpha2 * dqa + c.beta * d + c.gamma * std::fabs(dpa - dqa);
      if (dpa != smaller) knownNearest = false;
      if (dpa < best) {
        best = dpa;
        bestAt = a;
      }
      if (nn[as] == p || nn[as] == q) {
        if (knownNearest) {
          nnd[as] = dpa;
          nn[as] = p;
        } else {
          rescan(a);
        }
      }
      if (dpa < nnd[as]) {
        nnd[as] = dpa;
        nn[as] = p;
      }
    }
    next[static_cast<size_t>(p)] = head;
    head = p;
    nnd[static_cast<size_t>(p)] = best;
    nn[static_cast<size_t>(p)] = bestAt;

    HierarchicalMerge& m = merges[static_cast<size_t>(k)];
    m.height = d;
    const bool pLarger = size[static_cast<size_t>(p)] >= size[static_cast<size_t>(q)];
    m.left = pLarger ? id[static_cast<size_t>(p)] : id[static_cast<size_t>(q)];
    m.right = pLarger ? id[static_cast<size_t>(q)] : id[static_cast<size_t>(p)];
    id[static_cast<size_t>(p)] = kMergedClusterBase + k;
    size[static_cast<size_t>(p)] += size[static_cast<size_t>(q)];
  }
  return merges;
}

}  // namespace omrex
