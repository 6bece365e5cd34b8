// The foreign network formats built into the program: their readers (by NetworkInputKind)
// and writers (by NetworkSaveFormat code).
#pragma once

#include <utility>
#include <vector>

#include "model/files/network_reader.h"

namespace omrex {

// The readers of Vega files, molecule lists, ball-and-stick files, GEDCOM, UCINET DL and
// MDL molfiles, for the reader table to install.
std::vector<std::pair<NetworkInputKind, NetworkFormatReader>> ForeignNetworkReaders();

// Registers the writers of save codes 2 (Vega), 6 (ball-and-stick), 7 (the DL header),
// 8 and 9 (GraphML) and 10 (GEDCOM); running it again puts them back.
void InstallForeignNetworkWriters();

}  // namespace omrex
