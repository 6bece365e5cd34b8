/*
 * Combines two or three partitions or permutations, vertex by vertex, into a new one. A worker
 * gets pointers to its sources, returns false silently when one is null, warns when dimensions or
 * permutations do not suit, and then passes MakePartitionResult callbacks that fill the entries
 * and write the log line. The functional compositions share one lookup rule, and the sum, minimum
 * and maximum share one loop. The Ask functions pair the current object with those named in the
 * selectors, ask for a list or number where needed, and show the result in the selector only if
 * the worker succeeded. Sources are looked up before the worker runs, since its result replaces
 * the current object.
 */
#include "model/commands/partition_pair_ops.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <vector>

#include "model/session/dialogs.h"
#include "model/core/intervals.h"
#include "model/commands/partition_command.h"
#include "model/commands/partition_logs.h"
#include "model/session/selectors.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

const std::string kTwoSame = "Select two partitions of same dimensions first!";
const std::string kThreeSame = "Select three partitions of same dimensions first!";
const std::string kInvalidPermutation = "This is not a valid Permutation.";
const std::string kFirstInvalid = "First Permutation is not a valid Permutation.";
const std::string kSecondInvalid = "Second Permutation is not a valid Permutation.";
// The class given to a vertex for which a sum or a composition has no value. It lies just above
// the largest dimension allowed, so it cannot be mistaken for a vertex number.
constexpr int32_t kNoValue = MissingValue - 1;

// Needs a non-null pointer; the workers test theirs before they build a label.
std::string Num(const clu1* c) { return IntStr(c->oznaka_tabele); }

bool Valid(const clu1* p) { return IsPermutation(p->p, p->dimen); }

// False with the warning unless both exist with equal dimensions.
bool SameDimensions(const clu1* a, const clu1* b) {
  // A null source fails without a message; only unequal dimensions bring up the warning.
  if (!a || !b) return false;
  if (a->dimen == b->dimen) return true;
  return WarnAndFail(kTwoSame);
}

// Both permutations valid, else the warning naming the first invalid one.
bool BothValid(const PartitionPair& p) {
  // Reads through both pointers, so callers test them for null first. If both are invalid only the
  // first is named.
  if (!Valid(p.first)) return WarnAndFail(kFirstInvalid);
  if (!Valid(p.second)) return WarnAndFail(kSecondInvalid);
  return true;
}

// An element-wise rule over two partitions of equal dimension.
template <class Rule>
bool ElementWise(const PartitionPair& c, const std::string& title, const std::string& word,
                 const std::string& description, Rule rule) {
  if (!SameDimensions(c.first, c.second)) return false;
  const clu1& a = *c.first;
  const clu1& b = *c.second;
  // The smaller number of entries bounds the loop, so neither source is read past its end, and it
  // is also the dimension of the result.
  const int32_t n = std::min(Entries(a), Entries(b));
  MakePartitionResult(
      {title, true, n}, CurrentPartition,
      [&](clu1& r) {
        // The rule gets the first partition's value and then the second's, and sees one vertex at
        // a time, so it cannot depend on neighbours.
        for (int32_t v = 1; v <= n; ++v) r.p[v] = rule(a.p[v], b.p[v]);
      },
      ". " + description + " of C" + Num(&a) + " and C" + Num(&b),
      [&](int32_t r) {
        return TwoObjectLog{'C', word, r, a.oznaka_tabele, b.oznaka_tabele, n}.Format();
      });
  return true;
}

// Numbers pairs of values 1, 2, ... in order of first appearance: an open-addressing hash
// table that doubles when half full.
class PairNumbering {
 public:
  // The member defaults describe no usable table, so the constructor has to build one. It has 1024
  // slots, a power of two as mask_ and shift_ require.
  PairNumbering() { Grow(1u << 10); }
  // The number of the pair; next is given to a new pair (and then advanced).
  int32_t Number(int32_t a, int32_t b, int32_t& next, bool& added) {
    // The first value fills the upper 32 bits and the second the lower, so different pairs have
    // different keys. The step through uint32_t keeps a negative b from spreading its sign over a:
    // the pair 1, -1 gives 0x00000001FFFFFFFF.
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) |
                         static_cast<uint32_t>(b);
    size_t i = Slot(key);
    // Walks from the home slot to the key or to an empty slot, wrapping at the end of the table.
    // It terminates because at least half the slots are empty. Since 0 marks an empty slot, the
    // caller must start next at 1 or higher.
    while (numbers_[i] != 0) {
      if (keys_[i] == key) {
        added = false;
        return numbers_[i];
      }
      i = (i + 1) & mask_;
    }
    added = true;
    keys_[i] = key;
    numbers_[i] = next;
    // Growth comes after the new pair is stored, so the pair is moved along with the rest. With
    // 1024 slots the 513th pair triggers it. The index i is stale from here on.
    if (++count_ * 2 > numbers_.size()) Grow(numbers_.size() * 2);
    return next++;
  }

 private:
  size_t Slot(uint64_t key) const {
    // The product wraps at 64 bits, and its top bits, which depend on the lower bits of the key
    // too, choose the slot. With 1024 slots the shift is 54, which leaves 10 bits, a slot in
    // 0..1023.
    return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> shift_) & mask_;
  }
  void Grow(size_t capacity) {
    // The old arrays are moved out first, because the members are refilled with zeros for the new
    // size before the entries go back in.
    std::vector<uint64_t> oldKeys = std::move(keys_);
    std::vector<int32_t> oldNumbers = std::move(numbers_);
    keys_.assign(capacity, 0);
    numbers_.assign(capacity, 0);
    mask_ = capacity - 1;
    // For a power of two the count of trailing zeros is its logarithm: 2048 gives 11 and a shift
    // of 53. Another capacity would break both this and the mask.
    shift_ = 64 - std::countr_zero(capacity);
    for (size_t j = 0; j < oldNumbers.size(); ++j) {
      if (oldNumbers[j] == 0) continue;
      // The slot depends on the capacity, so each key is hashed again. Keys are distinct, so the
      // first empty slot will do without comparing. Numbers are carried over unchanged, and count_
      // stays valid.
      size_t i = Slot(oldKeys[j]);
      while (numbers_[i] != 0) i = (i + 1) & mask_;
      keys_[i] = oldKeys[j];
      numbers_[i] = oldNumbers[j];
    }
  }

  std::vector<uint64_t> keys_;
  std::vector<int32_t> numbers_;  // 0: empty slot
  size_t mask_ = 0;
  // A placeholder until the constructor calls Grow; shifting a 64-bit key by 64 would be
  // undefined.
  int shift_ = 64;
  // Pairs stored so far, which decides when the table doubles.
  size_t count_ = 0;
};

// Runs a worker and, on success, shows its result (current of the kind) in the selector.
template <class Worker>
bool AndShow(SelectorModel& selector, bool partition, Worker worker) {
  if (!worker()) return false;
  // The current pointer is read only after the worker has run, so it already leads to the result.
  // The flag partition must match the kind the worker makes, or the wrong object would be shown.
  ShowInSelector(selector, partition ? CurrentPartition : CurrentPermutation);
  return true;
}

// May return null for a text that names no partition; the callers test for it.
const clu1* FindPartition(const std::string& label) { return FindByLabel(PartitionList, label); }

// C1 and the partition named by text, of equal dimensions, else the warning.
bool TwoOfSameDimension(const std::string& text, PartitionPair& c) {
  // Unlike in SameDimensions, a missing partition brings up the warning here as well, since the
  // user has still to select one.
  c = {CurrentPartition, FindPartition(text)};
  if (c.first && c.second && c.first->dimen == c.second->dimen) return true;
  return WarnAndFail(kTwoSame);
}

}  // namespace

// The vertices 1..n whose class in by is in the list.
static int32_t VerticesInListedClasses(const clu1& by, int32_t n, const IntervalList& list) {
  // Extraction and insertion both take their size from this count, so for the same classes and
  // list they agree on the number of vertices.
  int32_t m = 0;
  for (int32_t v = 1; v <= n; ++v)
    if (list.Contains(by.p[v])) ++m;
  return m;
}

// The second partition chooses and the first supplies the values: with 5, 6, 7, 8 and the choosing
// classes 1, 2, 1, 3 the list [1,3] gives 5, 7, 8.
bool ExtractSubPartition(const PartitionPair& c, const std::string& listText) {
  if (!SameDimensions(c.first, c.second)) return false;
  const clu1& a = *c.first;
  const clu1& b = *c.second;
  const int32_t n = std::min(Entries(a), Entries(b));
  const IntervalList list(listText);
  // Counted in a pass of its own, because the dimension of the result has to be known before it is
  // created.
  const int32_t m = VerticesInListedClasses(b, n, list);
  MakePartitionResult(
      {"Extracting SubPartition", true, m}, CurrentPartition,
      [&](clu1& r) {
        // j is the last place filled. It ends at exactly m, because the loop applies the same test
        // as the count.
        int32_t j = 0;
        for (int32_t v = 1; v <= n; ++v)
          if (list.Contains(b.p[v])) r.p[++j] = a.p[v];
      },
      ". Extracting from C" + Num(&a) + " vertices determined by C" + Num(&b) + " " + listText,
      [&](int32_t r) {
        return ExtractLog{r, a.oznaka_tabele, b.oznaka_tabele, listText, m}.Format();
      });
  return true;
}

// Where the third partition is 0 the first is kept, elsewhere the second is taken. From 1, 2, 3
// and 7, 8, 9 with the third 0, 1, 0 comes 1, 8, 3. A missing code in the third is not 0 either,
// so it selects the second.
bool MergePartitions(const PartitionTriple& c) {
  if (!c.first || !c.second || !c.third) return false;
  if (c.first->dimen != c.second->dimen || c.first->dimen != c.third->dimen) {
    return WarnAndFail(kThreeSame);
  }
  const clu1 &a = *c.first, &b = *c.second, &s = *c.third;
  const int32_t n = std::min({Entries(a), Entries(b), Entries(s)});
  MakePartitionResult(
      {"Merging Partitions", true, n}, CurrentPartition,
      [&](clu1& r) {
        for (int32_t v = 1; v <= n; ++v) r.p[v] = s.p[v] != 0 ? b.p[v] : a.p[v];
      },
      ". Merge C" + Num(&a) + " and C" + Num(&b) + " according to C" + Num(&s),
      [&](int32_t r) {
        return MergeLog{r, a.oznaka_tabele, b.oznaka_tabele, s.oznaka_tabele, n}.Format();
      });
  return true;
}

// Only class 0 of the second lets the first show through. With 1, 2, 3, the cover 0, 4, 0 and k =
// 9 the result is 1, 9, 3; which class covers a vertex makes no difference.
bool CoverPartition(const PartitionPair& c, int32_t k) {
  if (!SameDimensions(c.first, c.second)) return false;
  const clu1& a = *c.first;
  const clu1& b = *c.second;
  const int32_t n = std::min(Entries(a), Entries(b));
  MakePartitionResult(
      {"Partition - Cover with", true, n}, CurrentPartition,
      [&](clu1& r) {
        for (int32_t v = 1; v <= n; ++v) r.p[v] = b.p[v] != 0 ? k : a.p[v];
      },
      ". Cover C" + Num(&a) + " with C" + Num(&b) + " as cluster " + IntStr(k),
      [&](int32_t r) {
        return PairAndClusterLog{std::string(PairAndClusterLog::kCoverKeyword),
                                 r,
                                 a.oznaka_tabele,
                                 b.oznaka_tabele,
                                 k,
                                 n}
            .Format();
      });
  return true;
}

bool AddPartitions(const PartitionPair& c) {
  return ElementWise(c, "Adding Partitions", std::string(TwoObjectLog::kAddKeyword), "Sum",
                     [](int32_t x, int32_t y) {
                       // A missing operand has to be caught before adding, or its code would enter
                       // the sum as an ordinary number.
                       if (IsMissingClass(x) || IsMissingClass(y)) return kNoValue;
                       // Added in 64 bits, since two large classes such as 2000000000 and
                       // 2000000000 exceed 32 bits, and only then brought back into the range of
                       // classes.
                       return ClampClass(static_cast<int64_t>(x) + y);
                     });
}

// Missing values need no test here: a code as high as kNoValue loses against a smaller class, so
// the known value wins.
bool MinPartitions(const PartitionPair& c) {
  return ElementWise(c, "Minimum of Partitions", std::string(TwoObjectLog::kMinKeyword), "Min",
                     [](int32_t x, int32_t y) { return std::min(x, y); });
}

bool MaxPartitions(const PartitionPair& c) {
  return ElementWise(c, "Maximum of Partitions", std::string(TwoObjectLog::kMaxKeyword), "Max",
                     [](int32_t x, int32_t y) {
                       // Without these two tests a missing code, being large, would win over a
                       // real class. So 4 and a missing value give 4, and the result is missing
                       // only when both are.
                       if (IsMissingClass(x)) return y;
                       if (IsMissingClass(y)) return x;
                       return std::max(x, y);
                     });
}

bool FusePartitions(const PartitionPair& c) {
  if (!c.first || !c.second) return false;
  const clu1& a = *c.first;
  const clu1& b = *c.second;
  const int32_t na = Entries(a), nb = Entries(b);
  // Tested in 64 bits, so that the 32-bit sum formed afterwards cannot overflow.
  if (static_cast<int64_t>(na) + nb > MissingValue - 2) {
    return WarnAndFail("Input Dimension of Partition [1.." + IntStr(MissingValue - 2) + "].");
  }
  const int32_t n = na + nb;
  // h: the largest class of the first, l: the smallest of the second; missing codes count
  // in neither, so a missing value in the first does not push the second out of range.
  int64_t h = -MissingValue, l = MissingValue;
  for (int32_t v = 1; v <= na; ++v)
    if (!IsMissingClass(a.p[v])) h = std::max<int64_t>(h, a.p[v]);
  for (int32_t v = 1; v <= nb; ++v)
    if (!IsMissingClass(b.p[v])) l = std::min<int64_t>(l, b.p[v]);
  // Moves the second partition's classes past the first's only when they could meet. With largest
  // class 3 in the first, classes 1..2 move by 3 to 4..5, and 0..2 move by 4 to 4..6, the extra 1
  // keeping class 0 off class 3. Classes from 5 up stay. If either side has no known class, the
  // starting values of h and l give a shift of 0.
  const int64_t shift = l > h ? 0 : h + (l == 0 ? 1 : 0);
  MakePartitionResult(
      {"Fusing Partitions", true, n}, CurrentPartition,
      [&](clu1& r) {
        std::copy(a.p.begin() + 1, a.p.begin() + 1 + na, r.p.begin() + 1);
        for (int32_t v = 1; v <= nb; ++v) {
          const int32_t x = b.p[v];
          // Missing codes are copied without the shift, as moving them would turn them into
          // something else. shift is 64 bits wide, so the sum is exact before it is clamped.
          r.p[na + v] = IsMissingClass(x) ? x : ClampClass(x + shift);
        }
      },
      ". Fusion of C" + Num(&a) + " and C" + Num(&b),
      [&](int32_t r) {
        return TwoObjectLog{
            'C', std::string(TwoObjectLog::kFuseKeyword), r, a.oznaka_tabele, b.oznaka_tabele, n}
            .Format();
      });
  return true;
}

// The second permutation's values move up by the length of the first, so the result holds each of
// 1..n once: 2, 1 and 3, 1, 2 give 2, 1, 5, 3, 4. Both must be valid for that, which is why
// BothValid comes before any size is taken.
bool FusePermutations(const PartitionPair& p) {
  if (!p.first || !p.second || !BothValid(p)) return false;
  const clu1& a = *p.first;
  const clu1& b = *p.second;
  const int32_t na = a.dimen, nb = b.dimen;
  if (static_cast<int64_t>(na) + nb > MissingValue - 2) {
    return WarnAndFail("Input Dimension of Permutation [1.." + IntStr(MissingValue - 2) + "].");
  }
  const int32_t n = na + nb;
  MakePartitionResult(
      {"Fusing Permutations", false, n}, CurrentPermutation,
      [&](clu1& r) {
        std::copy(a.p.begin() + 1, a.p.begin() + 1 + na, r.p.begin() + 1);
        for (int32_t v = 1; v <= nb; ++v) r.p[na + v] = na + b.p[v];
      },
      ". Fusion of P" + Num(&a) + " and P" + Num(&b),
      [&](int32_t r) {
        return TwoObjectLog{'P',
                            std::string(TwoObjectLog::kFusePermutationsKeyword),
                            r,
                            a.oznaka_tabele,
                            b.oznaka_tabele,
                            n}
            .Format();
      });
  return true;
}

// Carries the classes of a shrunken network back to the vertices it came from. Example with k = 2:
// the shrinking classes 1, 2, 1, 2, 0 are exchanged to 1, 0, 1, 0, 2 and numbered t = 1, 3, 1, 4,
// 2, so the shrunken values 10, 20, 30, 40 expand to 10, 30, 10, 40, 20.
bool ExpandPartition(const PartitionPair& c, int32_t k) {
  if (!c.first || !c.second) return false;
  const clu1& shrunk = *c.first;
  const clu1& by = *c.second;
  // Shrinking cannot add vertices, so the first may be at most as long as the second; equal
  // lengths are accepted.
  if (by.dimen < shrunk.dimen) {
    return WarnAndFail(
        "Select two partitions first - dimension of first must be lower or equal as dimension "
        "of second!");
  }
  const int32_t n = Entries(by);
  const int32_t m = Entries(shrunk);
  // t[v]: the vertex of the shrunken network that stands for v. The clusters of the second
  // partition are numbered by first appearance, and every vertex of cluster k (exchanged
  // with 0 for the numbering) gets a number of its own after them.
  std::vector<int32_t> swapped(static_cast<size_t>(n) + 1), t;
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t x = by.p[v];
    // A true exchange of k and 0, so that class 0 survives as an ordinary cluster under the number
    // k instead of being split too. With k = 0 nothing changes.
    swapped[v] = x == k ? 0 : (x == 0 ? k : x);
  }
  RenumberSplitZeros(swapped, t, n);
  MakePartitionResult(
      {"Expanding Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        // A shrink partition that names more shrunken vertices than first has: the warning,
        // and the vertices from there on stay 0.
        for (int32_t v = 1; v <= n; ++v) {
          if (t[v] < 1 || t[v] > m) {
            ShowWarning("Number in second partition too big!");
            break;
          }
          r.p[v] = shrunk.p[t[v]];
        }
      },
      ". Expanding C" + Num(&shrunk) + " according to C" + Num(&by) + " [" + IntStr(k) + "]",
      [&](int32_t r) {
        return PairAndClusterLog{std::string(PairAndClusterLog::kExpandKeyword),
                                 r,
                                 shrunk.oznaka_tabele,
                                 by.oznaka_tabele,
                                 k,
                                 n}
            .Format();
      });
  return true;
}

// Tests silently whether the first partition has one entry for each vertex the list selects in the
// third.
bool InsertedPartitionFits(const PartitionTriple& c, const std::string& listText) {
  if (!c.first || !c.second || !c.third) return false;
  const clu1& inserted = *c.first;
  const clu1& into = *c.second;
  const clu1& by = *c.third;
  const int32_t n = std::min(Entries(into), Entries(by));
  const IntervalList list(listText);
  const int32_t m = VerticesInListedClasses(by, n, list);
  // The first comparison demands the size an extraction would have had; the second makes sure that
  // places 1..m can be read.
  return m == inserted.dimen && m <= Entries(inserted);
}

bool InsertPartition(const PartitionTriple& c, const std::string& listText) {
  if (!c.first || !c.second || !c.third) return false;
  const clu1& inserted = *c.first;
  const clu1& into = *c.second;
  const clu1& by = *c.third;
  if (into.dimen != by.dimen) {
    return WarnAndFail(
        "Select three Partitions first. Second and Third must be of the same dimension.");
  }
  const int32_t n = std::min(Entries(into), Entries(by));
  const IntervalList list(listText);
  // Tested before the result is created, because the loop below takes one inserted value for each
  // listed vertex and would otherwise run past them or leave some unused.
  if (!InsertedPartitionFits(c, listText)) {
    ShowMessage(
        "Current partition was not obtained by extracting selected clusters from first "
        "partition according to second partition!");
    return false;
  }
  MakePartitionResult(
      {"Expanding Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        // j steps through the inserted values only at listed vertices, the reverse of
        // ExtractSubPartition. Inserting 50, 70, 80 into 5, 6, 7, 8 with classes 1, 2, 1, 3 and
        // the list [1,3] gives 50, 6, 70, 80.
        int32_t j = 0;
        for (int32_t v = 1; v <= n; ++v)
          r.p[v] = list.Contains(by.p[v]) ? inserted.p[++j] : into.p[v];
      },
      ". Inserting C" + Num(&inserted) + " into C" + Num(&into) + " according to C" + Num(&by) +
          " " + listText,
      [&](int32_t r) {
        // The log line names the inserted partition last, while the triple and the label have it
        // first.
        return InsertLog{r, into.oznaka_tabele, by.oznaka_tabele, inserted.oznaka_tabele, listText,
                         n}
            .Format();
      });
  return true;
}

// Two vertices share a class in the result exactly when they share one in both sources. The
// partitions 1, 1, 2, 1 and 1, 2, 1, 1 give 1, 2, 3, 1. Missing codes are paired like other
// values.
bool IntersectPartitions(const PartitionPair& c) {
  if (!SameDimensions(c.first, c.second)) return false;
  const clu1& a = *c.first;
  const clu1& b = *c.second;
  const int32_t n = std::min(Entries(a), Entries(b));
  const std::string rule(30, '-');
  MakePartitionResult(
      {"Intersection of Partitions", true, n}, CurrentPartition,
      [&](clu1& r) {
        ReportLine(rule);
        ReportLine("Intersect     First    Second  ");
        ReportLine(rule);
        PairNumbering numbering;
        // Starts at 1 because PairNumbering keeps 0 for empty slots; Number advances it once for
        // each new pair.
        int32_t next = 1;
        for (int32_t v = 1; v <= n; ++v) {
          bool added = false;
          r.p[v] = numbering.Number(a.p[v], b.p[v], next, added);
          // Each pair is reported once, at its first vertex, so the table lists the new classes in
          // ascending order.
          if (added)
            ReportLine(IntStrW(r.p[v], 9) + IntStrW(a.p[v], NumberWidth) +
                       IntStrW(b.p[v], NumberWidth));
        }
      },
      ". Intersection of C" + Num(&a) + " and C" + Num(&b),
      [&](int32_t r) {
        return TwoObjectLog{
            'C', std::string(TwoObjectLog::kIntersectKeyword), r, a.oznaka_tabele, b.oznaka_tabele,
            n}
            .Format();
      },
      [&] { ReportLine(rule); });
  return true;
}

bool ReorderPartition() {
  // Local copies of the global pointers: the callbacks go on reading the sources after the result
  // has become CurrentPartition.
  const clu1* C = CurrentPartition;
  const clu1* P = CurrentPermutation;
  if (!C || !P) return false;
  if (C->dimen != P->dimen) return WarnAndFail("Cannot Reorder.");
  // The entries of P serve as indices into C, so an invalid permutation has to be refused before
  // the loop.
  if (!Valid(P)) return WarnAndFail(kInvalidPermutation);
  const int32_t n = P->dimen;
  assert(C->p.size() > static_cast<size_t>(n) && P->p.size() > static_cast<size_t>(n) && "p[1..dimen]");
  MakePartitionResult(
      {"Reordering partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        // Place v receives the class of the vertex that P lists there: classes 7, 8, 9 with P = 3,
        // 1, 2 become 9, 7, 8.
        for (int32_t v = 1; v <= n; ++v) r.p[v] = C->p[P->p[v]];
      },
      ". Reordering of C" + Num(C) + " according to P" + Num(P),
      [&](int32_t r) {
        return TwoObjectLog{
            'C', std::string(TwoObjectLog::kReorderKeyword), r, C->oznaka_tabele, P->oznaka_tabele,
            n}
            .Format();
      });
  return true;
}

namespace {

// result[v] := outer[inner[v]] where inner[v] names an entry of outer, else no value.
void Compose(const clu1& inner, const clu1& outer, clu1& result, int32_t n) {
  const int32_t m = Entries(outer);
  assert(inner.p.size() > static_cast<size_t>(n) && result.p.size() > static_cast<size_t>(n) && "p[1..dimen]");
  for (int32_t v = 1; v <= n; ++v) {
    const int32_t x = inner.p[v];
    // The values of inner are used as positions, and a partition may hold 0, a missing code or a
    // class beyond outer. With inner 2, 0, 5 and outer 7, 8, 9 the first vertex gets 8 and the
    // others kNoValue.
    result.p[v] = x >= 1 && x <= m ? outer.p[x] : kNoValue;
  }
}

}  // namespace

// Each class is looked up as a place in the permutation: C = 2, 1, 2 with P = 3, 1, 2 gives 1, 3,
// 1. The dimensions need not agree, as Compose handles classes that P does not reach.
bool ComposePartitionPermutation() {
  const clu1* C = CurrentPartition;
  const clu1* P = CurrentPermutation;
  if (!C || !P) return false;
  if (!Valid(P)) return WarnAndFail(kInvalidPermutation);
  const int32_t n = Entries(*C);
  MakePartitionResult(
      {"Functional Composition Partition * Permutation", true, n}, CurrentPartition,
      [&](clu1& r) { Compose(*C, *P, r, n); },
      ". Functional Composition C" + Num(C) + "*P" + Num(P),
      [&](int32_t r) {
        return TwoObjectLog{'C',
                            std::string(TwoObjectLog::kPartitionPermutationKeyword),
                            r,
                            C->oznaka_tabele,
                            P->oznaka_tabele,
                            n}
            .Format();
      });
  return true;
}

// Here the permutation is the inner map, so the result has its dimension and takes its values from
// the partition. It follows the rule of ReorderPartition but accepts unequal dimensions; places
// beyond the partition get kNoValue.
bool ComposePermutationPartition() {
  const clu1* C = CurrentPartition;
  const clu1* P = CurrentPermutation;
  if (!C || !P) return false;
  if (!Valid(P)) return WarnAndFail(kInvalidPermutation);
  const int32_t n = P->dimen;
  MakePartitionResult(
      {"Functional Composition Permutation * Partition", true, n}, CurrentPartition,
      [&](clu1& r) { Compose(*P, *C, r, n); },
      ". Functional Composition P" + Num(P) + "*C" + Num(C),
      [&](int32_t r) {
        return TwoObjectLog{'C',
                            std::string(TwoObjectLog::kPermutationPartitionKeyword),
                            r,
                            P->oznaka_tabele,
                            C->oznaka_tabele,
                            n}
            .Format();
      });
  return true;
}

// The first partition's classes are read as vertex numbers of the second, so the order of the pair
// matters and the result has the first's dimension.
bool ComposePartitions(const PartitionPair& c) {
  if (!c.first || !c.second) return false;
  const clu1& a = *c.first;
  const clu1& b = *c.second;
  const int32_t n = Entries(a);
  MakePartitionResult(
      {"Fuctional Composition Partition * Partition", true, n}, CurrentPartition,
      [&](clu1& r) { Compose(a, b, r, n); },
      ". Functional Composition C" + Num(&a) + "*C" + Num(&b),
      [&](int32_t r) {
        return TwoObjectLog{'C',
                            std::string(TwoObjectLog::kPartitionPartitionKeyword),
                            r,
                            a.oznaka_tabele,
                            b.oznaka_tabele,
                            n}
            .Format();
      });
  return true;
}

bool ComposePermutations(const PartitionPair& p) {
  if (!p.first || !p.second || !BothValid(p)) return false;
  const clu1& a = *p.first;
  const clu1& b = *p.second;
  const int32_t n = a.dimen;
  // Only equal dimensions guarantee a permutation. With 2, 1 and 3, 1, 2 the result is 1, 3, which
  // is no order of 1..2, so it is stored as a partition. The flag, the pointer and the log letter
  // below must all follow this one choice.
  const bool permutation = a.dimen == b.dimen;
  MakePartitionResult(
      {"Functional Composition Permutation * Permutation", !permutation, n},
      permutation ? CurrentPermutation : CurrentPartition, [&](clu1& r) { Compose(a, b, r, n); },
      ". Functional Composition P" + Num(&a) + "*P" + Num(&b),
      [&](int32_t r) {
        return TwoObjectLog{permutation ? 'P' : 'C',
                            std::string(TwoObjectLog::kPermutationPermutationKeyword),
                            r,
                            a.oznaka_tabele,
                            b.oznaka_tabele,
                            n}
            .Format();
      });
  return true;
}

// ---------------------------------------------------------------- dialogs

bool AskExtractSubPartition(const std::string& secondText, SelectorModel& selector,
                            std::string& defaultList) {
  PartitionPair c;
  // The objects are tested before the user is asked for a list, so nobody fills in a dialog that
  // cannot lead to a result.
  if (!TwoOfSameDimension(secondText, c)) return false;
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", defaultList)) return false;
  // defaultList belongs to the caller and keeps the answer without brackets; they are added only
  // for the worker.
  return AndShow(selector, true, [&] { return ExtractSubPartition(c, "[" + defaultList + "]"); });
}

bool AskMergePartitions(const SelectorTexts& texts, SelectorModel& selector) {
  const PartitionTriple c{CurrentPartition, FindPartition(texts.second),
                          FindPartition(texts.third)};
  // MergePartitions repeats these tests, but it stays silent on a null source, whereas here an
  // unselected partition brings up the warning.
  if (!c.first || !c.second || !c.third || c.first->dimen != c.second->dimen ||
      c.first->dimen != c.third->dimen) {
    return WarnAndFail(kThreeSame);
  }
  return AndShow(selector, true, [&] { return MergePartitions(c); });
}

bool AskCoverPartition(const std::string& secondText, SelectorModel& selector) {
  PartitionPair c;
  if (!TwoOfSameDimension(secondText, c)) return false;
  int32_t k = 0;
  // Any integer read is passed on as the covering class; cancelling leaves everything as it was.
  if (!InputInteger("Cluster number", "Input cluster number", k)) return false;
  return AndShow(selector, true, [&] { return CoverPartition(c, k); });
}

bool AskPartitionArithmetic(const std::string& secondText, SelectorModel& selector,
                            PartitionArithmetic operation) {
  PartitionPair c;
  if (!TwoOfSameDimension(secondText, c)) return false;
  // The switch runs inside the callback, so AndShow treats the three operations alike.
  return AndShow(selector, true, [&] {
    switch (operation) {
      case PartitionArithmetic::Add:
        return AddPartitions(c);
      case PartitionArithmetic::Min:
        return MinPartitions(c);
      case PartitionArithmetic::Max:
        return MaxPartitions(c);
    }
    // Reached only by a value outside the enumeration; false makes AndShow leave the selector
    // alone.
    return false;
  });
}

bool AskFusePartitions(const std::string& secondText, SelectorModel& selector) {
  const PartitionPair c{CurrentPartition, FindPartition(secondText)};
  // Only existence is tested: the two are placed one after the other, so their dimensions may
  // differ.
  if (!c.first || !c.second) return WarnAndFail("Select two partitions first!");
  return AndShow(selector, true, [&] { return FusePartitions(c); });
}

bool AskFusePermutations(const std::string& secondText, SelectorModel& selector) {
  const PartitionPair p{CurrentPermutation, FindByLabel(PermutationList, secondText)};
  if (!p.first || !p.second) return WarnAndFail("Select two permutations first!");
  // FusePermutations tests this again for callers that do not come through the dialog; after
  // passing here its warning does not appear a second time.
  if (!BothValid(p)) return false;
  // The result is a permutation, hence false for the partition flag, so CurrentPermutation is
  // shown.
  return AndShow(selector, false, [&] { return FusePermutations(p); });
}

bool AskExpandPartition(const std::string& secondText, SelectorModel& selector) {
  const PartitionPair c{CurrentPartition, FindPartition(secondText)};
  if (!c.first || !c.second || c.second->dimen < c.first->dimen) {
    return WarnAndFail(
        "Select two partitions first - dimension of first must be lower or equal as dimension "
        "of second!");
  }
  // 0 is the suggestion; it means that the vertices of class 0 were the ones left unshrunk.
  int32_t k = 0;
  if (!InputInteger("Do no shrink selected cluster", "Select cluster which was not shrunk", k))
    return false;
  return AndShow(selector, true, [&] { return ExpandPartition(c, k); });
}

bool AskInsertPartition(const SelectorTexts& texts, SelectorModel& selector,
                        std::string& defaultList) {
  const PartitionTriple c{CurrentPartition, FindPartition(texts.second),
                          FindPartition(texts.third)};
  if (!c.first) return false;
  // Whether the current partition has the right size depends on the list, so here only the other
  // two are compared, and InsertPartition tests the size once the list is known.
  if (!c.second || !c.third || c.second->dimen != c.third->dimen) {
    return WarnAndFail(
        "Select three Partitions first. Second and Third must be of the same dimension.");
  }
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", defaultList)) return false;
  return AndShow(selector, true, [&] { return InsertPartition(c, "[" + defaultList + "]"); });
}

bool AskIntersectPartitions(const std::string& secondText, SelectorModel& selector) {
  PartitionPair c;
  // The first of the pair is the current partition, so its classes stand in the column First of
  // the report.
  if (!TwoOfSameDimension(secondText, c)) return false;
  return AndShow(selector, true, [&] { return IntersectPartitions(c); });
}

}  // namespace omrex
