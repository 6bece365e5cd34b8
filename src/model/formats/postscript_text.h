// Text inside PostScript strings, shared by every writer of PostScript (the dendrogram and
// the Draw window's EPS pictures).
#pragma once

#include <string>
#include <string_view>

namespace omrex {

// text for a PostScript string "(...)": "(" and ")" become "{" and "}" (the pictures'
// convention), every "\" is doubled, so that no label can close the string or escape its
// end, and a character outside the code page the file is written in (Windows-1252) becomes
// "?".
std::string PostScriptString(std::string_view text);

}  // namespace omrex
