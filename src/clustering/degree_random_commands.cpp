// Partition > Make Network > Random Network > Input / Output / Undirected (RNDNP, RNDNPUN)
// and Partitions > Make Random Network (RNDNPINOUT): the commands around degree_random.h.
#include <functional>
#include <string>
#include <vector>

#include "clustering/degree_random.h"
#include "clustering/degree_random_commands.h"
#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/core/network.h"
#include "model/core/object_label.h"
#include "model/core/random.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/commands/command_asks.h"

namespace omrex {
namespace {

// "N r RNDNP C output simple (m)": output is a Boolean, 0 the input degrees and any other
// number the output degrees (the command logs 1).
struct ArcsLog {
  // The order of the data members matters: Samples and the command fill them by position, while
  // kFields sets the order in the log line.
  static constexpr std::string_view kKeyword = "RNDNP";
  int32_t result = 0;
  int32_t partition = 0;
  int32_t output = 1;
  bool simple = true;
  int32_t dimension = 0;
  static constexpr auto kFields =
      LogFields(fields::Start('N', &ArcsLog::result), fields::Int(&ArcsLog::partition),
                fields::Int(&ArcsLog::output), fields::Bool(&ArcsLog::simple),
                fields::Dim(&ArcsLog::dimension));
  OMREX_LOG_FIELDS(ArcsLog);
  static std::vector<ArcsLog> Samples() { return {{1, 1, 1, true, 4}, {3, 2, 0, false, 10}}; }
  static constexpr LogObject<ArcsLog> kObjects[] = {{'C', &ArcsLog::partition}};
};

// "N r RNDNPUN C (m)" and "N r RNDNPINOUT Cin Cout (m)".
template <bool kInOut>
struct ConfigurationLog {
  // One template serves both log lines, and kInOut picks the keyword and whether the second
  // partition number is part of the line.
  static constexpr std::string_view kKeyword = kInOut ? "RNDNPINOUT" : "RNDNPUN";
  int32_t result = 0;
  int32_t partition = 0;  // the in-degrees of RNDNPINOUT
  int32_t second = 0;     // its out-degrees
  int32_t dimension = 0;
  // Depends on the template argument alone, so the single-partition form leaves second out of its
  // line and keeps it at 0.
  static bool WithSecond(const ConfigurationLog&) { return kInOut; }
  static constexpr auto kFields = LogFields(
      fields::Start('N', &ConfigurationLog::result), fields::Int(&ConfigurationLog::partition),
      fields::When(&ConfigurationLog::WithSecond, fields::Int(&ConfigurationLog::second)),
      fields::Dim(&ConfigurationLog::dimension));
  OMREX_LOG_FIELDS(ConfigurationLog);
  static std::vector<ConfigurationLog> Samples() {
    return {{1, 1, kInOut ? 2 : 0, 4}, {4, 3, kInOut ? 1 : 0, 10}};
  }
  // Both tables exist in both instantiations; the command records at the end choose the one that
  // fits, with one partition or with two.
  static constexpr LogObject<ConfigurationLog> kObjectsOne[] = {{'C', &ConfigurationLog::partition}};
  static constexpr LogObject<ConfigurationLog> kObjectsTwo[] = {
      {'C', &ConfigurationLog::partition}, {'C', &ConfigurationLog::second, ObjectRole::Second}};
};

// The degrees are read at 1..dimen, so the value array needs dimen + 1 entries; a null, empty or
// short partition is refused before anything indexes it.
bool UsablePartition(const clu1* C) {
  return C && C->dimen >= 1 && C->p.size() >= static_cast<size_t>(C->dimen) + 1;
}

// The network of m vertices with the lines, made current, labelled and logged.
bool MakeNetwork(const std::string& title, int32_t m, bool circle, const std::vector<RandomArc>& lines,
                 bool edges, const std::string& label, const std::function<std::string(int32_t)>& log) {
  NetworkCommand c(CurrentNetwork, title, false);
  // The network has to be created before Net() is dereferenced and before vertices or lines are
  // written to it.
  c.New(m);
  net1& R = *c.Net();
  // Places the vertices by the cosine and sine ramps over 1..m. Without circle, no coordinates are
  // set here.
  if (circle)
    for (int32_t v = 1; v <= m; ++v) {
      R.vd[static_cast<size_t>(v)]->x = RampCos(v, m);
      R.vd[static_cast<size_t>(v)]->y = RampSin(v, m);
    }
  // The same pairs serve as arcs or as edges; for an edge the order of first and second is just
  // the order of the two stubs.
  for (const RandomArc& a : lines) AddLine(&R, {.from = a.first, .to = a.second, .edge = edges});
  R.vsebina = ObjectLabel(R.oznaka_tabele, label, m);
  // The log text is built by a callback because the number of the result is known only once the
  // network exists. Label and log line both take it from oznaka_tabele.
  WriteSessionLog(log(R.oznaka_tabele));
  return c.End();
}

}  // namespace

// Draws the arcs as if the degrees were out-degrees and turns them round for in-degrees, so one
// check and one generator cover both cases. The checks come first, so a refusal leaves no new
// network behind.
bool RandomNetworkByDegrees(bool output, bool simple) {
  const clu1* C = CurrentPartition;
  if (!UsablePartition(C)) return false;
  const int32_t m = C->dimen;
  if (const std::string refusal = ArcDegreesRefusal(C->p, m, simple); !refusal.empty()) {
    ShowMessage(refusal);
    return false;
  }
  // Has to come before the draw to affect it. The two configuration model commands do not call it
  // and go on with the generator's present state.
  Randomize();
  std::vector<RandomArc> arcs = RandomArcsByDegrees(C->p, m, simple, ProgramRandom());
  // Vertex 3 with degree 2 was drawn as 3 -> a and 3 -> b; swapped, these are a -> 3 and b -> 3,
  // which gives it in-degree 2. Distinct targets become distinct sources, so the simple property
  // survives.
  if (!output)
    for (RandomArc& a : arcs) std::swap(a.first, a.second);
  // The partition's number is copied before the new network is made, for use in both the label and
  // the log line.
  const int32_t part = C->oznaka_tabele;
  return MakeNetwork("Generating random network...", m, false, arcs, false,
                     std::string(simple ? "Simple " : "") + "Random network - " +
                         (output ? "Output " : "Input ") + "degrees defined by C" + IntStr(part),
                     [&](int32_t r) { return ArcsLog{r, part, output ? 1 : 0, simple, m}.Format(); });
}

// Checks the parity and size of the degree sum, then pairs the stubs into edges. A loop uses two
// stubs of its vertex and so accounts for 2 of its degree.
bool RandomUndirectedByDegrees() {
  const clu1* C = CurrentPartition;
  if (!UsablePartition(C)) return false;
  const int32_t m = C->dimen;
  if (const std::string refusal = UndirectedDegreesRefusal(C->p, m); !refusal.empty()) {
    ShowMessage(refusal);
    return false;
  }
  const int32_t part = C->oznaka_tabele;
  // The edges are drawn while the arguments are evaluated, so the partition has been read in full
  // before MakeNetwork starts.
  return MakeNetwork("Undirected random network with given degree distribution", m, true,
                     RandomEdgesByDegrees(C->p, m, ProgramRandom()), true,
                     "Undirected random network with degrees defined by C" + IntStr(part),
                     [&](int32_t r) { return ConfigurationLog<false>{r, part, 0, m}.Format(); });
}

// Both partitions are passed in, so the menu and the replay can each supply the second one in
// their own way. Null is accepted and leads to the same message as unequal dimensions.
bool RandomDirectedByDegrees(const clu1* in, const clu1* out) {
  if (!UsablePartition(in) || !UsablePartition(out) || in->dimen != out->dimen) {
    ShowMessage("Select two partitions of same dimensions first!");
    return false;
  }
  const int32_t m = in->dimen;
  // Equal dimensions are not enough: the sums must agree too, since each arc uses one out-stub and
  // one in-stub. In-degrees 2, 1 with out-degrees 1, 1 are refused.
  if (const std::string refusal = InOutDegreesRefusal(in->p, out->p, m); !refusal.empty()) {
    ShowMessage(refusal);
    return false;
  }
  const int32_t a = in->oznaka_tabele, b = out->oznaka_tabele;
  // The in-degrees come first in the draw, the label and the log line; swapping them in one place
  // only would make the log replay a different network.
  return MakeNetwork("Directed random network with given input and output degree distributions", m,
                     true, RandomArcsByInOutDegrees(in->p, out->p, m, ProgramRandom()), false,
                     "Directed random network with input degrees defined by C" + IntStr(a) +
                         " and output degrees by C" + IntStr(b),
                     [&](int32_t r) { return ConfigurationLog<true>{r, a, b, m}.Format(); });
}

namespace {

bool AskArcs(CommandRun& run) {
  // Tested before the question is asked, so the user does not answer it in vain.
  // RandomNetworkByDegrees tests again, silently, for the replay path.
  if (!UsablePartition(CurrentPartition)) {
    ShowMessage("Partition must be defined first.");
    return false;
  }
  const bool simple = AskYesNo("Network without multiple lines?");
  // The two menu items share this function; "Output5" means out-degrees and the other item in
  // kArcItems means in-degrees.
  return RandomNetworkByDegrees(run.item == "Output5", simple);
}
bool AskUndirected(CommandRun&) {
  if (!UsablePartition(CurrentPartition)) {
    ShowMessage("Partition must be defined first.");
    return false;
  }
  return RandomUndirectedByDegrees();
}
bool AskInOut(CommandRun&) { return RandomDirectedByDegrees(CurrentPartition, SelectedSecondPartition()); }

// Any nonzero number counts as output, although the command itself writes only 0 or 1.
bool ReplayArcs(const ArcsLog& a) { return RandomNetworkByDegrees(a.output != 0, a.simple); }
bool ReplayUndirected() { return RandomUndirectedByDegrees(); }
// Replay takes the second partition from CurrentSecondPartition, where the menu path calls
// SelectedSecondPartition().
bool ReplayInOut() { return RandomDirectedByDegrees(CurrentPartition, CurrentSecondPartition); }

constexpr std::string_view kArcItems[] = {"Input4", "Output5"};
constexpr std::string_view kUndirectedItems[] = {"Undirected4"};
constexpr std::string_view kInOutItems[] = {"MakeRandomNetwork2"};

// Ties each keyword to its menu items, its ask function and its replay function. ConfigurationLog
// has no kObjects, so its two records name their object table explicitly.
const CommandRecord kRecords[] = {
    {.keyword = ArcsLog::kKeyword, .letter = 'N', .items = kArcItems, .ask = AskArcs,
     .replay = ReplayLog<ArcsLog, ReplayArcs>, .onFailure = ReplayFailure::Ends, .logCheck = LogArgsCheck<ArcsLog>},
    {.keyword = ConfigurationLog<false>::kKeyword, .letter = 'N', .items = kUndirectedItems,
     .ask = AskUndirected,
     .replay = ReplayLog<ConfigurationLog<false>, ReplayUndirected, ConfigurationLog<false>::kObjectsOne>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<ConfigurationLog<false>>},
    {.keyword = ConfigurationLog<true>::kKeyword, .letter = 'N', .items = kInOutItems, .ask = AskInOut,
     .replay = ReplayLog<ConfigurationLog<true>, ReplayInOut, ConfigurationLog<true>::kObjectsTwo>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<ConfigurationLog<true>>},
};

}  // namespace

std::span<const CommandRecord> DegreeRandomCommands() { return kRecords; }

}  // namespace omrex
