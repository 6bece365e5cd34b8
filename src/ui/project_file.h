// The project file (*.omx): every object of a session in one text file, as a sequence of
// sections. A section is a header line ("*Network", "*Partition", "*Vector",
// "*Permutation", "*Cluster" or "*Hierarchy", a blank and the object's title), the body in
// the object's own file format, and an empty line. Networks come first, then partitions,
// vectors, permutations, clusters and hierarchies, each kind in list order; the reader
// takes sections in any order and number. Outside a body, lines that begin with "%" are
// comments, other lines are echoed to the report.
//
// The object readers and writers read and write the bodies on the project's open file
// (their project-section mode); the routines here own the framing, the encoding and the
// log lines RDOMX and WROMX.
#pragma once

#include <string>
#include <string_view>

namespace omrex {

// The name on a section's header line: the text after the first blank at or after the
// eighth character (empty when there is none), with character references decoded unless
// the file is UTF-8 with the byte-order mark.
std::string ProjectSectionName(std::string_view headerLine, bool unicodeFile);

// Reads every section into new objects at the ends of their lists (each becomes current as
// its reader makes it). Reading stops at the first section whose reader fails; the objects
// of the sections before it stay. Logs "N 9999 RDOMX "name"" ("?" for the name while a
// macro is recorded) and puts the file on the recent-files list, also after a failing
// section. A file that cannot be opened shows "Cannot open file " + name, logs nothing and
// gives false. True when every section was read.
bool ReadProjectFile(const std::string& fileName);

// Writes every object in the Options' encoding, through a temporary file renamed at the
// end (a failure keeps an older file of that name). Logs "N 9999 WROMX "name"". A file
// that cannot be written shows "It is not possible to write to file " + name, logs
// nothing and gives false. The current objects are the same afterwards.
bool WriteProjectFile(const std::string& fileName);

// File > Omrex Project File > Read (F1): the open dialog ("Omrex Project Files
// (*.omx)|*.omx", starting in NetDir; ".omx" appended when the fourth character from the
// end is not "."), NetDir moved to the file's directory, the file read and every selector
// refreshed. False on Cancel or a failed read.
bool ChooseAndReadProjectFile();
bool Read7Click();
// File > Omrex Project File > Save (F2): the save dialog in the same way, then
// WriteProjectFile. False on Cancel or a failed write.
bool Save9Click();

}  // namespace omrex
