// Genetic structure of an acyclic network read as a pedigree (lines from parents to
// children): the first vertices carry the gene of their class in a partition, every other
// vertex inherits the mean share of its parents. The command is in genetic_commands.cpp.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

struct GeneticResult {
  // The genes: the distinct positive classes of the first vertices (those without input
  // lines), in the order of the lowest-numbered first vertex of each, and the share of each
  // gene at every vertex (1-based): 1 at its founders, 0 at the other first vertices, the
  // mean over the input lines elsewhere (a parent joined by two lines counts twice).
  std::vector<int32_t> classes;
  std::vector<std::vector<double>> shares;
  // Per vertex the gene of the largest share (ties to the earlier gene) and that share; 0
  // and 0 where no gene has a positive share.
  std::vector<int32_t> dominant;
  std::vector<double> dominantShare;
};

// The number of genes classes gives on N: the distinct positive classes of the vertices
// without input lines.
int32_t CountGenes(const net1& N, std::span<const int32_t> classes);

// The genetic structure of N with the partition values classes[1..n]. False when N is not
// acyclic. Cost: genes x (vertices + lines).
bool ComputeGeneticStructure(const net1& N, std::span<const int32_t> classes, GeneticResult& r);

}  // namespace omrex
