#include "model/core/sorting.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "model/core/constants.h"
#include "model/core/intervals.h"
#include "model/core/parallel.h"
#include "model/core/random.h"

namespace omrex {

namespace {

// n cut to what a 1-based input array holds.
template <class T>
int32_t Fit(const std::vector<T>& a, int32_t n) {
  if (n < 1 || a.empty()) return 0;
  return static_cast<int32_t>(std::min<int64_t>(n, static_cast<int64_t>(a.size()) - 1));
}

template <class T>
void EnsureSize(std::vector<T>& a, int64_t n) {
  if (n >= 0 && a.size() < static_cast<size_t>(n) + 1) a.resize(static_cast<size_t>(n) + 1);
}

inline bool IsMissingCode(int32_t v) { return v >= MissingValue - 1; }

// The heap sort of the family, on positions 1..n. get(i) reads the record at position i,
// put(i, t) writes one; rightPreferred(a, b) says whether the right child a is taken over
// the left child b, stops(t, a) whether the record t stays above child a.
template <class Get, class Put, class Prefer, class Stop>
void HeapSort(int64_t n, Get get, Put put, Prefer rightPreferred, Stop stops) {
  if (n < 2) return;
  int64_t l = n / 2 + 1;
  int64_t r = n;
  while (r > 1) {
    int64_t c;
    auto t = get(1);
    if (l > 1) {
      --l;
      t = get(l);
      c = l;
    } else {
      t = get(r);
      put(r, get(1));
      --r;
      c = 1;
    }
    int64_t j = 2 * c;
    while (j <= r) {
      if (j < r && rightPreferred(get(j + 1), get(j))) ++j;
      if (stops(t, get(j))) break;
      put(c, get(j));
      c = j;
      j *= 2;
    }
    put(c, t);
  }
}

// The heap sort of the family with rightPreferred(a, b) = key(a) <= key(b) and
// stops(t, a) = key(t) <= key(a) (the smallest key on top, so the records end by
// descending key), on records a[1..n] whose keys are totally preordered (no NaN). Phase
// 2 moves the hole left at the top down the path of preferred children to the bottom and
// then lifts the record taken from the end as far as it goes: along that path the keys
// never decrease, so it stops where the sift from the top would have stopped, and every
// record ends where HeapSort puts it, ties included, with half the comparisons.
template <class T, class Key>
class DescendingHeap {
 public:
  DescendingHeap(T* a, Key key) : a_(a), key_(key) {}

  // Phase 1: a[1..n] becomes a heap. The sifts from positions in different subtrees touch
  // different records, so that the subtrees under positions 4 .. 7 of a large heap are
  // built by threads of their own, each taking its positions in the same descending order.
  void build(int64_t n) {
    if (n < (int64_t{1} << 19)) {
      for (int64_t l = n / 2; l >= 1; --l) sift(l, n);
      return;
    }
    OnThreads(4, [&](int t) {
      const int64_t root = 4 + t;
      int64_t width = 1;
      while ((root * width * 2) <= n / 2) width *= 2;
      for (; width >= 1; width /= 2)
        for (int64_t l = std::min(root * width + width - 1, n / 2); l >= root * width; --l)
          sift(l, n);
    });
    for (int64_t l = 3; l >= 1; --l) sift(l, n);
  }
  // The sift of phase 1 from position l.
  void sift(int64_t l, int64_t n) {
    const T t = a_[l];
    const auto tk = key_(t);
    int64_t c = l, j = 2 * l;
    while (j <= n) {
      if (j < n && key_(a_[j + 1]) <= key_(a_[j])) ++j;
      if (tk <= key_(a_[j])) break;
      a_[c] = a_[j];
      c = j;
      j *= 2;
    }
    a_[c] = t;
  }
  // One step of phase 2 on the heap a[1..r], r >= 2: its top goes to place r, and
  // a[1..r - 1] is a heap again.
  void extract(int64_t r) {
    const T t = a_[r];
    a_[r] = a_[1];
    --r;
    const auto tk = key_(t);
    int64_t c = 1, j = 2;
    while (j < r) {
      // The records four levels down, where the hole may go, are asked for now.
      __builtin_prefetch(&a_[std::min(c << 4, r)]);
      // A branch, not a conditional move: the guess lets the next level load early.
      if (key_(a_[j + 1]) <= key_(a_[j])) {
        asm volatile("");
        ++j;
      }
      a_[c] = a_[j];
      c = j;
      j *= 2;
    }
    if (j == r) {
      a_[c] = a_[j];
      c = j;
    }
    while (c > 1 && tk <= key_(a_[c / 2])) {
      a_[c] = a_[c / 2];
      c /= 2;
    }
    a_[c] = t;
  }

 private:
  T* a_;
  Key key_;
};

// The bits of a value, -0 taken as 0.
inline uint64_t ValueBits(double v) { return std::bit_cast<uint64_t>(v == 0 ? 0.0 : v); }

// A hash table of distinct values (by their bits) with a number each; it doubles when half
// full.
class ValueTable {
 public:
  ValueTable() { resize(12); }
  size_t size() const { return count_; }
  // Room for n values without growing. A table filled from the slots of another (which come
  // in the order of their hashes) must have its final size first: grown on the way, the
  // values of a stretch of hashes would pile up in one run of slots, and each insert would
  // walk it.
  void reserve(size_t n) {
    int bits = 64 - shift_;
    while (2 * (n + 1) > (size_t{1} << bits)) ++bits;
    if (bits != 64 - shift_) resize(bits);
  }
  // Adds bits (with the number size() - 1) unless it is there; true when added.
  bool insert(uint64_t bits) {
    size_t slot = slotOf(bits);
    if (slots_[slot].bits == bits) return false;
    if (2 * (count_ + 1) > slots_.size()) {
      resize(64 - shift_ + 1);
      slot = slotOf(bits);
    }
    slots_[slot] = {bits, count_++};
    return true;
  }
  // The number of bits, which must be there.
  uint64_t number(uint64_t bits) const { return slots_[slotOf(bits)].number; }
  void setNumber(uint64_t bits, uint64_t number) { slots_[slotOf(bits)].number = number; }
  template <class F>
  void forEach(F&& f) const {
    for (const Slot& s : slots_)
      if (s.bits != kEmpty) f(s.bits);
  }

 private:
  static constexpr uint64_t kEmpty = 0x7FF8DEADBEEF0001;  // a NaN: no value here is one
  struct Slot {
    uint64_t bits;
    uint64_t number;
  };
  size_t slotOf(uint64_t bits) const {
    size_t slot = static_cast<size_t>((bits * 0x9E3779B97F4A7C15) >> shift_);
    while (slots_[slot].bits != kEmpty && slots_[slot].bits != bits)
      slot = (slot + 1) & (slots_.size() - 1);
    return slot;
  }
  void resize(int bits) {
    std::vector<Slot> old = std::move(slots_);
    shift_ = 64 - bits;
    slots_.assign(size_t{1} << bits, Slot{kEmpty, 0});
    for (const Slot& s : old)
      if (s.bits != kEmpty) slots_[slotOf(s.bits)] = s;
  }

  std::vector<Slot> slots_;
  size_t count_ = 0;
  int shift_ = 64;
};

// Value ranks: rank[i + 1] numbers values[i] among the distinct values in ascending order
// (equal values one rank; -0 equals 0); returns the number of ranks, or 0 when the values
// are more diverse than ranking pays for (the distinct values are collected in hash
// tables, which stay small while they are few). Large arrays are shared among a few
// threads: each collects the distinct values of its share, and then ranks its share.
uint32_t RankValues(std::span<const double> values, std::vector<uint32_t>& rank) {
  const size_t m = values.size();
  const size_t most = std::min<size_t>(std::max<size_t>(m / 4, 1024), size_t{1} << 22);
  const int threads = m >= (size_t{1} << 19) ? WorkerThreads(4) : 1;
  auto share = [&](int t) { return m * static_cast<size_t>(t) / static_cast<size_t>(threads); };
  std::vector<ValueTable> seen(static_cast<size_t>(threads));
  std::vector<uint8_t> tooMany(static_cast<size_t>(threads), 0);
  OnThreads(threads, [&](int t) {
    ValueTable& table = seen[static_cast<size_t>(t)];
    for (size_t i = share(t); i < share(t + 1); ++i)
      if (table.insert(ValueBits(values[i])) && table.size() > most) {
        tooMany[static_cast<size_t>(t)] = 1;
        return;
      }
  });
  if (std::find(tooMany.begin(), tooMany.end(), 1) != tooMany.end()) return 0;
  ValueTable all;
  size_t collected = 0;
  for (const ValueTable& table : seen) collected += table.size();
  all.reserve(collected);
  for (const ValueTable& table : seen) {
    table.forEach([&](uint64_t bits) { all.insert(bits); });
    if (all.size() > most) return 0;
  }
  seen.clear();
  std::vector<double> distinct;
  distinct.reserve(all.size());
  all.forEach([&](uint64_t bits) { distinct.push_back(std::bit_cast<double>(bits)); });
  std::sort(distinct.begin(), distinct.end());
  for (size_t r = 0; r < distinct.size(); ++r) all.setNumber(std::bit_cast<uint64_t>(distinct[r]), r);
  rank.resize(m + 1);
  OnThreads(threads, [&](int t) {
    for (size_t i = share(t); i < share(t + 1); ++i)
      rank[i + 1] = static_cast<uint32_t>(all.number(ValueBits(values[i])));
  });
  return static_cast<uint32_t>(distinct.size());
}

// The places asked of ValueHeapOrder, read off records a[1..m] that hold a position each.
template <class T, class Key, class Position>
std::vector<uint32_t> HeapOrder(T* a, int64_t m, int64_t count, bool lowest, Key key,
                                Position position) {
  DescendingHeap<T, Key> heap(a, key);
  heap.build(m);
  std::vector<uint32_t> order;
  order.reserve(static_cast<size_t>(count));
  if (lowest) {
    // The first extractions fill the last places.
    for (int64_t r = m; r >= 2 && m - r < count; --r) {
      heap.extract(r);
      order.push_back(position(a[r]));
    }
    if (count == m) order.push_back(position(a[1]));
  } else {
    for (int64_t r = m; r >= 2; --r) heap.extract(r);
    for (int64_t i = 1; i <= count; ++i) order.push_back(position(a[i]));
  }
  return order;
}

// Keys and index sorted together; Prefer/Stop compare the keys.
template <class Prefer, class Stop>
void SortKeysWithIndex(std::vector<double>& keys, std::vector<int32_t>& index, int32_t n,
                       Prefer prefer, Stop stop) {
  n = Fit(keys, n);
  EnsureSize(index, n);
  for (int32_t i = 1; i <= n; ++i) index[i] = i;
  using Rec = std::pair<double, int32_t>;
  HeapSort(
      n, [&](int64_t i) { return Rec(keys[i], index[i]); },
      [&](int64_t i, const Rec& t) {
        keys[i] = t.first;
        index[i] = t.second;
      },
      [&](const Rec& a, const Rec& b) { return prefer(a.first, b.first); },
      [&](const Rec& t, const Rec& a) { return stop(t.first, a.first); });
}

// Numbers the values for which isClass holds 1, 2, ... in order of first occurrence and
// copies the others. A dense table serves when the values span a small range, a hash map
// otherwise. Returns the next free number.
template <class IsClass>
int32_t NumberByFirstOccurrence(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                                int32_t n, IsClass isClass) {
  n = Fit(src, n);
  EnsureSize(dst, n);
  int64_t lo = std::numeric_limits<int64_t>::max(), hi = std::numeric_limits<int64_t>::min();
  for (int32_t i = 1; i <= n; ++i)
    if (isClass(src[i])) {
      lo = std::min<int64_t>(lo, src[i]);
      hi = std::max<int64_t>(hi, src[i]);
    }
  int32_t next = 1;
  if (lo > hi) {
    for (int32_t i = 1; i <= n; ++i) dst[i] = src[i];
    return next;
  }
  if (hi - lo <= 2 * static_cast<int64_t>(n) + 1024) {
    std::vector<int32_t> number(static_cast<size_t>(hi - lo + 1), 0);
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = src[i];
      if (!isClass(v)) {
        dst[i] = v;
        continue;
      }
      int32_t& c = number[static_cast<size_t>(v - lo)];
      if (c == 0) c = next++;
      dst[i] = c;
    }
  } else {
    std::unordered_map<int32_t, int32_t> number;
    number.reserve(1024);
    for (int32_t i = 1; i <= n; ++i) {
      const int32_t v = src[i];
      if (!isClass(v)) {
        dst[i] = v;
        continue;
      }
      auto [it, added] = number.try_emplace(v, next);
      if (added) ++next;
      dst[i] = it->second;
    }
  }
  return next;
}

}  // namespace

// ---------------------------------------------------------------- array basics

void ClearIntArray(std::vector<int32_t>& a, int32_t n) {
  if (n < 1) return;
  EnsureSize(a, n);
  std::fill(a.begin() + 1, a.begin() + n + 1, 0);
}

void FillIntMissing(std::vector<int32_t>& a, int32_t n) {
  if (n < 1) return;
  EnsureSize(a, n);
  std::fill(a.begin() + 1, a.begin() + n + 1, MissingValue - 1);
}

void CopyInts(const std::vector<int32_t>& src, std::vector<int32_t>& dst, int32_t n) {
  n = Fit(src, n);
  EnsureSize(dst, n);
  std::copy(src.begin() + 1, src.begin() + 1 + n, dst.begin() + 1);
}

void CopyPartitionValues(const clu1& src, clu1& dst, int32_t n) { CopyInts(src.p, dst.p, n); }

bool IntArraysDiffer(const std::vector<int32_t>& a, const std::vector<int32_t>& b, int32_t n) {
  const int32_t m = Fit(a, n);
  if (Fit(b, n) != m) return true;  // one array ends earlier than the other
  for (int32_t i = 1; i <= m; ++i)
    if (a[i] != b[i]) return true;
  return false;
}

double DotProduct(const std::vector<double>& a, const std::vector<double>& b, int32_t n) {
  const int32_t m = std::min(Fit(a, n), Fit(b, n));
  double s = 0.0;
  for (int32_t i = 1; i <= m; ++i) s += a[i] * b[i];
  return s;
}

void ReverseInts(const std::vector<int32_t>& src, clu1& dst, int32_t n) {
  n = Fit(src, n);
  if (&src == &dst.p) {
    std::reverse(dst.p.begin() + 1, dst.p.begin() + 1 + n);
    return;
  }
  EnsureSize(dst.p, n);
  for (int32_t i = 1; i <= n; ++i) dst.p[i] = src[n + 1 - i];
}

// ---------------------------------------------------------------- permutations

bool IsPermutation(const std::vector<int32_t>& a, int32_t n) {
  if (n < 0 || Fit(a, n) < n) return false;
  std::vector<bool> seen(static_cast<size_t>(n) + 1, false);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = a[i];
    if (v < 1 || v > n || seen[v]) return false;
    seen[v] = true;
  }
  return true;
}

bool InversePermutation(const std::vector<int32_t>& perm, std::vector<int32_t>& inv, int32_t n) {
  if (n < 1) return true;
  const int32_t m = Fit(perm, n);
  std::vector<int32_t> result(static_cast<size_t>(n) + 1, 0);
  bool ok = m == n;
  for (int32_t i = 1; i <= m; ++i) {
    const int32_t v = perm[i];
    if (v < 1 || v > n) {
      ok = false;
      continue;
    }
    result[v] = i;
  }
  EnsureSize(inv, n);
  std::copy(result.begin() + 1, result.end(), inv.begin() + 1);
  return ok;
}

int32_t PermutationCycles(const clu1& perm, std::vector<int32_t>& cycle, int32_t n) {
  if (n < 1 || Fit(perm.p, n) < n) return 0;
  for (int32_t i = 1; i <= n; ++i)
    if (perm.p[i] < 1 || perm.p[i] > n) return 0;
  EnsureSize(cycle, n);
  std::fill(cycle.begin() + 1, cycle.begin() + n + 1, 0);
  cycle[1] = 1;
  int32_t c = 1, v = 1, next = 2;
  // Every pass numbers one vertex or ends, so this runs at most n times.
  while (next <= n) {
    v = perm.p[v];
    if (cycle[v] != 0) {
      while (next <= n && cycle[next] != 0) ++next;
      if (next <= n) {
        ++c;
        cycle[next] = c;
        v = next;
      }
    } else {
      cycle[v] = c;
      if (v == next) ++next;
    }
  }
  return c;
}

// ---------------------------------------------------------------- renumbering

int32_t CanonicalRenumber(const std::vector<int32_t>& src, std::vector<int32_t>& dst, int32_t n,
                          bool zeroIsClass) {
  return NumberByFirstOccurrence(src, dst, n, [zeroIsClass](int32_t v) {
    return !IsMissingCode(v) && (v != 0 || zeroIsClass);
  });
}

int32_t CanonicalRenumberSimple(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                                int32_t n) {
  return NumberByFirstOccurrence(src, dst, n, [](int32_t) { return true; });
}

bool CanonicalBySize(const std::vector<int32_t>& src, std::vector<int32_t>& dst, int32_t n) {
  n = Fit(src, n);
  // Slots: the negative classes in ascending order, then the classes 1..m.
  int32_t lowest = 0, m = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = src[i];
    if (IsMissingCode(v)) continue;
    lowest = std::min(lowest, v);
    m = std::max(m, v);
  }
  const int64_t negatives = -static_cast<int64_t>(lowest);
  const int64_t slots = negatives + m;
  if (slots > MaxDenseClassSlots) return false;
  auto slotOf = [&](int32_t v) -> int64_t { return v < 0 ? v - lowest + 1 : v + negatives; };

  std::vector<double> size;
  std::vector<int32_t> order, rank;
  try {
    size.assign(static_cast<size_t>(slots) + 1, 0.0);
    order.reserve(static_cast<size_t>(slots) + 1);
    rank.assign(static_cast<size_t>(slots) + 1, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = src[i];
    if (v != 0 && !IsMissingCode(v)) size[slotOf(v)] += 1.0;
  }
  SortIndexByRealDesc(size, order, static_cast<int32_t>(slots));
  for (int32_t r = 1; r <= slots; ++r) rank[order[r]] = r;

  EnsureSize(dst, n);
  for (int32_t i = 1; i <= n; ++i) {
    const int32_t v = src[i];
    dst[i] = (v == 0 || IsMissingCode(v)) ? v : rank[slotOf(v)];
  }
  return true;
}

SplitZerosCounts RenumberSplitZeros(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                                    int32_t n) {
  SplitZerosCounts counts;
  counts.classes = CanonicalRenumber(src, dst, n, false) - 1;
  n = Fit(src, n);
  int32_t next = counts.classes + 1;
  for (int32_t i = 1; i <= n; ++i)
    if (dst[i] == 0) dst[i] = next++;
  counts.total = next - 1;
  return counts;
}

void SelectByClusterList(const std::vector<int32_t>& values, std::vector<int32_t>& out,
                         int32_t n, const std::string& listText) {
  const IntervalList list(listText);
  n = Fit(values, n);
  EnsureSize(out, n);
  for (int32_t i = 1; i <= n; ++i) out[i] = list.Contains(values[i]) ? 1 : 0;
}

void ReplaceSelectedClusters(const std::vector<int32_t>& src, std::vector<int32_t>& dst,
                             int32_t n, const std::string& listText, int32_t newValue) {
  const IntervalList list(listText);
  n = Fit(src, n);
  EnsureSize(dst, n);
  for (int32_t i = 1; i <= n; ++i) dst[i] = list.Contains(src[i]) ? newValue : src[i];
}

void PartitionByRankBlocks(const clu1& order, clu1& out, int32_t n, int32_t k) {
  if (k < 1 || n < 1) return;
  const int32_t positions = Fit(order.p, n);
  EnsureSize(out.p, n);
  const int32_t s = n / k, r = n % k;
  int32_t block = 1;
  int32_t left = block <= r ? s + 1 : s;  // positions still to fill in this block
  for (int32_t pos = 1; pos <= positions; ++pos) {
    while (left == 0 && block < k) {
      ++block;
      left = block <= r ? s + 1 : s;
    }
    const int32_t v = order.p[pos];
    if (v >= 1 && v <= n) out.p[v] = block;
    --left;
  }
}

void SortVerticesByCluster(const std::vector<int32_t>& values, std::vector<int32_t>& index,
                           int32_t n) {
  n = Fit(values, n);
  std::vector<std::pair<int32_t, int32_t>> pairs;
  pairs.reserve(static_cast<size_t>(n));
  for (int32_t i = 1; i <= n; ++i) pairs.emplace_back(values[i], i);
  std::sort(pairs.begin(), pairs.end());
  EnsureSize(index, n);
  for (int32_t i = 1; i <= n; ++i) index[i] = pairs[static_cast<size_t>(i) - 1].second;
}

// ---------------------------------------------------------------- heap sorts

void SortIndexByReal(std::vector<double>& keys, std::vector<int32_t>& index, int32_t n) {
  SortKeysWithIndex(
      keys, index, n, [](double right, double left) { return right >= left; },
      [](double t, double a) { return t >= a; });
}

void SortIndexByRealDesc(std::vector<double>& keys, std::vector<int32_t>& index, int32_t n) {
  SortKeysWithIndex(
      keys, index, n, [](double right, double left) { return right <= left; },
      [](double t, double a) { return t <= a; });
}

bool SortIndexByLabel(const net1* N, std::vector<int32_t>& index, int32_t n) {
  if (!N) return false;
  n = Fit(index, n);
  const int64_t vertices = std::min<int64_t>(N->dimen, static_cast<int64_t>(N->vd.size()) - 1);
  for (int32_t i = 1; i <= n; ++i)
    if (index[i] < 1 || index[i] > vertices || !N->vd[index[i]]) return false;
  auto label = [N](int32_t v) -> const std::string& { return N->vd[v]->id; };
  HeapSort(
      n, [&](int64_t i) { return index[i]; }, [&](int64_t i, int32_t v) { index[i] = v; },
      [&](int32_t right, int32_t left) { return label(right) >= label(left); },
      [&](int32_t t, int32_t a) { return label(t) >= label(a); });
  return true;
}

void SortValuedLines(std::span<ValuedLine> lines) {
  // The family works on positions 1..n; position i is lines[i - 1].
  HeapSort(
      static_cast<int64_t>(lines.size()), [&](int64_t i) { return lines[i - 1]; },
      [&](int64_t i, const ValuedLine& l) { lines[i - 1] = l; },
      [](const ValuedLine& right, const ValuedLine& left) { return right.value <= left.value; },
      [](const ValuedLine& t, const ValuedLine& a) { return t.value <= a.value; });
}

std::vector<uint32_t> ValueHeapOrder(std::span<const double> values, int64_t count,
                                     bool lowest) {
  const auto m = static_cast<int64_t>(values.size());
  count = std::clamp<int64_t>(count, 0, m);
  if (count == 0) return {};
  if (m == 1) return {0};
  // With a NaN the comparisons are no preorder: the plain heap sort on every record.
  if (std::any_of(values.begin(), values.end(), [](double v) { return std::isnan(v); })) {
    std::vector<std::pair<double, uint32_t>> all(values.size());
    for (size_t i = 0; i < values.size(); ++i) all[i] = {values[i], static_cast<uint32_t>(i)};
    using Rec = std::pair<double, uint32_t>;
    HeapSort(
        m, [&](int64_t i) { return all[static_cast<size_t>(i - 1)]; },
        [&](int64_t i, const Rec& t) { all[static_cast<size_t>(i - 1)] = t; },
        [](const Rec& right, const Rec& left) { return right.first <= left.first; },
        [](const Rec& t, const Rec& a) { return t.first <= a.first; });
    std::vector<uint32_t> order(static_cast<size_t>(count));
    for (int64_t r = 0; r < count; ++r)
      order[static_cast<size_t>(r)] = all[static_cast<size_t>(lowest ? m - 1 - r : r)].second;
    return order;
  }
  std::vector<uint32_t> rank;
  if (const uint32_t ranks = RankValues(values, rank); ranks > 0) {
    // 4 bytes a record where the rank and a tag that tells apart the records of equal rank
    // that can reach the first count places fit in 32 bits: those are the records of the
    // ranks from `least` up.
    if (!lowest) {
      std::vector<uint32_t> size(ranks, 0);
      for (int64_t i = 1; i <= m; ++i) ++size[rank[static_cast<size_t>(i)]];
      uint32_t least = ranks;
      uint32_t largest = 0;
      for (int64_t above = 0; above < count;) {
        --least;
        above += size[least];
        largest = std::max(largest, size[least]);
      }
      const int tagBits = 32 - std::max(1, static_cast<int>(std::bit_width(ranks - 1)));
      if (largest <= uint32_t{1} << tagBits) {
        // The candidates of rank r take the slots from first[r - least] on, in order; size[r]
        // becomes the next free one, and a record's tag is its slot within its rank.
        std::vector<uint32_t> first(ranks - least + 1, 0);
        for (uint32_t r = least; r < ranks; ++r) first[r - least + 1] = first[r - least] + size[r];
        std::vector<uint32_t> candidate(first.back());
        for (uint32_t r = least; r < ranks; ++r) size[r] = first[r - least];
        for (int64_t i = 1; i <= m; ++i) {
          uint32_t& x = rank[static_cast<size_t>(i)];
          const uint32_t r = x;
          x = r << tagBits;
          if (r >= least) {
            const uint32_t slot = size[r]++;
            candidate[slot] = static_cast<uint32_t>(i - 1);
            x |= slot - first[r - least];
          }
        }
        const uint32_t tags = (uint32_t{1} << tagBits) - 1;
        return HeapOrder(
            rank.data(), m, count, false, [tagBits](uint32_t x) { return x >> tagBits; },
            [&](uint32_t x) { return candidate[first[(x >> tagBits) - least] + (x & tags)]; });
      }
    }
    // 8 bytes a record otherwise.
    std::vector<uint64_t> ranked(static_cast<size_t>(m) + 1);
    for (int64_t i = 1; i <= m; ++i)
      ranked[static_cast<size_t>(i)] = uint64_t{rank[static_cast<size_t>(i)]} << 32 | (i - 1);
    rank = {};
    return HeapOrder(
        ranked.data(), m, count, lowest, [](uint64_t x) { return static_cast<uint32_t>(x >> 32); },
        [](uint64_t x) { return static_cast<uint32_t>(x); });
  }
  // 16 bytes a record where the values are too many to rank.
  struct Valued {
    double value;
    uint32_t position;
  };
  std::vector<Valued> all(values.size() + 1);
  for (size_t i = 0; i < values.size(); ++i) all[i + 1] = {values[i], static_cast<uint32_t>(i)};
  return HeapOrder(
      all.data(), m, count, lowest, [](const Valued& x) { return x.value; },
      [](const Valued& x) { return x.position; });
}

void SortLineArrayByValue(std::span<linesp> lines) {
  std::vector<ValuedLine> pairs(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) pairs[k] = {lines[k]->val, lines[k]};
  SortValuedLines(pairs);
  for (size_t k = 0; k < lines.size(); ++k) lines[k] = pairs[k].line;
}

double SelectKthValue(std::span<const double> values, int32_t k, double limit) {
  std::vector<double> work;
  work.reserve(values.size());
  for (double x : values) {
    if (x < limit - 1) work.push_back(x);
  }
  if (k < 1 || static_cast<size_t>(k) > work.size()) return MissingValue - 1;
  auto kth = work.begin() + (k - 1);
  std::nth_element(work.begin(), kth, work.end());
  return *kth;
}

// ---------------------------------------------------------------- random orders

namespace {

// ShuffleInts that tells progress, counting its steps after `before` of total.
void ShuffleWithProgress(std::vector<int32_t>& a, int32_t n, RandomGenerator& random,
                         const StepProgress& progress, int64_t before, int64_t total) {
  n = Fit(a, n);
  for (int32_t c = n; c >= 2; --c) {
    int32_t t = static_cast<int32_t>(random.Real() * c);
    if (t > c - 1) t = c - 1;
    std::swap(a[c], a[t + 1]);
    if (progress && (c & (kProgressSteps - 1)) == 0) progress(before + n - c, total);
  }
}

}  // namespace

void ShuffleInts(std::vector<int32_t>& a, int32_t n, RandomGenerator& random) {
  ShuffleWithProgress(a, n, random, {}, 0, 0);
}

void RandomPermutation(std::vector<int32_t>& a, int32_t n, RandomGenerator& random,
                       const StepProgress& progress) {
  if (n < 1) return;
  EnsureSize(a, n);
  const int64_t total = 2 * static_cast<int64_t>(n);
  for (int32_t i = 1; i <= n; ++i) {
    a[i] = i;
    if (progress && (i & (kProgressSteps - 1)) == 0) progress(i, total);
  }
  ShuffleWithProgress(a, n, random, progress, n, total);
}

void ShuffleInts(std::vector<int32_t>& a, int32_t n) { ShuffleInts(a, n, ProgramRandom()); }

void RandomPermutation(std::vector<int32_t>& a, int32_t n, const StepProgress& progress) {
  RandomPermutation(a, n, ProgramRandom(), progress);
}

bool RandomBalancedPartition(std::vector<int32_t>& a, std::vector<int32_t>& classes, int32_t n,
                             int32_t k, const StepProgress& progress) {
  if (n < 1 || k < 1) return false;
  Randomize();
  RandomPermutation(a, n, progress);
  RandomPermutation(classes, k);
  for (int32_t i = 1; i <= n; ++i) a[i] = classes[((a[i] - 1) % k) + 1];
  return true;
}

bool RandomBalancedPartition2Mode(const TwoModeClassSizes& s, std::vector<int32_t>& out,
                                  const StepProgress& progress) {
  if (s.rows < 1 || s.columns < 1 || s.rowClasses < 1 || s.columnClasses < 1) return false;
  const int64_t total = static_cast<int64_t>(s.rows) + s.columns;
  if (total > MissingValue - 2) return false;
  if (static_cast<int64_t>(s.rowClasses) + s.columnClasses > MissingValue - 2) return false;
  std::vector<int32_t> part, scratch;
  RandomBalancedPartition(part, scratch, s.rows, s.rowClasses, progress);
  EnsureSize(out, total);
  for (int32_t i = 1; i <= s.rows; ++i) out[i] = part[i];
  RandomBalancedPartition(part, scratch, s.columns, s.columnClasses, progress);
  for (int32_t i = 1; i <= s.columns; ++i) out[s.rows + i] = part[i] + s.rowClasses;
  return true;
}

int32_t FindClassIndex(const std::vector<double>& b, int32_t m, double x) {
  const int32_t last = std::min<int32_t>(m, static_cast<int32_t>(b.size()) - 1);
  int32_t c = 0;
  while (c < last && x > b[static_cast<size_t>(c) + 1]) ++c;
  return c;
}

}  // namespace omrex
