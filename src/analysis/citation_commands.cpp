// Network > Acyclic Network > Create Weighted Network + Vector > Traversal Weights: Search
// Path Count (SPC), Search Path Link Count (SPLC) and Search Path Node Pair (SPNP), each
// with the normalisation checked in Normalization of Weights.
#include <algorithm>
#include <string>

#include "analysis/citation.h"
#include "analysis/citation_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_frame.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/result_warnings.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr const char* kNotAcyclic = "Network is not acyclic.";

struct MethodText {
  std::string_view keyword;  // of the log line
  const char* name;          // in labels
  const char* title;
};

// In the order of the CitationMethod codes, since TextOf and CitationRecord use the code as the
// index.
constexpr MethodText kMethods[] = {
    {"CITSPC", "SPC", "Citation Weights: Search Path Count (SPC)"},
    {"CITSPLC", "SPLC", "Citation Weights: Search Path Link Count (SPLC)"},
    {"CITSPNP", "SPNP", "Citation Weights: Search Path Node Pair (SPNP)"},
};

const MethodText& TextOf(CitationMethod m) { return kMethods[static_cast<size_t>(m)]; }

// The label suffix of a normalisation.
const char* SuffixOf(WeightNormalization code) {
  switch (code) {
    case WeightNormalization::Flow: return " [flow]";
    case WeightNormalization::Logarithmic: return " [logs]";
    case WeightNormalization::None: return " [counters]";
    case WeightNormalization::Max: return " [max]";
  }
  // Reached only by a value outside the four enumerators.
  return "";
}

// The bounds are the first and last codes of WeightNormalization; a new normalisation has to widen
// them, or both replay and CitationWeights refuse it.
bool ValidNormalization(int32_t code) { return code >= 0 && code <= 3; }

// "V k CITSPC N code new (n)": k the weights vector, N the network counted.
struct CitationLog {
  // Selects the counting method on replay, as the line has no separate method number.
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  // The WeightNormalization code, kept as a plain integer so that a bad value can be checked
  // before it is cast.
  int32_t code = 0;
  // 1 when the weights went to a new network, 0 when they replaced the line values of the counted
  // one.
  int32_t copy = 0;
  int32_t dimension = 0;

  // The order here is the order on the line, while the members are filled by position in Samples
  // and CitationWeights. The first sample stands for vector 3 made from network 1, normalisation 0
  // (flow), on a new network, 120 vertices: "V 3 CITSPC 1 0 1 (120)".
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('V', &CitationLog::result, &CitationLog::keyword),
                fields::Int(&CitationLog::network), fields::Int(&CitationLog::code),
                fields::Int(&CitationLog::copy), fields::Dim(&CitationLog::dimension));
  OMREX_LOG_FIELDS(CitationLog);
  static std::vector<CitationLog> Samples();
};

std::vector<CitationLog> CitationLog::Samples() {
  return {{"CITSPC", 3, 1, 0, 1, 120}, {"CITSPLC", 9, 2, 1, 0, 6}, {"CITSPNP", 4, 7, 3, 1, 2}};
}

// The normalisation checked in the radio group, tested as the menu handlers test it.
WeightNormalization CheckedNormalization() {
  // The first checked item in this order wins, and Max is the answer when none of the three is
  // checked.
  const CommandMemoryModel& m = CommandMemory();
  if (m.Checked("LogarithmicWeights1")) return WeightNormalization::Logarithmic;
  if (m.Checked("WithoutNormalization1")) return WeightNormalization::None;
  if (m.Checked("NormalizeFlow1")) return WeightNormalization::Flow;
  return WeightNormalization::Max;
}

// The method is a template argument, so each record can hold a function that takes only the run.
template <CitationMethod method>
bool AskCitation(CommandRun& run) {
  const WeightNormalization code = CheckedNormalization();
  const bool copy = run.AskNewNetwork();
  if (CitationWeights(method, code, copy)) return true;
  return WarnAndFail(kNotAcyclic);
}

// CITSPC, CITSPLC and CITSPNP: the method is the keyword's (whatever number other logs give
// it), the normalisation and the copy are read from the line. A normalisation that no item
// offers refuses the line, and the run goes on; any copy value but 0 works on a new network
// (logged 1).
bool ReplayCitation(MacroLine& line, const MacroSlotOffsets& o) {
  CitationLog a;
  CitationLog::Parse(line, a);
  CitationMethod method;
  if (a.keyword == "CITSPC")
    method = CitationMethod::SPC;
  else if (a.keyword == "CITSPLC")
    method = CitationMethod::SPLC;
  else if (a.keyword == "CITSPNP")
    method = CitationMethod::SPNP;
  else
    return UnknownCommand(line);
  // Tested before the network is mapped and before the cast below, so an unknown code never
  // becomes an enumerator.
  if (!ValidNormalization(a.code)) return RefuseLineValue(line);
  // CitationWeights takes its network from CurrentNetwork and not as an argument, so the logged
  // number has to be mapped first.
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  return CitationWeights(method, static_cast<WeightNormalization>(a.code), a.copy != 0) ||
         WarnAndFail(kNotAcyclic);
}

constexpr std::string_view kSpcItems[] = {"PathsCountMethod1"};
constexpr std::string_view kSplcItems[] = {"SPLCMethod1"};
constexpr std::string_view kSpnpItems[] = {"SPNC1"};
// Names the one constant the command sets, ReportedConstants[1].
constexpr std::string_view kConstants[] = {"Flow"};

// Builds the record of one method; the three records differ only in keyword, menu items and ask
// function, and share the replay function, which tells them apart by keyword.
template <CitationMethod method>
constexpr CommandRecord CitationRecord(std::span<const std::string_view> items) {
  return {.keyword = kMethods[static_cast<size_t>(method)].keyword,
          .letter = 'V',
          .items = items,
          .ask = AskCitation<method>,
          .replay = ReplayCitation,
          .constants = kConstants,
          .logCheck = LogArgsCheck<CitationLog>};
}

const CommandRecord kRecords[] = {
    CitationRecord<CitationMethod::SPC>(kSpcItems),
    CitationRecord<CitationMethod::SPLC>(kSplcItems),
    CitationRecord<CitationMethod::SPNP>(kSpnpItems),
};

}  // namespace

bool CitationWeights(CitationMethod method, WeightNormalization code, bool newNetwork) {
  // The method is range-checked because it indexes kMethods in TextOf. This exit comes before
  // BeginReport, so there is no report to end.
  if (!CurrentNetwork || static_cast<size_t>(method) > 2 ||
      !ValidNormalization(static_cast<int32_t>(code)))
    return false;
  const MethodText& text = TextOf(method);
  BeginReport(text.title);
  // Set before the computation, so that a refused network does not leave the flow of an earlier
  // run standing.
  ReportedConstants[1] = -MissingValue;
  const double start = NowSeconds();
  CitationResult r;
  CitationParams p{.method = method, .normalization = code, .progress = [start](double percent) {
                     ReportProgress(percent, 5, "% finished. Time spent: ", start);
                   }};
  // The weights are computed before any object is made, so a failure only has to close the report.
  if (!ComputeCitationWeights(*CurrentNetwork, p, r)) {
    EndReport();
    return false;
  }
  // Taken before the copy is made current: the log line and the labels name the network that was
  // counted, not the one that receives the weights.
  const int32_t source = CurrentNetwork->oznaka_tabele;
  const int32_t n = CurrentNetwork->dimen;
  if (newNetwork) ExtendNetwork(CurrentNetwork, 0, true);
  // Read after the possible copy, so N is the network whose line values are overwritten.
  kaz N = CurrentNetwork;

  ReportLine("Flow = " + NumberTextExt(r.flow));
  ReportedConstants[1] = static_cast<double>(r.flow);
  vec* incoming = NewVector(VectorList, CurrentVector, n);
  // Element 0 is unused in both arrays. The counts are narrowed to double here, so one above about
  // 1.8e308 no longer fits even though the extended type held it; ReportIfNotFinite looks at the
  // vectors later.
  std::copy(r.in.begin() + 1, r.in.end(), incoming->p.begin() + 1);
  vec* outgoing = NewVector(VectorList, CurrentVector, n);
  std::copy(r.out.begin() + 1, r.out.end(), outgoing->p.begin() + 1);
  vec* weights = NewVector(VectorList, CurrentVector, n);
  // Already n + 1 long and 1-based, so the whole array is moved; r.vertexWeights must not be read
  // after this.
  weights->p = std::move(r.vertexWeights);

  size_t k = 0;
  // The weights have no line numbers and are matched by position alone: this walk must visit the
  // lines in the order ComputeCitationWeights did, also on a copy.
  ForEachLine(N, [&](linesp l) { l->val = r.lineWeights[k++]; });
  NetworkChanged(N);
  // k has ended as the number of lines. Without lines there is no divisor of arcs to report, but
  // the vertices still have theirs.
  const bool hasLines = k > 0;
  // A maximum printed as 0 means that the weights were left undivided.
  switch (code) {
    case WeightNormalization::Logarithmic:
      if (hasLines)
        ReportLine("Weights of arcs logged and normalized by: " +
                   NumberText(static_cast<double>(r.lineMaximum)));
      ReportLine("Weights of vertices logged and normalized by: " +
                 NumberText(static_cast<double>(r.vertexMaximum)));
      break;
    case WeightNormalization::Max:
      if (hasLines)
        ReportLine("Weights of arcs normalized by: " +
                   NumberText(static_cast<double>(r.lineMaximum)));
      ReportLine("Weights of vertices normalized by: " +
                 NumberText(static_cast<double>(r.vertexMaximum)));
      break;
    case WeightNormalization::Flow:
      if (hasLines)
        ReportLine("Weights of arcs and weights of vertices normalized by: " +
                   NumberTextExt(r.flow));
      break;
    case WeightNormalization::None: break;
  }

  ReportIfNotFinite({incoming->p, outgoing->p, weights->p}, {N});
  WriteSessionLog(CitationLog{std::string(text.keyword), weights->oznaka_tabele, source,
                              static_cast<int32_t>(code), newNetwork ? 1 : 0, n}
                      .Format());
  // Closes the bracket opened in the two labels below, which read "Number of Different Incoming
  // Paths [SPC] in N1 (120)" for network 1 with 120 vertices.
  const std::string of = std::string("] in N") + IntStr(source) + " (" + IntStr(n) + ")";
  incoming->vsebina = ObjectLabel(incoming->oznaka_tabele, "Number of Different Incoming Paths [" +
                                                               std::string(text.name) + of);
  outgoing->vsebina = ObjectLabel(outgoing->oznaka_tabele, "Number of Different Outgoing Paths [" +
                                                               std::string(text.name) + of);
  // Shared by the vector and the network, each putting its own number in front: vector 3 becomes
  // "3. Citation weights SPC [flow] of N1 (120)".
  const std::string weightsText = std::string(". Citation weights ") + text.name +
                                  SuffixOf(code) + " of N" + IntStr(source) + " (" + IntStr(n) +
                                  ")";
  weights->vsebina = IntStr(weights->oznaka_tabele) + weightsText;
  N->vsebina = IntStr(N->oznaka_tabele) + weightsText;
  EndReport();
  return true;
}

std::span<const CommandRecord> CitationCommands() { return kRecords; }

}  // namespace omrex
