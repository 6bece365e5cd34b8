// Partition (*.clu) and permutation (*.per) files, alone or as sections of a project file.
//
// A file is "*Vertices " + n followed by n lines of one integer each. Lines before the
// header are ignored, except that a line beginning with "%" is shown in the report; a file
// without the header holds one value per non-empty line. The reader also accepts several
// values on a line; blank, tab and ( ) , - / [ ] | separate them, and a "-" at the start
// of the line or right after a blank or tab, followed by a digit, is the sign of a negative
// value. A value above MissingValue is stored as MissingValue.
//
// Every routine here costs one pass over the file.
#pragma once

#include <string>

#include "model/core/records.h"
#include "model/files/object_output.h"

namespace omrex {

class TextFileReader;
class TextFileWriter;

// Result of the first phase of a read: the dimension (0 when none was found).
struct PartitionFileScan {
  // False when the dimension found is refused (the caller reports it); the dimension is 0
  // then.
  bool ok = true;
  int64_t dimension = 0;
  bool noHeader = true;
  // The line the scan stopped at: the header, or in a section the line that ended it;
  // empty when the scan ran to the end of the file.
  std::string stopLine;
};

// The first phase of a read from an open file: reads lines up to and including the
// "*Vertices" header (its keyword in any letter case, the dimension the first number after
// it), writes the "%" comment lines to the report (two blanks and at most 200 characters;
// character references decoded unless the file has the UTF-8 byte-order mark). Without a
// header the dimension is the number of non-empty lines up to the end of the file. In a
// project section (section true) the scan also stops at an empty line or a line that
// starts the next section. The scan is refused (ok false) when the
// dimension found is above MissingValue - 2, or a header's dimension is above both the
// size of the file in bytes and ReadLimits().freeDimension.
PartitionFileScan ScanPartitionFile(TextFileReader& in, bool section);

// Reads a partition (partition true) or permutation file into a new object at the end of
// PartitionList (PermutationList) and makes it current. ".clu" (".per" for a permutation)
// is appended to a name whose fourth character from the end is not ".". Reports
// "Reading Partition   ---    " + name (a report line while a macro is played), notes a
// permutation file that is not a valid permutation, labels the object number ". " name
// " (" dim ")". A dimension whose vertices do not fit into the memory available
// (VerticesFitInMemory) is refused with the network reader's warning and, after a header,
// the header line. A file that cannot be opened, has no values, asks for too many, or
// holds something other than integers leaves no object: the number is given back and the
// previous current object restored. Nothing is logged: the command logs the read
// (ReadPartitionFile, model/commands/object_reads.h).
ObjectFileRead ReadPartition(const std::string& fileName, bool partition);

// Reads one section of an open project file, whose "*Partition" or "*Permutation" line the
// project reader has consumed, into the list as ReadPartition does: the header, then values
// up to an empty line or the next section's "*" line, which the result holds. The label is
// made from the section title. Nothing is logged.
SectionRead ReadPartitionSection(TextFileReader& in, const std::string& title, bool partition);

// Writes the object as a file (".clu" or ".per" appended as for reading) in the encoding
// the Options choose, in a report block "Saving partition to file   ---    " + name
// ("permutation" for a permutation), and logs "C n WC "name" (dim)" or "P n WP ..." (the
// name "?" while a macro is recorded). The open is tried up to 1000 times; a failed open,
// write or close shows "It is not possible to write to file " + name, logs nothing and
// gives false.
bool WritePartitionFile(const clu1* object, const std::string& fileName, bool partition);

// Writes the object as one section of an open project file: "*Partition " or
// "*Permutation " + the title of its label (as character references when the file is in
// the code page), the header and the values. Not logged. False when a write has failed.
bool WritePartitionSection(const clu1* object, TextFileWriter& out, bool partition);

}  // namespace omrex
