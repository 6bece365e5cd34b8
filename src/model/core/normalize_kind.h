// The two normalisations of values: divided by their sum or by their largest.
#pragma once

namespace omrex {

enum class NormalizeKind { Sum, Max };

}  // namespace omrex
