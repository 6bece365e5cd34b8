// Vega neighbour lists (.vgr): one line per vertex with its number, x, y, z and the numbers
// of its neighbours; no header. The grammar of the vertex lines is shared with molecule
// lists (format_molecule.h), which take the first token as a label instead.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/files/network_reader.h"
#include "model/files/network_writer.h"

namespace omrex {

// The reader of NetworkInputKind::Vega. Detection has taken the largest vertex number at
// the start of a line as the dimension; the file is read again from its first line. Each
// line "v x y z j1 j2 ..." labels vertex v with its number's text, sets its coordinates and
// adds an edge to every neighbour |j| > v (value 1 for j > 0, -1 for j < 0). A first token
// that is no integer fails with "Error in vertex label!", a vertex or neighbour outside the
// dimension with "Error: Dimension does not match!", a neighbour that is no integer with
// "Error in arcs/edges definition!".
NetworkFormatReader VegaFormatReader();

// Save code 2: for each vertex its number, x, y, z and further coordinates, and the other
// end of every line at it (oldest line first). Arcs are listed at both ends like edges,
// since the reader takes each line from its smaller end: an arc from 2 to 1 reads back as
// the edge 1-2. Labels, values, relations and directions are not kept.
bool WriteVegaNetwork(const NetworkWriteContext& c);

// ---------------------------------------------------------------- shared with molecule lists
// Moves pos past the rest of the line's first word (to its next blank or tab): the first
// token ends at punctuation too ("C-1" gives "C"), and the rest of the word is no
// coordinate.
void SkipRestOfWord(std::string_view line, size_t& pos);
// Reads x, y and z (NextFieldNum, Double) from pos into d and clears its further
// coordinates.
void ReadVertexCoordinates(std::string_view line, size_t& pos, datav& d);
// The next neighbour of a vertex line as an integer with |j| <= st.Dimension; false at the
// end of the line, or after failing the read with the format's message.
bool NextNeighbour(NetworkReadState& st, std::string_view line, size_t& pos, int32_t& j);
// Appends x, y, z and the further coordinates of d (10 characters, 4 decimals each, at least
// one blank before every number) and then the other end of every line at v, each
// right-aligned in 10 characters.
void AppendCoordinatesAndNeighbours(std::string& s, const net1& N, int32_t v, const datav* d);

}  // namespace omrex
