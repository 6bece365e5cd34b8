// Pivot MDS over the weak components of a network.
#include "draw/layout_pivot_mds.h"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

#include "analysis/components.h"
#include "draw/layout_energy.h"
#include "model/core/adjacency_index.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"
#include "model/core/parallel.h"
#include "model/core/sorting.h"

namespace omrex {
namespace {

// The vertices of one component (global numbers, ascending) and its pivots (local numbers).
struct Group {
  std::vector<int32_t> members;
  std::vector<int32_t> pivots;  // 0-based positions in members
};

double Norm(const Eigen::VectorXd& v) { return v.norm(); }

// Up to this many pivots the axes come from a full eigendecomposition of the Gram matrix
// (seconds); beyond, from subspace iteration, whose steps the progress can follow.
constexpr int64_t kExactAxesPivots = 1000;
// The Gram matrix is built in blocks of this many columns, so that its progress is shown
// and a stop taken between them.
constexpr int64_t kGramBlock = 16;
// Subspace iteration: the vectors beyond the axes, the bound of the steps, the residual at
// which a leading Ritz pair counts as an eigenpair (relative to the largest eigenvalue),
// and the fixed seed of the start vectors (the axes never depend on the pivots' draw).
constexpr int64_t kExtraVectors = 8;
constexpr int64_t kMaxAxisSteps = 1000;
constexpr double kAxisResidual = 1e-11;
constexpr uint32_t kAxisStartSeed = 12345;

bool Going(const PivotMdsParams& params, PivotMdsStage stage, int64_t done, int64_t total) {
  return !params.progress || params.progress(stage, done, total);
}

// An orthonormal basis of the columns of Z (k x p, k >= p).
Eigen::MatrixXd Orthonormal(const Eigen::MatrixXd& Z) {
  const Eigen::HouseholderQR<Eigen::MatrixXd> qr(Z);
  return qr.householderQ() * Eigen::MatrixXd::Identity(Z.rows(), Z.cols());
}

// The leading eigenvectors of the symmetric S (its lower triangle), largest first, as the
// columns of V (k x axes). False when the progress asked to stop.
bool LeadingEigenvectors(const Eigen::MatrixXd& S, int axes, const PivotMdsParams& params,
                         Eigen::MatrixXd& V) {
  const int64_t k = S.rows();
  V.resize(k, axes);
  if (k <= kExactAxesPivots) {
    // Ascending eigenvalues from the solver.
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(S.selfadjointView<Eigen::Lower>());
    for (int a = 0; a < axes; ++a) V.col(a) = eig.eigenvectors().col(k - 1 - a);
    return true;
  }
  // Subspace iteration with Rayleigh-Ritz on a block of p vectors, one product with S a
  // step, until the residual of every leading Ritz pair is negligible.
  const int64_t p = std::min<int64_t>(k, axes + kExtraVectors);
  RandomGenerator start(kAxisStartSeed);
  Eigen::MatrixXd Q(k, p);
  for (int64_t j = 0; j < p; ++j)
    for (int64_t i = 0; i < k; ++i) Q(i, j) = start.Real() - 0.5;
  Q = Orthonormal(Q);
  for (int64_t step = 1;; ++step) {
    const Eigen::MatrixXd SQ = S.selfadjointView<Eigen::Lower>() * Q;
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> ritz(Q.transpose() * SQ);
    const Eigen::MatrixXd X = Q * ritz.eigenvectors();
    const Eigen::MatrixXd SX = SQ * ritz.eigenvectors();
    const Eigen::VectorXd& theta = ritz.eigenvalues();
    const double scale = theta.cwiseAbs().maxCoeff();
    bool converged = true;
    for (int a = 0; a < axes && converged; ++a) {
      const int64_t j = p - 1 - a;
      converged = (SX.col(j) - theta[j] * X.col(j)).norm() <= kAxisResidual * scale;
    }
    if (converged || step >= kMaxAxisSteps) {
      for (int a = 0; a < axes; ++a) V.col(a) = X.col(p - 1 - a);
      return Going(params, PivotMdsStage::Axes, step, step);
    }
    if (!Going(params, PivotMdsStage::Axes, step, kMaxAxisSteps)) return false;
    Q = Orthonormal(SX);
  }
}

// The core: axes from the k pivots of one component. local[v] is v's position among the
// members (valid for members only). Writes x, y (and z in 3D) of the members, each axis a
// unit vector; in 2D z := 0.5. False when the progress asked to stop.
bool LayOutGroup(const AdjacencyIndex& index, const Group& g, const std::vector<int32_t>& local,
                 const PivotMdsParams& params, LayoutCoords& c) {
  const int64_t s = static_cast<int64_t>(g.members.size());
  const int64_t k = static_cast<int64_t>(g.pivots.size());
  const int threads = ThreadsAsked(params.threads);
  // C: column r holds the distances from pivot r (column-major, n x k).
  Eigen::MatrixXd C(s, k);
  const int64_t chunk = std::max<int64_t>(1, threads);
  for (int64_t from = 0; from < k; from += chunk) {
    const int64_t to = std::min(k, from + chunk);
    OnThreadsTaking(static_cast<size_t>(to - from), threads, [&](size_t t) {
      const int64_t r = from + static_cast<int64_t>(t);
      double* col = C.col(r).data();
      std::fill(col, col + s, -1.0);
      std::vector<int32_t> queue;
      queue.reserve(static_cast<size_t>(s));
      const int32_t start = g.members[static_cast<size_t>(g.pivots[static_cast<size_t>(r)])];
      col[local[start]] = 0;
      queue.push_back(start);
      for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t v = queue[head];
        const double d = col[local[v]] + 1;
        for (const AdjacencyEntry& e : index.at(v)) {
          const int32_t u = e.other();
          double& du = col[local[u]];
          if (du < 0) {
            du = d;
            queue.push_back(u);
          }
        }
      }
    });
    if (!Going(params, PivotMdsStage::Searches, to, k)) return false;
  }
  // Double centring of the squared distances.
  C = C.array().square();
  const Eigen::VectorXd rowMean = C.rowwise().mean();
  C.colwise() -= rowMean;
  const Eigen::RowVectorXd colMean = C.colwise().mean();
  C.rowwise() -= colMean;
  C *= -0.5;
  // S = C^T C, its lower triangle by blocks of columns, each block on one thread (so the
  // sums never depend on the thread count); the progress counts the pairs done.
  Eigen::MatrixXd S(k, k);
  const int64_t blocks = (k + kGramBlock - 1) / kGramBlock;
  const int64_t pairs = k * (k + 1) / 2;
  const auto pairsBefore = [&](int64_t column) {
    return pairs - (k - column) * (k - column + 1) / 2;
  };
  for (int64_t from = 0; from < blocks; from += chunk) {
    const int64_t to = std::min(blocks, from + chunk);
    OnThreadsTaking(static_cast<size_t>(to - from), threads, [&](size_t t) {
      const int64_t j0 = (from + static_cast<int64_t>(t)) * kGramBlock;
      const int64_t w = std::min(kGramBlock, k - j0);
      S.block(j0, j0, k - j0, w).noalias() =
          C.middleCols(j0, k - j0).transpose() * C.middleCols(j0, w);
    });
    if (!Going(params, PivotMdsStage::Gram, pairsBefore(std::min(k, to * kGramBlock)), pairs))
      return false;
  }
  const int axes = params.is3D ? 3 : 2;
  Eigen::MatrixXd V;
  if (!LeadingEigenvectors(S, axes, params, V)) return false;
  for (int a = 0; a < axes; ++a) {
    Eigen::VectorXd q = V.col(a);
    // A fixed sign: the largest component of q positive, so that a layout does not flip.
    Eigen::Index at = 0;
    q.cwiseAbs().maxCoeff(&at);
    if (q[at] < 0) q = -q;
    Eigen::VectorXd x = C * q;
    const double len = Norm(x);
    if (len > 0) x /= len;
    for (int64_t i = 0; i < s; ++i) {
      LayoutPoint& p = c[static_cast<size_t>(g.members[static_cast<size_t>(i)])];
      (a == 0 ? p.x : a == 1 ? p.y : p.z) = x[i];
    }
  }
  if (!params.is3D)
    for (int32_t v : g.members) c[static_cast<size_t>(v)].z = 0.5;
  return true;
}

// The uniform normalisation of the members' coordinates only.
void NormalizeMembers(const std::vector<int32_t>& members, LayoutCoords& c, bool is3D) {
  LayoutCoords part(members.size() + 1);
  for (size_t i = 0; i < members.size(); ++i) part[i + 1] = c[static_cast<size_t>(members[i])];
  NormalizeLayoutUniform(part, is3D);
  for (size_t i = 0; i < members.size(); ++i) c[static_cast<size_t>(members[i])] = part[i + 1];
}

// The fixed shapes of components of 1 to 4 vertices, in ascending vertex order.
void PlaceSmall(const std::vector<int32_t>& members, LayoutCoords& c) {
  static const LayoutPoint shapes[4][4] = {
      {{0.5, 0.5, 0.5}},
      {{0, 0, 0.5}, {0.5, 0, 0.5}},
      {{0.375, 0, 0.5}, {0, 0.65, 0.5}, {-0.375, 0, 0.5}},
      {{1, 0, 0.5}, {0, 1, 0.5}, {-1, 0, 0.5}, {0, -1, 0.5}}};
  const size_t s = members.size();
  for (size_t i = 0; i < s; ++i) c[static_cast<size_t>(members[i])] = shapes[s - 1][i];
}

bool DistancesFit(int64_t s, int64_t k) {
  const double bytes = 8.0 * static_cast<double>(s) * static_cast<double>(k) * 2;
  const int64_t available = AvailableMemory();
  return available <= 0 ? bytes <= 2e9 : bytes <= 0.8 * static_cast<double>(available);
}

}  // namespace

PivotMdsOutcome PivotMdsLayout(const net1& N, LayoutCoords& c, const PivotMdsParams& params) {
  PivotMdsOutcome out;
  const int32_t n = std::max(N.dimen, 0);
  if (n < 1 || static_cast<int32_t>(c.size()) != n + 1) return out;
  RandomGenerator fixed;
  RandomGenerator& random = params.random ? *params.random : fixed;
  const int32_t least = params.is3D ? 4 : 3;
  const char* few = params.is3D ? kPivotMdsFew3D : kPivotMdsFew2D;

  std::vector<int32_t> comp =
      ComputeComponents(N, {.kind = ComponentKind::Weak, .minSize = 1}).classes;
  int32_t K = 0;
  for (int32_t v = 1; v <= n; ++v) K = std::max(K, comp[static_cast<size_t>(v)]);
  const bool given = params.count <= 0;
  if (given && K >= 2) {
    out.message = kPivotMdsNotConnected;
    return out;
  }
  std::vector<int32_t> local(static_cast<size_t>(n) + 1, 0);
  std::vector<Group> groups;
  if (K == 1) {
    Group g;
    for (int32_t v = 1; v <= n; ++v) {
      local[static_cast<size_t>(v)] = v - 1;
      g.members.push_back(v);
    }
    if (given) {
      std::vector<char> taken(static_cast<size_t>(n) + 1, 0);
      if (params.pivots)
        for (int32_t v : *params.pivots)
          if (v >= 1 && v <= n && !taken[static_cast<size_t>(v)]) {
            taken[static_cast<size_t>(v)] = 1;
            g.pivots.push_back(v - 1);
          }
    } else {
      std::vector<int32_t> perm;
      RandomPermutation(perm, n, random);
      const int32_t k = std::min(params.count, n);
      for (int32_t i = 1; i <= k; ++i) g.pivots.push_back(perm[static_cast<size_t>(i)] - 1);
    }
    // A network of fewer vertices than the least count has too few pivots too.
    if (static_cast<int32_t>(g.pivots.size()) < least) {
      out.message = few;
      return out;
    }
    groups.push_back(std::move(g));
  } else {
    if (params.count < least) {
      out.message = few;
      return out;
    }
    CanonicalBySize(comp, comp, n);
    std::vector<int32_t> order;
    SortVerticesByCluster(comp, order, n);
    groups.resize(static_cast<size_t>(K));
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = order[static_cast<size_t>(i)];
      Group& g = groups[static_cast<size_t>(comp[static_cast<size_t>(v)] - 1)];
      local[static_cast<size_t>(v)] = static_cast<int32_t>(g.members.size());
      g.members.push_back(v);
    }
    for (Group& g : groups) {
      const int32_t s = static_cast<int32_t>(g.members.size());
      if (s < 5) continue;
      std::vector<int32_t> perm;
      RandomPermutation(perm, s, random);
      const int32_t k = std::min(params.count, s);
      for (int32_t i = 1; i <= k; ++i) g.pivots.push_back(perm[static_cast<size_t>(i)] - 1);
    }
  }
  for (const Group& g : groups)
    if (g.members.size() >= 5 && !DistancesFit(static_cast<int64_t>(g.members.size()),
                                               static_cast<int64_t>(g.pivots.size()))) {
      out.message = kPivotMdsTooLarge;
      return out;
    }

  out.ran = true;
  const auto index = Adjacency(N);
  for (const Group& g : groups) {
    if (g.pivots.empty()) {
      PlaceSmall(g.members, c);
      continue;
    }
    if (!LayOutGroup(*index, g, local, params, c)) {
      out.ran = false;
      out.stopped = true;
      return out;
    }
    NormalizeMembers(g.members, c, params.is3D);
  }
  if (groups.size() == 1) return out;
  TileComponents(N, c, 2);
  if (params.is3D) {
    // Each component's depth scaled like its tile.
    double M = 0;
    for (int32_t v : groups[0].members) M = std::max(M, c[static_cast<size_t>(v)].x);
    const double root1 = std::sqrt(static_cast<double>(groups[0].members.size()));
    for (const Group& g : groups) {
      const double root = std::sqrt(static_cast<double>(g.members.size()));
      for (int32_t v : g.members) {
        double& z = c[static_cast<size_t>(v)].z;
        z = root * (z - 0.5) * M / root1 + 0.5;
      }
    }
  }
  return out;
}

}  // namespace omrex
