#include "model/formats/postscript_text.h"

#include "model/text/text_routines.h"

namespace omrex {

std::string PostScriptString(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t start = i;
    const char32_t c = DecodeUtf8At(text, i);
    if (c == U'(') out += '{';
    else if (c == U')') out += '}';
    else if (c == U'\\') out += "\\\\";
    else if (c < 0x80) out += static_cast<char>(c);
    else {
      const std::string one(text.substr(start, i - start));
      // A character the code page holds converts to one byte; any other to a reference.
      out += Utf8ToCp1252(one).size() == 1 ? one : std::string("?");
    }
  }
  return out;
}

}  // namespace omrex
