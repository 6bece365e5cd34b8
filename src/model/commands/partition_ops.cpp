/*
 * Builds new partitions and permutations, either from nothing or from the current object. A worker
 * first tests its inputs and leaves with false before anything is created. It then hands
 * MakePartitionResult a heading, the pointer through which the result becomes current, a callback
 * that fills the entries, a label and a callback that turns the result's number into a log line.
 * The source is bound to a reference beforehand, because the result may take over the very pointer
 * that led to it. The two Ask functions at the end collect text from the user, put it in brackets
 * and call the matching worker.
 */
#include "model/commands/partition_ops.h"

#include <algorithm>
#include <vector>

#include "model/session/dialogs.h"
#include "model/core/intervals.h"
#include "model/commands/partition_command.h"
#include "model/commands/object_commands.h"
#include "model/commands/partition_logs.h"
#include "model/core/random.h"
#include "model/files/network_reader.h"
#include "model/session/fill_progress.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

const std::string kInvalidPermutation = "This is not a valid Permutation.";
// The largest dimension as text for the warnings. A vertex number held to this limit stays below
// MissingValue - 1 and MissingValue.
const std::string kMaxDimension = IntStr(MissingValue - 2);

std::string DimensionMessage(bool partition) {
  return std::string(partition ? "Input Dimension of Partition [1.."
                               : "Input Dimension of Permutation [1..") +
         kMaxDimension + "].";
}

// Bytes an entry of a partition or permutation made from nothing takes while it is made:
// its value, and an entry of the random order it is drawn from.
constexpr int64_t kBytesPerEntry = 2 * sizeof(int32_t);

// False, with the dimension warning, unless n is a valid dimension; false, with the memory
// warning, unless n entries fit into the memory available.
bool CheckDimension(int64_t n, bool partition) {
  // The range test comes first, so that the memory check only sees an n that is a valid dimension.
  if (!ValidDimension(n)) return WarnAndFail(DimensionMessage(partition));
  return CheckVerticesFitInMemory(n, kBytesPerEntry);
}

// The upper bound n leaves at least one vertex for each class. For n = 0 no k passes.
bool CheckClassCount(int32_t k, int32_t n) {
  if (k >= 1 && k <= n) return true;
  return WarnAndFail("Input Number of clusters [1.." + IntStr(n) + "].");
}

// A valid permutation, else the warning (text) and false.
bool CheckPermutation(const clu1& P, const std::string& text) {
  // Callers go on to use the entries as positions, so this test has to come before the result is
  // made.
  if (IsPermutation(P.p, P.dimen)) return true;
  return WarnAndFail(text);
}

}  // namespace

// Source and result share the pointer current: C stays on the old object while current moves to
// the new one. With the list [1-3,6] the values 2, 5, 6, 0 become 1, 0, 1, 0.
bool BinarizePartition(kazclu& current, const std::string& listText) {
  if (!current) return false;
  const clu1& C = *current;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  MakePartitionResult(
      {"Binarizing Partition", true, n}, current,
      [&](clu1& r) { SelectByClusterList(C.p, r.p, n, listText); },
      ". Binarized C" + c + " " + listText,
      [&](int32_t r) {
        return BinarizeLog{r, C.oznaka_tabele, listText, n}.Format();
      });
  return true;
}

// With the list [2,4] and k = 9 the values 1, 2, 4, 3 become 1, 9, 9, 3. If k is already a class
// outside the list, the fused vertices join it. k is used as given; its range is tested in
// AskFuseClusters.
bool FuseClusters(kazclu& current, const std::string& listText, int32_t k) {
  if (!current) return false;
  const clu1& C = *current;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  MakePartitionResult(
      {"Fuse Clusters", true, n}, current,
      [&](clu1& r) { ReplaceSelectedClusters(C.p, r.p, n, listText, k); },
      ". Fused clusters of C" + c + " " + listText + " [" + IntStr(k) + "]",
      [&](int32_t r) { return FuseClustersLog{r, C.oznaka_tabele, k, listText, n}.Format(); });
  return true;
}

// Reads the global CurrentPartition but delivers through the parameter, so the source partition
// stays current. Classes 2, 1, 2, 1 give the order 2, 4, 1, 3.
bool PartitionToPermutation(kazclu& currentPermutation) {
  if (!CurrentPartition) return false;
  const clu1& C = *CurrentPartition;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  MakePartitionResult(
      {"Converting Partition to Permutation", false, n}, currentPermutation,
      [&](clu1& r) { SortVerticesByCluster(C.p, r.p, n); }, ". From partition " + c,
      [&](int32_t r) {
        // The letter is the kind of the result, not of the source: P here although a partition is
        // read, C in PermutationOrbits although a permutation is read.
        return FromObjectLog{'P', std::string(FromObjectLog::kPartitionPermutationKeyword), r,
                             C.oznaka_tabele, n}
            .Format();
      });
  return true;
}

bool ConstantPartition(const ConstantPartitionArgs& args) {
  const int32_t n = args.dimension;
  if (!CheckDimension(n, true)) return false;
  MakePartitionResult(
      {"Constant Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        // The callback gets blocks of entry numbers with last included, hence the + 1 for the end
        // iterator of std::fill. Entry v is p[v], so begin() needs no other offset.
        FillWithProgress(n, [&](int64_t first, int64_t last) {
          std::fill(r.p.begin() + first, r.p.begin() + last + 1, args.value);
        });
      },
      ". Constant [" + IntStr(args.value) + "] partition",
      [&](int32_t r) { return ConstantPartitionLog{false, r, args.value, IntStr(n)}.Format(); });
  return true;
}

bool CreateRandomPermutation(int32_t n) {
  if (!CheckDimension(n, false)) return false;
  MakePartitionResult(
      {"Creating Random Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) {
        // Seeding happens inside the fill, so a call refused by the checks leaves the random
        // generator alone.
        Randomize();
        RandomPermutation(r.p, n, FillProgressLines());
      },
      ". Random permutation", [&](int32_t r) { return RandomPermutationLog{r, IntStr(n)}.Format(); });
  return true;
}

bool CreateRandomPermutation2Mode(const TwoModePermutationArgs& args) {
  const int32_t n = args.dimension;
  const int32_t rows = args.rows;
  if (!CheckDimension(n, false)) return false;
  // Either mode may be empty (a replayed line of a 1-mode network passes 0): the two
  // shuffles only need the first mode to fit.
  if (rows < 0 || rows > n)
    return WarnAndFail("Input Number of Vertices in the First Mode [0.." + IntStr(n) + "].");
  // The name r is taken by this text here, which is why the callbacks below call their parameter
  // p.
  const std::string r = IntStr(rows);
  MakePartitionResult(
      {"Creating Random 2-Mode Permutation", false, n}, CurrentPermutation,
      [&](clu1& p) {
        Randomize();
        // Example with n = 5 and rows = 2: the order 3, 1, 2 of the second mode is drawn into
        // places 1..3, the loop turns places 3..5 into 5, 3, 4, and the last shuffle puts 1 and 2
        // into places 1..2. Moving upwards would overwrite place 3 before place 5 had read it.
        RandomPermutation(p.p, n - rows, FillProgressLines());
        // The second mode moves behind the first, from the last place down so that no
        // value is overwritten before it moved.
        for (int32_t i = n; i > rows; --i) p.p[i] = p.p[i - rows] + rows;
        // Replaces what the move left in places 1..rows. With rows = 0 there is nothing to draw
        // here and the loop above rewrites each value unchanged; with rows = n the loop does not
        // run.
        RandomPermutation(p.p, rows);
      },
      ". Random 2-Mode permutation [" + r + "]",
      [&](int32_t p) { return RandomTwoModePermutationLog{p, r, IntStr(n)}.Format(); });
  return true;
}

bool IdentityPartition(int32_t n) {
  if (!CheckDimension(n, true)) return false;
  MakePartitionResult(
      {"Creating Identity Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        // The counter is 64 bits wide like the block bounds. The cast back loses nothing, since v
        // never exceeds n.
        FillWithProgress(n, [&](int64_t first, int64_t last) {
          for (int64_t v = first; v <= last; ++v) r.p[v] = static_cast<int32_t>(v);
        });
      },
      ". Identity partition",
      [&](int32_t r) {
        return IdentityPartitionLog{r, IntStr(n)}.Format();
      });
  return true;
}

bool IdentityPermutation(const IdentityPermutationArgs& args) {
  const int32_t n = args.dimension;
  if (!CheckDimension(n, false)) return false;
  // The last value is first + n - 1 and must fit into 32 bits; the sum is formed in 64 bits so
  // that the test itself cannot overflow. With first = 2147483647, n = 1 passes and n = 2 is
  // refused.
  if (static_cast<int64_t>(args.first) + n - 1 > INT32_MAX) {
    return WarnAndFail(DimensionMessage(false));
  }
  MakePartitionResult(
      {"Creating Identity Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) {
        FillWithProgress(n, [&](int64_t first, int64_t last) {
          // v makes the whole expression 64 bits wide, and the test above guarantees that the
          // narrowed value is the same.
          for (int64_t v = first; v <= last; ++v) r.p[v] = static_cast<int32_t>(args.first + v - 1);
        });
      },
      ". Identity permutation",
      [&](int32_t r) { return IdentityPermutationLog{r, args.first, IntStr(n)}.Format(); });
  return true;
}

namespace {

// A permutation made from the current one, named by what (its title "Creating <what>
// Permutation" and its label "<what> permutation of P") and logged with keyword: the checks
// of the current permutation, then fill(P, result, n) makes the result.
template <class Fill>
bool PermutationOfCurrent(const std::string& what, std::string_view keyword, Fill&& fill) {
  if (!CurrentPermutation) return false;
  // Bound to the object rather than read through CurrentPermutation, which moves on to the result
  // while the label and the log line still have to name the source.
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  MakePartitionResult(
      {"Creating " + what + " Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) { fill(P, r, n); }, ". " + what + " permutation of P" + IntStr(P.oznaka_tabele),
      [&](int32_t r) {
        return FromObjectLog{'P', std::string(keyword), r, P.oznaka_tabele, n}.Format();
      });
  return true;
}

}  // namespace

// The inverse holds at place P[v] the value v: 3, 1, 2 becomes 2, 3, 1. This works only when each
// of 1..n occurs once in P, which PermutationOfCurrent has tested by then.
bool CreateInversePermutation() {
  return PermutationOfCurrent("Inverse", FromObjectLog::kInverseKeyword,
                              [](const clu1& P, clu1& r, int32_t n) {
                                InversePermutation(P.p, r.p, n);
                              });
}

// The values are kept and only their places change: 3, 1, 2 becomes 2, 1, 3.
bool CreateMirrorPermutation() {
  return PermutationOfCurrent("Mirror", FromObjectLog::kMirrorKeyword,
                              [](const clu1& P, clu1& r, int32_t n) { ReverseInts(P.p, r, n); });
}

// The values 5, 0, 5, 2 become 1, 0, 1, 2 when zero is no class, and 1, 2, 1, 3 when it is one.
bool CanonicalPartition(bool zeroIsClass) {
  if (!CurrentPartition) return false;
  const clu1& C = *CurrentPartition;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  // The label shows 0 when zeros are numbered like other classes and 1 when they stay 0.
  const std::string z = zeroIsClass ? "0" : "1";
  MakePartitionResult(
      {"Canonical Partition - with Vertex 1 in Cluster 1", true, n}, CurrentPartition,
      [&](clu1& r) {
        // next is the first number not given out, so the count is next - 1: for 5, 0, 5, 2 without
        // zero as a class next ends at 3 and 2 is reported.
        const int32_t next = CanonicalRenumber(C.p, r.p, n, zeroIsClass);
        ReportLine("Number of valid clusters: " + IntStr(next - 1));
      },
      ". Canonized C" + c + " [" + z + "]",
      [&](int32_t r) { return CanonicalLog{r, C.oznaka_tabele, zeroIsClass, n}.Format(); });
  return true;
}

bool CanonicalPartitionByFrequency() {
  if (!CurrentPartition) return false;
  const clu1& C = *CurrentPartition;
  const int32_t n = Entries(C);
  std::vector<int32_t> ranked;
  // The ranking is worked out before MakePartitionResult because it can fail; in that case only
  // the warning appears and no result is created. The values 3, 7, 7, 7, 3, 1 become 2, 1, 1, 1,
  // 2, 3.
  if (!CanonicalBySize(C.p, ranked, n)) return WarnAndFail("Cluster numbers are too large.");
  MakePartitionResult(
      {"Canonical Partition - with Decreasing Frequencies", true, n}, CurrentPartition,
      [&](clu1& r) { CopyInts(ranked, r.p, n); },
      ". Canonized [Decreasing frequencies] C" + IntStr(C.oznaka_tabele),
      [&](int32_t r) {
        return FromObjectLog{'C', std::string(FromObjectLog::kCanonicalDecreasingKeyword), r,
                             C.oznaka_tabele, n}
            .Format();
      });
  return true;
}

bool RandomPartition(const RandomPartitionArgs& args) {
  const int32_t n = args.dimension;
  const int32_t k = args.classes;
  // The order matters: the class test uses n as its upper bound and prints it, so n must have
  // passed first.
  if (!CheckDimension(n, true) || !CheckClassCount(k, n)) return false;
  MakePartitionResult(
      {"Random Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        std::vector<int32_t> classes;
        RandomBalancedPartition(r.p, classes, n, k, FillProgressLines());
      },
      ". Random partition into " + IntStr(k) + " clusters",
      [&](int32_t r) { return RandomPartitionLog{r, k, n}.Format(); });
  return true;
}

bool RandomPartition2Mode(const TwoModeClassSizes& s) {
  const int32_t limit = MissingValue - 2;
  if (s.rows < 1 || s.rows > limit) {
    return WarnAndFail("Input Number of Vertices in the First Mode [1.." + kMaxDimension + "].");
  }
  if (s.rowClasses < 1 || s.rowClasses > s.rows) {
    return WarnAndFail("Input Number of Row Clusters [1.." + IntStr(s.rows) + "].");
  }
  // Comparing with limit - rows instead of adding rows and columns avoids an overflow, and rows is
  // already known to be at most limit. When rows equals limit no number of columns passes.
  if (s.columns < 1 || s.columns > limit - s.rows) {
    return WarnAndFail("Input Number of Vertices in the Second Mode [1.." + IntStr(limit - s.rows) +
                       "].");
  }
  if (s.columnClasses < 1 || s.columnClasses > s.columns) {
    return WarnAndFail("Input Number of Col Clusters [1.." + IntStr(s.columns) + "].");
  }
  // The sum is at most limit by the tests above, so only the memory check is left to do.
  const int32_t n = s.rows + s.columns;
  if (!CheckVerticesFitInMemory(n, kBytesPerEntry)) return false;
  const std::string r = IntStr(s.rows), c = IntStr(s.columns), kr = IntStr(s.rowClasses),
                    kc = IntStr(s.columnClasses);
  // For 3 rows in 2 classes and 4 columns in 2 classes the label reads [3-2,4-2]; rows get classes
  // 1..2 and columns 3..4, so the modes share no class.
  MakePartitionResult(
      {"2-Mode Random Partition", true, n}, CurrentPartition,
      [&](clu1& p) { RandomBalancedPartition2Mode(s, p.p, FillProgressLines()); },
      ". Random 2-Mode partition [" + r + "-" + kr + "," + c + "-" + kc + "]",
      [&](int32_t p) {
        return RandomTwoModeLog{p, s.rows, s.columns, s.rowClasses, s.columnClasses}.Format();
      });
  return true;
}

// For n = 7 and k = 3 the blocks have 3, 2 and 2 places, so the identity permutation gives 1, 1,
// 1, 2, 2, 3, 3. With k = n each vertex is a class of its own.
bool PartitionFromPermutation(int32_t k) {
  if (!CurrentPermutation) return false;
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  if (!CheckClassCount(k, n)) return false;
  MakePartitionResult(
      {"Creating Partition from Permutation", true, n}, CurrentPartition,
      [&](clu1& r) { PartitionByRankBlocks(P, r, n, k); },
      ". From Permutation " + IntStr(P.oznaka_tabele) + " [" + IntStr(k) + "]",
      [&](int32_t r) { return PermutationBlocksLog{r, P.oznaka_tabele, k, n}.Format(); });
  return true;
}

// The permutation 2, 1, 3, 5, 4 has the cycles 1-2, 3 and 4-5, which gives the partition 1, 1, 2,
// 3, 3 and the count 3.
bool PermutationOrbits() {
  if (!CurrentPermutation) return false;
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, " " + kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  MakePartitionResult(
      {"Orbital Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        const int32_t orbits = PermutationCycles(P, r.p, n);
        // A count of 0 leaves the previously stored constant in place, though it is still
        // reported.
        if (orbits > 0) ReportedConstants[1] = orbits;
        ReportLine(" Number of Orbits: " + IntStr(orbits));
      },
      ". Orbits of Permutation " + IntStr(P.oznaka_tabele),
      [&](int32_t r) {
        return FromObjectLog{'C', std::string(FromObjectLog::kOrbitsKeyword), r, P.oznaka_tabele, n}
            .Format();
      });
  return true;
}

bool AskBinarizePartition(kazclu& current) {
  if (!current) return false;
  // The suggested list takes the classes from 1 up, so accepting it separates class 0 from the
  // classified vertices.
  std::string list = "1-*";
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", list)) return false;
  return BinarizePartition(current, "[" + list + "]");
}

bool AskFuseClusters(kazclu& current) {
  if (!current) return false;
  // Declared outside the loop, so the answers survive a refused input and the user can correct
  // them.
  std::vector<std::string> answers{"", "0"};
  for (;;) {
    if (!InputQuery1("Fuse Clusters", {"Clusters to Fuse", "New Cluster Number"}, answers))
      return false;
    // Done before the list is used, so that clusters typed as 1 3 are read as 1,3.
    SpacesToCommas(answers[0]);
    if (answers[0].empty()) {
      ShowWarning("Select Clusters to Fuse.");
      continue;
    }
    int32_t k = 0;
    // The conversion is tested first, so the range is checked only for a number that was read. The
    // upper bound keeps the new class below MissingValue - 1.
    if (!TryValInt(answers[1], k) || k < 0 || k > MissingValue - 2) {
      ShowWarning("Input New Cluster Number [0.." + kMaxDimension + "].");
      continue;
    }
    return FuseClusters(current, "[" + answers[0] + "]", k);
  }
}

}  // namespace omrex
