// Main paths of acyclic networks and the critical path method, as functions of the network
// (the commands around them are in main_paths_commands.cpp).
//
// An acyclic network's arcs are activities or, in a citation network weighted by traversal
// weights (citation.h), the links whose main paths make the network's backbone. The
// searches:
// - the critical path method: earliest and latest times, critical arcs, free and total
//   delays; the standard global main path is its critical path on the line values;
// - local searches, greedy from all sources (forward) or all sinks (backward), from the
//   vertices of a cluster, or from chosen key-route arcs, always following the heaviest
//   arcs within a tolerance x: at v an arc a is followed when value(a) >= (1 - x) M(v), M(v)
//   the largest value among the arcs leaving v (entering v backwards);
// - global searches: the longest paths through each chosen key-route arc, or through each
//   vertex of a cluster.
// A search gives the arcs it took and the vertices on them; every function is iterative.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "analysis/acyclic.h"
#include "model/core/records.h"

namespace omrex {

// ---------------------------------------------------------------- critical path method
struct CriticalPathAnalysis {
  CriticalPathResult times;  // earliest and latest times of the vertices
  // Per line in network-ring order (oldest first): its duration (LineWeight), whether it is
  // critical (|L(head) - E(tail) - duration| < 1e-7), its free delay E(head) - E(tail) -
  // duration and its total delay L(head) - E(tail) - duration.
  std::vector<double> duration;
  std::vector<uint8_t> critical;
  std::vector<double> freeDelay;
  std::vector<double> totalDelay;
  // 1-based: the vertices on critical arcs numbered 1, 2, ... in vertex order, 0 for the
  // others; pathVertices of them.
  std::vector<int32_t> pathNumber;
  int32_t pathVertices = 0;
};
// False when N is not acyclic. Linear in vertices plus lines.
bool AnalyseCriticalPath(const net1& N, bool useValues, CriticalPathAnalysis& a);

// ---------------------------------------------------------------- main paths
// What a search took: taken[id] for every line id of N's pool (1: on the main path) and
// onPath[v] (1-based; 1 for the vertices of the result).
struct MainPathResult {
  std::vector<uint8_t> taken;
  std::vector<int32_t> onPath;
};

// Local search from all sources (forward) or all sinks (backward). The sources together
// are one group, whose arcs are measured against the largest value leaving any of them;
// every later vertex reached is a group of its own. False when N is not acyclic. Linear.
bool LocalMainPathSearch(const net1& N, bool forward, double tolerance, MainPathResult& r);

// Local search forwards and backwards from the vertices (members outside 1..n are passed
// over). False when N is not acyclic. Linear.
bool LocalMainPathThroughVertices(const net1& N, std::span<const int32_t> vertices,
                                  double tolerance, MainPathResult& r);

// The line of every rank of a key-route list: the r-th line of N's ring (1-based) for every
// rank r of every interval in list order (an interval written high to low selects nothing).
// Result codes of the validation, before anything is looked up.
enum class KeyRouteCheck : uint8_t { Ok = 0, NotAcyclic = 1, RankTooLarge = 2, RankZero = 3 };
// Checks every interval in order: an end above the number of lines gives RankTooLarge,
// otherwise an end below 1 RankZero (ranks are positive; the interval list reads no sign,
// but a 0 or an open end is possible).
KeyRouteCheck CheckKeyRouteRanks(const std::string& list, int64_t lineCount);
// The ranks of a list validated against lineCount, in order, each once (a rank named again
// adds nothing to either search).
std::vector<int64_t> KeyRouteRanks(const std::string& list, int64_t lineCount);

// Local key-route search: forwards from the head and backwards from the tail of every
// key-route line (given as line ids, in rank order). N must be acyclic. Linear.
void KeyRouteLocalSearch(const net1& N, std::span<const uint32_t> routes, double tolerance,
                         MainPathResult& r);

// Global key-route search: for every key-route line the critical path of N with that line
// given the value total (so that every longest path runs through it). False when N is not
// acyclic (found at the first route). Cost: routes x (vertices + lines).
using SearchProgress = std::function<void(double percent)>;
bool KeyRouteGlobalSearch(const net1& N, std::span<const uint32_t> routes, double total,
                          MainPathResult& r, const SearchProgress& progress = {});

// Global search through vertices: for every vertex v the longest paths through v, the
// critical path of the lines among v's ancestors and among v's descendants; v itself is on
// the result in any case. note is told, as the search meets them, of the vertices without
// lines and of those whose arcs joined no path. False when the lines of some vertex's
// ancestors or descendants hold a cycle. Cost: the lines at the ancestors and descendants,
// summed over the vertices.
struct VertexNote {
  int32_t vertex = 0;
  bool isolated = false;  // else: not attached
};
using VertexNoteCallback = std::function<void(const VertexNote&)>;
bool GlobalMainPathThroughVertices(const net1& N, std::span<const int32_t> vertices,
                                   MainPathResult& r, const VertexNoteCallback& note = {},
                                   const SearchProgress& progress = {});

}  // namespace omrex
