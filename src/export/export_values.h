// The checks a value from a description, a shapes file or the export defaults passes before
// a picture file holds it: numbers within a range every reader of the files takes, font
// families that are names and nothing else, links of the schemes a page may follow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace omrex {

// Numbers read for an export lie within +-kExportNumberLimit; a number a file writes lies
// within +-kWrittenNumberLimit (products of read numbers included).
inline constexpr double kExportNumberLimit = 1e5;
inline constexpr double kWrittenNumberLimit = 1e5;

// x limited to +-kExportNumberLimit; a value that is not a number gives 0. A changed value
// is counted for the warning of the export (see LimitedNumbers).
double ExportNumber(double x);
// The numbers ExportNumber changed since the count was last set to 0. An export sets it to
// 0 at its start and shows kLimitedNumbersWarning once when it is above 0 at its end.
int32_t& LimitedNumbers();
inline constexpr const char* kLimitedNumbersWarning =
    "Numbers beyond +-100000, infinite or not numbers, in descriptions, the shapes file or "
    "the export options were limited to that range (0 for what is not a number).";

// Counts the numbers an export limits from its construction on and shows
// kLimitedNumbersWarning once, at its end, when there were any. Within another (the
// pictures of a series) it leaves the count and the warning to the outer one.
class LimitedNumbersWarning {
 public:
  LimitedNumbersWarning();
  ~LimitedNumbersWarning();
  LimitedNumbersWarning(const LimitedNumbersWarning&) = delete;
  LimitedNumbersWarning& operator=(const LimitedNumbersWarning&) = delete;
};

// x as a file may write it: within +-kWrittenNumberLimit, 0 for what is not a number.
double WrittenNumber(double x);

// The largest font size a picture writes: every reader of SVG and PostScript renders text of
// sizes 0 to kLargestFontSize, where larger fonts fail in the font engines.
inline constexpr double kLargestFontSize = 1000;
// A font size of a label or symbol as a picture writes it: within 0..kLargestFontSize (a
// negative size or what is not a number is 0).
double FontSizeInRange(double size);

// A font family as a style may name it: a name of letters, digits, blanks and hyphens (and
// characters beyond ASCII), or a name in single or double quotes holding no quote,
// backslash or control character.
bool IsFontFamily(std::string_view family);

// A link a picture may carry: http, https or mailto (in any case), or a relative path (no
// scheme, not starting with two slashes), without control characters, blanks, quotes,
// backslashes or angle brackets.
bool IsAllowedLink(std::string_view link);

}  // namespace omrex
