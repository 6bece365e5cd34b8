// Dissimilarities of two vertices from their neighbourhoods in a network (d1 to d6) and
// from the values that vectors give them (Euclidean, Manhattan, Canberra, (1 - cosine)/2).
//
// d1 to d4 compare the lines of u and v in a direction mode (0 in, 1 out, 2 all: in-lines
// and out-lines apart, an edge in both). A line of v whose other end is u stands for a line
// to v and a loop at v for a line to u, so that two adjacent vertices with no other
// neighbours count as equal. Lines are matched as multisets: each line of v takes at most
// one line of u to the same end not taken yet, so that common never exceeds either side
// and d2 to d4 lie in [0, 1] with multiple lines too. With `include`, u and v belong to
// their own neighbourhoods, and these two members are paired from the start (one pair per
// direction in mode 2).
//   common = the pairs, union = |N(u)| + the lines of v left unpaired
//   d1 = (union - common) / (D1 + D2)       D1 >= D2 the two largest degrees in the mode,
//                                           a line counted once at each end (in mode 2
//                                           d1 may exceed 1: N holds an edge twice)
//   d2 = 1 - common / union
//   d3 = (union - common) / (union + common)
//   d4 = max(|N(u)| - common, |N(v)| - common) / max(|N(u)|, |N(v)|)
// and, when union is 0, 0 for u = v and 1 otherwise.
// d5 and d6 compare the profiles a (sums of the values of lines into the vertex, by other
// end) and b (out of it), an edge in both, optionally each divided by its own total:
//   d5 = sqrt(sum over w != u, v of [(a_u[w] - a_v[w])^2 + (b_u[w] - b_v[w])^2]
//             + p (a_u[v] - a_v[u])^2 + p (a_u[u] - a_v[v])^2)
// and d6 the same with absolute differences in place of squares (the root is taken too).
//
// A comparer prepares u once (O(lines at u)) and compares it with any v in O(lines at v).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "model/core/records.h"

namespace omrex {

class AdjacencyIndex;

struct NeighbourDissimilarity {
  int32_t measure = 1;     // 1..6
  uint8_t mode = 2;        // d1-d4: 0 in, 1 out, 2 all; d5 and d6 always use all lines
  bool include = false;    // d1-d4: a vertex belongs to its own neighbourhood
  bool normalize = false;  // d5-d6: profiles divided by their totals
  int32_t p = 1;           // d5-d6: weight of the terms of the pair itself (asked 0..2)
};

class DissimilarityComparer {
 public:
  DissimilarityComparer(const net1& N, const NeighbourDissimilarity& params);
  // Makes u the vertex compared with.
  void Prepare(int32_t u);
  // The dissimilarity of the prepared vertex and v.
  double Compare(int32_t v);

 private:
  void Load(int32_t v, std::vector<double>& in, std::vector<double>& out,
            std::vector<int32_t>& touched) const;
  double CompareCounts(int32_t v);
  double CompareProfiles(int32_t v);

  std::shared_ptr<const AdjacencyIndex> A_;
  NeighbourDissimilarity params_;
  int32_t u_ = 0;
  double d12_ = 1;  // D1 + D2 for d1
  // d1-d4: the unpaired lines of u to each end (in-lines, out-lines), and their sizes.
  std::vector<int32_t> countIn_, countOut_;
  std::vector<int32_t> usedIn_, usedOut_;
  std::vector<int32_t> touchedU_, touchedV_;
  int64_t sizeU_ = 0;
  // d5-d6: the profiles of u and of the vertex compared.
  std::vector<double> aU_, bU_, aV_, bV_;
  std::vector<uint8_t> seen_;
};

// For every line of N (by line id, the slot of the line in N's pool; the vector spans
// the pool's slots) the dissimilarity of its two ends, each line valued once from its
// lower end; progress(percent of vertices done) is called after each vertex when given.
std::vector<double> LineDissimilarities(const net1& N, const NeighbourDissimilarity& params,
                                        const std::function<void(double)>& progress = {});

// The vector measures 7..10 of the ends of every line of N (by line id), over the vectors
// given (each 1-based with N.dimen values).
std::vector<double> VectorLineDissimilarities(const net1& N, int32_t measure,
                                              std::span<const std::span<const double>> vectors,
                                              const std::function<void(double)>& progress = {});

// Writes values (by line id, as the two routines above give them) into the lines of M,
// which is N or a copy of N with N's slot layout.
void SetLineValuesById(net1& M, std::span<const double> values);

}  // namespace omrex
