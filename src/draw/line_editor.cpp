/*
 * Shows the lines at one vertex of the current network as rows of text and edits the network from
 * them. The state is one shared LineEditorModel, which ShowVertexLines fills and the row actions
 * read. An action checks that the list still belongs to the current network, asks the user,
 * carries out logged edits and then builds the rows again. Rows hold copies of a line's data, not
 * pointers to it, so an edit finds its line by ends, kind, relation number and value text.
 */
#include "draw/line_editor.h"

#include <cmath>
#include <string_view>

#include "draw/line_editor_commands.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "netops/copies_commands.h"

namespace omrex {
namespace {

LineEditorModel& Model() {
  // Created on first use and kept until the program ends; all functions here work on this one
  // object.
  static LineEditorModel model;
  return model;
}

void Changed() {
  LineEditorModel& m = Model();
  // The version goes up before the callback runs, so a listener that compares versions already
  // sees the new one.
  ++m.version;
  if (m.changed) m.changed();
}

std::string Caption(const net1& N, int32_t v) {
  // LineEditorActivate compares the start of this text with the network's name; a change of the
  // wording has to be made in both places.
  return "Editing Network: " + N.vsebina + ". Vertex:" + IntStr(v);
}

// The network of the list is the current network and still lists v.
bool ListMatchesCurrent() {
  const LineEditorModel& m = Model();
  // The stored pointer is compared but not followed, as its network may be gone. The number is
  // compared too, because a later network could lie at the same address.
  const net1* N = CurrentNetwork;
  return m.visible && N && N == m.network && N->oznaka_tabele == m.networkNumber &&
         m.vertex >= 1 && m.vertex <= N->dimen;
}

// The line row k, or nullptr (the last row, a row outside the list, a list that belongs to
// another network: that list closes).
const LineEditorRow* LineRowAt(int row) {
  if (!ListMatchesCurrent()) {
    if (Model().visible) CloseLineEditor();
    return nullptr;
  }
  const LineEditorModel& m = Model();
  if (row < 0 || row >= static_cast<int>(m.rows.size()) || m.rows[row].newline) return nullptr;
  // The pointer is good until the rows are rebuilt or cleared, so callers copy the row before they
  // ask or edit.
  return &m.rows[row];
}

std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  const size_t b = s.find_last_not_of(" \t");
  return std::string(s.substr(a, b - a + 1));
}

// This text is more than display: the edit commands receive it to identify the line, so a row and
// its later search must format the value alike.
std::string ValueText(double x) { return FormatReal(0, 5, 8, x, 0.00001); }

std::string EndsText(const LineEditorRow& r) {
  return IntStr(r.tail) + r.Kind() + IntStr(r.head);
}

// The row again after the network changed, keeping the selection.
void Refill(int selected) { ShowVertexLines(Model().vertex, selected < 0 ? 0 : selected); }

bool AddLineFromNewlineRow(int row) {
  const LineEditorModel& m = Model();
  const int32_t v = m.vertex;
  const int32_t n = CurrentNetwork->dimen;
  std::string text = "1";
  int32_t r = 0;
  while (true) {
    if (!InputQuery1Single("Add line In/Out of vertex:" + IntStr(v),
                           "Into vertex (+),  Out of vertex (-), Edge (nosign)", text))
      return false;
    const std::string trimmed = Trim(text);
    // The widening to 64 bits matters for the smallest 32-bit number, whose absolute value does
    // not fit in 32 bits. After this test r lies in -n..n without 0, and negating it is harmless.
    if (TryValInt(trimmed, r) && r != 0 && std::abs(static_cast<int64_t>(r)) <= n) break;
  }
  const std::string trimmed = Trim(text);
  // The sign is read from the text, because the number alone cannot tell "5" from "+5".
  const bool edge = !(trimmed.starts_with('-') || trimmed.starts_with('+'));
  const int32_t other = r < 0 ? -r : r;
  // At vertex 3, "+5" gives the arc from 5 to 3, "-5" the arc from 3 to 5, and "5" the edge with
  // ends 5 and 3.
  const LineEditEnds ends = r < 0 ? LineEditEnds{v, other} : LineEditEnds{other, v};
  AddLineLogged(ends, edge);
  Refill(row);
  return true;
}

}  // namespace

LineEditorModel& LineEditor() { return Model(); }

// Clears the whole list, caption and vertex included, and raises the version without calling the
// changed callback, which CloseLineEditor does call. The callbacks themselves stay set.
void ResetLineEditor() {
  LineEditorModel& m = Model();
  m.visible = false;
  m.caption.clear();
  m.vertex = 0;
  m.network = nullptr;
  m.networkNumber = 0;
  m.rows.clear();
  m.selected = -1;
  m.scrollRange = 0;
  ++m.version;
}

LineEditorRow LineRowOf(const net1& N, const lines& l) {
  LineEditorRow r;
  r.relation = l.nnum;
  r.edge = l.edge;
  if (l.edge) {
    r.tail = l.i;
    r.head = l.j;
  } else {
    // An arc's ends are taken from ArcEnds as tail and head; an edge has no direction and keeps
    // the order of its record.
    ArcEnds(&l, r.tail, r.head);
  }
  r.value = l.val;
  r.valueText = ValueText(l.val);
  const int W = NumberWidth;
  std::string t = IntStrW(r.relation, W) + ":  " + IntStrW(r.tail, W) + r.Kind() +
                  PadRight(IntStr(r.head), W + 1) + " val=" + r.valueText + " ";
  // Pads the value to 19 characters so that the labels line up. Code points are counted, not
  // bytes: a value of 7 gets 12 blanks, one of 19 or more gets none.
  const int pad = 19 - static_cast<int>(CodePointCount(r.valueText));
  if (pad > 0) t.append(pad, ' ');
  const auto valid = [&](int32_t v) {
    return v >= 1 && v <= N.dimen && static_cast<size_t>(v) < N.vd.size() && N.vd[v];
  };
  // Both ends need a vertex record; if one is missing, the row shows the numbers without labels.
  if (valid(r.tail) && valid(r.head))
    t += " / " + N.vd[r.tail]->id + r.Kind() + N.vd[r.head]->id;
  if (l.opis) {
    const std::string& label = l.opis->op;
    // The keyword is found with a blank on both sides, so an l at the very start of the text does
    // not count. In "1 l abc" the match is at index 1 and pos becomes 4, the blank before abc
    // counted from 1.
    if (const size_t at = label.find(" l "); at != std::string::npos) {
      size_t pos = at + 3;  // 1-based: the blank that ends the keyword
      std::string field;
      NextField(label, pos, field);
      t += " [" + field + "]";
    }
  }
  r.text = std::move(t);
  return r;
}

// A sel of 0 or more is a row index; a negative one asks for the first line whose other end is
// vertex -sel. A call refused for want of a network or a valid v leaves the present list
// untouched.
bool ShowVertexLines(int32_t v, int32_t sel) {
  const net1* N = CurrentNetwork;
  if (!N || v < 1 || v > N->dimen) return false;
  LineEditorModel& m = Model();
  m.caption = Caption(*N, v);
  m.vertex = v;
  m.network = N;
  m.networkNumber = N->oznaka_tabele;
  m.rows.clear();
  m.scrollRange = 0;
  m.visible = true;
  const double fontSize = Options().FontSize;
  const auto add = [&](const lines* l) {
    LineEditorRow row = LineRowOf(*N, *l);
    // An estimate of the row's width from its byte count: at font size 10, a row of 50 bytes
    // counts as 600. The widest row sets the scroll range.
    const int extent =
        static_cast<int>(std::lround(fontSize * 1.2 * static_cast<double>(row.text.size())));
    if (extent > m.scrollRange) m.scrollRange = extent;
    // A match turns sel into a row index, which is never negative, so later rows cannot match
    // again: with sel = -7 the first line to vertex 7 wins.
    if (-OtherEnd(l, v) == sel) sel = static_cast<int32_t>(m.rows.size());
    m.rows.push_back(std::move(row));
  };
  // Arcs into v (loops among them), arcs out of v, edges; each in ring order.
  ForEachLineAt(N, v, ModeIn, [&](const lines* l) {
    if (!l->edge) add(l);
  });
  ForEachLineAt(N, v, ModeOut, [&](const lines* l) {
    // Loops are left out here because the pass over the incoming arcs has listed them already.
    if (!l->edge && l->i != l->j) add(l);
  });
  ForEachLineAt(N, v, ModeAll, [&](const lines* l) {
    if (l->edge) add(l);
  });
  LineEditorRow last;
  last.text = NewlineRow;
  last.newline = true;
  m.rows.push_back(std::move(last));
  // The closing row keeps an old index usable after a deletion: with rows 0..4 and row 3 deleted,
  // index 3 is now the closing row. A negative sel that matched nothing ends as -1.
  m.selected = sel >= 0 && sel < static_cast<int32_t>(m.rows.size()) ? sel : -1;
  Changed();
  return true;
}

bool LineEditorActivate() {
  const LineEditorModel& m = Model();
  if (!m.visible) return true;
  const net1* N = CurrentNetwork;
  // The caption test notices a network renamed since the list was filled; the vertex number
  // follows the name, hence a prefix comparison.
  if (N && ListMatchesCurrent() && m.caption.starts_with("Editing Network: " + N->vsebina))
    return true;
  CloseLineEditor();
  return false;
}

void CloseLineEditor() {
  LineEditorModel& m = Model();
  m.visible = false;
  // Without a network ListMatchesCurrent fails, so row actions do nothing until ShowVertexLines
  // fills the list again.
  m.network = nullptr;
  m.rows.clear();
  m.selected = -1;
  Changed();
}

bool LineslistDblClick(int row) {
  if (!ListMatchesCurrent()) {
    if (Model().visible) CloseLineEditor();
    return false;
  }
  const LineEditorModel& m = Model();
  if (row < 0 || row >= static_cast<int>(m.rows.size())) return false;
  if (m.rows[row].newline) return AddLineFromNewlineRow(row);
  // A copy, because the refill after the deletion replaces the rows.
  const LineEditorRow r = m.rows[row];
  if (!AskYesNo("Delete line: rel=" + IntStr(r.relation) + ", " + EndsText(r) +
                ", val= " + r.valueText + " ?"))
    return false;
  DeleteLineLogged({r.tail, r.head}, r.edge, r.relation, r.valueText);
  Refill(row);
  return true;
}

bool LineslistChangeLine(int row) {
  const LineEditorRow* found = LineRowAt(row);
  if (!found) return false;
  const LineEditorRow r = *found;
  std::vector<std::string> values = {ValueText(r.value), IntStr(r.relation)};
  double newValue = 0.0;
  int32_t newRelation = 0;
  const bool accepted = AskCheckedFields(
      "Change Line " + IntStr(r.relation) + ": " + EndsText(r), {"Line Value", "Relation Number"},
      values, [&](const std::vector<std::string>& a) -> std::string {
        // The check also stores the parsed numbers in newValue and newRelation, which are used
        // below once the dialog is accepted. Infinite values and NaN are refused here.
        if (!TryValDouble(Trim(a[0]), newValue) || !std::isfinite(newValue))
          return "Input Line Value.";
        if (!IntegerBetween(Trim(a[1]), 1, MaxRelationNumber, newRelation))
          return "Input Relation Number [1.." + IntStr(MaxRelationNumber) + "].";
        return {};
      });
  if (!accepted) return false;
  bool changed = false;
  if (ChangeLineValueLogged({r.tail, r.head}, r.edge, r.relation, r.valueText, newValue)) {
    changed = true;
    Refill(row);
  }
  // The line is found by its value text, and the step above may just have changed it. The relation
  // step therefore searches with the new text, not with the one in r.
  const std::string valueNow = ValueText(newValue);
  if (ChangeLineRelationLogged({r.tail, r.head}, r.edge, r.relation, valueNow, newRelation)) {
    changed = true;
    Refill(row);
  }
  return changed;
}

bool LineslistSubdivide(int row) {
  const LineEditorRow* found = LineRowAt(row);
  if (!found) return false;
  const LineEditorRow r = *found;
  kaz N = CurrentNetwork;
  if (N->vd.size() <= static_cast<size_t>(N->dimen) || !N->vd[r.tail] || !N->vd[r.head])
    return false;
  // Checked before the question and before the copy, so that a stale row does not cost a new
  // network.
  if (!FindEditedLine(N, {r.tail, r.head}, r.edge, r.relation, r.valueText)) {
    Refill(row);  // the line is gone: show what is there now
    return false;
  }
  if (!AskYesNo("Subdivide line: " + EndsText(r) + " ?")) return false;
  const int32_t v = Model().vertex;
  if (!CopyNetworkEnlarged(CurrentNetwork, 1)) return false;
  // The enlarged copy is now the current network. The line has to be looked up again in it, since
  // the earlier search was made in the old one.
  N = CurrentNetwork;
  // The line that goes, and its label for the two new lines.
  lines* old = FindEditedLine(N, {r.tail, r.head}, r.edge, r.relation, r.valueText);
  linelab* label = old ? old->opis : nullptr;
  // The copy has one vertex more, and the new one carries the highest number: from 10 vertices, w
  // is 11.
  const int32_t w = N->dimen;
  datav* tail = N->vd[r.tail];
  datav* head = N->vd[r.head];
  datav* mid = N->vd[w];
  mid->id.clear();
  // The new vertex goes to the corner of a right angle: tail (0.2, 0.3) and head (0.8, 0.7) give
  // (0.2, 0.7). Mirroring below takes the opposite corner, (0.8, 0.3).
  mid->x = tail->x;
  mid->y = head->y;
  mid->z = (tail->z + head->z) / 2;
  mid->opis = std::make_shared<std::string>(" empty ");
  // The copy's log line is followed by the lines of the edits, so that a replay gives the
  // same lines (the new vertex's label and place are in no log line).
  if (old) DeleteLineLogged({r.tail, r.head}, r.edge, r.relation, r.valueText);
  // The half at the tail is an edge in either case and the other keeps the line's kind: an arc
  // from 3 to 5 becomes the edge 3-11 and the arc from 11 to 5. Both halves get value 1 and share
  // the old label record.
  AddLine(N, LineSpec{.from = r.tail, .to = w, .mark = 1, .relation = r.relation, .value = 1.0,
                      .edge = true, .labelRecord = label});
  LogAddedLine({r.tail, w}, true, r.relation);
  AddLine(N, LineSpec{.from = w, .to = r.head, .mark = 1, .relation = r.relation, .value = 1.0,
                      .edge = r.edge, .labelRecord = label});
  LogAddedLine({w, r.head}, r.edge, r.relation);
  UpdateNetworkCombo(CurrentNetwork, MainSelectors().Relations, true);
  // Mirroring is offered on the drawing only while the Draw window stands open.
  const auto redraw = [] { return Model().redrawDrawWindow && Model().redrawDrawWindow(); };
  // The redraw comes before the question, so the user sees the bend being asked about; if it
  // reports false, nothing is asked.
  if (LineEditorFromDraw && redraw() && AskYesNo("Mirror new line ?")) {
    mid->x = head->x;
    mid->y = tail->y;
    redraw();
  }
  // The vertex shown is an end of the old line, so one of the halves now joins it to w, and -w
  // selects that row.
  ShowVertexLines(v, -w);
  return true;
}

std::vector<std::string> LineEditorLines() {
  std::vector<std::string> lines;
  for (const LineEditorRow& r : Model().rows) lines.push_back(r.text);
  return lines;
}

bool SelectVertexToEdit() {
  const net1* N = CurrentNetwork;
  if (!N) return false;
  int32_t v = 1;
  bool confirmed = false;
  while (true) {
    std::string prompt = "Select vertex number or vertex label:";
    if (!InputVertex("Edit lines incident to vertex", prompt, v)) break;
    if (v >= 1 && v <= N->dimen) {
      confirmed = true;
      break;
    }
  }
  // Cleared even when the choice is cancelled; a list opened this way does not offer mirroring in
  // LineslistSubdivide.
  LineEditorFromDraw = false;
  return confirmed && ShowVertexLines(v, 0);
}

}  // namespace omrex
