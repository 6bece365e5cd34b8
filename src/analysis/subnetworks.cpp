#include "analysis/subnetworks.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <thread>

#include "model/core/intervals.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/parallel.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

// The vertices of source that an array of n + 1 entries covers.
int32_t Covered(const net1& source, size_t entries) {
  return std::max(0, std::min(source.dimen, static_cast<int32_t>(std::max<size_t>(entries, 1) - 1)));
}

// A new network of the kept vertices with no lines yet.
kaz NewSubnetwork(const net1& source, NetworkRoll into, const KeptVertices& kept) {
  kaz R = nullptr;
  NewNetworkIn(into, R, kept.m, kept.dimen2);
  ClearNetworkArrays(R);
  R->mulnet = source.mulnet;
  return R;
}

// The lines of source whose two ends are kept, in the order of the line ring. When the
// ring follows the line pool, as after a network is read, the pool is walked instead, in
// consecutive stretches on every core: records that lie one after the other come in ahead
// from memory, and the new numbers of lines further on are asked for early. Each stretch
// checks that its lines follow one another in the ring, and the stretches that they join
// up; a ring that departs from the pool is walked as a ring.
// The kept lines, by line id, come in lists one after the other (a list per stretch): 4
// bytes a line while the new lines are made.
using KeptLists = std::vector<std::vector<uint32_t>>;

KeptLists KeptLines(const net1& source, const std::vector<int32_t>& number, int threads) {
  KeptLists kept;
  if (!source.l) return kept;
  const int32_t n = Covered(source, number.size());
  auto keep = [&](const lines* l) {
    return l->i >= 1 && l->j <= n && number[static_cast<size_t>(l->i)] != 0 &&
           number[static_cast<size_t>(l->j)] != 0;
  };
  struct Block {
    uint32_t firstId;
    const lines* records;
    uint32_t count;
  };
  std::vector<Block> blocks;
  size_t slots = 0;
  source.pool.forEachSegment([&](uint32_t firstId, const lines* records, uint32_t count) {
    if (count > 0) blocks.push_back({firstId, records, count});
    slots += count;
  });
  struct Stretch {
    size_t from = 0, to = 0;           // slots, counted over the blocks
    const lines* first = nullptr;      // its first live line
    const lines* next = nullptr;       // the ring successor of its last live line
    bool follows = true;
    std::vector<uint32_t> kept;
  };
  const size_t count = slots < (size_t{1} << 20)  ? 1
                       : threads > 0                ? static_cast<size_t>(threads)
                                                    : static_cast<size_t>(WorkerThreads(16));
  std::vector<Stretch> stretches(count);
  for (size_t t = 0; t < count; ++t) {
    stretches[t].from = slots * t / count;
    stretches[t].to = slots * (t + 1) / count;
  }
  auto walk = [&](Stretch& s) {
    size_t at = 0;  // the first slot of the block
    constexpr uint32_t kAhead = 16;
    for (const Block& block : blocks) {
      const size_t lo = std::max(s.from, at), hi = std::min(s.to, at + block.count);
      for (size_t slot = lo; slot < hi && s.follows; ++slot) {
        const size_t k = slot - at;
        if (k + kAhead < block.count) {
          const lines* ahead = block.records + k + kAhead;
          if (ahead->i >= 1 && ahead->j <= n) {
            __builtin_prefetch(&number[static_cast<size_t>(ahead->i)]);
            __builtin_prefetch(&number[static_cast<size_t>(ahead->j)]);
          }
        }
        const lines* l = block.records + k;
        if (l->i == 0) continue;  // a free record
        if (!s.first)
          s.first = l;
        else if (l != s.next)
          s.follows = false;
        s.next = l->nextl;
        if (keep(l)) s.kept.push_back(block.firstId + static_cast<uint32_t>(k));
      }
      at += block.count;
    }
  };
  OnThreads(static_cast<int>(count), [&](int t) { walk(stretches[static_cast<size_t>(t)]); });

  const lines* ringFirst = source.l->nextl;
  const lines* expected = ringFirst;
  bool follows = true;
  for (const Stretch& s : stretches) {
    follows = follows && s.follows;
    if (!s.first) continue;
    follows = follows && s.first == expected;
    expected = s.next;
  }
  if (follows && expected == ringFirst) {
    for (Stretch& s : stretches) kept.push_back(std::move(s.kept));
    return kept;
  }
  stretches.clear();
  kept.emplace_back();
  ForEachLine(&source, [&](const lines* l) {
    if (keep(l)) kept.back().push_back(source.pool.idOf(l));
  });
  return kept;
}

// Adds the kept lines to R between their new numbers. What adding a line reads and writes
// is brought in some lines ahead, in three steps: the new numbers of its ends, the ring
// heads of those in R, and the newest lines they name (a line record may lie across two
// cache lines). The pool prepares the memory of all the new lines at once.
void AddKeptLines(kaz R, const net1& source, KeptLists&& lists, const std::vector<int32_t>& number) {
  size_t total = 0;
  for (const std::vector<uint32_t>& kept : lists) total += kept.size();
  R->pool.reserve(total);
  auto write = [](const void* p) { __builtin_prefetch(p, 1, 3); };
  auto ends = [&](uint32_t id, int32_t& from, int32_t& to) {
    int32_t tail = 0, head = 0;
    ArcEnds(source.pool.at(id), tail, head);
    from = number[static_cast<size_t>(tail)];
    to = number[static_cast<size_t>(head)];
  };
  constexpr size_t kNumbersAhead = 24, kHeadsAhead = 16, kLinesAhead = 8;
  for (std::vector<uint32_t>& kept : lists) {
    const size_t size = kept.size();
    for (size_t k = 0; k < size; ++k) {
      int32_t from = 0, to = 0;
      if (k + kNumbersAhead < size) {
        const lines* ahead = source.pool.at(kept[k + kNumbersAhead]);
        __builtin_prefetch(&number[static_cast<size_t>(ahead->i)]);
        __builtin_prefetch(&number[static_cast<size_t>(ahead->j)]);
      }
      if (k + kHeadsAhead < size) {
        ends(kept[k + kHeadsAhead], from, to);
        write(&R->vl[static_cast<size_t>(from)]);
        write(&R->vl[static_cast<size_t>(to)]);
      }
      if (k + kLinesAhead < size) {
        ends(kept[k + kLinesAhead], from, to);
        for (int32_t v : {from, to})
          if (const lines* newest = R->vl[static_cast<size_t>(v)]) {
            write(newest);
            write(reinterpret_cast<const char*>(&newest->nextj) + sizeof(lines*) - 1);
          }
      }
      ends(kept[k], from, to);
      AddLine(R, LineLike(source.pool.at(kept[k]), from, to));
    }
    // The list is spent: its memory goes back while the new lines take theirs.
    std::vector<uint32_t>().swap(kept);
  }
  R->pool.trim();
}

// Each kept vertex's record: the source's own, or a copy whose description names the
// source vertex.
void PlaceVertexData(const net1& source, kaz R, const KeptVertices& kept, bool share) {
  for (int32_t v = Covered(source, kept.newNumber.size()); v >= 1; --v) {
    const int32_t w = kept.newNumber[static_cast<size_t>(v)];
    if (w == 0) continue;
    datav* old = static_cast<size_t>(v) < source.vd.size() ? source.vd[static_cast<size_t>(v)] : nullptr;
    if (share) {
      SetVertexData(R, w, old);
      continue;
    }
    datav* d = old ? NewVertexDataFrom(*old) : NewVertexData();
    d->opis = std::make_shared<std::string>("  " + IntStr(v));
    SetVertexData(R, w, d);
  }
}

}  // namespace

KeptVertices NumberKeptVertices(const net1& source, std::span<const uint8_t> keep) {
  KeptVertices k;
  const int32_t n = Covered(source, keep.size());
  k.newNumber.assign(static_cast<size_t>(source.dimen > 0 ? source.dimen : 0) + 1, 0);
  int32_t first = 0;
  for (int32_t v = 1; v <= n; ++v) {
    if (!keep[static_cast<size_t>(v)]) continue;
    k.newNumber[static_cast<size_t>(v)] = ++k.m;
    if (source.dimen2 > 0 && v <= source.dimen2) ++first;
  }
  k.dimen2 = first == k.m ? 0 : first;
  return k;
}

KeptVertices VerticesInClusterList(const net1& source, std::span<const int32_t> values,
                                   const std::string& list) {
  const IntervalList selected(list);
  const int32_t n = Covered(source, values.size());
  std::vector<uint8_t> keep(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) keep[static_cast<size_t>(v)] = selected.Contains(values[static_cast<size_t>(v)]);
  return NumberKeptVertices(source, keep);
}

void BuildInducedSubnetwork(const net1& source, NetworkRoll into, kaz& result, const KeptVertices& kept,
                            bool share, int threads) {
  kaz R = NewSubnetwork(source, into, kept);
  AddKeptLines(R, source, KeptLines(source, kept.newNumber, threads), kept.newNumber);
  PlaceVertexData(source, R, kept, share);
  result = R;
}

void ExtractByClusterList(const net1& source, NetworkRoll into, kaz& result, std::span<const int32_t> values,
                          bool share, const std::string& list) {
  BuildInducedSubnetwork(source, into, result, VerticesInClusterList(source, values, list), share);
}

void KeepVerticesInPlace(kaz N, const KeptVertices& kept) {
  const std::vector<int32_t>& number = kept.newNumber;
  const int32_t n = Covered(*N, number.size());
  NetworkChanged(N);
  ForEachLine(N, [&](linesp l) {
    if (l->j > n || number[static_cast<size_t>(l->i)] == 0 || number[static_cast<size_t>(l->j)] == 0)
      l->k = 0;
  });
  PurgeMarkedLines(N, 1);
  // Renumbering keeps i <= j, and the ring links, which name no vertex, stay as they are.
  ForEachLine(N, [&](linesp l) {
    l->i = number[static_cast<size_t>(l->i)];
    l->j = number[static_cast<size_t>(l->j)];
  });
  std::vector<datav*> vd(static_cast<size_t>(kept.m) + 1, nullptr);
  std::vector<lines*> vl(static_cast<size_t>(kept.m) + 1, nullptr);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    const auto old = static_cast<size_t>(v);
    const int32_t w = v <= n ? number[old] : 0;
    if (w == 0) {
      // Vertex records are counted: one that another network holds stays alive there.
      ReleaseVertexData(N->vd[old]);
      continue;
    }
    vd[static_cast<size_t>(w)] = N->vd[old];
    vl[static_cast<size_t>(w)] = N->vl[old];
  }
  N->vd = std::move(vd);
  N->vl = std::move(vl);
  N->dimen = kept.m;
  N->dimen2 = kept.dimen2;
  NetworkChanged(N);
}

void ExtractInPlaceByClusterList(kaz N, std::span<const int32_t> values, const std::string& list) {
  KeepVerticesInPlace(N, VerticesInClusterList(*N, values, list));
}

namespace {

// The members of S marked; false when one lies outside 1..n.
bool MarkMembers(const net1& source, const skupina& S, std::vector<uint8_t>& keep) {
  const int32_t n = source.dimen;
  keep.assign(static_cast<size_t>(std::max(n, 0)) + 1, 0);
  bool inside = true;
  ForEachMember(S.k, [&](int32_t u) {
    if (u < 1 || u > n)
      inside = false;
    else
      keep[static_cast<size_t>(u)] = 1;
  });
  return inside;
}

}  // namespace

bool SubnetworkOfCluster(const net1& source, const skupina& S, NetworkRoll into, kaz& result,
                         bool withLines) {
  std::vector<uint8_t> keep;
  if (!MarkMembers(source, S, keep)) return false;
  const KeptVertices kept = NumberKeptVertices(source, keep);
  if (withLines) {
    BuildInducedSubnetwork(source, into, result, kept, true);
  } else {
    result = NewSubnetwork(source, into, kept);
    PlaceVertexData(source, result, kept, true);
  }
  return true;
}

bool KeepClusterInPlace(kaz N, const skupina& S) {
  std::vector<uint8_t> keep;
  if (!MarkMembers(*N, S, keep)) return false;
  KeepVerticesInPlace(N, NumberKeptVertices(*N, keep));
  return true;
}

}  // namespace omrex
