// A line to add to a network, as the bulk additions (AppendLinesInOrder) and the algorithms
// that compute the lines of a new network (shrinking) hand it on.
#pragma once

#include <cstdint>

#include "model/core/records.h"

namespace omrex {

// From, to, value, relation number, mark, kind and label record. 32 bytes: the algorithms
// hold one for every line of the result, and a result may have tens of millions of lines
// (LineSpec, with its label text, takes 56).
struct NewLine {
  int32_t from = 0;
  int32_t to = 0;
  double value = 1.0;
  int32_t relation = 1;
  int16_t mark = 1;
  bool edge = false;
  linelab* label = nullptr;
};
static_assert(sizeof(NewLine) <= 32, "new lines are held by the million");

}  // namespace omrex
