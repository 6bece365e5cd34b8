// The eigenvector layout: the eigenpairs of the weighted Laplacian on the vectors orthogonal
// to the constant vector, grouped into distinct eigenvalues.
#include "draw/layout_eigen.h"

#include <Eigen/Dense>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Spectra/SymEigsSolver.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>

#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {
namespace {

// The size of the Krylov basis of the iterative solver, for few eigenpairs.
constexpr int64_t kKrylovSize = 20;

// Leaves an iterative solver from inside its operator: the caller stopped it, or the steps
// ran out.
struct StopSolving {
  bool stopped = false;
};

// Counts the steps of the iterative solvers of one computation and tells the caller.
class StepCounter {
 public:
  explicit StepCounter(const std::function<bool(int64_t)>& progress) : progress_(progress) {}
  void Step() const {
    ++steps_;
    if (steps_ > kEigenMaxProducts) throw StopSolving{false};
    if (progress_ && !progress_(steps_)) throw StopSolving{true};
  }

 private:
  const std::function<bool(int64_t)>& progress_;
  mutable int64_t steps_ = 0;
};

// The weighted adjacency of the network in compressed rows, loops left out (they cancel in
// the Laplacian), with the weighted degrees of L and m.
struct Weighted {
  int64_t n = 0;
  std::vector<int64_t> start;  // row v: entries start[v] .. start[v + 1] - 1 (0-based v)
  std::vector<int32_t> column;
  std::vector<double> weight;  // empty when every weight is 1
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
  bool unit = true;
  size_t entries = 0;
  for (int32_t v = 1; v <= n; ++v) entries += index->at(v).size();
  g.column.reserve(entries);
  g.weight.reserve(mode == 'n' ? 0 : entries);
  for (int32_t v = 1; v <= n; ++v) {
    for (const AdjacencyEntry& e : index->at(v)) {
      double w = 1.0;
      if (mode != 'n') {  // line values only where they weigh
        const double value = index->line(e.id()).val;
        if (mode != 's' && value == 0) return false;
        w = mode == 's' ? value : 1.0 / value;
      }
      if (w == 0) continue;  // no part in L
      const int32_t u = e.other();
      if (u == v) {
        loops[static_cast<size_t>(v - 1)] += 2 * w;
        continue;
      }
      g.column.push_back(u - 1);
      if (mode != 'n') g.weight.push_back(w);
      unit = unit && w == 1.0;
      g.degree[static_cast<size_t>(v - 1)] += w;
      absRow[static_cast<size_t>(v - 1)] += std::fabs(w);
    }
    g.start[static_cast<size_t>(v)] = static_cast<int64_t>(g.column.size());
  }
  if (unit) std::vector<double>().swap(g.weight);
  for (int32_t v = 0; v < n; ++v) {
    g.m = std::max(g.m, g.degree[static_cast<size_t>(v)] + loops[static_cast<size_t>(v)]);
    g.bound = std::max(
        g.bound, std::fabs(g.degree[static_cast<size_t>(v)]) + absRow[static_cast<size_t>(v)]);
  }
  return true;
}

double Weight(const Weighted& g, int64_t k) {
  return g.weight.empty() ? 1.0 : g.weight[static_cast<size_t>(k)];
}

// The components of the lines (of nonzero weight): of[v] numbered from 0 in the order of
// their first vertices. Their indicator vectors span the null space of L (with negative
// weights perhaps only a part of it).
struct Components {
  std::vector<int32_t> of;
  std::vector<int64_t> size;
};

Components FindComponents(const Weighted& g) {
  Components c;
  c.of.assign(static_cast<size_t>(g.n), -1);
  std::vector<int64_t> queue;
  queue.reserve(static_cast<size_t>(g.n));
  for (int64_t v = 0; v < g.n; ++v) {
    if (c.of[static_cast<size_t>(v)] >= 0) continue;
    const auto k = static_cast<int32_t>(c.size.size());
    queue.assign(1, v);
    c.of[static_cast<size_t>(v)] = k;
    for (size_t h = 0; h < queue.size(); ++h)
      for (int64_t e = g.start[static_cast<size_t>(queue[h])];
           e < g.start[static_cast<size_t>(queue[h]) + 1]; ++e) {
        const int32_t u = g.column[static_cast<size_t>(e)];
        if (c.of[static_cast<size_t>(u)] < 0) {
          c.of[static_cast<size_t>(u)] = k;
          queue.push_back(u);
        }
      }
    c.size.push_back(static_cast<int64_t>(queue.size()));
  }
  return c;
}

// The j-th of the orthonormal null vectors off the constant one (j < components - 1): the
// first j + 1 components against the next one, each constant on its components.
Eigen::VectorXd NullVector(const Components& c, int64_t j) {
  int64_t before = 0;
  for (int64_t k = 0; k <= j; ++k) before += c.size[static_cast<size_t>(k)];
  const auto next = static_cast<double>(c.size[static_cast<size_t>(j) + 1]);
  const auto sum = static_cast<double>(before);
  Eigen::VectorXd x(static_cast<Eigen::Index>(c.of.size()));
  for (size_t v = 0; v < c.of.size(); ++v)
    x[static_cast<Eigen::Index>(v)] = c.of[v] <= j ? -next : c.of[v] == j + 1 ? sum : 0.0;
  return x / std::sqrt(sum * next * (sum + next));
}

// The operator of the iterative solver: B = s I - L - s P - 2 s Q Q', P the projection on
// the components' indicator vectors, Q the orthonormal eigenvectors found before. For s at
// least the bound, the null vectors have the value 0 and those of Q at most 0, every other
// eigenvector of L keeps its own with the value s - u >= 0: the largest values of B belong
// to the smallest Laplacian values not found yet.
class DeflatedLaplacian {
 public:
  using Scalar = double;
  DeflatedLaplacian(const Weighted& g, const Components& c, const Eigen::MatrixXd& found, double s,
                    const StepCounter& counter)
      : g_(g), c_(c), found_(found), s_(s), counter_(counter), mean_(c.size.size()) {}
  Eigen::Index rows() const { return g_.n; }
  Eigen::Index cols() const { return g_.n; }
  void perform_op(const double* x, double* y) const {
    counter_.Step();
    const bool one = mean_.size() == 1;
    std::fill(mean_.begin(), mean_.end(), 0.0);
    for (int64_t v = 0; v < g_.n; ++v)
      mean_[one ? 0 : static_cast<size_t>(c_.of[static_cast<size_t>(v)])] += x[v];
    for (size_t k = 0; k < mean_.size(); ++k) mean_[k] /= static_cast<double>(c_.size[k]);
    if (g_.weight.empty())
      one ? Rows<true, true>(x, y) : Rows<true, false>(x, y);
    else
      one ? Rows<false, true>(x, y) : Rows<false, false>(x, y);
    if (found_.cols() > 0) {
      const Eigen::Map<const Eigen::VectorXd> in(x, g_.n);
      Eigen::Map<Eigen::VectorXd> out(y, g_.n);
      out.noalias() -= found_ * (2 * s_ * (found_.transpose() * in));
    }
  }

 private:
  // y := s (x - P x) - L x.
  template <bool Unit, bool One>
  void Rows(const double* x, double* y) const {
    const int64_t* start = g_.start.data();
    const int32_t* column = g_.column.data();
    const double* weight = g_.weight.data();
    const double* degree = g_.degree.data();
    const int32_t* of = c_.of.data();
    for (int64_t v = 0; v < g_.n; ++v) {
      double near = 0;
      for (int64_t k = start[v]; k < start[v + 1]; ++k)
        near += Unit ? x[column[k]] : weight[k] * x[column[k]];
      const double mean = mean_[One ? 0 : static_cast<size_t>(of[v])];
      y[v] = s_ * (x[v] - mean) - degree[v] * x[v] + near;
    }
  }

  const Weighted& g_;
  const Components& c_;
  const Eigen::MatrixXd& found_;
  double s_;
  const StepCounter& counter_;
  mutable std::vector<double> mean_;  // per component
};

using SparseMatrix = Eigen::SparseMatrix<double>;

// An LDL' factor whose fill is counted before it is made, and refused above a budget.
class BoundedLDLT
    : public Eigen::SimplicialLDLT<SparseMatrix, Eigen::Lower, Eigen::AMDOrdering<int>> {
 public:
  bool Compute(const SparseMatrix& a, int64_t budget) {
    CholMatrixType permuted(a.rows(), a.cols());
    ConstCholMatrixPtr p = nullptr;
    this->ordering(a, p, permuted);
    if (!FillWithin(*p, budget)) return false;
    this->analyzePattern_preordered(*p, true);
    this->template factorize_preordered<true>(*p);
    return this->info() == Eigen::Success;
  }

 private:
  // The entries of the factor below the diagonal, counted along the elimination tree as
  // the symbolic analysis counts them, but only up to the budget.
  static bool FillWithin(const CholMatrixType& a, int64_t budget) {
    const Eigen::Index n = a.rows();
    std::vector<Eigen::Index> parent(static_cast<size_t>(n), -1), tag(static_cast<size_t>(n), 0);
    int64_t fill = 0;
    for (Eigen::Index k = 0; k < n; ++k) {
      tag[static_cast<size_t>(k)] = k;
      for (CholMatrixType::InnerIterator it(a, k); it; ++it)
        for (Eigen::Index i = it.index(); i < k && tag[static_cast<size_t>(i)] != k;
             i = parent[static_cast<size_t>(i)]) {
          if (parent[static_cast<size_t>(i)] == -1) parent[static_cast<size_t>(i)] = k;
          tag[static_cast<size_t>(i)] = k;
          if (++fill > budget) return false;
        }
    }
    return true;
  }
};

// The pseudo-inverse of L on the vectors off the components' null vectors, from the factor
// of L with the first vertex of each component grounded (its row and column replaced by
// the identity): for b off the null vectors the grounded solution z solves L z = b (the
// grounded row's equation follows from the others), and z less its component means is
// L+ b. Positive definite when every weight is positive.
struct GroundedLaplacian {
  BoundedLDLT factor;
  std::vector<char> grounded;

  // False when a weight is not positive or the factor would fill more than the budget.
  bool Make(const Weighted& g, const Components& c, int64_t budget) {
    for (double w : g.weight)
      if (!(w > 0)) return false;
    grounded.assign(static_cast<size_t>(g.n), 0);
    std::vector<char> seen(c.size.size(), 0);
    for (int64_t v = 0; v < g.n; ++v) {
      const auto k = static_cast<size_t>(c.of[static_cast<size_t>(v)]);
      if (!seen[k]) seen[k] = grounded[static_cast<size_t>(v)] = 1;
    }
    std::vector<Eigen::Triplet<double>> entries;
    entries.reserve(static_cast<size_t>(g.n) + g.column.size() / 2);
    for (int64_t v = 0; v < g.n; ++v) {
      if (grounded[static_cast<size_t>(v)]) {
        entries.emplace_back(v, v, 1.0);
        continue;
      }
      entries.emplace_back(v, v, g.degree[static_cast<size_t>(v)]);
      for (int64_t k = g.start[static_cast<size_t>(v)]; k < g.start[static_cast<size_t>(v) + 1]; ++k) {
        const int32_t u = g.column[static_cast<size_t>(k)];
        if (u > v && !grounded[static_cast<size_t>(u)]) entries.emplace_back(u, v, -Weight(g, k));
      }
    }
    SparseMatrix L(g.n, g.n);
    L.setFromTriplets(entries.begin(), entries.end());
    return factor.Compute(L, budget);
  }
};

// The operator of the factored solver: B = Q' P' L+ P' Q', P' and Q' the projections off
// the components' null vectors and off the vectors found before. Its values are 1 / u for
// the Laplacian values u not found yet and 0 on the null and the found vectors: the
// largest belong to the smallest u, and neighbouring small values lie far apart.
class DeflatedInverse {
 public:
  using Scalar = double;
  DeflatedInverse(const GroundedLaplacian& L, const Components& c, const Eigen::MatrixXd& found,
                  const StepCounter& counter)
      : L_(L), c_(c), found_(found), counter_(counter), mean_(c.size.size()) {}
  Eigen::Index rows() const { return static_cast<Eigen::Index>(c_.of.size()); }
  Eigen::Index cols() const { return rows(); }
  void perform_op(const double* x, double* y) const {
    counter_.Step();
    b_ = Eigen::Map<const Eigen::VectorXd>(x, rows());
    Off(b_);
    for (Eigen::Index v = 0; v < rows(); ++v)
      if (L_.grounded[static_cast<size_t>(v)]) b_[v] = 0;
    Eigen::Map<Eigen::VectorXd> out(y, rows());
    out = L_.factor.solve(b_);
    Eigen::VectorXd z = out;
    Off(z);
    out = z;
  }

 private:
  // v less its component means and its parts along the vectors found.
  void Off(Eigen::VectorXd& v) const {
    std::fill(mean_.begin(), mean_.end(), 0.0);
    for (Eigen::Index k = 0; k < v.size(); ++k) mean_[static_cast<size_t>(c_.of[static_cast<size_t>(k)])] += v[k];
    for (size_t k = 0; k < mean_.size(); ++k) mean_[k] /= static_cast<double>(c_.size[k]);
    for (Eigen::Index k = 0; k < v.size(); ++k) v[k] -= mean_[static_cast<size_t>(c_.of[static_cast<size_t>(k)])];
    if (found_.cols() > 0) v.noalias() -= found_ * (found_.transpose() * v);
  }

  const GroundedLaplacian& L_;
  const Components& c_;
  const Eigen::MatrixXd& found_;
  const StepCounter& counter_;
  mutable std::vector<double> mean_;
  mutable Eigen::VectorXd b_;
};

// Eigenpairs of L off the constant vector, values ascending: pair k's vector is the column
// column[k] of vectors, or for column[k] < 0 the null vector -1 - column[k].
struct Spectrum {
  std::vector<double> u;
  std::vector<int64_t> column;
  Eigen::MatrixXd vectors;
  const Components* components = nullptr;

  Eigen::VectorXd Vector(int64_t k) const {
    const int64_t c = column[static_cast<size_t>(k)];
    return c >= 0 ? Eigen::VectorXd(vectors.col(c)) : NullVector(*components, -1 - c);
  }
  // Adds pairs (values in any order), keeping the values ascending.
  void Add(const std::vector<double>& values, const Eigen::MatrixXd& more) {
    const Eigen::Index had = vectors.cols();
    vectors.conservativeResize(more.rows(), had + more.cols());
    vectors.rightCols(more.cols()) = more;
    for (size_t k = 0; k < values.size(); ++k) {
      const auto at = std::upper_bound(u.begin(), u.end(), values[k]) - u.begin();
      u.insert(u.begin() + at, values[k]);
      column.insert(column.begin() + at, had + static_cast<int64_t>(k));
    }
  }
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
      L(v, g.column[static_cast<size_t>(k)]) -= Weight(g, k);
  }
  const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(L);
  Spectrum s;
  s.u.assign(eig.eigenvalues().data(), eig.eigenvalues().data() + n - 1);
  s.vectors = eig.eigenvectors().leftCols(n - 1);
  for (int64_t k = 0; k < n - 1; ++k) s.column.push_back(k);
  return s;
}

// The count largest eigenpairs of op, from a start of its own for each run (a run after
// another one started alike would miss the further vectors of a value found, the start
// having none of them). The solver stops when the residual of each pair is at most 1e-12
// times its value: far below what the values and the vectors need.
template <class Op>
bool LargestPairs(Op& op, int64_t n, int64_t count, int64_t found, Eigen::VectorXd& values,
                  Eigen::MatrixXd& vectors) {
  const int64_t ncv = std::min<int64_t>(n, std::max<int64_t>(2 * count + 1, kKrylovSize));
  Spectra::SymEigsSolver<Op> eigs(op, count, ncv);
  std::mt19937_64 random(static_cast<uint64_t>(found) + 1);
  Eigen::VectorXd start(n);
  for (Eigen::Index v = 0; v < n; ++v) start[v] = static_cast<double>(random() >> 11) * 0x1p-53 - 0.5;
  eigs.init(start.data());
  eigs.compute(Spectra::SortRule::LargestAlge, 100000, 1e-12, Spectra::SortRule::LargestAlge);
  if (eigs.info() != Spectra::CompInfo::Successful) return false;
  values = eigs.eigenvalues();
  vectors = eigs.eigenvectors();
  return true;
}

// The count smallest eigenpairs of L off its components' null vectors and the vectors
// found before (which s holds), iteratively, added to s: on the inverse when L is
// factored, else on the shifted Laplacian. False when the solver did not converge.
bool AddIterativePairs(const Weighted& g, const Components& c, const GroundedLaplacian* factored,
                       int64_t count, const StepCounter& counter, Spectrum& s) {
  Eigen::VectorXd values;
  Eigen::MatrixXd vectors;
  std::vector<double> u;
  if (factored) {
    DeflatedInverse op(*factored, c, s.vectors, counter);
    if (!LargestPairs(op, g.n, count, s.vectors.cols(), values, vectors)) return false;
    for (Eigen::Index k = 0; k < values.size(); ++k) {
      if (!(values[k] > 0)) return false;
      u.push_back(1.0 / values[k]);
    }
  } else {
    const double shift = std::max(g.bound, 1e-300);
    DeflatedLaplacian op(g, c, s.vectors, shift, counter);
    if (!LargestPairs(op, g.n, count, s.vectors.cols(), values, vectors)) return false;
    for (Eigen::Index k = 0; k < values.size(); ++k) u.push_back(shift - values[k]);
  }
  s.Add(u, vectors);
  return true;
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
  // The vectors: for each index, the next unused column of its group (index 0: the
  // constant vector first). Of a spectrum that holds only the smallest values, a group
  // may lack vectors of its value and the values may end too soon: what is lacking says
  // the message if nothing more is found, and how many pairs of values up to which could
  // still help.
  struct Lacking {
    const char* message = nullptr;  // nullptr: picked
    int64_t pairs = 0;
    double upTo = 0;
  };
  Eigen::VectorXd out[3];
  auto pick = [&](const Spectrum& s) -> Lacking {
    const std::vector<int64_t> first = Groups(s.u, tolerance);
    const int64_t distinct = static_cast<int64_t>(first.size()) - 1;
    const double any = std::numeric_limits<double>::infinity();
    if (e[2] > distinct)
      return {kEigenNoSuchValue, e[2] - distinct + std::count(e, e + 3, e[2]) - 1, any};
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
        if (distinct < 1 || std::fabs(s.u[0]) > tolerance)
          return {kEigenTooFewVectors, 1, tolerance};
        if (first[1] - first[0] < taken)
          return {kEigenTooFewVectors, taken - (first[1] - first[0]), tolerance};
        out[j] = s.Vector(first[0] + taken - 1);
        r.values[j] = g.m;
        continue;
      }
      const int64_t from = first[static_cast<size_t>(e[j] - 1)];
      const int64_t size = first[static_cast<size_t>(e[j])] - from;
      if (taken >= size)
        return {kEigenTooFewVectors, taken - size + 1, s.u[static_cast<size_t>(from)] + tolerance};
      out[j] = s.Vector(from + taken);
      r.values[j] = g.m - s.u[static_cast<size_t>(from + taken)];
    }
    return {};
  };
  auto dense = [&]() {
    const Lacking lacking = pick(DenseSpectrum(g));
    r.message = lacking.message ? lacking.message : "";
    return !lacking.message;
  };
  if (n <= params.denseLimit || n - 1 < 3) {
    if (!dense()) return r;
  } else {
    // The null vectors of the components first, then as many pairs as the selection lacks,
    // each time off those found before: so a value found once whose vectors are asked
    // for again is looked for again.
    const Components components = FindComponents(g);
    // The factor's fill may be a few times the lines: beyond that the steps over the lines
    // cost less than the factor.
    std::unique_ptr<GroundedLaplacian> factored;
    if (params.factor) {
      factored = std::make_unique<GroundedLaplacian>();
      const int64_t budget = 4 * (n + static_cast<int64_t>(g.column.size())) + (int64_t{1} << 16);
      if (!factored->Make(g, components, budget)) factored.reset();
    }
    const StepCounter counter(params.progress);
    Spectrum s;
    s.components = &components;
    for (int64_t j = 0; j + 1 < static_cast<int64_t>(components.size.size()); ++j) {
      s.u.push_back(0);
      s.column.push_back(-1 - j);
    }
    // The vectors found are kept, and the solver's basis is about twice as many: both
    // within a memory budget.
    const int64_t most = std::max<int64_t>(kKrylovSize, (int64_t{1} << 25) / n);
    for (Lacking lacking = pick(s); lacking.message;) {
      const int64_t left = n - 1 - static_cast<int64_t>(s.u.size());
      if (left <= 0 || lacking.pairs >= left - 1) {
        // Every pair: the dense solver, where it fits.
        if (left > 0 && n <= 20 * static_cast<int64_t>(params.denseLimit)) {
          if (!dense()) return r;
          break;
        }
        r.message = lacking.message;
        return r;
      }
      if (s.vectors.cols() + lacking.pairs > most) {
        r.message = lacking.message;
        return r;
      }
      Spectrum more = s;
      bool converged = false;
      try {
        converged = AddIterativePairs(g, components, factored.get(), lacking.pairs, counter, more);
      } catch (const StopSolving& stop) {
        r.message = stop.stopped ? kEigenStopped : kEigenNotConverged;
        return r;
      }
      if (!converged) {
        lacking.pairs = 2 * lacking.pairs;  // not converged: more pairs, a larger basis
        continue;
      }
      // Nothing new at or below the values that could help: the selection cannot be had.
      double least = std::numeric_limits<double>::infinity();
      for (size_t k = 0; k < more.u.size(); ++k)
        if (more.column[k] >= s.vectors.cols()) least = std::min(least, more.u[k]);
      if (least > lacking.upTo) {
        r.message = lacking.message;
        return r;
      }
      s = std::move(more);
      lacking = pick(s);
      // Values still too few: at least twice the pairs next time.
      if (lacking.message && std::isinf(lacking.upTo))
        lacking.pairs = std::max<int64_t>(lacking.pairs, s.vectors.cols());
    }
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
