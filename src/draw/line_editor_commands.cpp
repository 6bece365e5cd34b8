// The "E" lines of the line editor: ADDE, ADDA, DELE, DELA, CHVALE, CHVALA, CHRNUME and
// CHRNUMA, written by the edits of line_editor_commands.h and replayed through them.
#include "draw/line_editor_commands.h"

#include <cmath>
#include <limits>

#include "draw/line_editor.h"
#include "model/commands/vector_ops.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/replay/log_fields.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

std::string Head(std::string_view keyword, int32_t network) {
  return LogLineStart('E', network, keyword) + " [";
}
std::string Tail(int32_t dimension) { return "] (" + IntStr(dimension) + ")"; }

// Reads the keyword's last letter: E an edge, A an arc (every keyword here ends in it).
bool EdgeKeyword(const MacroLine& line) { return line.Keyword().ends_with('E'); }

// "E k ADDE [i,j] (n)", "E k ADDA [i,j] (n)".
struct AddLineLog {
  static constexpr std::string_view kEdgeKeyword = "ADDE";
  static constexpr std::string_view kArcKeyword = "ADDA";
  int32_t network = 0;
  bool edge = true;
  int32_t tail = 0, head = 0;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::StartEither('E', &AddLineLog::network, &AddLineLog::edge, kEdgeKeyword, kArcKeyword),
      fields::Open('[', ","), fields::Int(&AddLineLog::tail), fields::Int(&AddLineLog::head),
      fields::Close(']'), fields::Dim(&AddLineLog::dimension));
  OMREX_LOG_FIELDS(AddLineLog);
  static std::vector<AddLineLog> Samples() { return {{1, true, 3, 7, 12}, {2, false, 5, 3, 9}}; }
  static constexpr LogObject<AddLineLog> kObjects[] = {{'N', &AddLineLog::network}};
};

// "E k DELE [i,j,r,value] (n)" with the value as the row showed it.
struct DeleteLineLog {
  static constexpr std::string_view kEdgeKeyword = "DELE";
  static constexpr std::string_view kArcKeyword = "DELA";
  int32_t network = 0;
  bool edge = true;
  int32_t tail = 0, head = 0, relation = 0;
  std::string value;
  int32_t dimension = 0;

  static constexpr auto kFields = LogFields(
      fields::StartEither('E', &DeleteLineLog::network, &DeleteLineLog::edge, kEdgeKeyword,
                          kArcKeyword),
      fields::Open('[', ","), fields::Int(&DeleteLineLog::tail), fields::Int(&DeleteLineLog::head),
      fields::Int(&DeleteLineLog::relation), fields::SignedWord(&DeleteLineLog::value),
      fields::Close(']'), fields::Dim(&DeleteLineLog::dimension));
  OMREX_LOG_FIELDS(DeleteLineLog);
  static std::vector<DeleteLineLog> Samples() {
    return {{3, true, 1, 2, 1, "-2.50000", 10}, {1, false, 7, 4, 3, "1.00000", 9}};
  }
  static constexpr LogObject<DeleteLineLog> kObjects[] = {{'N', &DeleteLineLog::network}};
};

// "E k CHVALE [i,j,r, old, new] (n)" and "E k CHRNUME [i,j,r, value, new relation] (n)";
// the replay also reads the values separated by blanks alone.
struct ChangeLineLog {
  static constexpr std::string_view kValueEdgeKeyword = "CHVALE";
  static constexpr std::string_view kValueArcKeyword = "CHVALA";
  static constexpr std::string_view kRelationEdgeKeyword = "CHRNUME";
  static constexpr std::string_view kRelationArcKeyword = "CHRNUMA";
  bool value = true;  // CHVAL; false: CHRNUM
  int32_t network = 0;
  bool edge = true;
  int32_t tail = 0, head = 0, relation = 0;
  std::string first;   // old value, or the value
  std::string second;  // new value, or the new relation number
  int32_t dimension = 0;

  // Written out: the keyword is one of four, and the group has "," before the relation and
  // ", " before the values.

  std::string Format() const {
    const std::string_view keyword = value ? (edge ? kValueEdgeKeyword : kValueArcKeyword)
                                           : (edge ? kRelationEdgeKeyword : kRelationArcKeyword);
    return Head(keyword, network) + IntStr(tail) + "," +
           IntStr(head) + "," + IntStr(relation) + ", " + first + ", " + second +
           Tail(dimension);
  }
  static bool Parse(MacroLine& line, ChangeLineLog& out) {
    out.value = line.Keyword() == kValueEdgeKeyword || line.Keyword() == kValueArcKeyword;
    out.network = line.RecordedNumber();
    out.edge = EdgeKeyword(line);
    out.tail = line.Int();
    out.head = line.Int();
    out.relation = line.Int();
    out.first = line.TokenKeepMinus();
    out.second = line.TokenKeepMinus();
    out.dimension = line.Int();
    return true;
  }
  static std::vector<ChangeLineLog> Samples() {
    return {{true, 2, false, 1, 2, 1, "0.50000", "2", 5},
            {true, 1, true, 3, 4, 2, "-1.25000", "-0.1", 6},
            {false, 4, true, 2, 9, 1, "1.00000", "3", 9}};
  }
  bool operator==(const ChangeLineLog&) const = default;
};

// The current network with both ends among its vertices; otherwise a warning.
bool EndsInNetwork(LineEditEnds ends) {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  const auto inside = [N](int32_t v) { return v >= 1 && v <= N->dimen; };
  if (inside(ends.tail) && inside(ends.head)) return true;
  return WarnAndFail("Vertex numbers of a line must lie between 1 and " + IntStr(N->dimen) + ".");
}

// The ends of a replayed line among the vertices of the current network; a vertex outside it
// refuses the line and ends the run: the line cannot be the one recorded.
bool ReplayedEndsInNetwork(const MacroLine& line, LineEditEnds ends) {
  const net1* N = CurrentNetwork;
  if (!N) return EndLine();
  const auto inside = [N](int32_t v) { return v >= 1 && v <= N->dimen; };
  if (inside(ends.tail) && inside(ends.head)) return true;
  RefuseLineValue(line, "Vertex numbers of a line must lie between 1 and " + IntStr(N->dimen) + ".");
  return EndLine();
}

bool RunAdd(const AddLineLog& a, MacroLine& line) {
  if (!ReplayedEndsInNetwork(line, {a.tail, a.head})) return false;
  return AddLineLogged({a.tail, a.head}, a.edge) || EndLine();
}

// The value is kept as the row showed it, and must read as a finite real.
bool RunDelete(const DeleteLineLog& a, MacroLine& line) {
  line.RealOf(a.value);
  if (!ReplayedEndsInNetwork(line, {a.tail, a.head})) return false;
  return DeleteLineLogged({a.tail, a.head}, a.edge, a.relation, a.value) || EndLine();
}

std::string ValueText(double x);

// The new relation numbers a replayed line runs with: any number that rounds (halves to
// even) to an integer up to the largest relation number, 0 and negative ones too, as a
// network's relations may be numbered (the dialog asks for 1 and more).
bool NewRelationRuns(double relation) {
  const double rounded = std::nearbyint(relation);
  return rounded >= std::numeric_limits<int32_t>::min() && rounded <= MaxRelationNumber;
}

bool ReplayChange(MacroLine& line, const MacroSlotOffsets& o) {
  ChangeLineLog a;
  ChangeLineLog::Parse(line, a);
  // The values as the row showed them, each a finite real; the new relation an integer.
  line.RealOf(a.first);
  if (!MapObject('N', a.network, o.firstNetwork)) return false;
  if (!ReplayedEndsInNetwork(line, {a.tail, a.head})) return false;
  const std::string relationWarning =
      "Input Relation Number [1.." + IntStr(MaxRelationNumber) + "].";
  if (a.second.empty()) {
    RefuseLineValue(line, a.value ? "Input Line Value." : relationWarning);
    return EndLine();
  }
  const double second = line.RealOf(a.second);
  // A line that matches nothing changes nothing, and the line is logged all the same.
  const auto logUnmatched = [&](std::string newText) {
    const net1* N = CurrentNetwork;
    WriteSessionLog(ChangeLineLog{a.value, N->oznaka_tabele, a.edge, a.tail, a.head, a.relation,
                                  a.first, std::move(newText), N->dimen}
                        .Format());
  };
  if (a.value) {
    if (!ChangeLineValueLogged({a.tail, a.head}, a.edge, a.relation, a.first, second))
      logUnmatched(LogRealText(ValueText(second), second));
    return true;
  }
  if (!NewRelationRuns(second)) {
    RefuseLineValue(line);
    return EndLine();
  }
  const auto relation = static_cast<int32_t>(std::nearbyint(second));
  if (!ChangeLineRelationLogged({a.tail, a.head}, a.edge, a.relation, a.first, relation))
    logUnmatched(IntStr(relation));
  return true;
}

// File > Network > View/Edit: logs nothing of its own.
constexpr std::string_view kViewEditItems[] = {"Edit1"};
bool AskViewEdit(CommandRun&) { return SelectVertexToEdit(); }

const CommandRecord kRecords[] = {
    {.items = kViewEditItems, .ask = AskViewEdit},
    {.keyword = AddLineLog::kEdgeKeyword, .letter = 'E', .replay = ReplayLog<AddLineLog, RunAdd>,
     .logCheck = LogArgsCheck<AddLineLog>},
    {.keyword = AddLineLog::kArcKeyword, .letter = 'E', .replay = ReplayLog<AddLineLog, RunAdd>,
     .logCheck = LogArgsCheck<AddLineLog>},
    {.keyword = DeleteLineLog::kEdgeKeyword, .letter = 'E',
     .replay = ReplayLog<DeleteLineLog, RunDelete>, .logCheck = LogArgsCheck<DeleteLineLog>},
    {.keyword = DeleteLineLog::kArcKeyword, .letter = 'E',
     .replay = ReplayLog<DeleteLineLog, RunDelete>, .logCheck = LogArgsCheck<DeleteLineLog>},
    {.keyword = ChangeLineLog::kValueEdgeKeyword, .letter = 'E', .replay = ReplayChange,
     .logCheck = LogArgsCheck<ChangeLineLog>},
    {.keyword = ChangeLineLog::kValueArcKeyword, .letter = 'E', .replay = ReplayChange,
     .logCheck = LogArgsCheck<ChangeLineLog>},
    {.keyword = ChangeLineLog::kRelationEdgeKeyword, .letter = 'E', .replay = ReplayChange,
     .logCheck = LogArgsCheck<ChangeLineLog>},
    {.keyword = ChangeLineLog::kRelationArcKeyword, .letter = 'E', .replay = ReplayChange,
     .logCheck = LogArgsCheck<ChangeLineLog>},
};

std::string ValueText(double x) { return FormatReal(0, 5, 8, x, 0.00001); }

}  // namespace

lines* FindEditedLine(net1* N, LineEditEnds ends, bool edge, int32_t relation,
                      const std::string& valueText) {
  const int32_t u = ends.tail;
  if (!N || u < 1 || u > N->dimen || !N->vl[u]) return nullptr;
  const std::string want = ValueText(ValDouble(valueText));
  const LineKey key{u, ends.head, true, edge};
  lines* newest = N->vl[u];
  lines* p = LinkAt(newest, u);  // oldest first, as DeleteLine looks
  while (true) {
    const bool fits = p->edge == edge &&
                      (edge ? (OtherEnd(p, u) == key.v)
                            : [&] {
                                int32_t t = 0, h = 0;
                                ArcEnds(p, t, h);
                                return t == u && h == key.v;
                              }());
    if (fits && p->nnum == relation && ValueText(p->val) == want) return p;
    if (p == newest) return nullptr;
    p = LinkAt(p, u);
  }
}

bool AddLineLogged(LineEditEnds ends, bool edge) {
  if (!EndsInNetwork(ends)) return false;
  kaz N = CurrentNetwork;
  AddLine(N, LineSpec{.from = ends.tail, .to = ends.head, .mark = 1, .relation = 1,
                      .value = 1.0, .edge = edge});
  LogAddedLine(ends, edge, 1);
  return true;
}

void LogAddedLine(LineEditEnds ends, bool edge, int32_t relation) {
  const net1* N = CurrentNetwork;
  WriteSessionLog(AddLineLog{N->oznaka_tabele, edge, ends.tail, ends.head, N->dimen}.Format());
  if (relation != 1)
    WriteSessionLog(ChangeLineLog{false, N->oznaka_tabele, edge, ends.tail, ends.head, 1,
                                  ValueText(1.0), IntStr(relation), N->dimen}
                        .Format());
}

bool DeleteLineLogged(LineEditEnds ends, bool edge, int32_t relation,
                      const std::string& valueText) {
  if (!EndsInNetwork(ends)) return false;
  kaz N = CurrentNetwork;
  DeleteLine(N, LineMatch{ends.tail, ends.head, edge, relation, ValDouble(valueText),
                          ChosenRealForm()});
  WriteSessionLog(
      DeleteLineLog{N->oznaka_tabele, edge, ends.tail, ends.head, relation, valueText, N->dimen}
          .Format());
  return true;
}

bool ChangeLineValueLogged(LineEditEnds ends, bool edge, int32_t relation,
                           const std::string& oldValueText, double newValue) {
  if (!EndsInNetwork(ends)) return false;
  const LineMatch m{ends.tail, ends.head, edge, relation, ValDouble(oldValueText),
                    ChosenRealForm()};
  if (!ChangeLineValue(CurrentNetwork, m, newValue)) return false;
  const net1* N = CurrentNetwork;
  WriteSessionLog(ChangeLineLog{true, N->oznaka_tabele, edge, ends.tail, ends.head, relation,
                                oldValueText, LogRealText(ValueText(newValue), newValue),
                                N->dimen}
                      .Format());
  return true;
}

bool ChangeLineRelationLogged(LineEditEnds ends, bool edge, int32_t relation,
                              const std::string& valueText, int32_t newRelation) {
  if (!EndsInNetwork(ends)) return false;
  const LineMatch m{ends.tail, ends.head, edge, relation, ValDouble(valueText),
                    ChosenRealForm()};
  if (!ChangeLineRelation(CurrentNetwork, m, newRelation)) return false;
  const net1* N = CurrentNetwork;
  WriteSessionLog(ChangeLineLog{false, N->oznaka_tabele, edge, ends.tail, ends.head, relation,
                                valueText, IntStr(newRelation), N->dimen}
                      .Format());
  return true;
}

std::span<const CommandRecord> LineEditorCommands() { return kRecords; }

}  // namespace omrex
