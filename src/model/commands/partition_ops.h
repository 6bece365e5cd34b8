// Commands that make a new partition or permutation from nothing (constant, identity,
// random) or from the current partition or permutation (binarized, fused clusters,
// canonical, inverse, mirror, orbits, blocks).
//
// Every worker opens a report block with its title, creates the result with NewPartition
// in the list of its kind (the result becomes current), labels it number + ". " + a
// description + " (" + dimension + ")", appends its log line and closes the block. The
// handler then adds the label to the selector. A worker refuses inputs that would make it
// index outside an object (an invalid permutation, a number of classes outside 1..n, a
// dimension outside 1..MissingValue - 2) with a warning and creates nothing; without its
// input object it returns false silently. All workers are linear in the dimension, except
// the ones that sort (n log n) and CanonicalPartitionByFrequency (m log m for the largest
// class number m).
#pragma once

#include <cstdint>
#include <string>

#include "model/core/records.h"
#include "model/core/sorting.h"

namespace omrex {

// 1 where current's value lies in the bracketed list ([1-3,6,10-*]), else 0. Log BIN.
bool BinarizePartition(kazclu& current, const std::string& listText);
// k where current's value lies in the list, else the value. Log FUSECL.
bool FuseClusters(kazclu& current, const std::string& listText, int32_t k);
// The permutation that lists the vertices of CurrentPartition by ascending class, ties in
// vertex order; made current through currentPermutation. Log MPER.
bool PartitionToPermutation(kazclu& currentPermutation);

struct ConstantPartitionArgs {
  int32_t dimension = 0;
  int32_t value = 0;
};
// value everywhere. Log CONSTANTC.
bool ConstantPartition(const ConstantPartitionArgs& args);
// Reseeds, then a random order of 1..n. Log RNDP.
bool CreateRandomPermutation(int32_t n);

struct TwoModePermutationArgs {
  int32_t dimension = 0;
  int32_t rows = 0;  // vertices of the first mode, 1..dimension - 1
};
// Reseeds; a random order of 1..rows in the first places, of rows+1..dimension after them.
// Log RNDP2M.
bool CreateRandomPermutation2Mode(const TwoModePermutationArgs& args);
// v at vertex v. Log IDPART.
bool IdentityPartition(int32_t n);

struct IdentityPermutationArgs {
  int32_t dimension = 0;
  int32_t first = 1;  // the value at vertex 1
};
// first + v - 1 at vertex v. Log IDPERM.
bool IdentityPermutation(const IdentityPermutationArgs& args);
// Of CurrentPermutation, which must be valid. Log INVPERM.
bool CreateInversePermutation();
// CurrentPermutation read backwards; it must be valid. Log MIRRORPERM.
bool CreateMirrorPermutation();
// CurrentPartition renumbered 1, 2, ... by first occurrence (0 stays 0 unless zeroIsClass;
// missing codes are kept); reports the number of classes. Log CAN.
bool CanonicalPartition(bool zeroIsClass);
// CurrentPartition renumbered by decreasing class size. Log CANDECR.
bool CanonicalPartitionByFrequency();

struct RandomPartitionArgs {
  int32_t dimension = 0;
  int32_t classes = 0;  // 1..dimension
};
// Reseeds; a random partition into classes of balanced sizes. Log RANDOMC.
bool RandomPartition(const RandomPartitionArgs& args);
// Reseeds for rows and for columns: rows in classes 1..rowClasses, columns in
// rowClasses+1..rowClasses+columnClasses. Log RANDOMC2M.
bool RandomPartition2Mode(const TwoModeClassSizes& sizes);
// k consecutive blocks along CurrentPermutation (valid; 1 <= k <= n), the first n mod k
// one larger. Log MAKEPERMPAR.
bool PartitionFromPermutation(int32_t k);
// The cycle of each vertex of CurrentPermutation (valid), numbered in order of their
// smallest vertex; reports and stores (ReportedConstants[1]) their count. Log ORBITS.
bool PermutationOrbits();

// The dialogs of Partition > Binarize Partition and Partition > Fuse Clusters. True when a
// partition was made.
bool AskBinarizePartition(kazclu& current);
bool AskFuseClusters(kazclu& current);

}  // namespace omrex
