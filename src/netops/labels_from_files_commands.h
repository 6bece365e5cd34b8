// The commands that take vertex labels from network files (labels_from_files.h has the
// matching of the vertices against the files).
#pragma once

#include <span>
#include <string>

#include "model/replay/command_record.h"
#include "netops/labels_from_files.h"

namespace omrex {

// Add > Vertex Labels > from File(s) (ADDLABNET, ADDLABNET2): the labels of N's vertices,
// on a deep copy of N when copy is 1 (any other number changes N, and the log line holds it
// as given). second (empty for none) gives the labels of the second
// mode of a 2-mode network. False, with nothing changed, when a vertex label is not of the
// form v<number> ("Label of vertex <k> is not of form v?") or the first file cannot be
// opened ("Cannot open file <name>"); false, with the first mode's labels kept and no label
// or log line, when the second file cannot be opened.
bool AddVertexLabelsFromFile(kaz& N, const std::string& file, const std::string& second,
                             int32_t copy);
// Add > Vertex Labels > and Descriptions from File(s) (ADDLABDESCNET, ADDLABDESCNET2): the
// labels, coordinates and descriptions; a line without a description takes the last one read
// before it in the file.
bool AddVertexDescriptionsFromFile(kaz& N, const std::string& file, const std::string& second,
                                   int32_t copy);

// The records of these commands.
std::span<const CommandRecord> LabelsFromFileCommands();

}  // namespace omrex
