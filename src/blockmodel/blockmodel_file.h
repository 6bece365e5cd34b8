// The blockmodel model file (.mdl): the admitted block types and penalties of the image
// cells and the constraints, read into a model and written from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "blockmodel/blockmodel_engine.h"

namespace omrex {

// What a read found besides the cells it put into the model.
struct BlockmodelFileRead {
  bool empty = false;       // no character at all: the regular-equivalence default
  int32_t k = 0, kC = 0;    // the size line as read (1-mode: k only)
  int32_t modelSize = 100;  // 1-mode: k when 2..100, else 100
  bool constraintSection = false;
  std::vector<BlockConstraint> constraints;  // the section's constraints, at most 1000
  bool constraintsCut = false;               // the section held more than 1000
  std::vector<int32_t> skippedCells;         // line numbers of cells outside 1..100
  bool sizeRead = false;                     // the size line was read
  std::string errorLine;                     // non-empty: the line the reading stopped at
};

// Reads the text of a model file into model (cells and families, as written; the
// constraints go to the result, not into the model). A token that is not a whole number,
// or a line after the cells or the constraints that neither begins with "*" nor is empty,
// stops the reading at its line; the cells read before it stay. A file holding characters
// other than printable ASCII, blanks, tabs and line ends is refused at its first such line
// before anything is read.
BlockmodelFileRead ReadBlockmodelFile(std::string_view text, bool twoMode, BlockmodelModel& model);

// The text of a model file of kR x kC cells (1-mode kC = kR), lines ended by CR LF.
std::string BlockmodelFileText(const BlockmodelModel& model, int32_t kR, int32_t kC);

// The text of a constraint as the window's list and the run report show it (2-mode: with
// the number of row vertices R and of row clusters kR).
std::string FormatBlockConstraint(const BlockConstraint& c, bool twoMode, int32_t R, int32_t kR);

}  // namespace omrex
