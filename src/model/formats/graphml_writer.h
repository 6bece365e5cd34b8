// The GraphML writer: save codes 8 (minimal: labels, values and relation numbers) and 9
// (complete: also coordinates and the drawing attributes of vertex descriptions and line
// labels, with the export defaults as key defaults). There is no GraphML reader.
//
// The file is pure ASCII and well-formed XML: & < > " ' are written as entity references
// in all element text and attribute values, every other character outside ASCII as one
// numeric reference per code point, and comments never hold "--".
#pragma once

#include <string>
#include <string_view>

#include "model/files/network_writer.h"

namespace omrex {

// Writes c.Network as GraphML; c.Code chooses the minimal or the complete form. Cost: two
// passes over the lines and one over the vertices.
bool WriteGraphml(const NetworkWriteContext& c);

// Text for XML element content and attribute values: & < > " ' as entity references,
// characters outside ASCII as "&#" code ";" per code point; control characters that XML
// does not allow become "&#65533;".
std::string XmlEscape(std::string_view s);

// Text for an XML comment: non-ASCII characters as "&#" code ";" (the file stays ASCII) and
// a blank between two hyphens, so that the text never holds "--".
std::string XmlCommentText(std::string_view s);

}  // namespace omrex
