/*
 * Counts paths through an acyclic network and turns the counts into one weight per line and one
 * per vertex. A topological order comes first and decides whether the rest runs; the forward pass
 * over it fills r.in, the backward pass r.out, and the two counts at the ends of a line multiply
 * to its raw weight. The methods share these passes and differ in where a seed of 1 is placed and
 * in what is summed into the flow.
 */
#include "analysis/citation.h"

#include <cmath>

#include "analysis/acyclic.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"

namespace omrex {

bool ComputeCitationWeights(const net1& N, const CitationParams& p, CitationResult& r) {
  std::vector<int32_t> order;
  if (!TopologicalSortOk(N, order)) return false;
  const int32_t n = N.dimen;
  const std::shared_ptr<const AdjacencyIndex> index = Adjacency(N);
  const size_t size = static_cast<size_t>(n) + 1;
  std::vector<long double>& in = r.in;
  std::vector<long double>& out = r.out;
  in.assign(size, 0.0L);
  out.assign(size, 0.0L);
  const bool spc = p.method == CitationMethod::SPC;
  const bool spnp = p.method == CitationMethod::SPNP;
  // On the diamond 1-2-4, 1-3-4, SPC gives in = 1, 1, 1, 2 and flow 2; SPLC gives in = 1, 2, 2, 5
  // and flow 1 + 5 = 6; SPNP then adds in of vertices 1, 2 and 3, which makes 11.
  long double flow = spc ? 0.0L : 1.0L;
  auto progress = [&](int64_t part) {
    if (p.progress && n > 0) p.progress(static_cast<double>(part) / n * 100.0);
  };

  // Forward: paths ending at each vertex; the sinks' counts make the flow.
  for (int32_t pos = 1; pos <= n; ++pos) {
    const int32_t v = order[pos];
    const bool noIn = index->degree(v, ModeIn) == 0;
    if (!spc || noIn) in[v] += 1.0L;
    if (index->degree(v, ModeOut) == 0 && !noIn) flow += in[v];
    // Final at this point, because the order puts the predecessors of v before v.
    const long double count = in[v];
    index->forEach(v, ModeOut, [&](const AdjacencyEntry& e) { in[e.other()] += count; });
    if (pos % 1000000 == 0) progress(pos / 2);
  }
  // Backward: paths leaving each vertex.
  for (int32_t pos = n; pos >= 1; --pos) {
    const int32_t v = order[pos];
    if (spnp || index->degree(v, ModeOut) == 0) out[v] += 1.0L;
    const long double count = out[v];
    index->forEach(v, ModeIn, [&](const AdjacencyEntry& e) { out[e.other()] += count; });
    const int64_t done = static_cast<int64_t>(n) + 1 - pos;
    if (done % 100000 == 0) progress(done / 2 + n / 2);
  }
  if (spnp) {
    for (int32_t v = 1; v <= n; ++v)
      if (index->degree(v, ModeOut) > 0) flow += in[v];
  }
  // Stored before the flow may be replaced by 1 below, where the flow formula then yields the
  // plain product.
  r.flow = flow;

  const WeightNormalization code = p.normalization;
  const bool logarithmic = code == WeightNormalization::Logarithmic;
  if (code == WeightNormalization::None || code == WeightNormalization::Max) flow = 1.0L;
  // The weight before the division by a maximum.
  auto weight = [&](int32_t from, int32_t to) -> long double {
    // Counts are at least 1 here, so no logarithm is negative; a lone arc under SPC gives 0 + 0.
    if (logarithmic) return std::log10(in[from]) + std::log10(out[to]);
    if (flow == 0.0L) return 0.0L;
    // Dividing first keeps the intermediate value small where the product of two large counts
    // could overflow.
    return in[from] / flow * out[to];
  };
  const bool divide = logarithmic || code == WeightNormalization::Max;

  std::vector<long double> lineWeights;
  lineWeights.reserve(static_cast<size_t>(CountLines(&N)));
  long double maximum = 0.0L;
  ForEachLine(&N, [&](const lines* l) {
    int32_t tail = 0, head = 0;
    ArcEnds(l, tail, head);
    const long double w = weight(tail, head);
    if (w > maximum) maximum = w;
    lineWeights.push_back(w);
  });
  r.lineMaximum = divide ? maximum : 0.0L;
  r.lineWeights.resize(lineWeights.size());
  for (size_t k = 0; k < lineWeights.size(); ++k)
    r.lineWeights[k] =
        static_cast<double>(divide && maximum != 0.0L ? lineWeights[k] / maximum : lineWeights[k]);

  std::vector<long double> vertexWeights(size, 0.0L);
  // Vertices are divided by their own maximum, not by that of the lines.
  maximum = 0.0L;
  for (int32_t v = 1; v <= n; ++v) {
    vertexWeights[v] = weight(v, v);
    if (vertexWeights[v] > maximum) maximum = vertexWeights[v];
  }
  r.vertexMaximum = divide ? maximum : 0.0L;
  r.vertexWeights.assign(size, 0.0);
  for (int32_t v = 1; v <= n; ++v)
    r.vertexWeights[v] = static_cast<double>(
        divide && maximum != 0.0L ? vertexWeights[v] / maximum : vertexWeights[v]);
  return true;
}

}  // namespace omrex
