// The commands Add > Vertices, Transpose 1-Mode, Edges->Arcs and Arcs->Edges > All: the
// model of every single-network command.
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/text/text_routines.h"
#include "netops/copies_commands.h"
#include "netops/simplify.h"
#include "netops/simplify_commands.h"

namespace omrex {
namespace {

// Keyword of both the log line and the record below, so a change here moves writing and replay
// together, but leaves older logs unread.
constexpr std::string_view kCopyKeyword = "NCOPY";
constexpr std::string_view kTransposeKeyword = "TRAN";
constexpr std::string_view kEdgesToArcsKeyword = "ETOA";
constexpr std::string_view kArcsToEdgesKeyword = "ATOE";

// "N r NCOPY s [k]  (n)".
struct CopyLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t added = 0;
  int32_t dimension = 0;

  // The bracket text of the label, in the form that kFields gives the log line: k = 3 gives " [3]
  // ".
  static std::string Params(int32_t k) { return " [" + IntStr(k) + "] "; }
  static constexpr auto kFields =
      LogFields(fields::Start('N', &CopyLog::result, kCopyKeyword), fields::Int(&CopyLog::source),
                fields::Open('['), fields::Int(&CopyLog::added), fields::Close(']'),
                fields::Blank(), fields::Dim(&CopyLog::dimension));
  OMREX_LOG_FIELDS(CopyLog);
  // The second sample reads: network 9 is network 4 with 3 vertices added, 13 in all, so network 4
  // had 10.
  static std::vector<CopyLog> Samples() { return {{2, 1, 0, 34}, {9, 4, 3, 13}}; }
  static constexpr LogObject<CopyLog> kObjects[] = {{'N', &CopyLog::source}};
};

constexpr std::string_view kCopyCaption = "Add Vertices";
constexpr std::string_view kNegativeCopyWarning = "Number of additional vertices must be 0 or more!";
constexpr std::string_view kCopyPrompt = "Number of additional vertices";

// An accepted 0 makes a plain copy. A negative or too large k is left to CopyNetworkEnlarged,
// which warns before it makes anything.
bool AskCopy(CommandRun&) {
  int32_t k = 0;
  if (!InputInteger(std::string(kCopyCaption), std::string(kCopyPrompt), k)) return false;
  return CopyNetworkEnlarged(CurrentNetwork, k);
}

// A count that the copy would refuse refuses the line, with the copy's own warning.
bool RunCopy(CopyLog& a, MacroLine& line) {
  // The answer may replace a.added, which is why the log record comes in as non-const and why the
  // range checks follow this call.
  if (!AskIntegerIfPlaying(std::string(kCopyCaption), std::string(kCopyPrompt), a.added))
    return false;
  if (a.added < 0) return RefuseLineValue(line, kNegativeCopyWarning);
  // The sum is formed in 64 bits, since dimen + added could overflow int32_t. Without a network
  // the check is skipped and CopyNetworkEnlarged returns false.
  if (CurrentNetwork && !ValidDimension(int64_t{CurrentNetwork->dimen} + a.added))
    return RefuseLineValue(line, TooManyVerticesWarning());
  return CopyNetworkEnlarged(CurrentNetwork, a.added);
}

// Arcs->Edges > All, then "Remove multiple lines?": an answer 1 to 5 simplifies the result
// in place by that rule and labels it as symmetrized, also when nothing was merged.
bool AskArcsToEdges(CommandRun& run) {
  // Read before the conversion, because ArcsToEdges may put a new network into CurrentNetwork, and
  // the label set at the end must name the one it came from.
  const int32_t source = CurrentNetwork ? CurrentNetwork->oznaka_tabele : 0;
  if (!ArcsToEdges(CurrentNetwork, run.AskNewNetwork())) return false;
  int32_t answer = 0;
  // Cancelling the question or answering 0 still counts as success: the conversion is already
  // done, labelled and logged by ArcsToEdges.
  if (!InputIntegerInRange("Remove multiple lines?", "0-No, 1-Sum, 2-Number, 3-Min, 4-Max, 5-Single",
                           answer, {0, 5}) ||
      answer == 0)
    return true;
  // The cast ties the numbers in the prompt to the values of MergeRule; reordering either one
  // changes what an answer means.
  const auto mode = static_cast<MergeRule>(answer);
  if (!SimplifyNetwork(CurrentNetwork, {.mode = mode})) ShowMessage("No multiple lines.");
  CurrentNetwork->vsebina = NetworkLabel(CurrentNetwork->oznaka_tabele, SymmetrizingText(mode),
                                         source, {}, CurrentNetwork->dimen);
  return true;
}

constexpr std::string_view kCopyItems[] = {"CopyEnlarge1"};
constexpr std::string_view kTransposeItems[] = {"N1Mode2"};
constexpr std::string_view kEdgesToArcsItems[] = {"EdgesArcs1"};
constexpr std::string_view kArcsToEdgesItems[] = {"All6"};

// ATOE has a menu function of its own but replays through the plain ArcsToEdges, so a replayed
// line converts without asking about multiple lines.
const CommandRecord kRecords[] = {
    {.keyword = kCopyKeyword,
     .letter = 'N',
     .items = kCopyItems,
     .ask = AskCopy,
     .replay = ReplayLog<CopyLog, RunCopy>,
     .logCheck = LogArgsCheck<CopyLog>},
    {.keyword = kTransposeKeyword,
     .letter = 'N',
     .items = kTransposeItems,
     .ask = AskPlainNetworkCommand<TransposeNetwork>,
     .replay = ReplayPlainNetworkCommand<TransposeNetwork>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kEdgesToArcsKeyword,
     .letter = 'N',
     .items = kEdgesToArcsItems,
     .ask = AskPlainNetworkCommand<EdgesToArcs>,
     .replay = ReplayPlainNetworkCommand<EdgesToArcs>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kArcsToEdgesKeyword,
     .letter = 'N',
     .items = kArcsToEdgesItems,
     .ask = AskArcsToEdges,
     .replay = ReplayPlainNetworkCommand<ArcsToEdges>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
};

}  // namespace

bool CopyNetworkEnlarged(kaz& N, int32_t k) {
  if (!N) return false;
  if (k < 0) return WarnAndFail(std::string(kNegativeCopyWarning));
  // The copy may have as many vertices as a network file's header may give, and must fit
  // into memory with its lines; both are known before anything is made.
  const int64_t total = int64_t{N->dimen} + k;
  if (!ValidDimension(total)) return WarnAndFail(TooManyVerticesWarning());
  if (!NetworkFitsInMemory(total, static_cast<long double>(CountLines(N)))) return false;
  // The frame is told not to copy because Deep(k) makes the enlarged copy itself. Every refusal
  // stands above this line, so there is no frame to close on failure.
  NetworkCommand c(N, "Copying Network", false);
  c.Deep(k);
  c.Label("Copy of N", CopyLog::Params(k));
  // Written here and closed with End, not Finish, because this log line carries k as an extra
  // field. N is the enlarged copy by now, so N->dimen is the new size.
  WriteSessionLog(CopyLog{c.Result(), c.Source(), k, N->dimen}.Format());
  return c.End();
}

bool TransposeNetwork(kaz& N, bool copy) {
  if (!N) return false;
  // With copy set, N refers to the new network once the frame exists, so the reversal must come
  // after it to leave the source unchanged.
  NetworkCommand c(N, "Network Transpose", copy);
  ReverseAllArcs(N);
  return c.Finish("Transpose of N", kTransposeKeyword);
}

bool EdgesToArcs(kaz& N, bool copy) {
  if (!N) return false;
  NetworkCommand c(N, "Transforming Edges to Arcs", copy);
  SplitEdgesIntoArcs(N, true);
  return c.Finish("Edges to Arcs of N", kEdgesToArcsKeyword);
}

bool ArcsToEdges(kaz& N, bool copy) {
  if (!N) return false;
  NetworkCommand c(N, "Transforming Arcs to Edges", copy);
  // The loop below writes to the lines directly and not through a network routine, so this
  // function has to call NetworkChanged itself.
  NetworkChanged(N);
  ForEachLine(N, [](linesp p) {
    // Former arcs end with smer true whatever it was before; lines that are already edges are not
    // touched.
    if (!p->edge) {
      p->edge = true;
      p->smer = true;
    }
  });
  return c.Finish("Arcs to Edges of N", kArcsToEdgesKeyword);
}

std::span<const CommandRecord> CopyCommands() { return kRecords; }

}  // namespace omrex
