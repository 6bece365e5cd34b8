// Whether the objects the next Previous/Next step moves to exist and fit together: the
// check after each picture of an exported series (Kinemage, SVG).
#pragma once

#include "model/core/records.h"

namespace omrex {

// P is the partition of the series (its class partition). The Apply to choice says which of
// network, partition P and vector move; the next network must exist when the network moves,
// and the partition and vector drawn after the step must have the dimension of the network
// (and of each other) drawn after it.
bool CheckDrawSelection(const clu1* P);

}  // namespace omrex
