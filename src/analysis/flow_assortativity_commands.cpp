// Network > Acyclic Network > Create Weighted Network + Vector > Probabilistic Flow and
// Operations > Network + Vector > Info > Assortativity.
#include <string>

#include "analysis/flow_assortativity.h"
#include "analysis/flow_assortativity_commands.h"
#include "model/commands/command_asks.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr const char* kNotAcyclic = "Network is not acyclic.";
constexpr const char* kVectorsNeeded = "Network and (two) Vector(s) of equal size needed.";

// "V R PROBFLOW N copy (n)": replay reads the copy as a byte, any byte but 0 a new network
// (logged 1).
struct FlowLog {
  static constexpr std::string_view kKeyword = "PROBFLOW";
  int32_t result = 0;
  int32_t network = 0;
  int32_t copy = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('V', &FlowLog::result), fields::Int(&FlowLog::network),
                fields::Int(&FlowLog::copy), fields::Dim(&FlowLog::dimension));
  OMREX_LOG_FIELDS(FlowLog);
  static std::vector<FlowLog> Samples();
  static constexpr LogObject<FlowLog> kObjects[] = {{'N', &FlowLog::network}};
};

// One sample with a copy and one without: the first stands for "V 2 PROBFLOW 1 1 (6)".
std::vector<FlowLog> FlowLog::Samples() { return {{2, 1, 1, 6}, {7, 3, 0, 120}}; }

// "V A ASSORTVEC N A B (n)": A's number first, although no vector is made.
struct AssortativityLog {
  static constexpr std::string_view kKeyword = "ASSORTVEC";
  int32_t first = 0;
  int32_t network = 0;
  int32_t second = 0;
  int32_t dimension = 0;

  // The member first is listed twice because the line carries A's number twice: {3, 2, 5, 40}
  // stands for "V 3 ASSORTVEC 2 3 5 (40)".
  static constexpr auto kFields =
      LogFields(fields::Start('V', &AssortativityLog::first),
                fields::Int(&AssortativityLog::network), fields::Int(&AssortativityLog::first),
                fields::Int(&AssortativityLog::second), fields::Dim(&AssortativityLog::dimension));
  OMREX_LOG_FIELDS(AssortativityLog);
  static std::vector<AssortativityLog> Samples();
  static constexpr LogObject<AssortativityLog> kObjects[] = {
      {'N', &AssortativityLog::network},
      {'V', &AssortativityLog::first},
      {'V', &AssortativityLog::second, ObjectRole::Second}};
};

std::vector<AssortativityLog> AssortativityLog::Samples() { return {{2, 1, 1, 6}, {3, 2, 5, 40}}; }

bool AskFlow(CommandRun& run) {
  if (ProbabilisticFlow(run.AskNewNetwork())) return true;
  return WarnAndFail(kNotAcyclic);
}

bool RunFlow(const FlowLog& a) {
  // The cast keeps the low byte only, so a logged 257 makes a new network, while 256 counts as 0
  // and writes into the network itself.
  return ProbabilisticFlow(static_cast<uint8_t>(a.copy) != 0) || WarnAndFail(kNotAcyclic);
}

// The first vector is the current one; the second the one the second selector shows, or
// the first again when there is none or it has another dimension. The second becomes
// CurrentSecondVector, as the replay of the line makes it.
bool AskAssortativity(CommandRun&) {
  vec* A = CurrentVector;
  vec* B = SelectedSecondVector();
  // With A of dimension 6 and B of dimension 7, B becomes A and the report tells of one vector.
  // Without a current vector both end up null, and Assortativity gives the warning.
  if (!B || !A || B->dimen != A->dimen) B = A;
  CurrentSecondVector = B;
  return Assortativity(A, B);
}

// Takes its input from the current vectors, not from the log fields, so both must be set before
// the call: their dimensions are read here, ahead of the null checks in Assortativity.
bool RunAssortativity() {
  if (CurrentVector->dimen != CurrentSecondVector->dimen) return EndLine();
  return Assortativity(CurrentVector, CurrentSecondVector);
}

constexpr std::string_view kFlowItems[] = {"ProbabilisticFlow1"};
constexpr std::string_view kAssortativityItems[] = {"Assortativity2"};
constexpr std::string_view kAssortativityConstants[] = {"Assortativity"};

const CommandRecord kRecords[] = {
    {.keyword = FlowLog::kKeyword,
     .letter = 'V',
     .items = kFlowItems,
     .ask = AskFlow,
     .replay = ReplayLog<FlowLog, RunFlow>,
     .logCheck = LogArgsCheck<FlowLog>},
    {.keyword = AssortativityLog::kKeyword,
     .letter = 'V',
     .items = kAssortativityItems,
     .ask = AskAssortativity,
     .replay = ReplayLog<AssortativityLog, RunAssortativity>,
     .constants = kAssortativityConstants,
     .logCheck = LogArgsCheck<AssortativityLog>},
};

}  // namespace

// Computes first and changes the session only after success, so a cyclic network leaves no vector
// or copy behind. It gives no warning itself; AskFlow and RunFlow add it.
bool ProbabilisticFlow(bool copy) {
  if (!CurrentNetwork) return false;
  BeginReport("Probabilistic Flow");
  ProbabilisticFlowResult r;
  if (!ComputeProbabilisticFlow(*CurrentNetwork, r)) {
    EndReport();
    return false;
  }
  // Taken before ExtendNetwork, which may make a copy current: the log line and the labels must
  // name the network the flow was computed from.
  const int32_t source = CurrentNetwork->oznaka_tabele;
  const int32_t n = CurrentNetwork->dimen;
  vec* R = NewVector(VectorList, CurrentVector, n);
  R->p = std::move(r.visit);
  if (copy) ExtendNetwork(CurrentNetwork, 0, true);
  // Read again after the possible copy, so the values and the label go to the new network when
  // there is one.
  kaz N = CurrentNetwork;
  size_t k = 0;
  // lineUse holds no line ids and is matched by position alone, so the ring walked here must have
  // the line order of the network that was computed.
  ForEachLine(N, [&](linesp l) { l->val = r.lineUse[k++]; });
  NetworkChanged(N);
  WriteSessionLog(FlowLog{R->oznaka_tabele, source, copy ? 1 : 0, n}.Format());
  // Both labels name the source network. For network 1 with 6 vertices, a vector numbered 2 gets
  // "2. Probabilistic Flow in N1 (6)" and a copy numbered 3 gets "3. Probabilistic Flow in N1
  // (6)".
  const std::string text = ". Probabilistic Flow in N" + IntStr(source) + " (" + IntStr(n) + ")";
  R->vsebina = IntStr(R->oznaka_tabele) + text;
  N->vsebina = IntStr(N->oznaka_tabele) + text;
  EndReport();
  return true;
}

bool Assortativity(const vec* A, const vec* B) {
  const net1* N = CurrentNetwork;
  if (!N || !A || !B || A->dimen != N->dimen || B->dimen != N->dimen) {
    return WarnAndFail(kVectorsNeeded);
  }
  BeginReport("Assortativity of Network according to Vector(s)");
  // Compares the pointers, not the contents: two separate vectors with equal values are still
  // reported as different.
  if (A == B) {
    ReportLine(" Only one Vector used:");
    ReportLine("  Network: " + N->vsebina);
    ReportLine("  Vector:  " + A->vsebina);
  } else {
    ReportLine(" Different Vectors for initial and terminal vertices used:");
    ReportLine("  Network:       " + N->vsebina);
    ReportLine("  First Vector:  " + A->vsebina);
    ReportLine("  Second Vector: " + B->vsebina);
  }
  double r = 0.0;
  if (VectorAssortativity(*N, A->p, B->p, Options().IgnoreMissing, r)) {
    ReportedConstants[1] = r;
    ReportLine("  Assortativity = " + RealStr(r, 0, 5));
  } else {
    ReportLine("  Assortativity with these Vectors cannot be computed.");
    // A correlation that cannot be computed still counts as a finished command: the constant is
    // overwritten, so no earlier result lingers, the log line is written and the return is true.
    ReportedConstants[1] = MissingValue;
  }
  // The values follow the member order of AssortativityLog (first, network, second, dimension),
  // which is not the order of the fields in the written line.
  WriteSessionLog(AssortativityLog{A->oznaka_tabele, N->oznaka_tabele, B->oznaka_tabele, A->dimen}
                      .Format());
  EndReport();
  return true;
}

std::span<const CommandRecord> FlowAssortativityCommands() { return kRecords; }

}  // namespace omrex
