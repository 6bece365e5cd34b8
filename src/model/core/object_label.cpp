/*
 * Builds object labels by appending, the longer form extending the shorter one so that both begin
 * alike.
 */
#include "model/core/object_label.h"

namespace omrex {

std::string ObjectLabel(int32_t number, std::string_view description) {
  std::string label = std::to_string(number);
  label += ". ";
  label += description;
  return label;
}

std::string ObjectLabel(int32_t number, std::string_view description, int32_t dimension) {
  std::string label = ObjectLabel(number, description);
  // Number 7, description "Net" and dimension 12 give "7. Net (12)".
  label += " (";
  label += std::to_string(dimension);
  label += ')';
  return label;
}

}  // namespace omrex
