// Makes class vectors for the vertices of a network, from their texts, their mode, a pattern or
// the lines around given start classes, and renumbers vertices to bring linked ones close
// together. The vectors are indexed by vertex number from 1, with slot 0 unused, and a start
// vector needs at least dimen + 1 entries. Functions that spread or average along lines take the
// neighbours that mode selects and work on a copy of the start. The width macro must stand before
// pcre2.h, where it selects the 8-bit functions.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "clustering/property_partitions.h"

#include <pcre2.h>

#include <algorithm>
#include <deque>
#include <numeric>
#include <unordered_map>

#include "analysis/degrees.h"
#include "model/core/adjacency_index.h"
#include "model/core/network.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

size_t At(int32_t v) { return static_cast<size_t>(v); }

// Classes in the order of the texts: the vertices sorted by text, each text one class.
template <class Text>
std::vector<int32_t> PartitionByText(const net1& N, Text&& text) {
  const int32_t n = N.dimen;
  std::vector<int32_t> order(At(n));
  std::iota(order.begin(), order.end(), 1);
  // Equal texts may come out in any order, as they get one number anyway. Texts b, a, b sort as
  // vertices 2, 1, 3 and give classes 2, 1, 2.
  std::sort(order.begin(), order.end(),
            [&](int32_t a, int32_t b) { return text(a) < text(b); });
  std::vector<int32_t> part(At(n) + 1, 0);
  int32_t k = 0;
  for (size_t i = 0; i < order.size(); ++i) {
    if (i == 0 || text(order[i]) != text(order[i - 1])) ++k;
    part[At(order[i])] = k;
  }
  return part;
}

}  // namespace

std::vector<int32_t> PartitionByLabels(const net1& N) {
  // Static, so that the lambda can return a reference to it; vertices without a record share this
  // text and so one class.
  static const std::string kNone;
  return PartitionByText(N, [&](int32_t v) -> const std::string& {
    const datav* d = N.vd[At(v)];
    return d ? d->id : kNone;
  });
}

std::vector<int32_t> PartitionByDescriptions(const net1& N) {
  static const std::string kNone;
  return PartitionByText(N, [&](int32_t v) -> const std::string& {
    const datav* d = N.vd[At(v)];
    return d && d->opis ? *d->opis : kNone;
  });
}

std::vector<int32_t> PartitionTwoModes(const net1& N) {
  std::vector<int32_t> part(At(N.dimen) + 1, 0);
  // With 5 vertices and dimen2 = 2 the classes are 1 1 2 2 2.
  for (int32_t v = 1; v <= N.dimen; ++v) part[At(v)] = v <= N.dimen2 ? 1 : 2;
  return part;
}

std::string RegexCompileError(std::string_view pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  // The length is passed, so the pattern needs no terminating zero. The compiled code serves only
  // as a test and is freed at once.
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                   PCRE2_UTF | PCRE2_MATCH_INVALID_UTF, &error, &offset, nullptr);
  if (code) {
    pcre2_code_free(code);
    return "";
  }
  PCRE2_UCHAR text[256];
  if (pcre2_get_error_message(error, text, sizeof text) < 0) return "invalid pattern";
  return std::string(reinterpret_cast<const char*>(text)) + " at offset " +
         std::to_string(offset);
}

std::vector<int32_t> PartitionByRegExp(const net1& N, std::string_view pattern) {
  std::vector<int32_t> part(At(N.dimen) + 1, 0);
  for (int32_t v = 1; v <= N.dimen; ++v) {
    const datav* d = N.vd[At(v)];
    part[At(v)] = RegExpMatches(d ? d->id : std::string(), pattern) ? 1 : 0;
  }
  return part;
}

std::vector<int32_t> GreedyPartition(const net1& N, std::span<const int32_t> start, int32_t depth,
                                     uint8_t mode) {
  const int32_t n = N.dimen;
  const auto A = Adjacency(N);
  std::vector<int32_t> part(start.begin(), start.begin() + n + 1);
  // Class value -> the class it was merged into (absent: itself).
  std::unordered_map<int32_t, int32_t> parent;
  // Follows the merges to the class that now stands for c, then points the links on the way
  // straight at it to keep later lookups short. Class 0 is never merged, so it stays 0.
  auto find = [&](int32_t c) {
    int32_t root = c;
    for (auto it = parent.find(root); it != parent.end(); it = parent.find(root)) root = it->second;
    while (c != root) {
      auto it = parent.find(c);
      c = it->second;
      it->second = root;
    }
    return root;
  };
  for (int32_t pass = 0; pass < depth; ++pass) {
    // Only vertices with a class at the start of a pass spread it: in the chain 1-2-3 with class 5
    // on vertex 1, followed from 1 to 3, the first pass reaches 2 and the second 3.
    const std::vector<int32_t> snapshot = part;
    bool changed = false;
    for (int32_t j = 1; j <= n; ++j) {
      if (snapshot[At(j)] == 0) continue;
      A->forEach(j, mode, [&](const AdjacencyEntry& e) {
        const int32_t w = e.other();
        const int32_t mine = find(part[At(j)]);
        const int32_t theirs = find(part[At(w)]);
        if (theirs == 0) {
          part[At(w)] = mine;
          changed = true;
        } else if (theirs != mine) {
          // Both are roots and differ, so no cycle can arise. The whole class of j takes the
          // neighbour's number: 5 meeting 7 becomes 7.
          parent[mine] = theirs;
          changed = true;
        }
      });
    }
    // Merges must be written into the vector before the map is cleared, or they would be lost.
    for (int32_t v = 1; v <= n; ++v) part[At(v)] = find(part[At(v)]);
    parent.clear();
    if (!changed) break;
  }
  return part;
}

std::vector<int32_t> InfluencePartition(const net1& N, std::span<const int32_t> start, uint8_t mode) {
  const int32_t n = N.dimen;
  const auto A = Adjacency(N);
  std::vector<int32_t> part(start.begin(), start.begin() + n + 1);
  std::vector<int32_t> seeds;
  for (int32_t v = 1; v <= n; ++v)
    if (part[At(v)] >= 1) seeds.push_back(v);
  // Larger classes start first and the queue keeps that order at each distance, so a vertex
  // equally far from classes 2 and 3 gets 3, while a nearer seed wins whatever its class.
  std::stable_sort(seeds.begin(), seeds.end(),
                   [&](int32_t a, int32_t b) { return part[At(a)] > part[At(b)]; });
  std::deque<int32_t> queue(seeds.begin(), seeds.end());
  while (!queue.empty()) {
    const int32_t v = queue.front();
    queue.pop_front();
    A->forEach(v, mode, [&](const AdjacencyEntry& e) {
      const int32_t w = e.other();
      // A vertex is filled and queued at most once, which ends the loop; those not reached stay 0.
      if (part[At(w)] != 0) return;
      part[At(w)] = part[At(v)];
      queue.push_back(w);
    });
  }
  return part;
}

double REnumerationValue(const net1& N, std::span<const int32_t> position) {
  double sum = 0;
  ForEachLine(&N, [&](linesp l) {
    // Positions 2 and 5 add 9; line values play no part.
    const double d = static_cast<double>(position[At(l->i)]) - position[At(l->j)];
    sum += d * d;
  });
  return sum;
}

REnumerationResult REnumerate(const net1& N, std::span<const int32_t> start, int32_t steps,
                              bool weighted, uint8_t mode,
                              const std::function<void(const REnumerationStep&)>& stepDone) {
  const int32_t n = N.dimen;
  const auto A = Adjacency(N);
  REnumerationResult r;
  r.permutation.assign(start.begin(), start.begin() + n + 1);
  std::vector<int32_t> degree(At(n) + 1, 0);
  DegreesInt(N, degree, ModeAll);
  double value = REnumerationValue(N, r.permutation);
  r.startValue = value;
  double previous = RealInfinity;
  int32_t step = 0;
  std::vector<double> s(At(n) + 1, 0);
  std::vector<int32_t> order(At(n));
  // The step that fails to lower the sum is still kept in the result. On the path 1-2-3,
  // unweighted with all neighbours, positions 1, 3, 2 give 5; the means 2, 2, 2.5 lead to
  // positions 1, 2, 3 and 2, and a second step gives 2 again and ends the loop.
  while (step < steps && previous > value) {
    previous = value;
    for (int32_t i = 1; i <= n; ++i) {
      const double pi = r.permutation[At(i)];
      double num = weighted ? degree[At(i)] * pi : pi;
      double den = weighted ? degree[At(i)] : 1;
      A->forEach(i, mode, [&](const AdjacencyEntry& e) {
        const int32_t w = e.other();
        num += weighted ? static_cast<double>(degree[At(w)]) * r.permutation[At(w)]
                        : r.permutation[At(w)];
        den += weighted ? degree[At(w)] : 1;
      });
      // A weighted vertex whose degrees sum to 0 would divide 0 by 0; it gets 0 and sorts to the
      // front.
      s[At(i)] = weighted && !(den > 0) ? 0 : num / den;
    }
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return s[At(a)] < s[At(b)]; });
    // Positions change only after all the means are taken, so each mean in a step rests on the
    // same numbering.
    for (int32_t k = 0; k < n; ++k) r.permutation[At(order[At(k)])] = k + 1;
    value = REnumerationValue(N, r.permutation);
    ++step;
    if (stepDone) stepDone({step, value});
  }
  r.last = {step, value};
  return r;
}

}  // namespace omrex
