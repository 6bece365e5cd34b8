// A network shown as text: two neighbour lists (arcs and edges) for a range of vertices,
// or, for networks of fewer than 100 vertices, a binary or valued adjacency matrix.
//
// The text is produced here without a window; the line editor window shows the lines of a
// NetworkViewText in its monospaced text area under the caption given.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/core/records.h"

namespace omrex {

enum class NetworkViewType : int { BinaryMatrix = 1, ValuedMatrix = 2, Lists = 3 };

// The presentation offered first and the cell format of the valued matrix.
struct NetworkViewFormat {
  NetworkViewType type = NetworkViewType::Lists;
  int width = 2;     // cell width w of the valued matrix
  int decimals = 0;  // decimals d of the valued matrix
};

// The text of one view.
struct NetworkViewText {
  std::string caption;             // the window's caption
  std::vector<std::string> lines;  // the text, one entry per line
  bool complete = false;           // false when the user stopped the lists early
};

// Defaults for a network of 1 to 99 vertices from one pass over its lines: the valued
// matrix when some value is neither 0 nor 1 (else binary); 2 decimals when some value is
// more than 1e-4 from its nearest integer; the width from the larger of n and the largest
// rounded absolute value, one more with a negative rounded value, three more with
// decimals. Other networks get the lists.
NetworkViewFormat NetworkViewDefaults(const net1* N);

// The lists of vertices first..last (checked against 1..n): "Arcslist", an empty line, a
// line per vertex with arcs leaving it; an empty line, "Edgeslist", an empty line, a line
// per vertex with edges at their smaller end. Each line is a blank, the vertex in 10
// characters, "  --" and the neighbours in 10 characters each, oldest line first; a text
// longer than 193 characters is cut and continues after "." and 33 blanks. Asks "Still
// want to continue?" at vertex first + 1000 and first + 10000 of the arc list and at
// first + 100 and first + 1000 of the edge list (once it has found a line); anything but
// Yes stops there, leaving complete false. Cost: one pass over the rings of the range.
void NetworkListLines(const net1* N, int32_t first, int32_t last, NetworkViewText& view);

// The adjacency matrix: rows are the first mode of a 2-mode network (all vertices
// otherwise), columns the vertices dimen2+1..n; a cell sums the values of the lines that
// leave the row vertex or are edges at it. Binary cells show "# " from 1e-4 in absolute
// value, else ". "; valued cells are written in width characters with decimals.
// Cost: rows x columns plus the lines of the rows.
void NetworkMatrixLines(const net1* N, bool valued, int width, int decimals,
                        NetworkViewText& view);

// Asks the presentation ("Type of presentation") for a network of 1 to 99 vertices and,
// for lists of more than 100 vertices, the range ("Show vertices from", asked again while
// outside 1..n; "Show vertices from <first> to", asked again while below first or above
// n), then makes the text. False when nothing is to be shown (no network, or Cancel).
// With Options().AutoReport on, a complete text is also appended to the report
// (SaveStringsOrToReport of the window "Form2"). Nothing is logged.
bool ViewNetwork(const net1* N, NetworkViewText& view);

}  // namespace omrex
