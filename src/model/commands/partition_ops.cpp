#include "model/commands/partition_ops.h"

#include <algorithm>
#include <vector>

#include "model/session/dialogs.h"
#include "model/core/intervals.h"
#include "model/commands/partition_command.h"
#include "model/core/random.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

const std::string kInvalidPermutation = "This is not a valid Permutation.";
const std::string kMaxDimension = IntStr(MissingValue - 2);

std::string DimensionMessage(bool partition) {
  return std::string(partition ? "Input Dimension of Partition [1.."
                               : "Input Dimension of Permutation [1..") +
         kMaxDimension + "].";
}

// False, with the dimension warning, unless n is a valid dimension.
bool CheckDimension(int64_t n, bool partition) {
  if (ValidDimension(n)) return true;
  ShowWarning(DimensionMessage(partition));
  return false;
}

bool CheckClassCount(int32_t k, int32_t n) {
  if (k >= 1 && k <= n) return true;
  ShowWarning("Input Number of clusters [1.." + IntStr(n) + "].");
  return false;
}

// A valid permutation, else the warning (text) and false.
bool CheckPermutation(const clu1& P, const std::string& text) {
  if (IsPermutation(P.p, P.dimen)) return true;
  ShowWarning(text);
  return false;
}

std::string Dim(int32_t n) { return " (" + IntStr(n) + ")"; }

}  // namespace

void ShowWarningOutOfMemory(int64_t n) {
  ShowWarning("Not enough memory for " + Int64Str(n) + " vertices.");
}

bool BinarizePartition(kazclu& current, const std::string& listText) {
  if (!current) return false;
  const clu1& C = *current;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  return RunPartitionCommand(
      {"Binarizing Partition", true, n}, current,
      [&](clu1& r) { SelectByClusterList(C.p, r.p, n, listText); },
      [&](const std::string&) { return ". Binarized C" + c + " " + listText; },
      [&](const std::string&) { return " BIN " + c + " " + listText + Dim(n); });
}

bool FuseClusters(kazclu& current, const std::string& listText, int32_t k) {
  if (!current) return false;
  const clu1& C = *current;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  return RunPartitionCommand(
      {"Fuse Clusters", true, n}, current,
      [&](clu1& r) { ReplaceSelectedClusters(C.p, r.p, n, listText, k); },
      [&](const std::string&) {
        return ". Fused clusters of C" + c + " " + listText + " [" + IntStr(k) + "]";
      },
      [&](const std::string&) {
        return " FUSECL " + c + " " + IntStr(k) + " " + listText + Dim(n);
      });
}

bool PartitionToPermutation(kazclu& currentPermutation) {
  if (!CurrentPartition) return false;
  const clu1& C = *CurrentPartition;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  return RunPartitionCommand(
      {"Converting Partition to Permutation", false, n}, currentPermutation,
      [&](clu1& r) { SortVerticesByCluster(C.p, r.p, n); },
      [&](const std::string&) { return ". From partition " + c; },
      [&](const std::string&) { return " MPER " + c + Dim(n); });
}

bool ConstantPartition(const ConstantPartitionArgs& args) {
  const int32_t n = args.dimension;
  if (!CheckDimension(n, true)) return false;
  const std::string value = IntStr(args.value);
  return RunPartitionCommand(
      {"Constant Partition", true, n}, CurrentPartition,
      [&](clu1& r) { std::fill(r.p.begin() + 1, r.p.end(), args.value); },
      [&](const std::string&) { return ". Constant [" + value + "] partition"; },
      [&](const std::string&) { return " CONSTANTC " + value + Dim(n); });
}

bool CreateRandomPermutation(int32_t n) {
  if (!CheckDimension(n, false)) return false;
  return RunPartitionCommand(
      {"Creating Random Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) {
        Randomize();
        RandomPermutation(r.p, n);
      },
      [](const std::string&) { return std::string(". Random permutation"); },
      [&](const std::string&) { return " RNDP " + Dim(n); });
}

bool CreateRandomPermutation2Mode(const TwoModePermutationArgs& args) {
  const int32_t n = args.dimension;
  const int32_t rows = args.rows;
  if (!CheckDimension(n, false)) return false;
  if (rows < 1 || rows > n - 1) {
    ShowWarning("Input Number of Vertices in the First Mode [1.." + IntStr(n - 1) + "].");
    return false;
  }
  const std::string r = IntStr(rows);
  return RunPartitionCommand(
      {"Creating Random 2-Mode Permutation", false, n}, CurrentPermutation,
      [&](clu1& p) {
        Randomize();
        RandomPermutation(p.p, n - rows);
        // The second mode moves behind the first, from the last place down so that no
        // value is overwritten before it moved.
        for (int32_t i = n; i > rows; --i) p.p[i] = p.p[i - rows] + rows;
        RandomPermutation(p.p, rows);
      },
      [&](const std::string&) { return ". Random 2-Mode permutation [" + r + "]"; },
      [&](const std::string&) { return " RNDP2M [" + r + "]" + Dim(n); });
}

bool IdentityPartition(int32_t n) {
  if (!CheckDimension(n, true)) return false;
  return RunPartitionCommand(
      {"Creating Identity Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        for (int32_t v = 1; v <= n; ++v) r.p[v] = v;
      },
      [](const std::string&) { return std::string(". Identity partition"); },
      [&](const std::string&) { return " IDPART" + Dim(n); });
}

bool IdentityPermutation(const IdentityPermutationArgs& args) {
  const int32_t n = args.dimension;
  if (!CheckDimension(n, false)) return false;
  if (static_cast<int64_t>(args.first) + n - 1 > INT32_MAX) {
    ShowWarning(DimensionMessage(false));
    return false;
  }
  const std::string f = IntStr(args.first);
  return RunPartitionCommand(
      {"Creating Identity Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) {
        for (int32_t v = 1; v <= n; ++v) r.p[v] = args.first + v - 1;
      },
      [](const std::string&) { return std::string(". Identity permutation"); },
      [&](const std::string&) { return " IDPERM " + f + Dim(n); });
}

bool CreateInversePermutation() {
  if (!CurrentPermutation) return false;
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  const std::string p = IntStr(P.oznaka_tabele);
  return RunPartitionCommand(
      {"Creating Inverse Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) { InversePermutation(P.p, r.p, n); },
      [&](const std::string&) { return ". Inverse permutation of P" + p; },
      [&](const std::string&) { return " INVPERM " + p + Dim(n); });
}

bool CreateMirrorPermutation() {
  if (!CurrentPermutation) return false;
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  const std::string p = IntStr(P.oznaka_tabele);
  return RunPartitionCommand(
      {"Creating Mirror Permutation", false, n}, CurrentPermutation,
      [&](clu1& r) { ReverseInts(P.p, r, n); },
      [&](const std::string&) { return ". Mirror permutation of P" + p; },
      [&](const std::string&) { return " MIRRORPERM " + p + Dim(n); });
}

bool CanonicalPartition(bool zeroIsClass) {
  if (!CurrentPartition) return false;
  const clu1& C = *CurrentPartition;
  const int32_t n = Entries(C);
  const std::string c = IntStr(C.oznaka_tabele);
  const std::string z = zeroIsClass ? "0" : "1";
  return RunPartitionCommand(
      {"Canonical Partition - with Vertex 1 in Cluster 1", true, n}, CurrentPartition,
      [&](clu1& r) {
        const int32_t next = CanonicalRenumber(C.p, r.p, n, zeroIsClass);
        ReportLine("Number of valid clusters: " + IntStr(next - 1));
      },
      [&](const std::string&) { return ". Canonized C" + c + " [" + z + "]"; },
      [&](const std::string&) { return " CAN " + c + " [" + z + "]" + Dim(n); });
}

bool CanonicalPartitionByFrequency() {
  if (!CurrentPartition) return false;
  const clu1& C = *CurrentPartition;
  const int32_t n = Entries(C);
  std::vector<int32_t> ranked;
  try {
    if (!CanonicalBySize(C.p, ranked, n)) {
      ShowWarning("Cluster numbers are too large.");
      return false;
    }
  } catch (const std::bad_alloc&) {
    ShowWarningOutOfMemory(n);
    return false;
  }
  const std::string c = IntStr(C.oznaka_tabele);
  return RunPartitionCommand(
      {"Canonical Partition - with Decreasing Frequencies", true, n}, CurrentPartition,
      [&](clu1& r) { CopyInts(ranked, r.p, n); },
      [&](const std::string&) { return ". Canonized [Decreasing frequencies] C" + c; },
      [&](const std::string&) { return " CANDECR " + c + Dim(n); });
}

bool RandomPartition(const RandomPartitionArgs& args) {
  const int32_t n = args.dimension;
  const int32_t k = args.classes;
  if (!CheckDimension(n, true) || !CheckClassCount(k, n)) return false;
  return RunPartitionCommand(
      {"Random Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        std::vector<int32_t> classes;
        RandomBalancedPartition(r.p, classes, n, k);
      },
      [&](const std::string&) { return ". Random partition into " + IntStr(k) + " clusters"; },
      [&](const std::string&) { return " RANDOMC " + IntStr(k) + Dim(n); });
}

bool RandomPartition2Mode(const TwoModeClassSizes& s) {
  const int32_t limit = MissingValue - 2;
  if (s.rows < 1 || s.rows > limit) {
    ShowWarning("Input Number of Vertices in the First Mode [1.." + kMaxDimension + "].");
    return false;
  }
  if (s.rowClasses < 1 || s.rowClasses > s.rows) {
    ShowWarning("Input Number of Row Clusters [1.." + IntStr(s.rows) + "].");
    return false;
  }
  if (s.columns < 1 || s.columns > limit - s.rows) {
    ShowWarning("Input Number of Vertices in the Second Mode [1.." + IntStr(limit - s.rows) +
                "].");
    return false;
  }
  if (s.columnClasses < 1 || s.columnClasses > s.columns) {
    ShowWarning("Input Number of Col Clusters [1.." + IntStr(s.columns) + "].");
    return false;
  }
  const int32_t n = s.rows + s.columns;
  const std::string r = IntStr(s.rows), c = IntStr(s.columns), kr = IntStr(s.rowClasses),
                    kc = IntStr(s.columnClasses);
  return RunPartitionCommand(
      {"2-Mode Random Partition", true, n}, CurrentPartition,
      [&](clu1& p) { RandomBalancedPartition2Mode(s, p.p); },
      [&](const std::string&) {
        return ". Random 2-Mode partition [" + r + "-" + kr + "," + c + "-" + kc + "]";
      },
      [&](const std::string&) {
        return " RANDOMC2M " + r + " " + c + " " + kr + " " + kc + Dim(n);
      });
}

bool PartitionFromPermutation(int32_t k) {
  if (!CurrentPermutation) return false;
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  if (!CheckClassCount(k, n)) return false;
  const std::string p = IntStr(P.oznaka_tabele);
  return RunPartitionCommand(
      {"Creating Partition from Permutation", true, n}, CurrentPartition,
      [&](clu1& r) { PartitionByRankBlocks(P, r, n, k); },
      [&](const std::string&) { return ". From Permutation " + p + " [" + IntStr(k) + "]"; },
      [&](const std::string&) { return " MAKEPERMPAR " + p + " [" + IntStr(k) + "]" + Dim(n); });
}

bool PermutationOrbits() {
  if (!CurrentPermutation) return false;
  const clu1& P = *CurrentPermutation;
  if (!CheckPermutation(P, " " + kInvalidPermutation)) return false;
  const int32_t n = P.dimen;
  const std::string p = IntStr(P.oznaka_tabele);
  return RunPartitionCommand(
      {"Orbital Partition", true, n}, CurrentPartition,
      [&](clu1& r) {
        const int32_t orbits = PermutationCycles(P, r.p, n);
        ReportLine(" Number of Orbits: " + IntStr(orbits));
      },
      [&](const std::string&) { return ". Orbits of Permutation " + p; },
      [&](const std::string&) { return " ORBITS " + p + Dim(n); });
}

bool AskBinarizePartition(kazclu& current) {
  if (!current) return false;
  std::string list = "1-*";
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", list)) return false;
  return BinarizePartition(current, "[" + list + "]");
}

bool AskFuseClusters(kazclu& current) {
  if (!current) return false;
  std::vector<std::string> answers{"", "0"};
  for (;;) {
    if (!InputQuery1("Fuse Clusters", {"Clusters to Fuse", "New Cluster Number"}, answers))
      return false;
    SpacesToCommas(answers[0]);
    if (answers[0].empty()) {
      ShowWarning("Select Clusters to Fuse.");
      continue;
    }
    int32_t k = 0;
    if (!TryValInt(answers[1], k) || k < 0 || k > MissingValue - 2) {
      ShowWarning("Input New Cluster Number [0.." + kMaxDimension + "].");
      continue;
    }
    return FuseClusters(current, "[" + answers[0] + "]", k);
  }
}

}  // namespace omrex
