// Vertex labels, and optionally coordinates and descriptions, taken from the vertex section
// of a network file for a network whose vertices carry the labels "v1", "v2", ...: the
// label "v<k>" names the file's vertex line k. A 2-mode network may take the labels of its
// second mode from a second file.
//
// The file is read as the reader reads it: UTF-8 with a byte-order mark (labels as they
// are), otherwise UTF-8 or Windows-1252 with character references in labels decoded. Its
// vertex section is read once into memory; the vertices are then matched against it as a
// forward reading of the file would match them (rewound for a label number smaller than the
// one before, and at the end of the vertex section), without reading the file again.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/commands/command_record.h"
#include "model/core/reldecl.h"

namespace omrex {

// The name with ".net" appended when it has no extension of one to three characters.
std::string CompleteNetFileName(std::string_view name);

// Add > Vertex Labels > from File(s) (ADDLABNET, ADDLABNET2): the labels of N's vertices,
// on a deep copy of N with copy. second (empty for none) gives the labels of the second
// mode of a 2-mode network. False, with nothing changed, when a vertex label is not of the
// form v<number> ("Label of vertex <k> is not of form v?") or the first file cannot be
// opened ("Cannot open file <name>"); false, with the first mode's labels kept and no label
// or log line, when the second file cannot be opened.
bool AddVertexLabelsFromFile(kaz& N, const std::string& file, const std::string& second, bool copy);
// Add > Vertex Labels > and Descriptions from File(s) (ADDLABDESCNET, ADDLABDESCNET2): the
// labels, coordinates and descriptions; a line without a description takes the last one read
// before it in the file.
bool AddVertexDescriptionsFromFile(kaz& N, const std::string& file, const std::string& second,
                                   bool copy);

// The records of these commands.
std::span<const CommandRecord> LabelsFromFileCommands();

}  // namespace omrex
