// The cluster file *.cls: one vertex number per line, right-aligned in NumberWidth
// characters. A file of its own has no header; inside a project file the members follow
// the line "*Cluster " + title.
//
// Readers and writers work in two modes: standalone (a file name; they open and close it,
// and the writers log) and project section (an open TextFileReader or TextFileWriter of the project
// file). A section reader starts after the header line and stops at the line that ends
// the body; the result holds that line for the project loop (empty when the body ended at
// the end of the file).
#pragma once

#include <string>

#include "model/core/records.h"
#include "model/files/object_output.h"
#include "model/text/textfile.h"

namespace omrex {

// Reads a cluster file (".cls" appended when the 4th-last character is not ".") into a new
// cluster at the end of ClusterList, which becomes current. Labels it number + ". " + file
// name + " (" + size + ")". Members are any integers, in file order, repeated ones kept:
// users of a cluster check 1 <= v <= n themselves. On failure ("Cannot open file ", "Error
// reading file!") no cluster is left: its number is given back and current is restored.
// Nothing is logged: the command logs the read (ReadClusterFile,
// model/commands/object_reads.h).
ObjectFileRead ReadCluster(const std::string& fileName);
// The same for the body of a project section; title is the section's name.
SectionRead ReadClusterSection(TextFileReader& in, const std::string& title);

// Writes the members of cluster to a file of its own, in the Options' encoding, and logs
// "S n WS "name" (size)". False (with "It is not possible to write to file " + name, and
// no log line) when the file cannot be created or written.
bool WriteClusterFile(kazsku cluster, const std::string& fileName);
// The same as a project section: the "*Cluster " + title line and the members.
bool WriteClusterFile(kazsku cluster, TextFileWriter& out);

}  // namespace omrex
