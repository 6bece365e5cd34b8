/*
 * Converts between a network and text lines that list a vertex, its coordinates and its
 * neighbours. ReadVegaLine handles one line on its own: it checks the vertex number, then passes
 * one shared 1-based position through the coordinate and neighbour helpers, so their order must
 * follow the order of the fields. The dimension must be known and the vertex records must exist
 * before the first line is read.
 */
#include "model/formats/format_vega.h"

#include <algorithm>
#include <cstdlib>

#include "model/core/network.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

const char* const kDimensionMismatch = "Error: Dimension does not match!";

// A number field of 10 characters with 4 decimals, preceded by a blank when it fills its
// field, so that it never fuses with the field before it.
void AppendCoordinate(std::string& s, double x) {
  // 1.5 gives "    1.5000"; 12345.6789 fills all 10 characters and gets the extra blank.
  const std::string t = RealStr(x, 10, 4);
  if (t.empty() || t[0] != ' ') s += ' ';
  s += t;
}

void ReadVegaLine(NetworkReadState& st, std::string_view line) {
  size_t pos = 1;
  std::string_view token;
  NextTokenPunct(line, pos, token);
  int32_t v = 0;
  if (!TryValInt(token, v)) {
    FailNetworkLine(st, {"Error in vertex label!"}, line);
    return;
  }
  if (v < 1 || v > st.Dimension) {
    FailNetworkLine(st, {kDimensionMismatch}, line);
    return;
  }
  datav* d = st.Network->vd[static_cast<size_t>(v)];
  d->id = std::string(token);
  SkipRestOfWord(line, pos);
  ReadVertexCoordinates(line, pos, *d);
  int32_t j = 0;
  while (NextNeighbour(st, line, pos, j)) {
    // The range check in NextNeighbour keeps abs from overflowing. On the line of vertex 3,
    // neighbour 1 is skipped because the line of vertex 1 supplies that edge, and -5 gives the
    // edge 3-5 with value -1. A vertex listed as its own neighbour adds nothing.
    const int32_t to = std::abs(j);
    if (j != 0 && to > v)
      AddLine(st.Network, LineSpec{.from = v,
                                   .to = to,
                                   .mark = 1,
                                   .relation = 1,
                                   .value = j > 0 ? 1.0 : -1.0,
                                   .edge = true});
  }
}

}  // namespace

// pos may end one past the line; at a blank it stays put.
void SkipRestOfWord(std::string_view line, size_t& pos) {
  while (pos <= line.size() && line[pos - 1] != ' ' && line[pos - 1] != '\t') ++pos;
}

void ReadVertexCoordinates(std::string_view line, size_t& pos, datav& d) {
  std::string_view field;
  NextFieldNum(line, pos, field);
  d.x = ValDouble(field);
  NextFieldNum(line, pos, field);
  d.y = ValDouble(field);
  NextFieldNum(line, pos, field);
  d.z = ValDouble(field);
  d.koord.clear();
}

// False means either a finished line or a failed read; only st tells them apart. A 0 passes the
// range check and is left to the caller.
bool NextNeighbour(NetworkReadState& st, std::string_view line, size_t& pos, int32_t& j) {
  std::string_view token;
  NextToken(line, pos, token);
  if (token.empty()) return false;
  if (!TryValInt(token, j)) {
    FailNetworkLine(st, {"Error in arcs/edges definition!"}, line);
    return false;
  }
  if (j < -st.Dimension || j > st.Dimension) {
    FailNetworkLine(st, {kDimensionMismatch}, line);
    return false;
  }
  return true;
}

void AppendCoordinatesAndNeighbours(std::string& s, const net1& N, int32_t v, const datav* d) {
  if (d) {
    AppendCoordinate(s, d->x);
    AppendCoordinate(s, d->y);
    AppendCoordinate(s, d->z);
    for (double c : d->koord) AppendCoordinate(s, c);
  } else {
    s += "    0.0 0.0   ";
  }
  if (static_cast<size_t>(v) >= N.vl.size()) return;
  const linesp start = N.vl[static_cast<size_t>(v)];
  for (linesp p = FirstLineAtInOrder(start, v, ModeAll); p;
       p = NextLineAtInOrder(start, p, v, ModeAll))
    s += IntStrW(OtherEnd(p, v), 10);
}

NetworkFormatReader VegaFormatReader() {
  NetworkFormatReader r;
  r.reopenAfterScan = true;
  r.readLine = ReadVegaLine;
  return r;
}

bool WriteVegaNetwork(const NetworkWriteContext& c) {
  const net1& N = *c.Network;
  // Entry 0 of vd belongs to no vertex, so the last usable number is size - 1; an empty vd gives
  // -1 and no lines.
  const int32_t n = std::min<int32_t>(N.dimen, static_cast<int32_t>(N.vd.size()) - 1);
  std::string s;
  for (int32_t v = 1; v <= n; ++v) {
    s = IntStrW(v, 10);
    AppendCoordinatesAndNeighbours(s, N, v, N.vd[static_cast<size_t>(v)]);
    c.Out->writeLine(s);
    if (!c.Out->ok()) return true;  // SaveNetwork reports the failed write at the close
  }
  return true;
}

}  // namespace omrex
