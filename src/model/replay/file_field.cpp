#include "model/replay/file_field.h"

#include <algorithm>

#include "model/text/text_routines.h"

namespace omrex {

std::string NextFileField(std::string_view line, size_t& pos) {
  size_t start = pos < 1 ? 0 : std::min(pos - 1, line.size());
  while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
  std::string field;
  NextFieldNumQ(line, pos, field);
  if (start >= line.size() || line[start] != '"') return field;
  // A double quote inside the name: the name runs on to the double quote that ends the
  // field (one followed by a blank, a tab or the end of the line), or to the end of the
  // line, so that it is refused whole, never read up to the stray quote.
  while (pos - 1 < line.size() && line[pos - 1] != ' ' && line[pos - 1] != '\t') {
    const size_t close = line.find('"', pos - 1);
    if (close == std::string_view::npos) {
      field = std::string(line.substr(start + 1));
      pos = line.size() + 1;
      break;
    }
    field = std::string(line.substr(start + 1, close - start - 1));
    pos = close + 2;
  }
  return field;
}

}  // namespace omrex
