// Writes, as JSON for clustering2_interop_check.py, what the hierarchical clusterings find on
// random complete dissimilarity networks with distinct values (the merge heights of every
// method and the cophenetic dissimilarity of every pair; the heights of the relational
// constraint clustering, strategy Tolerant), the merges of the constraint clustering on
// sparse random networks, the core of the tree reduction, the network drawing its tree
// hierarchy, the final network of the symmetric-acyclic decomposition, and dendrogram
// pictures for Ghostscript (labels with parentheses and backslashes, all heights equal).
//
// usage: clustering2_interop_driver DIRECTORY   (writes DIRECTORY/results.json and *.eps)
#include <algorithm>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clustering/hierarchical.h"
#include "clustering/hierarchical_commands.h"
#include "clustering/hierarchy_transforms.h"
#include "clustering/hierarchy_transforms_commands.h"
#include "clustering/relational_constraint.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace {

using namespace omrex;

std::string Num(double x) { return RealStr(x, 0, 12); }

// Writes the entries from index from onward as a JSON array, floating-point ones through Num; a
// vector with nothing from there on gives "[]".
template <class T>
std::string List(const std::vector<T>& v, size_t from = 0) {
  std::string out = "[";
  for (size_t k = from; k < v.size(); ++k) {
    if (k > from) out += ", ";
    if constexpr (std::is_floating_point_v<T>)
      out += Num(v[k]);
    else
      out += std::to_string(v[k]);
  }
  return out + "]";
}

// A complete undirected network of n items with distinct dissimilarities in (1, 100).
kaz Complete(int32_t n, std::mt19937& rng, std::vector<double>& condensed) {
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  // Holds the values in thousandths, because whole numbers compare exactly. Draws run from 1000 to
  // 99999 and are repeated until unused, so n must give no more than 99000 pairs; the largest n
  // here, 24, gives 276.
  std::set<int64_t> used;
  condensed.clear();
  for (int32_t i = 1; i <= n; ++i)
    for (int32_t j = i + 1; j <= n; ++j) {
      int64_t v;
      do v = 1000 + static_cast<int64_t>(rng() % 99000); while (!used.insert(v).second);
      // Pairs are appended row by row, (1,2), (1,3) and so on, the same order in which Cophenetic
      // returns its values.
      condensed.push_back(static_cast<double>(v) / 1000.0);
      AddLine(N, {.from = i, .to = j, .value = static_cast<double>(v) / 1000.0, .edge = true});
    }
  return N;
}

// The cophenetic dissimilarity of every pair i < j (row by row) from the merges.
std::vector<double> Cophenetic(const std::vector<HierarchicalMerge>& merges, int32_t n) {
  // members[k] collects the items of the cluster made by merge k; entry 0 is unused, as the merges
  // are read from index 1.
  std::vector<std::vector<int32_t>> members(merges.size());
  std::vector<double> c(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
  // An id from kMergedClusterBase up stands for the result of an earlier merge, a smaller one for
  // a single item. Merges must therefore refer only to merges before them, whose members are
  // already filled in.
  auto of = [&](int32_t id) {
    return id >= kMergedClusterBase ? members[static_cast<size_t>(id - kMergedClusterBase)]
                                    : std::vector<int32_t>{id};
  };
  for (size_t k = 1; k < merges.size(); ++k) {
    const std::vector<int32_t> a = of(merges[k].left), b = of(merges[k].right);
    // A pair split between the two sides meets for the first time in this merge, so its height is
    // the pair's value. If 1 and 2 join at 3 and item 3 joins them at 7, the result is 3, 7, 7.
    for (int32_t x : a)
      for (int32_t y : b)
        c[static_cast<size_t>(x - 1) * n + static_cast<size_t>(y - 1)] =
            c[static_cast<size_t>(y - 1) * n + static_cast<size_t>(x - 1)] = merges[k].height;
    members[k] = a;
    members[k].insert(members[k].end(), b.begin(), b.end());
  }
  std::vector<double> out;
  for (int32_t i = 0; i < n; ++i)
    for (int32_t j = i + 1; j < n; ++j) out.push_back(c[static_cast<size_t>(i) * n + static_cast<size_t>(j)]);
  return out;
}

// Writes only the two end vertices, so neither the values nor the difference between edges and
// arcs reach the file.
std::string Lines(const net1* N) {
  std::string out = "[";
  bool first = true;
  ForEachLine(N, [&](const lines* l) {
    int32_t a = l->i, b = l->j;
    // Edges keep their stored order; an arc whose smer is false is written as j, i.
    if (!l->edge && !l->smer) std::swap(a, b);
    out += std::string(first ? "" : ", ") + "[" + std::to_string(a) + ", " + std::to_string(b) + "]";
    first = false;
  });
  return out + "]";
}

// Draws until m different lines are made, leaving out loops and repeats. The loop ends only if
// that many pairs exist: for edges on 40 vertices there are 780, and at most 55 are asked for.
kaz RandomNetwork(int32_t n, int32_t m, bool edges, bool symmetricPairs, std::mt19937& rng) {
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  std::set<std::pair<int, int>> seen;
  int32_t made = 0;
  while (made < m) {
    int a = static_cast<int>(rng() % n) + 1, b = static_cast<int>(rng() % n) + 1;
    if (a == b) continue;
    // Ordering the ends of an edge makes 5-2 and 2-5 the same entry in seen.
    if (edges && a > b) std::swap(a, b);
    if (!seen.insert({a, b}).second) continue;
    AddLine(N, {.from = a, .to = b, .value = 1.0 + static_cast<double>(rng() % 1000), .edge = edges});
    // About one arc in four also gets its opposite, unless that arc exists already. The draw is
    // tested before the insert, so seen is not marked for an arc that is not added; the extra arc
    // does not count towards m.
    if (symmetricPairs && !edges && rng() % 4 == 0 && seen.insert({b, a}).second)
      AddLine(N, {.from = b, .to = a, .value = 1.0, .edge = false});
    ++made;
  }
  return N;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string dir = argv[1];
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  std::mt19937 rng(20261213);
  // The directory must exist beforehand, as opening a file stream does not create it.
  std::ofstream json(dir + "/results.json");
  json << "{\"complete\": [";
  // Five complete networks of 8, 12, 16, 20 and 24 items, each clustered by all six methods and
  // then by the three constraint linkages.
  for (int c = 0; c < 5; ++c) {
    const int32_t n = 8 + 4 * c;
    std::vector<double> condensed;
    kaz N = Complete(n, rng, condensed);
    json << (c ? ",\n" : "\n") << "{\"n\": " << n << ", \"d\": " << List(condensed);
    for (int m = 1; m <= 6; ++m) {
      const auto method = static_cast<HierarchicalMethod>(m);
      DissimilarityTriangle D(n, method);
      FillDissimilarities(*N, D);
      // The check for distinct line values is made for Minimum only; the other methods are passed
      // false.
      const bool distinct = method == HierarchicalMethod::Minimum && DistinctLineValues(*N);
      const auto merges = ClusterHierarchically(D, method, {}, distinct);
      std::vector<double> h;
      for (size_t k = 1; k < merges.size(); ++k) h.push_back(merges[k].height);
      json << ", \"m" << m << "\": {\"heights\": " << List(h) << ", \"cophenetic\": " << List(Cophenetic(merges, n)) << "}";
    }
    for (int l = 1; l <= 3; ++l) {
      const RelationalConstraintTree t = ClusterWithRelationalConstraint(
          *N, {.undirected = true, .linkage = static_cast<ConstraintLinkage>(l),
               .strategy = ConstraintStrategy::Tolerant});
      std::vector<double> h;
      // Entries up to n are skipped, and a negative height is left out as no merge.
      for (size_t x = static_cast<size_t>(n) + 1; x < t.height.size(); ++x)
        if (t.height[x] >= 0) h.push_back(t.height[x]);
      json << ", \"constraint" << l << "\": " << List(h);
    }
    json << "}";
  }
  json << "],\n\"sparse\": [";
  for (int c = 0; c < 6; ++c) {
    const int32_t n = 40;
    kaz N = RandomNetwork(n, 25 + 6 * c, true, false, rng);
    json << (c ? ",\n" : "\n") << "{\"n\": " << n << ", \"lines\": " << Lines(N);
    // The three linkages share one strategy per network, 1 + c % 3, so the six networks go through
    // strategies 1, 2, 3 twice.
    for (int l = 1; l <= 3; ++l) {
      const RelationalConstraintTree t = ClusterWithRelationalConstraint(
          *N, {.undirected = true, .linkage = static_cast<ConstraintLinkage>(l),
               .strategy = static_cast<ConstraintStrategy>(1 + c % 3)});
      int32_t merges = 0;
      for (size_t x = static_cast<size_t>(n) + 1; x < t.height.size(); ++x) merges += t.height[x] >= 0;
      json << ", \"merges" << l << "\": " << merges;
    }
    // The reduction's core (as input numbers) and the network of its tree.
    const TreeReduction r = ReduceTrees(*N);
    std::vector<int32_t> core;
    for (int32_t v = 1; v <= n; ++v)
      if (r.core[static_cast<size_t>(v)]) core.push_back(v);
    json << ", \"core\": " << List(core);
    // ReduceTrees was given N directly, but the two commands that follow take no network, so N is
    // made current first. The tree's network is then read from CurrentNetwork, which is why their
    // order matters.
    CurrentNetwork = N;
    ReduceHierarchy();
    HierarchyToNetwork(false, nullptr);
    json << ", \"treeNetwork\": {\"n\": " << CurrentNetwork->dimen << ", \"lines\": " << Lines(CurrentNetwork) << "}";
    // The decomposition of a directed network with some opposite pairs.
    kaz D = RandomNetwork(25, 30 + 5 * c, false, true, rng);
    // The decomposition works on the current network too, and whatever is current afterwards is
    // written along with its return value.
    CurrentNetwork = D;
    const bool shrunk = SymmetricAcyclicDecomposition();
    json << ", \"decomposition\": {\"shrunk\": " << (shrunk ? "true" : "false") << ", \"n\": "
         << CurrentNetwork->dimen << ", \"lines\": " << Lines(CurrentNetwork) << "}}";
  }
  json << "],\n\"eps\": [";
  // Dendrograms: labels with ( ) \ and a flat one (every height 0).
  std::vector<double> condensed;
  kaz N = Complete(9, rng, condensed);
  N->vd[2]->id = "a(b";
  N->vd[5]->id = "c\\";
  N->vd[7]->id = "x) (y\\\\";
  int files = 0;
  for (int m = 1; m <= 6; ++m) {
    // Set again for each method, so that every dendrogram starts from the labelled network
    // whatever the command before left current.
    CurrentNetwork = N;
    const std::string name = dir + "/hiercl" + std::to_string(m) + ".eps";
    HierarchicalClustering({static_cast<HierarchicalMethod>(m), name, 1 + m % 2, {}});
    json << (files++ ? ", " : "") << "\"" << name << "\"";
  }
  // Five vertices without any line, so nothing tells one pair from another.
  CreateNetwork(CurrentNetwork, 5, 0);
  const std::string flat = dir + "/flat.eps";
  HierarchicalClustering({HierarchicalMethod::Average, flat, 1, {}});
  // The comma needs no test because six names are already in the list; this also closes the object
  // opened with "complete".
  json << ", \"" << flat << "\"]}\n";
  return 0;
}
