/*
 * Builds or alters networks from one class number per vertex. Removal makes two passes: a
 * predicate marks lines while the list is walked, and one purge then drops them, so the walk never
 * meets a list that is changing under it. Orientation splits the edges first and then uses the
 * same removal. For the 2-mode network only the class values are worked out here, and the caller
 * makes the network.
 */
#include "clustering/partition_transforms.h"

#include <algorithm>

#include "model/core/intervals.h"
#include "model/core/memory_status.h"
#include "model/core/network.h"

namespace omrex {
namespace {

size_t At(int32_t v) { return static_cast<size_t>(v); }

// Marks 0 on the lines to go and purges them.
template <class Goes>
void RemoveLines(net1& M, Goes&& goes) {
  bool any = false;
  ForEachLine(&M, [&](linesp l) {
    if (goes(*l)) {
      l->k = 0;
      any = true;
    }
  });
  if (any) PurgeMarkedLines(&M, 1);
}

}  // namespace

kaz IdentifyByPartition(const net1& N, std::span<const int32_t> classes, NetworkRoll into) {
  const int32_t n = N.dimen;
  int32_t k = 1;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t c = classes[At(v)];
    if (c < 1 || c > n) return nullptr;
    k = std::max(k, c);
  }
  kaz R = nullptr;
  NewNetworkIn(into, R, k, 0);
  ClearNetworkArrays(R);
  R->mulnet = N.mulnet;
  // Gives classes without members a record; k is at most n, so N.vd[c] exists for each of them.
  for (int32_t c = 1; c <= k; ++c) SetVertexData(R, c, N.vd[At(c)]);
  // Runs downwards so that the lowest vertex writes last and wins: with classes 2, 1, 2 vertex 3
  // fills class 2 first and vertex 1 then replaces it.
  for (int32_t v = n; v >= 1; --v) SetVertexData(R, classes[At(v)], N.vd[At(v)]);
  ForEachLine(&N, [&](linesp l) {
    int32_t t = 0, h = 0;
    ArcEnds(l, t, h);
    AddLine(R, {.from = classes[At(t)],
                .to = classes[At(h)],
                .mark = -static_cast<int32_t>(l->k),
                .relation = l->nnum,
                .value = l->val,
                .edge = l->edge,
                .labelRecord = l->opis});
  });
  return R;
}

void RemoveLinesByPartition(net1& M, std::span<const int32_t> classes,
                            const PartitionLineRemovalParams& p) {
  const IntervalList list(p.list);
  RemoveLines(M, [&](const lines& l) {
    int32_t t = 0, h = 0;
    ArcEnds(&l, t, h);
    const int32_t x = classes[At(t)], y = classes[At(h)];
    switch (p.kind) {
      case PartitionLineRemoval::InsideListed: return x == y && list.Contains(x);
      case PartitionLineRemoval::Between: return x != y;
      case PartitionLineRemoval::ArcsAToB: return !l.edge && x == p.a && y == p.b;
      case PartitionLineRemoval::EdgesAB:
        return l.edge && ((x == p.a && y == p.b) || (x == p.b && y == p.a));
    }
    return false;
  });
}

void OrientByPartition(net1& M, std::span<const int32_t> classes, bool lowerToHigher,
                       bool deleteInside) {
  // Must come before the removal: an edge between classes 1 and 3 has to be two arcs before 3 to 1
  // can go and 1 to 3 stay.
  SplitEdgesIntoArcs(&M, true);
  RemoveLines(M, [&](const lines& l) {
    int32_t t = 0, h = 0;
    ArcEnds(&l, t, h);
    const int32_t x = classes[At(t)], y = classes[At(h)];
    return (lowerToHigher ? y < x : x < y) || (deleteInside && x == y);
  });
}

ClassVertices PartitionClassVertices(std::span<const int32_t> classes, int32_t m, bool existingOnly) {
  ClassVertices r;
  if (existingOnly) {
    r.values.assign(classes.begin() + 1, classes.begin() + m + 1);
    std::sort(r.values.begin(), r.values.end());
    r.values.erase(std::unique(r.values.begin(), r.values.end()), r.values.end());
  } else {
    // 64 bits keep largest + 1 and m + largest + 1 from overflowing when a class is near the
    // int32_t maximum.
    int64_t largest = 0;
    for (int32_t v = 1; v <= m; ++v) {
      if (classes[At(v)] < 0) {
        r.refused = true;
        return r;
      }
      largest = std::max<int64_t>(largest, classes[At(v)]);
    }
    // A vertex costs its data record and its places in the arrays.
    constexpr int64_t kVertexBytes = sizeof(datav) + 2 * sizeof(void*);
    const int64_t fits = CountThatFits(AvailableMemory(), kVertexBytes);
    // A negative fits sets no limit. The test stands before the resize, so a huge class number is
    // refused without allocating its values.
    if (!ValidDimension(m + largest + 1) || (fits >= 0 && largest + 1 > fits)) {
      r.refused = true;
      return r;
    }
    r.values.resize(At(static_cast<int32_t>(largest)) + 1);
    // Value 0 gets a class vertex too, so classes up to 3 give four values, 0 to 3.
    for (int32_t v = 0; v <= largest; ++v) r.values[At(v)] = v;
  }
  if (!ValidDimension(static_cast<int64_t>(m) + static_cast<int64_t>(r.values.size()))) r.refused = true;
  return r;
}

}  // namespace omrex
