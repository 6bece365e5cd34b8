// The matrices of the network products are weighted graphs by rows (rows and columns may
// differ, several entries of a row may share a column); the name stays for the ring sort,
// which reads them for the products.
#pragma once

#include "model/core/weighted_graph.h"

namespace omrex {

using SparseRows = WeightedGraph;

}  // namespace omrex
