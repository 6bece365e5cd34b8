// The eigenvector layout: the eigenpairs of the weighted Laplacian on the vectors orthogonal
// to the constant vector, grouped into distinct eigenvalues.
#include "draw/layout_eigen.h"

#include <Eigen/Dense>
#include <Spectra/SymEigsSolver.h>
#include <algorithm>
#include <cmath>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

// The weighted adjacency of the network in compressed rows, loops left out (they cancel in
// the Laplacian), with the weighted degrees of L and m.
struct Weighted {
  int64_t n = 0;
  std::vector<int64_t> start;  // row v: entries start[v] .. start[v + 1] - 1 (0-based v)
  std::vector<int32_t> column;
  std::vector<double> weight;
  std::vector<double> degree;  // the Laplacian's diagonal
  double m = 0;                // the largest degree, loops counted twice
  double bound = 0;            // a bound on |every Laplacian eigenvalue|
};

// False when a line of value 0 is read as a dissimilarity.
bool BuildWeighted(const net1& N, char mode, Weighted& g) {
  const auto index = Adjacency(N);
  const int32_t n = std::max(N.dimen, 0);
  g.n = n;
  g.start.assign(static_cast<size_t>(n) + 1, 0);
  g.degree.assign(static_cast<size_t>(n), 0.0);
  std::vector<double> loops(static_cast<size_t>(n), 0.0), absRow(static_cast<size_t>(n), 0.0);
  for (int32_t v = 1; v <= n; ++v) {
    for (const AdjacencyEntry& e : index->at(v)) {
      const double value = index->line(e.id()).val;
      if (mode != 'n' && mode != 's' && value == 0) return false;
      const double w = mode == 'n' ? 1.0 : mode == 's' ? value : 1.0 / value;
      const int32_t u = e.other();
      if (u == v) {
        loops[static_cast<size_t>(v - 1)] += 2 * w;
        continue;
      }
      g.column.push_back(u - 1);
      g.weight.push_back(w);
      g.degree[static_cast<size_t>(v - 1)] += w;
      absRow[static_cast<size_t>(v - 1)] += std::fabs(w);
    }
    g.start[static_cast<size_t>(v)] = static_cast<int64_t>(g.column.size());
  }
  for (int32_t v = 0; v < n; ++v) {
    g.m = std::max(g.m, g.degree[static_cast<size_t>(v)] + loops[static_cast<size_t>(v)]);
    g.bound = std::max(g.bound, std::fabs(g.degree[static_cast<size_t>(v)]) + absRow[static_cast<size_t>(v)]);
  }
  return true;
}

// y := L x.
void Laplacian(const Weighted& g, const double* x, double* y) {
  for (int64_t v = 0; v < g.n; ++v) {
    double s = g.degree[static_cast<size_t>(v)] * x[v];
    for (int64_t k = g.start[static_cast<size_t>(v)]; k < g.start[static_cast<size_t>(v) + 1]; ++k)
      s -= g.weight[static_cast<size_t>(k)] * x[g.column[static_cast<size_t>(k)]];
    y[v] = s;
  }
}

// The operator of the iterative solver: B = s I - L - s J, whose largest eigenvalues s - u
// belong to the smallest Laplacian eigenvalues u off the constant vector (the constant
// vector's value s (1 - n) lies far below).
class ShiftedLaplacian {
 public:
  using Scalar = double;
  ShiftedLaplacian(const Weighted& g, double shift) : g_(g), shift_(shift) {}
  Eigen::Index rows() const { return g_.n; }
  Eigen::Index cols() const { return g_.n; }
  void perform_op(const double* x, double* y) const {
    Laplacian(g_, x, y);
    double sum = 0;
    for (int64_t v = 0; v < g_.n; ++v) sum += x[v];
    for (int64_t v = 0; v < g_.n; ++v) y[v] = shift_ * x[v] - y[v] - shift_ * sum;
  }

 private:
  const Weighted& g_;
  double shift_;
};

// Eigenpairs of L off the constant vector: values ascending, vectors as columns.
struct Spectrum {
  std::vector<double> u;
  Eigen::MatrixXd vectors;
};

// Every eigenpair, densely: L + c J / n moves the constant vector's value to c, above the
// whole spectrum, and leaves the others as they are.
Spectrum DenseSpectrum(const Weighted& g) {
  const int64_t n = g.n;
  const double c = 2 * g.bound + 1;
  Eigen::MatrixXd L = Eigen::MatrixXd::Constant(n, n, c / static_cast<double>(n));
  for (int64_t v = 0; v < n; ++v) {
    L(v, v) += g.degree[static_cast<size_t>(v)];
    for (int64_t k = g.start[static_cast<size_t>(v)]; k < g.start[static_cast<size_t>(v) + 1]; ++k)
      L(v, g.column[static_cast<size_t>(k)]) -= g.weight[static_cast<size_t>(k)];
  }
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(L);
  Spectrum s;
  s.u.assign(eig.eigenvalues().data(), eig.eigenvalues().data() + n - 1);
  s.vectors = eig.eigenvectors().leftCols(n - 1);
  return s;
}

// The count smallest eigenpairs off the constant vector, iteratively; empty when the
// solver did not converge.
Spectrum IterativeSpectrum(const Weighted& g, int64_t count) {
  const double shift = 2 * g.bound + 1;
  ShiftedLaplacian op(g, shift);
  const int64_t ncv = std::min<int64_t>(g.n, std::max<int64_t>(2 * count + 1, 20));
  Spectra::SymEigsSolver<ShiftedLaplacian> eigs(op, count, ncv);
  eigs.init();
  eigs.compute(Spectra::SortRule::LargestAlge, 100000, 1e-12, Spectra::SortRule::LargestAlge);
  Spectrum s;
  if (eigs.info() != Spectra::CompInfo::Successful) return s;
  const Eigen::VectorXd values = eigs.eigenvalues();
  s.vectors = eigs.eigenvectors();
  for (Eigen::Index k = 0; k < values.size(); ++k) s.u.push_back(shift - values[k]);
  return s;
}

// The distinct values: group k holds the columns first[k] .. first[k + 1] - 1.
std::vector<int64_t> Groups(const std::vector<double>& u, double tolerance) {
  std::vector<int64_t> first;
  for (size_t k = 0; k < u.size(); ++k)
    if (k == 0 || u[k] - u[k - 1] > tolerance) first.push_back(static_cast<int64_t>(k));
  first.push_back(static_cast<int64_t>(u.size()));
  return first;
}

// The sign of a vector fixed: its largest component (the first of equal ones) positive.
void FixSign(Eigen::VectorXd& x) {
  Eigen::Index at = 0;
  double best = -1;
  for (Eigen::Index k = 0; k < x.size(); ++k)
    if (std::fabs(x[k]) > best + 1e-12) {
      best = std::fabs(x[k]);
      at = k;
    }
  if (x[at] < 0) x = -x;
}

}  // namespace

EigenLayoutResult ComputeEigenLayout(const net1& N, const EigenLayoutParams& params) {
  EigenLayoutResult r;
  const int64_t n = std::max(N.dimen, 0);
  if (n < 1) return r;
  Weighted g;
  if (!BuildWeighted(N, params.mode, g)) {
    r.message = kEigenZeroDissimilarity;
    return r;
  }
  r.m = g.m;
  int32_t e[3] = {params.e1, params.e2, params.e3};
  std::sort(e, e + 3);
  if (e[0] < 0 || e[2] > n - 1) {
    r.message = kEigenNoSuchValue;
    return r;
  }
  const double tolerance = 1e-8 * std::max(1.0, 2 * g.bound);
  Spectrum s;
  std::vector<int64_t> first;
  if (n <= params.denseLimit) {
    s = DenseSpectrum(g);
    first = Groups(s.u, tolerance);
  } else {
    // Enough pairs that the e3-th distinct value is followed by another one (so that its
    // multiplicity is complete), or all of them.
    for (int64_t count = std::min<int64_t>(n - 1, e[2] + 4);; count = std::min<int64_t>(n - 1, 2 * count)) {
      if (count >= n - 1 || n - 1 < 3) {
        // As many as there are: the dense solver, where it fits.
        if (n > 20 * static_cast<int64_t>(params.denseLimit)) {
          r.message = kEigenNoSuchValue;
          return r;
        }
        s = DenseSpectrum(g);
        first = Groups(s.u, tolerance);
        break;
      }
      s = IterativeSpectrum(g, count);
      if (s.u.empty()) continue;
      // Ascending u: the solver gives descending shift - u.
      first = Groups(s.u, tolerance);
      if (static_cast<int64_t>(first.size()) - 1 > e[2]) break;
    }
  }
  const int64_t distinct = static_cast<int64_t>(first.size()) - 1;
  if (e[2] > distinct) {
    r.message = kEigenNoSuchValue;
    return r;
  }
  // The vectors: for each index, the next unused column of its group (index 0: the
  // constant vector first).
  Eigen::VectorXd out[3];
  for (int j = 0; j < 3; ++j) {
    int64_t taken = 0;
    for (int i = 0; i < j; ++i) taken += e[i] == e[j];
    if (e[j] == 0) {
      if (taken == 0) {
        out[j] = Eigen::VectorXd::Constant(n, 1.0 / std::sqrt(static_cast<double>(n)));
        r.values[j] = g.m;
        continue;
      }
      // Further vectors of value m: those of the Laplacian value 0 off the constant.
      if (distinct < 1 || std::fabs(s.u[0]) > tolerance || first[1] - first[0] < taken) {
        r.message = kEigenTooFewVectors;
        return r;
      }
      out[j] = s.vectors.col(first[0] + taken - 1);
      r.values[j] = g.m;
      continue;
    }
    const int64_t from = first[static_cast<size_t>(e[j] - 1)];
    const int64_t size = first[static_cast<size_t>(e[j])] - from;
    if (taken >= size) {
      r.message = kEigenTooFewVectors;
      return r;
    }
    out[j] = s.vectors.col(from + taken);
    r.values[j] = g.m - s.u[static_cast<size_t>(from + taken)];
  }
  for (int j = 0; j < 3; ++j) {
    out[j].normalize();
    // One vector of a group keeps its sign fixed; several span the group as solved.
    FixSign(out[j]);
  }
  std::vector<double>* dest[3] = {&r.x, &r.y, &r.z};
  for (int j = 0; j < 3; ++j) {
    dest[j]->assign(static_cast<size_t>(n) + 1, 0.0);
    for (int64_t v = 0; v < n; ++v) (*dest[j])[static_cast<size_t>(v) + 1] = out[j][v];
  }
  r.ok = true;
  return r;
}

}  // namespace omrex
