// Network records and line primitives.
//
// Each line sits in three circular singly linked rings at once: the ring of its end i,
// the ring of its end j and the ring of all lines of the network. vl[v] is the newest
// line at v and its link for v leads to the oldest; l is the newest line of the network
// and l->nextl the oldest. A loop occurs once in its vertex's ring.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "model/core/constants.h"
#include "model/core/huge_pages.h"
#include "model/core/object_lists.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"

namespace omrex {

// Direction modes of the iterators: 1 out, 0 in, anything else all lines.
inline constexpr uint8_t ModeIn = 0;
inline constexpr uint8_t ModeOut = 1;
inline constexpr uint8_t ModeAll = 2;

// Marks the lines of N changed: the version moves on and the cached adjacency index
// (adjacency_index.h) is dropped. Every primitive here that changes lines, their rings or
// their order calls it; code that changes a line record in any other way must call it too.
inline void NetworkChanged(net1* N) {
  ++N->version;
  if (N->adjacency) N->adjacency.reset();
}

// ---------------------------------------------------------------- construction
// Appends a new network of n vertices to the roll's list, numbered from its counter, and
// points N at it. Its arrays are allocated (all entries nil); the caller fills the vertex
// data.
void NewNetworkIn(NetworkRoll roll, kaz& N, int32_t n, int32_t dimen2);
void ClearNetworkArrays(kaz N);
// Default vertex data: labels v1..vn, x = y = 0, z = 0.5, one description shared by all.
void InitVertexData(kaz N, const std::string& description);
// The same with every label set to label (a reader that gives the labels itself).
void InitVertexData(kaz N, const std::string& description, const std::string& label);
// NewNetworkIn on N with default vertex data.
void CreateNetworkIn(NetworkRoll roll, kaz& N, int32_t n, int32_t dimen2);
// Places a vertex data record at vd[v], retaining it and releasing the record it replaces.
void SetVertexData(kaz N, int32_t v, datav* d);

struct LineSpec {
  int32_t from = 0;
  int32_t to = 0;
  int32_t mark = 1;        // k = |mark|; mark > 0 searches the label pool for the text
  int32_t relation = 1;
  double value = 1.0;
  bool edge = false;
  std::string_view labelText{};    // empty: use labelRecord
  linelab* labelRecord = nullptr;
};

// The line l between from and to: its mark, relation, value, kind and label record, as a
// command that copies lines into a network of other vertex numbers adds them.
LineSpec LineLike(const lines* l, int32_t from, int32_t to);

// Adds a line; constant time (label interning through a hash map).
linesp AddLine(kaz N, const LineSpec& s);
// The record of a line as AddLine makes it, in the network ring but in no vertex ring yet:
// the caller links it at its ends (SetLinkAt), as when lines are added on several threads.
linesp NewUnlinkedLine(kaz N, const LineSpec& s);

// The parts of NewUnlinkedLine that the addition of many lines at once (AppendLinesInOrder)
// shares. That one takes its records from one run of pool slots, constructs and fills them
// on every core and sets label records only (interning a text is not for several cores);
// these two are the same for both.
//
// The ends, mark, relation, value and kind of a record: i the smaller end, j the larger,
// k = |mark|, smer whether the line runs from i to j. Its links and label are left alone.
inline void SetLineData(lines* l, int32_t from, int32_t to, int32_t mark, int32_t relation,
                        double value, bool edge) {
  l->i = std::min(from, to);
  l->j = std::max(from, to);
  l->k = static_cast<int16_t>(mark < 0 ? -mark : mark);
  l->nnum = relation;
  l->val = value;
  l->edge = edge;
  l->smer = edge || from <= to;
}
// Puts the lines first .. last, chained by nextl in that order, into the network ring after
// its newest line; last becomes the newest. One line is first == last.
void AppendToNetworkRing(kaz N, lines* first, lines* last);

// The line labels are one pool that every network's lines point into, as they point into
// their own line pool: a text is interned once when asked (with search, the newest entry of
// that text is reused), and entries live until FreeLineLabels (a reset of the program).
linelab* InternLineLabel(std::string_view text, bool search);
void FreeLineLabels();
// The entry interned last (nullptr when none).
const linelab* NewestLineLabel();

// Replaces N by a new network of the roll, of N.dimen + n vertices, that shares N's vertex
// data (and, when copyLines, holds copies of its lines). n = 0 with copyLines is the
// standard copy.
void ExtendNetworkIn(NetworkRoll roll, kaz& N, int32_t n, bool copyLines);
void CopyLinesShifted(kaz source, kaz target, int32_t shift, bool copyLines);

// The passes over every slot of a network's line pool (copying its lines, turning its arcs
// round) and over its vertices when it is copied share their work among threads: a thread
// takes chunkSlots slots at a time, and a second thread is used from threadedFrom slots (or
// vertices) on (tests lower both to run small networks that way).
struct LineSlotPasses {
  static uint32_t chunkSlots;
  static int64_t threadedFrom;
};

// ---------------------------------------------------------------- iteration
// The link of a line that belongs to vertex v.
inline linesp LinkAt(const lines* l, int32_t v) {
  assert((l->i == v || l->j == v) && "a ring link is read at a vertex the line does not touch");
  return l->i == v ? l->nexti : l->nextj;
}
// Sets that link (both of a loop's).
inline void SetLinkAt(lines* l, int32_t v, lines* target) {
  assert((l->i == v || l->j == v) && "a ring link is set at a vertex the line does not touch");
  if (l->i == v) l->nexti = target;
  if (l->j == v) l->nextj = target;
}

// True when the line fits the direction mode at v (an edge fits every mode).
inline bool LineFitsMode(const lines* l, int32_t v, uint8_t mode) {
  if (l->edge) return true;
  if (mode == ModeOut) return (v == l->i && l->smer) || (v == l->j && !l->smer);
  if (mode == ModeIn) return (v == l->i && !l->smer) || (v == l->j && l->smer);
  return true;
}

// Newest line first, then the oldest onwards up to the second newest.
linesp FirstLineAt(linesp start, int32_t v, uint8_t mode);
linesp NextLineAt(linesp start, linesp current, int32_t v, uint8_t mode);
// The same lines in insertion order (oldest first, newest last).
linesp FirstLineAtInOrder(linesp start, int32_t v, uint8_t mode);
linesp NextLineAtInOrder(linesp start, linesp current, int32_t v, uint8_t mode);
// Lines with k > 0 of N.
int32_t CountActiveLinesAt(const net1* N, int32_t v, uint8_t mode);
linesp FirstActiveLineAt(const net1* N, int32_t v, uint8_t mode);
linesp NextActiveLineAt(linesp start, linesp current, int32_t v, uint8_t mode);

// Calls f(line) for every line of N in network-ring order, oldest first.
template <class F>
void ForEachLine(const net1* N, F&& f) {
  if (!N || !N->l) return;
  linesp last = N->l;
  linesp p = last->nextl;
  while (true) {
    assert(p && "the network ring is closed");
    linesp next = p->nextl;
    f(p);
    if (p == last) break;
    p = next;
  }
}

// Calls f(line) for every line at v fitting mode, newest first then oldest onwards.
template <class F>
void ForEachLineAt(const net1* N, int32_t v, uint8_t mode, F&& f) {
  assert(v >= 1 && v <= N->dimen && "vertices are numbered 1 .. dimen");
  linesp start = N->vl[v];
  for (linesp p = FirstLineAt(start, v, mode); p; p = NextLineAt(start, p, v, mode)) f(p);
}

// ---------------------------------------------------------------- lookup and change
struct LineKey {
  int32_t u = 0;
  int32_t v = 0;
  bool forward = true;  // arcs: from u to v (true) or from v to u (false)
  bool edge = false;
};
linesp FindLine(kaz N, const LineKey& key);
linesp FindLineByMark(kaz N, const LineKey& key, int32_t mark);
linesp FindLineByRelation(kaz N, const LineKey& key, int32_t relation);
// As FindLineByRelation, skipping time-stamped lines (label ending in "]").
linesp FindLineByRelationPlain(kaz N, const LineKey& key, int32_t relation);

// A line named by its ends, kind, relation and value (values compared as written with
// 5 decimals in the form the value was written in, so values read from a file match).
struct LineMatch {
  int32_t u = 0;
  int32_t v = 0;
  bool edge = false;
  int32_t relation = 1;
  double value = 0.0;
  RealForm written = RealForm::Fixed;
};
void DeleteLine(kaz N, const LineMatch& m);
// The value of the first fitting line of N becomes newValue.
bool ChangeLineValue(kaz N, const LineMatch& m, double newValue);
bool ChangeLineRelation(kaz N, const LineMatch& m, int32_t newRelation);

// Removes every line whose mark is below threshold in one pass; kept lines get k = 1.
void PurgeMarkedLines(kaz N, int32_t threshold);
void ResetLineMarks(kaz N);
void ReverseAllArcs(kaz N);
// Every edge of N becomes an arc from i to j and an added arc from j to i with the same
// label, value, relation and mark; an edge loop gives two loop arcs when twoArcsForLoops.
void SplitEdgesIntoArcs(kaz N, bool twoArcsForLoops);

// Lines of N in network-ring order (mode 0), by value descending (1 gives ascending by
// reversing the descending order).
void CollectLines(const net1* N, uint8_t mode, int64_t& count, std::vector<linesp>& out);

// ---------------------------------------------------------------- small queries
inline int32_t OtherEnd(const lines* l, int32_t v) { return v == l->i ? l->j : l->i; }
inline void ArcEnds(const lines* l, int32_t& tail, int32_t& head) {
  if (l->smer) {
    tail = l->i;
    head = l->j;
  } else {
    tail = l->j;
    head = l->i;
  }
}
inline double LineWeight(bool useValues, const lines* l) {
  if (useValues) return l->val;
  return l->val > EpsilonE7 ? 1.0 : 0.0;
}
int32_t CountArcsBetween(const net1* N, int32_t u, int32_t v);
int32_t ParallelLinePosition(const net1* N, int32_t u, int32_t v, linesp line, int32_t& position);
// The vertex of N labelled text; N's last vertex when none is.
int32_t CurrentVertexByLabel(const net1* N, const std::string& text);
int32_t VertexIndexByLabel(const net1* N, const std::string& text);
bool IsTwoModeLines(const net1* N);
// The lines of N (constant time: the records in use in its pool).
int64_t CountLines(const net1* N);

}  // namespace omrex
