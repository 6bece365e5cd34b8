#include "model/core/sorting.h"

#include <algorithm>
#include <limits>
#include <new>
#include <unordered_map>
#include <utility>

#include "model/core/intervals.h"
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
  ReportedConstants[1] = c;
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

void SortLineArrayByValue(std::span<linesp> lines) {
  std::vector<ValuedLine> pairs(lines.size());
  for (size_t k = 0; k < lines.size(); ++k) pairs[k] = {lines[k]->val, lines[k]};
  SortValuedLines(pairs);
  for (size_t k = 0; k < lines.size(); ++k) lines[k] = pairs[k].line;
}

// ---------------------------------------------------------------- random orders

void ShuffleInts(std::vector<int32_t>& a, int32_t n) {
  n = Fit(a, n);
  for (int32_t c = n; c >= 2; --c) {
    int32_t t = static_cast<int32_t>(RandomReal() * c);
    if (t > c - 1) t = c - 1;
    std::swap(a[c], a[t + 1]);
  }
}

void RandomPermutation(std::vector<int32_t>& a, int32_t n) {
  if (n < 1) return;
  EnsureSize(a, n);
  for (int32_t i = 1; i <= n; ++i) a[i] = i;
  ShuffleInts(a, n);
}

bool RandomBalancedPartition(std::vector<int32_t>& a, std::vector<int32_t>& classes, int32_t n,
                             int32_t k) {
  if (n < 1 || k < 1) return false;
  Randomize();
  RandomPermutation(a, n);
  RandomPermutation(classes, k);
  for (int32_t i = 1; i <= n; ++i) a[i] = classes[((a[i] - 1) % k) + 1];
  return true;
}

bool RandomBalancedPartition2Mode(const TwoModeClassSizes& s, std::vector<int32_t>& out) {
  if (s.rows < 1 || s.columns < 1 || s.rowClasses < 1 || s.columnClasses < 1) return false;
  const int64_t total = static_cast<int64_t>(s.rows) + s.columns;
  if (total > MissingValue - 2) return false;
  if (static_cast<int64_t>(s.rowClasses) + s.columnClasses > MissingValue - 2) return false;
  std::vector<int32_t> part, scratch;
  RandomBalancedPartition(part, scratch, s.rows, s.rowClasses);
  EnsureSize(out, total);
  for (int32_t i = 1; i <= s.rows; ++i) out[i] = part[i];
  RandomBalancedPartition(part, scratch, s.columns, s.columnClasses);
  for (int32_t i = 1; i <= s.columns; ++i) out[s.rows + i] = part[i] + s.rowClasses;
  return true;
}

}  // namespace omrex
