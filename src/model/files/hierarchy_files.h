// The hierarchy file *.hie: one line per node and one per vertex of a node, depth first.
// A node at depth d (root 1) is the line of 2d - 1 blanks, "+", the quoted name, the type,
// the height with 3 decimals, the count and the quoted description; then come its
// children's subtrees, then its own vertices (2d + 1 blanks, "*", the vertex number in
// NumberWidth characters), then its next sibling. A file of its own has no header; inside a
// project file the lines follow "*Hierarchy " + title.
//
// Readers and writers work standalone (a file name) or on a section of an open project
// file; a section reader returns the line that ended the body (empty at the end of the
// file).
#pragma once

#include <string>

#include "model/core/records.h"
#include "model/files/object_output.h"
#include "model/text/textfile.h"

namespace omrex {

// Reads a hierarchy file (".hie" appended when the 4th-last character is not ".") into a
// new hierarchy at the end of HierarchyList, which becomes current; labels it number +
// ". " + file name + " (" + largest vertex + ")" and marks it fromFile. A root count of 0 rebuilds every count from the
// vertex lines. Vertex numbers that do not convert read as 0. A file whose lines do not
// form a tree (a line deeper than one below the last node on its path, a second node at
// the root's level, a vertex line before the root line) fails with "Error reading file!"
// and "Error in line: " + line; a failed read leaves no hierarchy and restores current.
// Nothing is logged: the command logs the read (ReadHierarchyFile,
// model/commands/object_reads.h).
ObjectFileRead ReadHierarchy(const std::string& fileName);
// The same for the body of a project section; title is the section's name.
SectionRead ReadHierarchySection(TextFileReader& in, const std::string& title);

// Writes hierarchy H to a file of its own in the Options' encoding; logs
// "H n WH "name" (dim)". False (with "It is not possible to write to file " + name, no log
// line) when the file cannot be created or written. A file that would take more than
// HierarchyFileAskBytes() is written only when the user says Yes (a batch run answers No);
// on No a warning tells that nothing was written, and the result is false.
bool WriteHierarchyFile(kazhi H, const std::string& fileName);
// The same as a project section: the "*Hierarchy " + title line and the node lines.
bool WriteHierarchyFile(kazhi H, TextFileWriter& out);
// Bytes of the node and vertex lines of the tree from root as WriteHierarchyNodes writes
// them (names escaped when escape is set). Indentation grows with depth, so a chain of d
// nodes takes about d * d bytes. One pass over the tree, nothing written; pending
// children are counted as they are, not made.
int64_t HierarchyFileBytes(const HierarchyRoot& root, bool escape);
// The size above which writing a hierarchy asks first (10^9 bytes).
int64_t& HierarchyFileAskBytes();
// The node and vertex lines of the tree from root. Names pass through EntityEscape when the
// output is in the code page. A name or description is quoted with a character it does not
// contain ('"' unless it contains one). Pending children are written as they are, not made.
void WriteHierarchyNodes(TextFileWriter& out, const HierarchyRoot& root);

}  // namespace omrex
