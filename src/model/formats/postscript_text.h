// Text inside PostScript strings, shared by every writer of PostScript (the dendrogram and
// the Draw window's EPS pictures).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// text for a PostScript string "(...)": "(" and ")" become "{" and "}" (the pictures'
// convention), every "\" is doubled, so that no label can close the string or escape its
// end, and a character outside the code page the file is written in (Windows-1252) becomes
// "?".
std::string PostScriptString(std::string_view text);

// The PostScript lines that give Helvetica the encoding of that code page, so that the
// letters of labels beyond ASCII ("\xFC", curly quotes, the euro) show as themselves; every
// line starts with indent. Write them before the font is selected.
std::vector<std::string> Cp1252HelveticaLines(std::string_view indent);

// One PostScript text line: "    0 " + y + " moveto  (" + the label cut to labelLength
// characters and right-aligned in labelLength + 1, as a PostScript string (PostScriptString:
// "(" and ")" as "{" and "}", "\" as "\\") + ") show ".
std::string PSTextLine(int32_t y, const std::string& label, int labelLength);

}  // namespace omrex
