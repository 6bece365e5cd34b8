// The network product commands as the menu, replay and Repeat Last Command run them
// (products.h has the algorithms).
#pragma once

#include <cstdint>
#include <span>

#include "model/replay/command_record.h"
#include "model/core/records.h"

namespace omrex {

// Networks > Multiply Networks (MULTIPLYNET): the product of first and second as a new
// current network. Code 1: two 1-mode networks of one size, arcs on first's vertices; 21:
// 2-mode networks whose product is square (first's columns = second's rows and the other
// way round), arcs on first's rows; 22: first's columns = second's rows, a 2-mode network
// of edges from first's rows to second's columns. Lines of a 2-mode network inside one mode
// have no place in the matrix and are left out. Sizes that do not fit the code: "Selected
// two Networks cannot be multiplied."; a product with more lines than a network or the
// memory holds: "Not enough memory for <k> lines!"; nothing is made then.
bool MultiplyNetworks(kaz first, kaz second, int32_t code);
// Multiply Networks - Get Loops only (MULTIPLYNETDIAG): the diagonal of the product as a
// new current vector; code 1 or 21 ("Result is not a 1-Mode Network." for a pair whose
// product is not square).
bool MultiplyNetworksLoopsOnly(kaz first, kaz second, int32_t code);
// 2-Mode to 1-Mode > Rows / Columns with Multiple Lines unchecked (AFFILMULT): the
// affiliation product of N as a new current network of edges. False, with "Selected Network
// is not a 2-Mode Network.", when a line of N does not join the two modes.
bool AffiliationProductNetwork(kaz& N, bool rows, bool loops);
// The same with Multiple Lines checked (AFFIL, AFFILMRN): an edge for every pair of lines
// meeting at a vertex j of the other mode, its value the product of theirs, labelled by j
// and numbered by relations's class of j (relations nil: 1); without multiple lines one
// edge per pair of vertices counting such pairs. False, with "Selected network is not a
// 2-Mode network.", when a line does not join the two modes.
bool AffiliationToOneMode(kaz& N, bool rows, bool loops, bool multiple, const clu1* relations);

// The records of these commands.
std::span<const CommandRecord> ProductCommands();

}  // namespace omrex
