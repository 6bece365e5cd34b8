/*
 * Spreads class labels from the vertices without input lines down an acyclic network as fractional
 * shares. FirstVertexClasses finds these founders and Genes lists their distinct positive classes;
 * ComputeGeneticStructure then walks the vertices in topological order once per gene and finally
 * compares the genes at each vertex. CountGenes runs the first two steps alone, so it does not
 * test whether the network is acyclic.
 */
#include "analysis/genetic.h"

#include <unordered_set>

#include "analysis/acyclic.h"
#include "model/core/adjacency_index.h"

namespace omrex {

namespace {

// The class of every first vertex, 0 for the others.
std::vector<int32_t> FirstVertexClasses(const AdjacencyIndex& index, std::span<const int32_t> classes) {
  const int32_t n = index.vertices();
  // Entry 0 stays unused, and a founder past the end of classes keeps 0, which Genes takes as
  // carrying no gene.
  std::vector<int32_t> first(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n && static_cast<size_t>(v) < classes.size(); ++v)
    if (index.degree(v, ModeIn) == 0) first[v] = classes[v];
  return first;
}

// The genes in the order of their lowest-numbered founder.
std::vector<int32_t> Genes(const std::vector<int32_t>& first) {
  std::vector<int32_t> genes;
  std::unordered_set<int32_t> seen;
  for (size_t v = 1; v < first.size(); ++v)
    if (first[v] > 0 && seen.insert(first[v]).second) genes.push_back(first[v]);
  return genes;
}

}  // namespace

int32_t CountGenes(const net1& N, std::span<const int32_t> classes) {
  return static_cast<int32_t>(Genes(FirstVertexClasses(*Adjacency(N), classes)).size());
}

bool ComputeGeneticStructure(const net1& N, std::span<const int32_t> classes, GeneticResult& r) {
  std::vector<int32_t> order;
  // This exit comes before the first write to r, so on failure the caller's result is unchanged.
  if (!TopologicalSortOk(N, order)) return false;
  const int32_t n = N.dimen;
  const size_t size = static_cast<size_t>(n) + 1;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const std::vector<int32_t> first = FirstVertexClasses(*index, classes);
  r.classes = Genes(first);
  r.shares.assign(r.classes.size(), {});
  for (size_t g = 0; g < r.classes.size(); ++g) {
    const int32_t c = r.classes[g];
    std::vector<double>& G = r.shares[g];
    G.assign(size, 0.0);
    // Parents precede their children in the order, so their shares are final.
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = order[i];
      // c is positive, so only founders can match; a founder of another class fits neither branch
      // and keeps its 0.
      if (first[v] == c) {
        G[v] = 1.0;
      } else if (index->degree(v, ModeIn) > 0) {
        double sum = 0.0;
        int64_t count = 0;
        index->forEach(v, ModeIn, [&](const AdjacencyEntry& e) {
          sum += G[e.other()];
          ++count;
        });
        // With parent shares 1 and 0 and two lines from the first parent, this gives 2 / 3.
        G[v] = sum / static_cast<double>(count);
      }
    }
  }
  r.dominant.assign(size, 0);
  r.dominantShare.assign(size, 0.0);
  for (int32_t v = 1; v <= n && !r.shares.empty(); ++v) {
    size_t best = 0;
    for (size_t g = 1; g < r.shares.size(); ++g)
      if (r.shares[g][v] > r.shares[best][v]) best = g;
    // Skipping here leaves the 0 and 0 set above, for example at a descendant of class 0 founders
    // only.
    if (r.shares[best][v] <= 0) continue;
    r.dominant[v] = r.classes[best];
    r.dominantShare[v] = r.shares[best][v];
  }
  return true;
}

}  // namespace omrex
