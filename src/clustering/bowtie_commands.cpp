// Network > Create Partition > Bow-Tie and p-Cliques, and Operations > Network + Partition
// > Refine Partition > Strong / Weak: the commands around bowtie.h.
#include <cmath>
#include <string>
#include <vector>

#include "clustering/bowtie.h"
#include "clustering/bowtie_commands.h"
#include "clustering/network_partition_log.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr std::string_view kBowTieKeyword = "BOWTIE";
using BowTieLog = NetworkPartitionLog<kBowTieKeyword>;

// "C c REFINE C N [dir] (n)".
struct RefineLog {
  // The samples fill these members by position, so their order must match the samples; the order
  // in the log line is set by kFields.
  static constexpr std::string_view kKeyword = "REFINE";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t network = 0;
  bool strong = true;
  int32_t dimension = 0;
  // The partition number comes before the network number in the line, and the direction is written
  // as 1 for strong and 2 for weak.
  static constexpr auto kFields = LogFields(
      fields::Start('C', &RefineLog::result), fields::Int(&RefineLog::partition),
      fields::Int(&RefineLog::network), fields::Open('['), fields::Flag(&RefineLog::strong, 1, 2),
      fields::Close(']'), fields::Dim(&RefineLog::dimension));
  OMREX_LOG_FIELDS(RefineLog);
  static std::vector<RefineLog> Samples() { return {{3, 1, 1, true, 6}, {4, 2, 3, false, 9}}; }
  static constexpr LogObject<RefineLog> kObjects[] = {{'N', &RefineLog::network},
                                                      {'C', &RefineLog::partition}};
};

// "C c PCLIQUES N  [dir,P] (n)", P with 2 decimals in 5 characters, or the digits that read
// back to the proportion when those do not.
struct PCliquesLog {
  static constexpr std::string_view kKeyword = "PCLIQUES";
  int32_t result = 0;
  int32_t network = 0;
  bool strong = true;
  double p = 0.5;
  int32_t dimension = 0;
  // Written out: the proportion is 5 wide with 2 decimals, or the digits that read back.
  std::string Format() const {
    // Two decimals suffice for 0.5, but 0.123456 would come back as 0.12, so LogRealText then
    // writes the longer digits. A replay thus compares with the same proportion as the first run.
    return LogLineStart('C', result, kKeyword) + " " + IntStr(network) + "  [" +
           (strong ? "1" : "2") + "," + LogRealText(RealStr(p, 5, 2), p) + "] (" +
           IntStr(dimension) + ")";
  }
  // Reads the fields in the order Format writes them; the two must be changed together.
  static bool Parse(MacroLine& line, PCliquesLog& out) {
    out.result = line.RecordedNumber();
    out.network = line.Int();
    out.strong = line.Choice({1, 2}) == 1;  // the direction of the variant: strong 1, weak 2
    out.p = line.Real();
    out.dimension = line.Int();
    return true;
  }
  // The second sample has a proportion that two decimals cannot hold, so both ways of writing it
  // are covered.
  static std::vector<PCliquesLog> Samples() { return {{2, 1, true, 0.5, 6}, {3, 2, false, 0.123456, 12}}; }
  bool operator==(const PCliquesLog&) const = default;
  static constexpr LogObject<PCliquesLog> kObjects[] = {{'N', &PCliquesLog::network}};
};

bool UsableNetwork(const net1* N) { return N && N->dimen >= 1; }

// values must hold n + 1 entries, as it replaces the whole array of the new partition. The new
// partition also becomes the current one, so callers finish reading the old current partition
// first.
clu1* NewResultPartition(const std::vector<int32_t>& values, int32_t n) {
  clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
  C->p = values;
  return C;
}

// The trailing space lets the word be joined directly to a title.
std::string Variant(bool strong) { return strong ? "Strong " : "Weak "; }

}  // namespace

// Without a network of at least one vertex the command returns false before opening a report, so
// each report begun is also ended.
bool BowTie() {
  const net1* N = CurrentNetwork;
  if (!UsableNetwork(N)) return false;
  const int32_t n = N->dimen;
  BeginReport("Bow-tie partition");
  ReportLine("");
  ReportLine("Coding of classes in parititon");
  ReportLine(std::string(48, '-'));
  for (const char* line : {" 1 - LSSC: Largest Strongly Connected Component", " 2 - IN", " 3 - OUT",
                           " 4 - TUBES", " 5 - TENDRILS", " 0 - OTHERS"})
    ReportLine(line);
  ReportLine(std::string(49, '-'));
  // The classes are computed before the new partition is made, because the call's argument is
  // evaluated first.
  clu1* C = NewResultPartition(BowTiePartition(*N), n);
  C->vsebina =
      ObjectLabel(C->oznaka_tabele, "Bow-tie partition of N" + IntStr(N->oznaka_tabele), n);
  WriteSessionLog(BowTieLog{C->oznaka_tabele, N->oznaka_tabele, n}.Format());
  EndReport();
  return true;
}

// Checks its input, computes the refinement from the current partition and only then makes the
// result the current one.
bool Refine(bool strong) {
  const net1* N = CurrentNetwork;
  const clu1* old = CurrentPartition;
  // RefinePartition reads old[1..n] without checking bounds, so both the stated dimension and the
  // real array length are tested.
  if (!UsableNetwork(N) || !old || old->dimen != N->dimen ||
      old->p.size() < static_cast<size_t>(N->dimen) + 1) {
    return WarnAndFail("Cannot Refine Partition.");
  }
  const int32_t n = N->dimen;
  BeginReport(Variant(strong) + "Refinement");
  const Refinement r = RefinePartition(*N, old->p, strong);
  // Taken while old is still the current partition; the label and the log line need the number
  // after the result has replaced it.
  const int32_t oldNumber = old->oznaka_tabele;
  clu1* C = NewResultPartition(r.partition, n);
  C->vsebina =
      ObjectLabel(C->oznaka_tabele, Variant(strong) + " refinement of C" + IntStr(oldNumber) +
                                        " according to N" + IntStr(N->oznaka_tabele) + " (" +
                                        IntStr(n) + ", comp=" + IntStr(r.classes) + ")");
  WriteSessionLog(RefineLog{C->oznaka_tabele, oldNumber, N->oznaka_tabele, strong, n}.Format());
  EndReport();
  return true;
}

// NaN is refused because every comparison with it is false, so it would not act as a proportion.
// The two report blocks are nested and have to be closed in reverse order.
bool PCliques(double p, bool strong) {
  const net1* N = CurrentNetwork;
  // The proportion is only compared: any number runs (above 1 no group, below 0 every one).
  if (!UsableNetwork(N) || std::isnan(p)) return false;
  const int32_t n = N->dimen;
  BeginInfoReport("Negopy");
  // The search of the bicomponents, whose groups the proportion test takes apart, writes
  // its own block inside.
  BeginReport("Biconnected Components");
  std::vector<int32_t> classes = PCliquesPartition(*N, p, strong);
  EndReport();
  clu1* C = NewResultPartition(std::move(classes), n);
  // The label rounds the proportion to two decimals, while the log line below keeps the digits
  // needed to repeat the run.
  C->vsebina = ObjectLabel(C->oznaka_tabele,
                           Variant(strong) + " P-Cliques partition of N" +
                               IntStr(N->oznaka_tabele) + " [" + RealStr(p, 5, 2) + "]",
                           n);
  WriteSessionLog(PCliquesLog{C->oznaka_tabele, N->oznaka_tabele, strong, p, n}.Format());
  EndInfoReport();
  return true;
}

namespace {

bool AskBowTie(CommandRun&) { return BowTie(); }
bool AskRefine(CommandRun& run) {
  // The menu item alone picks the variant; any item other than this one runs as weak.
  const bool strong = run.item == "Strong3";
  // Set before Refine checks its input, so the direction stays changed even when the refinement is
  // refused.
  LineDirection = strong ? 1 : 2;
  return Refine(strong);
}

constexpr const char* kProportionItem = "pCliques1";

bool AskPCliques(CommandRun& run) {
  // Tested first so that no question is asked when there is nothing to work on.
  if (!UsableNetwork(CurrentNetwork)) return false;
  const bool strong = run.item == "Strong2";
  LineDirection = strong ? 1 : 2;
  double p = 0.5;
  // The previous answer is the default; a hint that does not read as a number gives 0.5, whatever
  // the failed attempt left in p.
  if (!TryValDouble(CommandMemory().Hint(kProportionItem), p)) p = 0.5;
  if (!InputReal("Negopy", "Proportion of linkage with members of group", p, 6)) return false;
  // Written as a negated range so that NaN is refused as well.
  if (!(p >= 0 && p <= 1)) return WarnAndFail("Proportion of linkage with members of group");
  // Stored only once the answer is accepted, so a refused value does not become the next default.
  CommandMemory().SetHint(kProportionItem, LogRealText(RealStr(p, 0, 6), p));
  return PCliques(p, strong);
}

// The recorded numbers are not needed: the command works on the current network.
bool ReplayBowTie() {
  return BowTie();
}
// The variant's direction stays set, as the menu leaves it.
bool ReplayRefine(const RefineLog& a) {
  LineDirection = a.strong ? 1 : 2;
  return Refine(a.strong);
}
// The direction of the variant stays set; a played macro asks the proportion again. The
// proportion runs as given, also outside the dialog's [0, 1].
bool ReplayPCliques(PCliquesLog& a) {
  LineDirection = a.strong ? 1 : 2;
  // The answer is written into a.p, which is why the record is taken by non-const reference; the
  // new log line then shows the proportion really used.
  if (!AskRealIfPlaying("Negopy", "Proportion of linkage with members of group", a.p, 6))
    return false;
  return PCliques(a.p, a.strong);
}

constexpr std::string_view kBowTieItems[] = {"BowTie11"};
constexpr std::string_view kRefineItems[] = {"Strong3", "Weak3"};
constexpr std::string_view kPCliquesItems[] = {"Strong2", "Weak2"};

// Each record ties a log keyword and the menu items to one command. The menu path goes through ask
// and the log path through replay, and both end in the same worker function, so a change there
// affects both.
const CommandRecord kRecords[] = {
    {.keyword = BowTieLog::kKeyword,
     .letter = 'C',
     .items = kBowTieItems,
     .ask = AskBowTie,
     .replay = ReplayLog<BowTieLog, ReplayBowTie>,
     .logCheck = LogArgsCheck<BowTieLog>},
    {.keyword = RefineLog::kKeyword,
     .letter = 'C',
     .items = kRefineItems,
     .ask = AskRefine,
     .replay = ReplayLog<RefineLog, ReplayRefine>,
     .logCheck = LogArgsCheck<RefineLog>},
    {.keyword = PCliquesLog::kKeyword,
     .letter = 'C',
     .items = kPCliquesItems,
     .ask = AskPCliques,
     .replay = ReplayLog<PCliquesLog, ReplayPCliques>,
     .logCheck = LogArgsCheck<PCliquesLog>},
};

}  // namespace

// The span refers to a static array, so callers may keep it.
std::span<const CommandRecord> BowTieCommands() { return kRecords; }

}  // namespace omrex
