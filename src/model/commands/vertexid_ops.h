// VertexID objects: objects of the permutation list whose values name vertices of some
// larger set (values may repeat, the dimension is free). They are made from partitions,
// turned back into partitions, cut down along a partition and written as the vertex list
// of a network file. Each operation makes one new current object and logs one line.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/records.h"

namespace omrex {

// MKPERQVL: a new VertexID object listing, in increasing order, the vertices whose class
// in C lies in the interval list (e.g. "[1-3,6]"). No report block. An empty selection
// gives an object of dimension 0.
void VertexIDFromPartition(const clu1* C, const std::string& list);

// PERADJQVL: a new VertexID object holding P[v] of the current object P for the vertices v
// selected as above; P then designates the new object. C and P must have one dimension;
// otherwise "Partition and VertexID must be of same dimensions!" and false.
bool ExtractSubVertexIDs(const clu1* C, const std::string& list, kazclu& P);

// WDEFLPQVL: writes CurrentPermutation as a network file of n vertices "v" + P[i] and no
// lines; ".net" is appended when the name has no short extension. False (with "It is not
// possible to write to file ...") when the file cannot be written.
bool WriteVertexIDsAsNetwork(const std::string& fileName);

// MAKEIDPAR: a new partition with the values of CurrentPermutation.
void VertexIDsToPartition();

// MVERTID: a new VertexID object with the values of CurrentPartition; refused with
// "Error - Number 0 in Partition!" when a value is 0.
bool PartitionToVertexIDs();

// EXPANDID2PART: a new partition of dimension m with 1 at every vertex that the current
// VertexID object names, 0 elsewhere; values outside 1..m are skipped. A dimension outside
// 1..999999997 is refused with a warning and false.
bool ExpandVertexIDsToPartition(int32_t m);

}  // namespace omrex
