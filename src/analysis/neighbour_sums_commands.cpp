// Operations > Network + Vector > Neighbours > Sum / Min / Max and Network > Create Vector >
// Centrality > Weighted Degree and Line Values > Min / Max.
#include <string>

#include "analysis/neighbour_sums.h"
#include "analysis/neighbour_sums_commands.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/result_warnings.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// Shown for the neighbour forms when either object is missing or the sizes differ. Replay uses
// this text for every direction.
constexpr const char* kEqualSize = "Network and Vector of equal size needed.";
constexpr const char* kNetworkNeeded = "Network needed.";

// The endings SUM, MIN and MAX carry meaning: FoldOf reads the fold back from them on replay, so a
// renamed keyword has to keep its ending.
constexpr std::string_view kVectorSumKeyword = "VECSUM";
constexpr std::string_view kVectorMinKeyword = "VECMIN";
constexpr std::string_view kVectorMaxKeyword = "VECMAX";
constexpr std::string_view kLineSumKeyword = "LINESUM";
constexpr std::string_view kLineMinKeyword = "LINEMIN";
constexpr std::string_view kLineMaxKeyword = "LINEMAX";

// The keyword of a fold over the neighbours' values (VEC...) or the lines' (LINE...).
std::string_view KeywordOf(NeighbourFold fold, bool neighbours) {
  switch (fold) {
    case NeighbourFold::Sum: return neighbours ? kVectorSumKeyword : kLineSumKeyword;
    case NeighbourFold::Min: return neighbours ? kVectorMinKeyword : kLineMinKeyword;
    // Max is the default branch, so any fold other than Sum and Min gets a MAX keyword, just as
    // FoldOf turns any other ending into Max.
    default: return neighbours ? kVectorMaxKeyword : kLineMaxKeyword;
  }
}

// "V R VECSUM N S [direction] TRUE (n)", likewise VECMIN and VECMAX.
struct VectorLog {
  // The keyword is a field, not a constant as in logs with one keyword, because three commands
  // share this layout and replay must learn the fold from the line. Run fills the struct by
  // position, so the order of the members matters to it as well.
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t vector = 0;
  int32_t direction = 0;
  bool includeVertex = false;
  int32_t dimension = 0;

  // The order here is the order of the words in the log line, and it is independent of the order
  // in which the members are declared.
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('V', &VectorLog::result, &VectorLog::keyword),
                fields::Int(&VectorLog::network), fields::Int(&VectorLog::vector),
                fields::Open('['), fields::Direction(&VectorLog::direction), fields::Close(']'),
                fields::Bool(&VectorLog::includeVertex), fields::Dim(&VectorLog::dimension));
  OMREX_LOG_FIELDS(VectorLog);
  static std::vector<VectorLog> Samples();
  // Pairs each input object's letter with the field that holds its number. The result is left out
  // because it is not an input.
  static constexpr LogObject<VectorLog> kObjects[] = {
      {'N', &VectorLog::network}, {'V', &VectorLog::vector}};
};

std::vector<VectorLog> VectorLog::Samples() {
  // The first sample reads as V4 made from N2 and V1, direction 0 (in), each vertex included, 10
  // values.
  return {{"VECSUM", 4, 2, 1, 0, true, 10}, {"VECMAX", 3, 1, 2, 2, false, 7}};
}

// "V R LINESUM N [direction] (n)", likewise LINEMIN and LINEMAX.
struct LineLog {
  // Has neither a source vector nor an include-vertex flag, because a fold over line values uses
  // neither.
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t direction = 0;
  int32_t dimension = 0;

  static constexpr auto kFields =
      LogFields(fields::StartKeyword('V', &LineLog::result, &LineLog::keyword),
                fields::Int(&LineLog::network), fields::Open('['), fields::Direction(&LineLog::direction),
                fields::Close(']'), fields::Dim(&LineLog::dimension));
  OMREX_LOG_FIELDS(LineLog);
  static std::vector<LineLog> Samples();
  static constexpr LogObject<LineLog> kObjects[] = {{'N', &LineLog::network}};
};

std::vector<LineLog> LineLog::Samples() {
  return {{"LINESUM", 4, 2, 0, 10}, {"LINEMAX", 4, 2, 1, 10}};
}

// Any direction other than 0 and 1 means all, so an unexpected number widens the choice instead of
// failing. Label maps directions by the same rule, which keeps the text in step with the
// computation.
uint8_t ModeOf(int32_t direction) {
  return direction == 0 ? ModeIn : direction == 1 ? ModeOut : ModeAll;
}

// The reason the command cannot run on the current objects, or nullptr.
const char* Refusal(bool neighbours, const char* sizeWarning) {
  // A null result means go ahead. The line forms need only a network. The neighbour forms answer
  // with sizeWarning for a missing object as well as for unequal sizes, and the null tests come
  // first because the comparison reads both objects.
  const net1* N = CurrentNetwork;
  if (!neighbours) return N ? nullptr : kNetworkNeeded;
  if (!N || !CurrentVector || CurrentVector->dimen != N->dimen) return sizeWarning;
  return nullptr;
}

// Builds the result's title from the object numbers. With result 4, network 2, vector 1, 10
// vertices, Sum, direction 0 and the vertex included it gives "4. Summing up V1 according to Input
// (Vertex incl.) Neighbours in N2 (10)".
std::string Label(const vec& R, const net1& N, const NeighbourParams& p, int32_t direction,
                  int32_t sourceVector) {
  const std::string tail = IntStr(N.oznaka_tabele) + " (" + IntStr(R.dimen) + ")";
  // Folding other values to 2 keeps the index inside the three-word tables below.
  const int dir = direction == 0 ? 0 : direction == 1 ? 1 : 2;
  std::string s = IntStr(R.oznaka_tabele);
  if (p.fold == NeighbourFold::Sum) {
    // The words carry their own spaces on both sides, so the text joined to them has none there.
    static constexpr const char* kWords[] = {" Input ", " Output ", " All "};
    if (!p.neighbours) return s + ". Weighted" + kWords[dir] + "Degree of N" + tail;
    return s + ". Summing up V" + IntStr(sourceVector) + " according to" + kWords[dir] +
           (p.includeVertex ? "(Vertex incl.) " : "") + "Neighbours in N" + tail;
  }
  // Completed by "imum" below, as in "5. Maximum of values of outgoing lines in N2 (10)".
  const char* which = p.fold == NeighbourFold::Min ? "Min" : "Max";
  if (!p.neighbours) {
    static constexpr const char* kWords[] = {" incoming ", " outgoing ", " all "};
    return s + ". " + which + "imum of values of" + kWords[dir] + "lines in N" + tail;
  }
  static constexpr const char* kWords[] = {" input ", " output ", " all "};
  return s + ". " + which + "imum of V" + IntStr(sourceVector) + " according to" + kWords[dir] +
         (p.includeVertex ? " (vertex incl.) " : "") + "neighbours in N" + tail;
}

// The common path of menu and replay. It reads the network without testing it, so a current
// network must exist, and for the neighbour forms a current vector of the same size too.
bool Run(NeighbourFold fold, bool neighbours, bool includeVertex, int32_t direction) {
  const net1* N = CurrentNetwork;
  // Stays null for the line forms, which then pass an empty span and 0 as the source number.
  const vec* S = neighbours ? CurrentVector : nullptr;
  // includeVertex is masked by neighbours, so a line form can't carry the flag whatever the caller
  // passed.
  const NeighbourParams params{.fold = fold,
                               .mode = ModeOf(direction),
                               .neighbours = neighbours,
                               .includeVertex = neighbours && includeVertex};
  BeginReport(fold == NeighbourFold::Sum
                  ? (neighbours ? "Vector - Neighbours Sum" : "Weighted Degree")
                  : "Vector - Neighbours Min/Max");
  std::vector<double> values =
      NeighbourValues(*N, S ? std::span<const double>(S->p) : std::span<const double>(), params);
  // Read before NewVector puts the result in place as the current vector, so that label and log
  // name the input.
  const int32_t sourceVector = S ? S->oznaka_tabele : 0;
  vec* R = NewVector(VectorList, CurrentVector, N->dimen);
  // Hands over the storage; values must not be read after this.
  R->p = std::move(values);
  // Has to follow NewVector, since the title begins with the number the result received there.
  R->vsebina = Label(*R, *N, params, direction, sourceVector);
  ReportIfNotFinite({R->p});
  const std::string keyword(KeywordOf(fold, neighbours));
  if (neighbours)
    WriteSessionLog(VectorLog{keyword, R->oznaka_tabele, N->oznaka_tabele, sourceVector,
                              direction, params.includeVertex, R->dimen}
                        .Format());
  else
    WriteSessionLog(
        LineLog{keyword, R->oznaka_tabele, N->oznaka_tabele, direction, R->dimen}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- menu and replay

struct ItemForm {
  // One menu item and the arguments it stands for; direction is 0 in, 1 out, 2 all.
  std::string_view item;
  NeighbourFold fold;
  bool neighbours;
  int32_t direction;
};

// Looked up by item name, so each name may occur once. The digits say nothing about the fold:
// Input7 is a minimum while Output7 is a sum, and Min4 stands for the maximum over incoming lines.
constexpr ItemForm kForms[] = {
    {"Input6", NeighbourFold::Sum, true, 0},     {"Output7", NeighbourFold::Sum, true, 1},
    {"All8", NeighbourFold::Sum, true, 2},       {"Input7", NeighbourFold::Min, true, 0},
    {"Output8", NeighbourFold::Min, true, 1},    {"All9", NeighbourFold::Min, true, 2},
    {"Input8", NeighbourFold::Max, true, 0},     {"Output9", NeighbourFold::Max, true, 1},
    {"All10", NeighbourFold::Max, true, 2},      {"Input22", NeighbourFold::Sum, false, 0},
    {"Output23", NeighbourFold::Sum, false, 1},  {"All25", NeighbourFold::Sum, false, 2},
    {"Input23", NeighbourFold::Min, false, 0},   {"Output24", NeighbourFold::Min, false, 1},
    {"All26", NeighbourFold::Min, false, 2},     {"Min4", NeighbourFold::Max, false, 0},
    {"Output25", NeighbourFold::Max, false, 1},  {"All27", NeighbourFold::Max, false, 2},
};

bool AskNeighbours(CommandRun& run) {
  // An item without a row here falls out of the loop and returns false with no message.
  for (const ItemForm& f : kForms) {
    if (f.item != run.item) continue;
    // The Sum > Output item has always spelt its warning so.
    const char* sizeWarning =
        f.item == "Output7" ? "Network and Vecor of equal size needed." : kEqualSize;
    // The question is put only for the neighbour forms, because && stops at a false f.neighbours.
    return NeighbourSumOrExtreme(f.fold, f.neighbours,
                                 f.neighbours &&
                                     AskYesNo("Include each vertex to its neighbourhood?"),
                                 f.direction, sizeWarning);
  }
  return false;
}

// Inverse of KeywordOf as far as the fold goes: LINEMIN ends in MIN and gives Min, VECMAX matches
// neither test and gives Max.
NeighbourFold FoldOf(std::string_view keyword) {
  return keyword.ends_with("SUM") ? NeighbourFold::Sum
         : keyword.ends_with("MIN") ? NeighbourFold::Min
                                    : NeighbourFold::Max;
}

bool RunVector(const VectorLog& a) {
  // The check and the run both use the current objects; the object numbers in the log line are not
  // read here.
  if (const char* why = Refusal(true, kEqualSize)) return WarnAndFail(why);
  return Run(FoldOf(a.keyword), true, a.includeVertex, a.direction);
}

bool RunLine(const LineLog& a) {
  return Run(FoldOf(a.keyword), false, false, a.direction);
}

// These lists name the items of each keyword in the order in, out, all. Every name also needs its
// row in kForms, where AskNeighbours finds the arguments.
constexpr std::string_view kSumItems[] = {"Input6", "Output7", "All8"};
constexpr std::string_view kMinItems[] = {"Input7", "Output8", "All9"};
constexpr std::string_view kMaxItems[] = {"Input8", "Output9", "All10"};
constexpr std::string_view kDegreeItems[] = {"Input22", "Output23", "All25"};
constexpr std::string_view kLineMinItems[] = {"Input23", "Output24", "All26"};
constexpr std::string_view kLineMaxItems[] = {"Min4", "Output25", "All27"};

// All six records share one ask function, which tells them apart by item. Replay tells them apart
// by the keyword in the line, so each keyword here must be the one KeywordOf writes.
const CommandRecord kRecords[] = {
    {.keyword = kVectorSumKeyword, .letter = 'V', .items = kSumItems, .ask = AskNeighbours,
     .replay = ReplayLog<VectorLog, RunVector>, .logCheck = LogArgsCheck<VectorLog>},
    {.keyword = kVectorMinKeyword, .letter = 'V', .items = kMinItems, .ask = AskNeighbours,
     .replay = ReplayLog<VectorLog, RunVector>, .logCheck = LogArgsCheck<VectorLog>},
    {.keyword = kVectorMaxKeyword, .letter = 'V', .items = kMaxItems, .ask = AskNeighbours,
     .replay = ReplayLog<VectorLog, RunVector>, .logCheck = LogArgsCheck<VectorLog>},
    {.keyword = kLineSumKeyword, .letter = 'V', .items = kDegreeItems, .ask = AskNeighbours,
     .replay = ReplayLog<LineLog, RunLine>, .logCheck = LogArgsCheck<LineLog>},
    {.keyword = kLineMinKeyword, .letter = 'V', .items = kLineMinItems, .ask = AskNeighbours,
     .replay = ReplayLog<LineLog, RunLine>, .logCheck = LogArgsCheck<LineLog>},
    {.keyword = kLineMaxKeyword, .letter = 'V', .items = kLineMaxItems, .ask = AskNeighbours,
     .replay = ReplayLog<LineLog, RunLine>, .logCheck = LogArgsCheck<LineLog>},
};

}  // namespace

bool NeighbourSumOrExtreme(NeighbourFold fold, bool neighbours, bool includeVertex,
                           int32_t direction, const char* sizeWarning) {
  // sizeWarning must not be null: Refusal returns it as the reason, and a null reason would let
  // Run start without its objects.
  if (const char* why = Refusal(neighbours, sizeWarning)) return WarnAndFail(why);
  return Run(fold, neighbours, includeVertex, direction);
}

std::span<const CommandRecord> NeighbourSumCommands() { return kRecords; }

}  // namespace omrex
