// Reductions of a network and the preprint transformation: vertices with exactly two lines
// bypassed (subdivisions; in a flow graph the design reduction of McCabe, which also merges
// parallel lines and removes redundant branches), vertices of low degree removed, and the
// strong components of an acyclic-to-be network replaced by their members and copies.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// Bypasses, in M itself, every vertex with exactly two lines of one relation number by an
// edge between their other ends (when those differ) valued with the sum of their values,
// pass after pass per relation number that occurs (ascending) until a pass changes
// nothing. The lines bypassed are removed. True when something changed.
bool ReduceSubdivisionsInPlace(net1& M);

// The design reduction of the flow graph M in place: vertices other than 1, n and those of
// class 1 in classes (1-based) passed straight through (one line in, one line out) are
// bypassed by an arc, loops at vertices of class 0 removed, parallel lines merged with
// their values added by merge (called when a pass bypasses nothing; it returns whether it
// removed a line), and redundant branches removed, until nothing changes.
bool ReduceMcCabeInPlace(net1& M, std::span<const int32_t> classes,
                         const std::function<bool(net1&)>& merge);

// The vertices of M with at least one line: 1, others 0 (1-based).
std::vector<int32_t> VerticesWithLines(const net1& M);

// Degree reduction: degrees in mode (0 in, 1 out, 2 all) of N; the candidates (all
// vertices, or those listed that lie in 1..n) whose degree is below k get class 0, every
// other vertex 1. Recursive: removing a vertex lowers the degrees of its neighbours, as
// long as some candidate falls below k (linear: each vertex is removed once).
std::vector<int32_t> DegreeReductionClasses(const net1& N, int32_t k, uint8_t mode, bool recursive,
                                            const std::vector<int32_t>* candidates);

// The strong components of at least 2 vertices of N, members ascending, in the order the
// components are numbered.
std::vector<std::vector<int32_t>> CyclicComponents(const net1& N);

}  // namespace omrex
