// The colours of the PostScript exports: the colour dictionary ColorDict of the EPS
// prologue (the colour picker's names with their CMYK components, or the RGB components
// derived from them), and the check every colour and font text of a description passes
// before it is written into a PostScript program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// The lines of ColorDict's entries in file order: " /Name  {components}def", CMYK or RGB.
std::vector<std::string> ColorDictLines(bool rgb);
// Whether name is an entry of ColorDict (exact, case-sensitive).
bool IsColorDictName(std::string_view name);
// A colour text for PostScript: a ColorDict name as it is, an RGB or CMYK colour
// whose components are numbers as those numbers (in the form rgb asks for). Anything else
// would break the program (or run operators hidden in it) and gives fallback.
std::string PostScriptColour(std::string_view text, bool rgb, std::string_view fallback);
// Whether text can be written as a PostScript font name: not empty, no white space and none
// of ( ) < > [ ] { } / %.
bool PostScriptFontName(std::string_view text);

}  // namespace omrex
