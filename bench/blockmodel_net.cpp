// Generalized blockmodeling of a 0/1 matrix read from a file, timed: random starts and the
// Standard local search, structural equivalence (null and complete blocks), with the row-
// and column-dominant blocks too when asked.
//
// usage: blockmodel_net MATRIX_FILE ROW_CLUSTERS COL_CLUSTERS REPETITIONS [twomode] [dominant]
//          MATRIX_FILE: one row of the matrix a line, entries 0 or 1 separated by blanks;
//          a square matrix is a 1-mode network unless "twomode" is given; "dominant" admits
//          null, complete, row-dominant and column-dominant blocks. Prints "seconds" (the
//          repetitions only) and "error" (the least criterion found).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "blockmodel/blockmodel_engine.h"

int main(int argc, char** argv) {
  using namespace omrex;
  if (argc < 5) {
    std::fprintf(stderr,
                 "usage: blockmodel_net MATRIX_FILE ROW_CLUSTERS COL_CLUSTERS REPETITIONS [twomode] [dominant]\n");
    return 2;
  }
  std::ifstream in(argv[1]);
  std::vector<std::pair<int32_t, int32_t>> cells;
  int32_t rows = 0, cols = 0;
  for (std::string line; std::getline(in, line);) {
    std::istringstream s(line);
    int32_t j = 0;
    ++rows;
    for (int v; s >> v;) {
      ++j;
      if (v != 0) cells.emplace_back(rows, j);
    }
    cols = std::max(cols, j);
  }
  bool twoMode = false, dominant = false;
  for (int a = 5; a < argc; ++a) {
    twoMode = twoMode || std::string(argv[a]) == "twomode";
    dominant = dominant || std::string(argv[a]) == "dominant";
  }
  const int32_t kR = std::atoi(argv[2]), kC = std::atoi(argv[3]), reps = std::atoi(argv[4]);
  const BlockmodelMatrix m = MakeBlockmodelMatrix(twoMode, rows, cols, cells);
  BlockmodelModel model(twoMode);
  model.FillImage(dominant ? kStructuralSet | (1u << kBlockRdo) | (1u << kBlockCdo) : kStructuralSet, 1);
  RandomGenerator random(20261213);
  BlockmodelSearchParams params;
  params.random = &random;
  const auto start = std::chrono::steady_clock::now();
  double best = 1e300;
  for (int32_t rep = 1; rep <= reps; ++rep) {
    const BlockPartition p = BlockmodelRandomStart(m, kR, kC, rep, random);
    best = std::min(best, BlockmodelOptimize(m, model, p, params).error);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("seconds: %.3f\nerror: %.0f\n", seconds, best);
  return 0;
}
