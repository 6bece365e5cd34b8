// Structural reduction of a program flow graph (Network > Create New Network > Transform >
// Reduction > Structural (Flow Graph)): a network with one entry and one exit, every vertex
// on a walk between them, is reduced by replacing sequences, while loops, repeat loops and
// if-then-else branches by single vertices until no rule applies.
//
// The rules read the lines at a vertex in ring order (the newest line first, then the
// oldest onwards) and add their lines as the newest; ReduceFlowGraphLines keeps the lines
// of its working copy in that order, so it reduces as the rules do on the network itself.
#pragma once

#include <cstdint>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// One entry (the only vertex without in-lines), one exit (the only one without out-lines),
// and every vertex on some walk from the entry to the exit.
bool IsFlowGraph(const net1& N);

struct FlowReduction {
  int32_t vertices = 0;        // of the working copy: the network's, then one per join
  std::vector<int32_t> kept;   // vertices of the working copy left, increasing
  // The coordinates of the join vertices n + 1 .. vertices (index vertex - n - 1).
  std::vector<double> joinX, joinY;
  // The lines left between kept vertices, oldest first, ends in the working copy's numbers;
  // line is the id of the network line it came from, -1 for a line the reduction made (an
  // arc of value 1, relation 1, without label).
  struct Line {
    int32_t tail, head;
    int64_t line;
  };
  std::vector<Line> lines;
};

// The reduction of N, which IsFlowGraph accepts. Every rule removes at least one vertex, so
// there are at most as many rule applications as vertices, each after a scan of the
// vertices and their lines.
FlowReduction ReduceFlowGraphLines(const net1& N);

}  // namespace omrex
