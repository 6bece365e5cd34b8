// The file field of a replayed line, as every line that names a file reads it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace omrex {

// The file field of a line from pos (1-based), as NextFieldNumQ reads it ("?" is a word),
// except that a name quoted by a double quote ends only at a double quote followed by a
// blank, a tab or the end of the line: a stray double quote inside it stays in the name,
// which the file-name check (FileNameRefusal) then refuses, so the line is never read up
// to the stray quote. pos is left after the field.
std::string NextFileField(std::string_view line, size_t& pos);

}  // namespace omrex
