// Traversal (citation) weights of an acyclic network: how many counted source-to-sink paths
// run through each arc and each vertex, by one of three counting methods and one of four
// normalisations. The command around it is in citation_commands.cpp.
//
// The counts are kept in the 80-bit extended real type, so that they stay finite long after
// a double would overflow (a chain of k diamonds has 2^k paths; a double ends near k = 1024,
// the extended type near k = 16384); the weights are rounded to doubles at the end.
// Cost: linear in vertices plus lines (a topological order, one pass forwards and one
// backwards over it, one pass over the lines).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// The counting method; its code is the number the log line carries.
enum class CitationMethod : uint8_t { SPC = 0, SPLC = 1, SPNP = 2 };
// The normalisation of the weights; its code is the number the log line carries.
enum class WeightNormalization : uint8_t { Flow = 0, Logarithmic = 1, None = 2, Max = 3 };

struct CitationParams {
  CitationMethod method = CitationMethod::SPC;
  WeightNormalization normalization = WeightNormalization::Flow;
  // Called with the percentage done: in the forward pass at every millionth position of
  // the order (0 to 50 per cent), in the backward pass at every hundred-thousandth (50 to
  // 100). May be empty.
  std::function<void(double percent)> progress;
};

struct CitationResult {
  // in[v]: the counted paths ending at v (forward pass); out[v]: the counted paths leaving
  // v (backward pass); both 1-based and including the seeds.
  std::vector<long double> in, out;
  // The normalising total as counted (reported as "Flow = " before the codes without
  // flow normalisation set it to 1).
  long double flow = 0;
  // The weight of every line in network-ring order (oldest first) and of every vertex
  // (1-based).
  std::vector<double> lineWeights;
  std::vector<double> vertexWeights;
  // The maxima the Logarithmic and Max normalisations divided by (0 when not used or when
  // there was nothing to divide).
  long double lineMaximum = 0;
  long double vertexMaximum = 0;
};

// The traversal weights of N. False (r untouched but for partial counts) when N is not
// acyclic; an edge or a loop makes it cyclic.
//   SPC:  in(v) = paths from any source to v (1 at a source), out(v) = paths from v to any
//         sink (1 at a sink); flow = the source-to-sink paths.
//   SPLC: in(v) = paths ending at v from any vertex, the path of length 0 included;
//         out as SPC; flow = 1 + in summed over the sinks with in-lines.
//   SPNP: in as SPLC; out(v) = paths from v to any vertex, length 0 included;
//         flow = 1 + in summed over the vertices with lines.
// Weights of an arc from u to w and of a vertex v:
//   Flow          in(u) / flow x out(w)           in(v) / flow x out(v)   (0 when flow is 0)
//   Logarithmic   (log10 in(u) + log10 out(w)) / the maximum over arcs, the same for
//                 vertices (left undivided when the maximum is 0)
//   None          in(u) x out(w)                  in(v) x out(v)
//   Max           in(u) x out(w) / the maximum over arcs, the same for vertices
bool ComputeCitationWeights(const net1& N, const CitationParams& p, CitationResult& r);

}  // namespace omrex
