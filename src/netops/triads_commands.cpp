// Network > Info > Triadic Census and Operations > Network + Partition > Brokerage Roles.
#include <iterator>
#include <string>

#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "netops/triads.h"
#include "netops/triads_commands.h"

namespace omrex {
namespace {

constexpr std::string_view kTriadsKeyword = "TRIADS";

constexpr const char* kEqualSize = "Network and Partition of equal size needed.";

// The model groups of the report with models: their text and types in row order.
struct ModelGroup {
  const char* text;
  int count;
  int types[5];
};
// The numbers are triad types 1..16, and each occurs in exactly one group, so the grouped table
// has the same rows as the plain one and gives the same chi-square. In a group, count tells how
// many slots of types are filled; the remaining slots are 0 and must not be read as types.
constexpr ModelGroup kModels[] = {
    {"Balance", 2, {3, 16}},
    {"Clusterability", 1, {1}},
    {"Ranked Clusters", 5, {4, 5, 9, 12, 13}},
    {"Transitivity", 1, {2}},
    {"Hierarchical Clusters", 2, {14, 15}},
    {"Forbidden", 5, {6, 7, 8, 10, 11}},
};

// The table of counts, expected counts and ratios, and the chi-square lines under it.
void ReportCensus(const TriadCensusResult& r, const std::array<long double, kTriadTypes + 1>& e,
                  int32_t n, bool models) {
  const std::string separator = Dashes(models ? 106 : 80);
  const bool all = n <= kMaxCensusVertices;
  ReportLine(separator);
  ReportLine(std::string("   Type    Number of triads (ni)            Expected (ei)             (ni-ei)/ei") +
             (models ? "     Model" : ""));
  ReportLine(separator);
  // Infinity lets the first row set the minimum, whatever its expected count is.
  long double chi = 0, least = RealInfinity;
  int below5 = 0;
  bool zero = false, wrote003 = false;
  // Writes the row of type t and adds it to the totals printed under the table; the result tells
  // whether a row was written. A count of 12 with 8 expected has the ratio (12 - 8) / 8 = 0.5 and
  // adds 4 * 0.5 = 2 to chi, which is (ni-ei)^2/ei.
  const auto row = [&](int t, const char* model) {
    if (t == 1 && !all) return false;
    const long double expected = e[static_cast<size_t>(t)];
    const auto count = static_cast<long double>(r.counts[static_cast<size_t>(t)]);
    std::string text = IntStrW(t, 4) + TriadName(t) +
                       Int64StrW(static_cast<int64_t>(r.counts[static_cast<size_t>(t)]), 20) + " " +
                       ExtStr(expected, 23, 2) + " ";
    if (expected == 0) {
      zero = true;
      text += "                     ??";
    } else {
      const long double ratio = (count - expected) / expected;
      chi += (count - expected) * ratio;
      text += ExtStr(ratio, 23, 2);
    }
    if (expected < 5) ++below5;
    if (expected < least) least = expected;
    if (t == 1) wrote003 = true;
    ReportLine(text + "     " + model);
    return true;
  };
  if (models) {
    for (size_t g = 0; g < std::size(kModels); ++g) {
      bool wrote = false;
      // The call to row stands before || on purpose: with wrote first, the short circuit would
      // drop the remaining rows of a group once one of them was written.
      for (int k = 0; k < kModels[g].count; ++k) wrote = row(kModels[g].types[k], kModels[g].text) || wrote;
      // The last group gets no separator here because one follows the whole table anyway.
      if (wrote && g + 1 < std::size(kModels)) ReportLine(separator);
    }
  } else {
    for (int t = 1; t <= kTriadTypes; ++t) row(t, "");
  }
  ReportLine(separator);
  // The sum is complete only when all 16 types contributed: none had an expected count of 0, and
  // the 003 row was not left out for size.
  if (!zero && wrote003) {
    std::string line = " Chi-Square: " + ExtStr(chi, 0, 4);
    // One star for each threshold passed: a chi of 32 exceeds the first two and gets "**".
    for (long double threshold : {25.0L, 30.6L, 37.7L})
      if (chi > threshold) line += "*";
    ReportLine(line);
    // All 16 rows were written if control gets here, so 16 is the right base: 3 cells below 5 give
    // 18.75%. The constant is a double to keep the quotient from being cut to 0.
    ReportLine(" " + IntStr(below5) + " cells (" + RealStr(below5 / 16.0 * 100, 0, 2) +
               "%) have expected frequencies less than 5.");
    ReportLine(" The minimum expected cell frequency is " + ExtStr(least, 0, 2) + ".");
  }
  if (!all)
    ReportLine(" Number of triads: 1 - 003 cannot be computed since the number is too large.");
  ReportLine("");
}

// The vector has to exist before its label is composed, since the label begins with the vector's
// own number. The text passed in therefore starts with ". ".
vec* NewLabelledVector(int32_t n, const std::string& text) {
  vec* V = NewVector(VectorList, CurrentVector, n);
  V->vsebina = IntStr(V->oznaka_tabele) + text;
  return V;
}

// "V r BROKERAGE N C (n)": r the coordinators' vector.
struct BrokerageLog {
  // The members are filled by position, both in Samples and where BrokerageRoles writes the log,
  // so their order must stay result, network, partition, dimension.
  static constexpr std::string_view kKeyword = "BROKERAGE";
  int32_t result = 0;
  int32_t network = 0;
  int32_t partition = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &BrokerageLog::result), fields::Int(&BrokerageLog::network),
                fields::Int(&BrokerageLog::partition), fields::Dim(&BrokerageLog::dimension));
  OMREX_LOG_FIELDS(BrokerageLog);
  static std::vector<BrokerageLog> Samples() { return {{1, 1, 1, 6}, {12, 3, 7, 1000000}}; }
  static constexpr LogObject<BrokerageLog> kObjects[] = {
      {'N', &BrokerageLog::network}, {'C', &BrokerageLog::partition}};
};

}  // namespace

// Computes first and writes afterwards: the observed counts, the expected ones and the two vectors
// are ready before the table is printed. The one failure is a missing current network, found
// before a report is begun.
bool TriadicCensus(bool interactive, bool models) {
  const kaz N = CurrentNetwork;
  if (!N) return false;
  if (interactive) models = AskYesNo("Report with models?");
  const int32_t n = N->dimen;
  BeginReport("Triadic Census " + N->vsebina);
  const TriadCensusResult r = ComputeTriadicCensus(*N);
  // The density comes from the arcs the census counted, so loops and multiple lines are left out
  // of the expected counts just as they are of the observed ones.
  std::array<long double, kTriadTypes + 1> e = ExpectedTriadCounts(n, r.arcs);
  // What is left of all triples after the others may come out a hair below or above 0.
  if (n <= kMaxCensusVertices) {
    // The tolerance is relative to the number of triples: n = 1000 has 166167000 of them, so a
    // remainder below about 1.7e-7, or a negative one, becomes 0. The cast comes first so that the
    // product is not formed in 32 bits.
    const long double all = static_cast<long double>(n) * (n - 1) * (n - 2) / 6;
    if (e[1] < all * 1e-15L) e[1] = 0;
  }
  vec* counts = NewLabelledVector(kTriadTypes, ". Triadic Census of N" + IntStr(N->oznaka_tabele) +
                                                   " (" + IntStr(kTriadTypes) + ")");
  vec* expected = NewLabelledVector(
      kTriadTypes, ". Expected Triadic Census of N" + IntStr(N->oznaka_tabele) + " (" +
                       IntStr(kTriadTypes) + ")");
  // Slot 0 stays unused in the constants and in both vectors: index k is triad type k throughout.
  for (int t = 1; t <= kTriadTypes; ++t) {
    const auto k = static_cast<size_t>(t);
    ReportedConstants[k] = static_cast<double>(r.counts[k]);
    counts->p[k] = static_cast<double>(r.counts[k]);
    expected->p[k] = static_cast<double>(e[k]);
  }
  ReportCensus(r, e, n, models);
  // The logged 1 or 2 is the answer actually used, not the argument, so that RunCensus repeats the
  // same form of report without asking.
  WriteSessionLog(NetworkInfoLog{
      std::string(kTriadsKeyword), N->oznaka_tabele, N->oznaka_tabele, {models ? 1 : 2}, n}
                      .Format());
  EndReport();
  return true;
}

bool BrokerageRoles() {
  const kaz N = CurrentNetwork;
  const clu1* C = CurrentPartition;
  // Values are stored from index 1, so a network of 6 vertices needs a partition array of at least
  // 7 elements. ComputeTriadicCensus relies on its caller for this test.
  if (!N || !C || C->dimen != N->dimen || C->p.size() <= static_cast<size_t>(N->dimen)) {
    return WarnAndFail(kEqualSize);
  }
  const int32_t n = N->dimen;
  BeginReport("Brokerage Roles");
  const TriadCensusResult r = ComputeTriadicCensus(*N, {.partition = &C->p});
  static constexpr const char* kTexts[kBrokerageRoles] = {
      ". Coordinators in N", ". Itinerant brokers in N", ". Representatives in N",
      ". Gatekeepers in N", ". Liaisons in N"};
  int32_t first = 0;
  for (int k = 0; k < kBrokerageRoles; ++k) {
    vec* V = NewLabelledVector(n, kTexts[k] + IntStr(N->oznaka_tabele) + " according to C" +
                                      IntStr(C->oznaka_tabele) + " (" + IntStr(n) + ")");
    // Only the number of the coordinators' vector goes into the log, so it is kept from the first
    // pass.
    if (k == 0) first = V->oznaka_tabele;
    const std::vector<int64_t>& role = r.roles[static_cast<size_t>(k)];
    // The second bound covers a role vector shorter than n + 1; vertices beyond it keep the value
    // the new vector came with.
    for (int32_t v = 1; v <= n && static_cast<size_t>(v) < role.size(); ++v)
      V->p[static_cast<size_t>(v)] = static_cast<double>(role[static_cast<size_t>(v)]);
  }
  WriteSessionLog(BrokerageLog{first, N->oznaka_tabele, C->oznaka_tabele, n}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- records
namespace {

constexpr std::string_view kCensusItems[] = {"TriadicCensus1"};
// The order must follow the triad types, as TriadicCensus stores the count of type t in
// ReportedConstants[t]; the name of type t is element t - 1 here.
constexpr std::string_view kCensusConstants[] = {
    "Triad 1 - 003",   "Triad 2 - 012",   "Triad 3 - 102",   "Triad 4 - 021D",
    "Triad 5 - 021U",  "Triad 6 - 021C",  "Triad 7 - 111D",  "Triad 8 - 111U",
    "Triad 9 - 030T",  "Triad 10 - 030C", "Triad 11 - 201",  "Triad 12 - 120D",
    "Triad 13 - 120U", "Triad 14 - 120C", "Triad 15 - 210",  "Triad 16 - 300"};

// The second argument has no effect, because the interactive run replaces it with the user's
// answer.
bool AskCensus(CommandRun&) { return TriadicCensus(true, true); }

// "N r TRIADS N i (n)": i 1 with models, any other without (logged 2); any keyword
// beginning with TRIADS.
bool RunCensus(const NetworkInfoLog& a) {
  // A record without arguments counts as one without models; the emptiness test must precede the
  // access to args[0].
  return TriadicCensus(false, !a.args.empty() && a.args[0] == 1);
}

constexpr std::string_view kBrokerageItems[] = {"BrokerageRoles1"};

// Above the large-network limit the user may stop before the count; the vector selector
// is refilled either way.
bool AskBrokerage(CommandRun&) {
  // Without a current network the question is skipped and BrokerageRoles gives the warning.
  if (CurrentNetwork && CurrentNetwork->dimen > Options().LargeNetworkLimit &&
      !AskYesNo("Counting brokerage roles on large networks can be slow. Do you want to continue?"))
    return true;
  return BrokerageRoles();
}

// The fields of the record are not needed here: the count depends only on the current network and
// partition.
bool RunBrokerage() { return BrokerageRoles(); }

const CommandRecord kRecords[] = {
    {.keyword = kTriadsKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kCensusItems,
     .ask = AskCensus,
     .replay = ReplayLog<NetworkInfoLog, RunCensus, kNetworkInfoObjects>,
     .constants = kCensusConstants,
     .logCheck = LogArgsCheck<NetworkInfoLog>},
    {.keyword = BrokerageLog::kKeyword,
     .letter = 'V',
     .items = kBrokerageItems,
     .ask = AskBrokerage,
     .replay = ReplayLog<BrokerageLog, RunBrokerage>,
     .logCheck = LogArgsCheck<BrokerageLog>},
};

}  // namespace

std::span<const CommandRecord> TriadCommands() { return kRecords; }

}  // namespace omrex
