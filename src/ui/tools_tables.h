// Tools > Export to Delimited File and Tools > Excel: partitions and vectors as the columns
// of a delimited text table, a network as its value matrix, and the hand-over of such a
// file to the spreadsheet program.
//
// The delimiter code chooses the file's form: below 10 a UTF-8 file (with the byte-order
// mark when asked), 10 and above a file in the code page with labels EntityEscape'd; the
// last digit chooses the delimiter (1 tab, 2 ";", 3 ",", 4 blank; any other digit a tab).
// A label is written in double quotes, inner quotes doubled, when it holds a blank, the
// delimiter, a quote or a line break.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/program_state.h"
#include "model/core/records.h"

namespace omrex {

// The code of the current settings: UTF81.Tag while the Options save UTF-8, else
// Ascii1.Tag + 10.
int32_t DelimiterCode();
// The delimiter character of a code.
char DelimiterOf(int32_t code);
// The file name with ".txt" appended when its fourth character from the end is not ".".
std::string DelimitedFileName(const std::string& name);
// A field as the tables write it (quoted when it must be).
std::string DelimitedField(const std::string& text, char delimiter);

// What ExportPartitionsVectorsTab writes.
struct TableObjectsExport {
  std::string file;
  // 0 the current partition and vector, positive those whose numbers are in the current
  // cluster, negative all.
  int32_t selection = 0;
  int32_t kind = 0;   // 1 partitions, 2 vectors, anything else both
  bool bom = true;    // a UTF-8 file starts with the byte-order mark
  int32_t code = 11;  // delimiter code
  int32_t style = 2;  // header: 1 "C<k>"/"V<k>", anything else the titles in quotes
};

// Writes the table: "Number", "Label" when a network is current, one column per chosen
// partition and vector; one row per vertex up to the largest dimension, cells of shorter
// objects empty. Reports "Saving Partition(s)/Vector(s) to tab delimited file   ---    " +
// name; logs WTABCLUVEC unless the selection is by cluster. False with "It is not possible
// to write to file " + name when it cannot be written (no file left behind).
bool ExportPartitionsVectorsTab(const TableObjectsExport& what);

// Writes N's value matrix: a header of the column labels (its first cell empty), then one
// line per row vertex with its label and the sums of the values of the lines in each cell.
// Asks first when the matrix is very large. Logs WTABNET.
bool ExportNetworkTab(const net1* N, const std::string& file, int32_t code, bool bom);

// What Send to Excel hands over.
enum class ExcelObjects : int32_t {
  Network = 1,
  CurrentPartition = 2,
  PartitionsByCluster = 3,
  AllPartitions = 4,
  CurrentVector = 5,
  VectorsByCluster = 6,
  AllVectors = 7,
  AllPartitionsAndVectors = 8,
};

// Writes the objects to the first excel<i>.txt (i = 1..1000) of the output folder that can
// be created, with titles as headers; file receives its name. An empty program path: "Cannot
// run program Excel. Locate the program first." and nothing written.
bool SendToExcel(const std::string& programPath, std::string& file, ExcelObjects what);

// Opens file with the program at programPath, or, when that does not start, with the
// desktop's default handler. Logs the EXCEL line on success; otherwise the message names
// the menu item to locate the program, and the file.
bool OpenInExcel(const std::string& programPath, const std::string& file);

// The replay of an EXCEL line: the file opened with the located spreadsheet program (never
// the one the line names) or the default handler.
bool OpenFileInSpreadsheet(const std::string& file);

}  // namespace omrex
