/*
 * Keeps what descriptions and defaults put into a picture file within what its readers take.
 * ExportNumber limits numbers on reading and counts each change in a process-wide counter;
 * LimitedNumbersWarning resets that counter when the outermost guard opens and reports it when
 * that guard closes. WrittenNumber and FontSizeInRange limit without counting, and the two text
 * checks only accept or refuse.
 */
#include "export/export_values.h"

#include <cmath>

#include "model/session/dialogs.h"
#include "model/text/text_routines.h"

namespace omrex {

int32_t& LimitedNumbers() {
  static int32_t count = 0;
  return count;
}

double ExportNumber(double x) {
  // NaN must be caught first: it fails both range comparisons below and would be returned
  // unchanged.
  if (std::isnan(x)) {
    ++LimitedNumbers();
    return 0.0;
  }
  if (x > kExportNumberLimit || x < -kExportNumberLimit) {
    ++LimitedNumbers();
    return x > 0 ? kExportNumberLimit : -kExportNumberLimit;
  }
  return x;
}

namespace {
int32_t& OpenWarnings() {
  static int32_t depth = 0;
  return depth;
}
}  // namespace

LimitedNumbersWarning::LimitedNumbersWarning() {
  // Only the outermost guard resets the count; a nested one just deepens the nesting, so numbers
  // limited before it opened still reach the final warning.
  if (OpenWarnings()++ == 0) LimitedNumbers() = 0;
}

LimitedNumbersWarning::~LimitedNumbersWarning() {
  if (--OpenWarnings() > 0) return;
  if (LimitedNumbers() > 0) ShowWarning(kLimitedNumbersWarning);
  LimitedNumbers() = 0;
}

double FontSizeInRange(double size) {
  // The negated test also catches NaN, which size <= 0 would let through.
  if (!(size > 0)) return 0.0;
  return size > kLargestFontSize ? kLargestFontSize : size;
}

double WrittenNumber(double x) {
  if (std::isnan(x)) return 0.0;
  if (x > kWrittenNumberLimit) return kWrittenNumberLimit;
  if (x < -kWrittenNumberLimit) return -kWrittenNumberLimit;
  return x;
}

namespace {
bool IsAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
}  // namespace

bool IsFontFamily(std::string_view family) {
  size_t first = family.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  const size_t last = family.find_last_not_of(' ');
  const std::string_view f = family.substr(first, last - first + 1);
  // A lone quote is too short for this branch and is refused by the character loop below.
  if (f.size() >= 2 && (f.front() == '"' || f.front() == '\'') && f.back() == f.front()) {
    const std::string_view inner = f.substr(1, f.size() - 2);
    if (inner.find_first_not_of(' ') == std::string_view::npos) return false;
    for (const char ch : inner) {
      const auto c = static_cast<unsigned char>(ch);
      if (c < 0x20 || c == 0x7F || c == '"' || c == '\'' || c == '\\') return false;
    }
    return true;
  }
  bool named = false;
  for (const char ch : f) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsAsciiAlnum(c) || c >= 0x80) named = true;
    else if (c != ' ' && c != '-') return false;
  }
  return named;
}

bool IsAllowedLink(std::string_view link) {
  for (const char ch : link) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;  // browsers drop tabs and breaks from links
    // Characters no link holds unescaped, which would end a quoted name in a 3D file.
    if (c == ' ' || c == '"' || c == '\\' || c == '<' || c == '>') return false;
  }
  // A colon marks a scheme only when it comes before any slash, question mark or hash: "a/b:c" is
  // a relative path, while "ftp:x" has the scheme ftp and is refused.
  const size_t end = link.find_first_of(":/?#");
  if (end != std::string_view::npos && link[end] == ':') {
    std::string scheme;
    for (const char ch : link.substr(0, end))
      scheme += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    return scheme == "http" || scheme == "https" || scheme == "mailto";
  }
  // A path on another host is no relative path.
  return link.rfind("//", 0) != 0;
}

}  // namespace omrex
