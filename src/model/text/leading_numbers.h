// The numbers at the head of a list of dividing values or thresholds, as every command that
// takes such a list reads it.
#pragma once

#include <string_view>
#include <vector>

namespace omrex {

// The list's fields as NextFieldNum reads them ("1 3 x 0", "1,3"), a comma separating two of
// them as a blank does, up to the first field that is not a finite number.
std::vector<double> LeadingNumbers(std::string_view text);

}  // namespace omrex
