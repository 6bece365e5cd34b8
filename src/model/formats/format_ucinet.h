// UCINET DL files (.dat): full matrices of a 1-mode or 2-mode network with row, column and
// relation labels.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/files/network_reader.h"
#include "model/files/network_writer.h"

namespace omrex {

// The numbers line 2 of a DL file announces.
struct DlHeader {
  int32_t dimension = 0;      // all vertices (0: the header is not understood)
  int32_t firstModeSize = 0;  // rows of a 2-mode network, 0 for 1-mode
  int32_t relations = 1;      // matrices in the data section
};
// Line 2 by its upper-cased beginning: "N=" n [NM=r], "NR=" rows ... "NC=" columns [NM=r],
// or "DIM" n n [r]. Anything else, a size that is no number, a "NR=" line without "NC="
// and a "DIM" line whose two sizes differ give dimension 0.
DlHeader ParseDlHeader(std::string_view line);

// NetworkInputKind::UcinetDl. Detection met the "DL" line; line 2 gives the sizes (a file
// without line 2, or one whose line 2 gives no vertices, fails with "I do not understand
// that format!"). Then
// "LEVEL LABELS:" (or "LABELS 3") names the relations, "ROW LABELS:" the first-mode
// vertices, "COLUMN LABELS:" (or any other "LABELS" line) the other vertices, and "DATA:"
// starts the matrices of relations 1, 2, ...: arcs of a 1-mode network, edges of a 2-mode
// one, where |value| > ReadLinesThreshold. Other lines are passed over. The network is
// labelled number ". " file name [" [2-Mode]"] " (" n ")".
NetworkFormatReader UcinetDlFormatReader();

// Save code 7: the header up to and including "DATA:" (SaveNetwork writes the matrices):
// "DL", the sizes ("N=" n " NM=" relations, or "NR=" rows " NC=" columns), the format line,
// the row, column and level labels in double quotes (a relation without label as
// "Network"). Labels are escaped with EntityEscape unless the file is UTF-8. A network
// without lines is written with "NM=1" and one matrix of zeros, so that it reads back.
bool WriteUcinetDlHeader(const NetworkWriteContext& c);

}  // namespace omrex
