// The label of an object in its selector (vsebina, records.h): its number, a period and a
// description, mostly followed by the object's dimension in brackets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace omrex {

// "<number>. <description>"
std::string ObjectLabel(int32_t number, std::string_view description);
// "<number>. <description> (<dimension>)"
std::string ObjectLabel(int32_t number, std::string_view description, int32_t dimension);

}  // namespace omrex
