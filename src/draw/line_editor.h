// The line editor of a vertex: a list of the lines at one vertex of the current network,
// one row per line and a last row "      Newline", in which the user deletes a line
// (double click), adds one (double click on the last row), changes a line's value and
// relation number (right button) or subdivides a line with a new vertex (middle button).
// Every change of the lines is written to the session log as an "E" line (the records
// are in line_editor_commands.cpp) and replays.
//
// The model here holds what the window shows; src/qt/line_editor_window shows it as a list
// view over the rows and forwards the clicks to the handlers below.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// One row: its text and the line it names (read back from the row's fields, so that a
// row whose numbers are wider than their columns still names its line).
struct LineEditorRow {
  std::string text;
  bool newline = false;     // the last row "      Newline"
  int32_t relation = 0;
  int32_t tail = 0;         // for an edge its first end
  int32_t head = 0;
  bool edge = false;
  double value = 0.0;
  std::string valueText;    // the value as the row shows it
  char Kind() const { return edge ? '-' : '.'; }
};

struct LineEditorModel {
  bool visible = false;
  std::string caption;
  int32_t vertex = 0;            // Lineslist.Tag
  const net1* network = nullptr; // the network whose lines are listed
  int32_t networkNumber = 0;
  std::vector<LineEditorRow> rows;
  int selected = -1;             // row index, -1 for none
  int scrollRange = 0;           // horizontal extent in pixels
  uint64_t version = 0;          // moves on every fill or close
  // The window shows the model again; installed by the Qt window.
  std::function<void()> changed;
  // Redraws the Draw window after a subdivision opened from it, where it stands open; false
  // when it is closed or minimized (and left so).
  std::function<bool()> redrawDrawWindow;
};

LineEditorModel& LineEditor();
// Hides the editor and forgets its rows (the hooks stay installed).
void ResetLineEditor();

// The text of one line row at vertex v of N (columns of NumberWidth characters: relation,
// ":  ", tail, kind, head, " val=" and the value, then the labels of the ends and the
// sublabel after " l " of the line's label).
LineEditorRow LineRowOf(const net1& N, const lines& l);
inline constexpr const char* NewlineRow = "      Newline";

// ShowVertexLines: fills and shows the list of vertex v of CurrentNetwork: the arcs into v,
// the arcs out of v (loops only once), then the edges of v, each in ring order, and the
// row "      Newline". sel >= 0 selects that row; sel = -u selects the first row whose
// other end is u. False (nothing shown) without a current network or for v outside 1..n.
bool ShowVertexLines(int32_t v, int32_t sel);

// The window's activation: when the list no longer belongs to the current network
// (another network is current, or its network was disposed), the editor closes. False
// when it closed.
bool LineEditorActivate();
// Closes the editor (the window's close button).
void CloseLineEditor();

// Double click on row k: a line row asks "Delete line: ..." and deletes the line on Yes
// (logging DELE or DELA); the last row asks the line to add ("Add line In/Out of vertex:")
// and adds it (ADDE or ADDA). True when the network changed.
bool LineslistDblClick(int row);
// Right button on a line row: the dialog "Change Line ..." with the value and the relation
// number; logs CHVALE/CHVALA and CHRNUME/CHRNUMA for the line that matched.
bool LineslistChangeLine(int row);
// Middle button on a line row: after "Subdivide line: ... ?" the current network becomes a
// copy with one more vertex w (NCOPY), and the line tail-head is replaced by the edge
// tail-w and the line w-head of the old kind, relation and label; the edits are logged
// after the copy's line. From the Draw window (LineEditorFromDraw) the drawing is redrawn
// and, while the Draw window stands open, "Mirror new line ?" offered.
bool LineslistSubdivide(int row);

// The rows as text (Append to Report and Save As).
std::vector<std::string> LineEditorLines();

// File > Network > View/Edit: asks the vertex ("Edit lines incident to vertex", "Select
// vertex number or vertex label:") until it lies in 1..n or the user cancels, then opens
// the editor for it (not from the Draw window). Writes no log line.
bool SelectVertexToEdit();

}  // namespace omrex
