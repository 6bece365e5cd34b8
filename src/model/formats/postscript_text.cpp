/*
 * Turns labels into PostScript text: a label is cut and padded first and escaped last, because
 * doubled backslashes lengthen the source without widening what is drawn. The font lines map the
 * Windows-1252 bytes of that text to glyphs.
 */
#include "model/formats/postscript_text.h"

#include <algorithm>

#include "model/text/text_routines.h"

namespace omrex {

std::string PostScriptString(std::string_view text) {
  const std::string inPage = InCodePageOrQuestionMark(text);
  std::string out;
  out.reserve(inPage.size());
  for (const char c : inPage) {
    // Braces need no escape inside a PostScript string but a backslash does: a\(b comes out as
    // a\\{b.
    if (c == '(') out += '{';
    else if (c == ')') out += '}';
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

// FID is left out of the copied dictionary because definefont gives the new font its own. The
// array must keep 32 names, .notdef included, since position alone ties each to its code from 128
// to 159.
std::vector<std::string> Cp1252HelveticaLines(std::string_view indent) {
  // ISO Latin-1 with the printable characters Windows-1252 puts at 128..159, and the ASCII
  // apostrophe, hyphen and grave that PostScript's Latin-1 vector draws as other glyphs.
  static const char* const kLines[] = {
      "% Windows-1252 characters in the labels",
      "/Helvetica findfont dup length dict begin",
      "  { 1 index /FID ne { def } { pop pop } ifelse } forall",
      "  /Encoding ISOLatin1Encoding 256 array copy",
      "    dup 39 /quotesingle put dup 45 /hyphen put dup 96 /grave put",
      "    dup 128 [ /Euro /.notdef /quotesinglbase /florin /quotedblbase /ellipsis /dagger /daggerdbl",
      "      /circumflex /perthousand /Scaron /guilsinglleft /OE /.notdef /Zcaron /.notdef",
      "      /.notdef /quoteleft /quoteright /quotedblleft /quotedblright /bullet /endash /emdash",
      "      /tilde /trademark /scaron /guilsinglright /oe /.notdef /zcaron /Ydieresis ] putinterval",
      "  def currentdict end",
      "/Helvetica exch definefont pop",
  };
  std::vector<std::string> out;
  for (const char* line : kLines) out.push_back(std::string(indent) + line);
  return out;
}

std::string PSTextLine(int32_t y, const std::string& label, int labelLength) {
  // A negative length counts as 0; the cast alone would make it a huge size_t.
  const size_t L = static_cast<size_t>(std::max(labelLength, 0));
  const std::string shown = PadLeft(CodePointPrefix(label, L), L + 1);
  return "    0 " + IntStr(y) + " moveto  (" + PostScriptString(shown) + ") show ";
}

}  // namespace omrex
