// Acyclic Network > Transform > Add Source and Sink, Add > Sibling Edges, 2-Mode to 1-Mode >
// Normalize 1-Mode, Add > Vertex Labels > Default and Create Partition > Default Labels
// Partition.
#include <cmath>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "netops/derived.h"
#include "netops/derived_commands.h"

namespace omrex {
namespace {

constexpr std::string_view kSourceSinkKeyword = "ADDSS";
// Logged with a digit after it, 1 for input and 0 for output. RunSiblings finds that digit at
// index 7, the length of this word, so the two must change together.
constexpr std::string_view kSiblingsKeyword = "ADDSIBL";
constexpr std::string_view kNormalizeKeyword = "NORM12";
constexpr std::string_view kDefaultLabelsKeyword = "DEFAULTLAB";

// ---------------------------------------------------------------- source and sink

// "N r ADDSS s [x]  (n)"; the value signed.
struct SourceSinkLog {
  int32_t result = 0;
  int32_t source = 0;
  double value = 0.0;
  int32_t dimension = 0;

  // Takes the number as text because its two users format it differently: the log line with
  // LogReal, the network label with RealStr.
  static std::string Params(const std::string& value) { return " [" + value + "] "; }
  // Written out: the value is read as the whole text between the brackets.
  OMREX_LOG_ARGS(SourceSinkLog);
  static constexpr LogObject<SourceSinkLog> kObjects[] = {{'N', &SourceSinkLog::source}};
};

std::string SourceSinkLog::Format() const {
  return NetworkLogLine(result, kSourceSinkKeyword, source,
                        Params(LogReal(value, 3)), dimension);
}
// Fields are read in the order Format writes them. The result is true in every case, so a bad
// number is not told through it.
bool SourceSinkLog::Parse(MacroLine& line, SourceSinkLog& out) {
  out.result = line.RecordedNumber();
  out.source = line.Int();
  std::string list = line.List();
  // The brackets come off only when both are there; otherwise the whole text goes to RealOf as it
  // stands.
  if (list.size() >= 2 && list.front() == '[' && list.back() == ']')
    list = list.substr(1, list.size() - 2);
  out.value = line.RealOf(list);
  out.dimension = line.Int();
  return true;
}
// Besides whole numbers of both signs, 0.00001 and 2.0 / 3.0 try values that three decimals cannot
// hold.
std::vector<SourceSinkLog> SourceSinkLog::Samples() {
  return {{3, 2, -1.0, 22}, {5, 1, 1.0, 5}, {4, 1, 0.00001, 12}, {4, 1, 2.0 / 3.0, 12}};
}

constexpr const char* kSourceSinkCaption = "Add Source and Sink";
constexpr const char* kSourceSinkPrompt = "Values on lines to be added";

// Offers 1 as the value. Cancelling ends here with nothing made, while a false from
// AddSourceAndSink is reported as a network that is not acyclic.
bool AskSourceSink(CommandRun&) {
  double value = 1.0;
  if (!InputReal(kSourceSinkCaption, kSourceSinkPrompt, value, 6)) return false;
  if (AddSourceAndSink(CurrentNetwork, value)) return true;
  return WarnAndFail("Network is not acyclic.");
}

bool RunSourceSink(const SourceSinkLog& a) {
  if (AddSourceAndSink(CurrentNetwork, a.value)) return true;
  ShowMessage("Cannot add source and sink!");
  return false;
}

// ---------------------------------------------------------------- sibling edges

bool AskSiblings(CommandRun& run) {
  return AddSiblingEdges(CurrentNetwork, run.item == "Input18");
}

// "ADDSIBL1" means input siblings. "ADDSIBL0", or the keyword without a digit, means output
// siblings; the length test keeps index 7 within the string.
bool RunSiblings(const FromNetworkLog& a) {
  return AddSiblingEdges(CurrentNetwork, a.keyword.size() > 7 && a.keyword[7] == '1');
}

// ---------------------------------------------------------------- normalisation

constexpr const char* kNormalizationNames[] = {"", "Geo", "Input", "Output", "Min",
                                              "Max", "MinDir", "MaxDir"};

// "N r NORM12 s type (n)".
struct NormalizeNetworkLog {
  int32_t result = 0;
  int32_t source = 0;
  int32_t type = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('N', &NormalizeNetworkLog::result, kNormalizeKeyword),
                fields::Int(&NormalizeNetworkLog::source), fields::Int(&NormalizeNetworkLog::type),
                fields::Dim(&NormalizeNetworkLog::dimension));
  OMREX_LOG_FIELDS(NormalizeNetworkLog);
  static std::vector<NormalizeNetworkLog> Samples();
  static constexpr LogObject<NormalizeNetworkLog> kObjects[] = {
      {'N', &NormalizeNetworkLog::source}};
};

std::vector<NormalizeNetworkLog> NormalizeNetworkLog::Samples() {
  return {{2, 1, 1, 6}, {9, 4, 7, 120}};
}

// The order is the meaning: the item at index k is type k + 1, which must agree with
// kNormalizationNames and with the switch in NormalizeNetwork. "Min2" at index 3 is type 4, named
// "Min".
constexpr std::string_view kNormalizeItems[] = {"Geo1", "Input20", "Output21", "Min2",
                                                "Max3", "MinDir1", "MaxDir1"};

// The menu's and the replay's run of a type: a refusal says why.
bool NormalizeCurrentNetwork(int32_t type) {
  if (NormalizeNetwork(CurrentNetwork, type)) return true;
  ShowMessage("Diagonal elements should not be 0.");
  return false;
}

bool AskNormalize(CommandRun& run) {
  int32_t type = 1;
  // An item that matches no entry leaves the type at 1, Geo.
  for (size_t k = 0; k < std::size(kNormalizeItems); ++k)
    if (run.item == kNormalizeItems[k]) type = static_cast<int32_t>(k) + 1;
  return NormalizeCurrentNetwork(type);
}

// A type that no item offers refuses the line; the run goes on either way.
bool RunNormalize(const NormalizeNetworkLog& a, MacroLine& line) {
  if (a.type < 1 || a.type > static_cast<int32_t>(std::size(kNormalizeItems)))
    return RefuseLineValue(line);
  return NormalizeCurrentNetwork(a.type);
}

// ---------------------------------------------------------------- default labels

// "C c DEFAULTVERTPART s k (k)".
struct DefaultPartitionLog {
  static constexpr std::string_view kKeyword = "DEFAULTVERTPART";
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(fields::Start('C', &DefaultPartitionLog::result),
                                            fields::Int(&DefaultPartitionLog::network),
                                            fields::Int(&DefaultPartitionLog::dimension),
                                            fields::DimAgain(&DefaultPartitionLog::dimension));
  OMREX_LOG_FIELDS(DefaultPartitionLog);
  static std::vector<DefaultPartitionLog> Samples();
};

std::vector<DefaultPartitionLog> DefaultPartitionLog::Samples() { return {{1, 1, 5}, {4, 2, 34}}; }

constexpr const char* kPartitionCaption = "Default Labels Partition";
constexpr const char* kPartitionPrompt = "Dimension of Partition";

bool AskDefaultPartition(CommandRun&) {
  // The offered dimension comes from the first object present, in the order vector, permutation,
  // partition, and else from the network. The user may change it; DefaultLabelsPartition checks
  // the range.
  int32_t k = CurrentVector        ? CurrentVector->dimen
              : CurrentPermutation ? CurrentPermutation->dimen
              : CurrentPartition   ? CurrentPartition->dimen
                                   : CurrentNetwork->dimen;
  if (!InputInteger(kPartitionCaption, kPartitionPrompt, k)) return false;
  return DefaultLabelsPartition(k);
}

// The dimension is a number, with its sign, or the dimension of the current permutation,
// partition or vector ("P", "C", "V"), or "?" asked; one the dialog would not take refuses
// the line with its warning. The closing size is the dimension again: read, not used.
bool ReplayDefaultPartition(MacroLine& line, const MacroSlotOffsets& o) {
  if (!MapNext(line, 'N', o.firstNetwork)) return false;
  const std::string token = line.TokenKeepMinus();
  // Only the first character decides whether the token is a letter or "?" rather than a number.
  const bool named = !token.empty() && std::string_view("PCV?").find(token[0]) != std::string_view::npos;
  if (!named) line.IntOf(token);
  // The closing size is read before the dimension is worked out, so the fields of the line are
  // consumed before a dialog may open or the line is refused.
  line.Int();
  int32_t k = 0;
  if (!DimensionFromToken(token, "PCV", kPartitionCaption, kPartitionPrompt, k, true)) return false;
  if (!ValidDimension(k))
    return RefuseLineValue(line, "Input Dimension of Partition [1.." + MaxDimensionText() + "].");
  return DefaultLabelsPartition(k);
}

// ---------------------------------------------------------------- records

constexpr std::string_view kSourceSinkItems[] = {"Addsourcesink1"};
constexpr std::string_view kSiblingItems[] = {"Input18", "Output19"};
constexpr std::string_view kDefaultLabelItems[] = {"StandardVertexLabels1"};
constexpr std::string_view kDefaultPartitionItems[] = {"Defaultlabelspartition1"};

// ADDSIBL sets prefix because its logged word has a digit after the keyword. Adding a source and
// sink and the default partition set onFailure to Ends, unlike the other records here.
const CommandRecord kRecords[] = {
    {.keyword = kSourceSinkKeyword,
     .letter = 'N',
     .items = kSourceSinkItems,
     .ask = AskSourceSink,
     .replay = ReplayLog<SourceSinkLog, RunSourceSink>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<SourceSinkLog>},
    {.keyword = kSiblingsKeyword,
     .letter = 'N',
     .prefix = true,
     .items = kSiblingItems,
     .ask = AskSiblings,
     .replay = ReplayLog<FromNetworkLog, RunSiblings, kFromNetworkObjects>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = kNormalizeKeyword,
     .letter = 'N',
     .items = kNormalizeItems,
     .ask = AskNormalize,
     .replay = ReplayLog<NormalizeNetworkLog, RunNormalize>,
     .logCheck = LogArgsCheck<NormalizeNetworkLog>},
    {.keyword = kDefaultLabelsKeyword,
     .letter = 'N',
     .items = kDefaultLabelItems,
     .ask = AskPlainNetworkCommand<DefaultVertexLabels>,
     .replay = ReplayPlainNetworkCommand<DefaultVertexLabels>,
     .logCheck = LogArgsCheck<FromNetworkLog>},
    {.keyword = DefaultPartitionLog::kKeyword,
     .letter = 'C',
     .items = kDefaultPartitionItems,
     .ask = AskDefaultPartition,
     .replay = ReplayDefaultPartition,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<DefaultPartitionLog>},
};

// The default label of vertex v.
std::string DefaultLabel(int32_t v) { return "v" + IntStr(v); }

}  // namespace

// On success N is a new network with two more vertices, n + 1 the source and n + 2 the sink. On
// failure N is put back to the network it was given and false is returned.
bool AddSourceAndSink(kaz& N, double value) {
  if (!N) return false;
  NetworkCommand c(N, "Adding Source and Sink", false);
  // Keeps hold of the original, since ExtendNetwork puts the extended network into N.
  const kaz source = N;
  const int32_t n = source->dimen;
  // Taken from the source before it is extended, so the two new vertices, which have no lines yet,
  // are not themselves given arcs.
  const std::vector<uint8_t> needs = SourceSinkNeeds(*source);
  ExtendNetwork(N, 2, true);
  bool sourceArcs = false, sinkArcs = false;
  for (int32_t i = 1; i <= n; ++i) {
    const uint8_t f = needs[static_cast<size_t>(i)];
    // The two tests are independent: an isolated vertex gets an arc from the source and another to
    // the sink.
    if (f & kNeedsSourceArc) {
      AddLine(N, LineSpec{.from = n + 1, .to = i, .mark = 1, .relation = 1, .value = value});
      sourceArcs = true;
    }
    if (f & kNeedsSinkArc) {
      AddLine(N, LineSpec{.from = i, .to = n + 2, .mark = 1, .relation = 1, .value = value});
      sinkArcs = true;
    }
  }
  // A nonempty acyclic network has at least one vertex without lines in and one without lines out.
  // If either kind is missing there is a cycle or no vertex at all, and the extended network is
  // given up.
  if (!(sourceArcs && sinkArcs)) {
    kaz victim = N;
    // The discarded network is disposed of before N goes back to the source, and the frame is
    // still closed with End on this path.
    DisposeNetwork(victim, false, false);
    N = source;
    c.End();
    return false;
  }
  c.Label("Source/Sink added to N", SourceSinkLog::Params(RealStr(value, 0, 3)));
  WriteSessionLog(SourceSinkLog{c.Result(), c.Source(), value, N->dimen}.Format());
  return c.End();
}

// Input siblings share a tail: input is passed on as out, so the lines leaving a vertex are
// paired. If v has arcs to 2, 5 and 7, the edges 2-5, 2-7 and 5-7 are added in some order.
// Vertices that share several tails get an edge for each.
bool AddSiblingEdges(kaz& N, bool input) {
  if (!N) return false;
  // The pairs grow with the squares of the degrees: too many lines are refused at once.
  const int64_t total = CountLines(N) + SiblingPairCount(*N, input);
  // Tested before the frame is made, so a refusal leaves no copy behind. The total counts the
  // present lines as well as the new ones: 10 lines and one vertex with 4 lines to pair give 10 +
  // 6 = 16.
  if (total > LinePool::kMaxSlots || !LinesFitInMemory(static_cast<long double>(total))) {
    return WarnAndFail("Not enough memory for " + Int64Str(total) + " lines!");
  }
  NetworkCommand c(N, "Adding Sibling Edges", true);
  // Pairs are read from the source while edges go into the copy N, so the new edges do not become
  // lines to be paired in turn.
  ForEachSiblingPair(*c.SourceNetwork(), input, [&](int32_t r, int32_t s) {
    AddLine(N, LineSpec{.from = r, .to = s, .mark = 1, .relation = 1, .value = 1.0, .edge = true});
  });
  c.Label(std::string(input ? "Input" : "Output") + " Sibling edges added to N");
  // The digit is joined to the keyword and is what RunSiblings reads back.
  c.Log(std::string(kSiblingsKeyword) + (input ? "1" : "0"));
  return c.End();
}

// Divides line values by the loop values of their ends. With loop values 4 at the tail and 9 at
// the head, a value of 12 becomes 12 / 2 / 3 = 2 for Geo, 12 / 9 for Input, Max and MaxDir, and 12
// / 4 = 3 for Output, Min and MinDir.
bool NormalizeNetwork(kaz& N, int32_t type) {
  if (!N || type < 1 || type > 7) return false;
  const std::string name = kNormalizationNames[type];
  NetworkCommand c(N, "Normalisation - " + name, false);
  const LoopValues loops = ComputeLoopValues(*N);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    // A vertex without a loop has 0 here and so refuses the whole network, since the value is a
    // divisor later. The test runs before ExtendNetwork, so there is no copy to dispose of.
    // Negative loop values pass except for Geo.
    const double d = loops.d[static_cast<size_t>(v)];
    // Geo takes square roots of the loop values.
    if (std::fabs(d) < EpsilonE4 || (type == 1 && d < 0)) {
      c.End();
      return false;
    }
  }
  const int64_t sourceLines = CountLines(N);
  ExtendNetwork(N, 0, true);
  // These types treat tail and head differently, so the two directions of an edge need lines of
  // their own. Geo, Min and Max are symmetric in the ends and can keep an edge as one line.
  if (type == 2 || type == 3 || type == 6 || type == 7) SplitEdgesIntoArcs(N, false);
  const std::vector<double>& d = loops.d;
  int64_t position = 0;
  size_t nextDefining = 0;
  bool removed = false;
  // The counter follows ring positions taken from the source, so the walk relies on the source
  // lines standing first and in the same order in N.
  ForEachLine(N, [&](linesp p) {
    int32_t t = 0, h = 0;
    ArcEnds(p, t, h);
    const double dt = d[static_cast<size_t>(t)], dh = d[static_cast<size_t>(h)];
    const bool defining = position < sourceLines && nextDefining < loops.defining.size() &&
                          loops.defining[nextDefining] == position;
    // The cursor moves on before the early returns below; otherwise one line that leaves early
    // would block the matching of later loops.
    if (defining) ++nextDefining;
    ++position;
    // MinDir and MaxDir keep the direction from the smaller loop value to the larger. With equal
    // values both directions stay, and a loop, whose ends are the same vertex, is not removed.
    if ((type == 6 || type == 7) && dt > dh) {
      // Only marked here, because the ring is being walked; PurgeMarkedLines takes the marked
      // lines out afterwards.
      p->k = 0;
      removed = true;
      return;
    }
    if (defining) {
      // Set outright, so the diagonal is exactly 1 without rounding from the square roots. Other
      // loops at the same vertex are divided like ordinary lines.
      p->val = 1.0;
      return;
    }
    switch (type) {
      case 1: p->val = p->val / std::sqrt(dt) / std::sqrt(dh); break;
      case 2: p->val = p->val / dh; break;
      case 3: p->val = p->val / dt; break;
      case 4: p->val = p->val / std::min(dt, dh); break;
      case 5: p->val = p->val / std::max(dt, dh); break;
      // Lines with dt > dh are gone by now, so dt is the minimum here, and dh in the default case
      // is the maximum.
      case 6: p->val = p->val / dt; break;
      default: p->val = p->val / dh; break;
    }
  });
  NetworkChanged(N);
  if (removed) PurgeMarkedLines(N, 1);
  c.Label("Normalisation [" + name + "] of N");
  c.Log(kNormalizeKeyword, " " + IntStr(type));
  return c.End();
}

bool DefaultVertexLabels(kaz& N, bool copy) {
  if (!N) return false;
  NetworkCommand c(N, "Standard Vertex Labels", false);
  // Labels are written through the vertex data pointers, so the copy needs vertex data of its own
  // or the source would be relabelled too. Without copy the labels change in place.
  if (copy) c.Deep(0);
  for (int32_t v = 1; v <= N->dimen; ++v) {
    // A vertex may have no data record; it gets one first, as the label is stored in it.
    if (!N->vd[static_cast<size_t>(v)]) {
      datav* d = NewVertexData();
      d->opis = std::make_shared<std::string>(" ");
      SetVertexData(N, v, d);
    }
    N->vd[static_cast<size_t>(v)]->id = DefaultLabel(v);
  }
  return c.Finish("Default Vertices Labels of N", kDefaultLabelsKeyword);
}

// Makes a partition of dimension k with class 1 at the positions that the labels of the current
// network name. With k = 5 and the labels v2 and v4, positions 2 and 4 are set.
bool DefaultLabelsPartition(int32_t k) {
  kaz N = CurrentNetwork;
  if (!N) return false;
  if (k < 1 || k > MissingValue - 2) {
    return WarnAndFail("Input Dimension of Partition [1.." + MaxDimensionText() + "].");
  }
  // Labels are checked and their numbers kept before the partition is made, so a bad label at the
  // last vertex still leaves nothing behind.
  std::vector<int32_t> named(static_cast<size_t>(N->dimen) + 1, 0);
  for (int32_t i = 1; i <= N->dimen; ++i) {
    const datav* d = N->vd[static_cast<size_t>(i)];
    const std::string label = d ? d->id : std::string();
    // "v12" gives 12. A vertex without data has an empty label, gets 0 and is refused below.
    const int32_t m = label.starts_with('v') ? ValInt(std::string_view(label).substr(1)) : 0;
    // "v" with 0, a negative number or no number names no position.
    if (m < 1) {
      return WarnAndFail("Label of vertex " + IntStr(i) + " (" + label + ") is not of the form v?");
    }
    if (m > k) {
      return WarnAndFail("Label of vertex " + IntStr(i) + " (" + label +
                         ") contains vertex number larger than " + IntStr(k) + ".");
    }
    named[static_cast<size_t>(i)] = m;
  }
  BeginReport("Default Labels Partition");
  kazclu C = NewPartition(PartitionList, CurrentPartition, k, true);
  // Each m was checked to lie in 1..k, so the index fits the partition. Two vertices with the same
  // label set the same position.
  for (int32_t i = 1; i <= N->dimen; ++i) C->p[static_cast<size_t>(named[static_cast<size_t>(i)])] = 1;
  WriteSessionLog(DefaultPartitionLog{C->oznaka_tabele, N->oznaka_tabele, k}.Format());
  C->vsebina =
      ObjectLabel(C->oznaka_tabele, "Default Labels Partition of N" + IntStr(N->oznaka_tabele), k);
  EndReport();
  return true;
}

std::span<const CommandRecord> DerivedNetworkCommands() { return kRecords; }

}  // namespace omrex
