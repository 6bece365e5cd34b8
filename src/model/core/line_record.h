// One line of a network and its interned label.
#pragma once

#include <cstdint>
#include <string>

namespace omrex {

// An interned line label; entries live until the program ends (or a test reset).
struct linelab {
  std::string op;
  linelab* nasl = nullptr;  // nasl, "next": the next label interned
};

// One line of a network. 56 bytes; lines come from the network's LinePool. The fields a
// ring walk reads (the ends and the ring links) come first, so that they share a cache
// line in most records.
struct lines {
  int32_t i = 0;        // smaller end vertex
  int32_t j = 0;        // larger end vertex (i == j for a loop)
  lines* nexti = nullptr;  // next line in the ring of i
  lines* nextj = nullptr;  // next line in the ring of j (== nexti for a loop)
  lines* nextl = nullptr;  // next line in the network ring
  double val = 0.0;
  linelab* opis = nullptr; // opis, "description": the label, nullptr for none
  int32_t nnum = 0;     // relation number
  int16_t k = 0;        // mark / merged-line count
  bool smer = true;     // runs from i to j (always true for an edge)
  bool edge = false;    // undirected
};
static_assert(sizeof(lines) <= 56, "line records must stay small");

using linesp = lines*;
using kazlinelab = linelab*;

}  // namespace omrex
