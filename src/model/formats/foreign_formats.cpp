// The foreign network formats built into the program: their readers (by NetworkInputKind)
// and writers (by NetworkSaveFormat code), which the reader's table installs.
#include "model/files/network_reader.h"

#include "model/formats/format_gedcom.h"
#include "model/formats/format_molecule.h"
#include "model/formats/format_ucinet.h"
#include "model/formats/format_vega.h"
#include "model/formats/graphml_writer.h"
#include "model/files/network_writer.h"

namespace omrex {

// Each call builds the six readers anew and returns them by value, so the caller owns the list.
// The pair is what ties a kind to its reader, so a further format needs an entry here with its own
// kind.
std::vector<std::pair<NetworkInputKind, NetworkFormatReader>> ForeignNetworkReaders() {
  return {
      {NetworkInputKind::Vega, VegaFormatReader()},
      {NetworkInputKind::MoleculeList, MoleculeListFormatReader()},
      {NetworkInputKind::BallAndStick, BallAndStickFormatReader()},
      {NetworkInputKind::Gedcom, GedcomFormatReader()},
      {NetworkInputKind::UcinetDl, UcinetDlFormatReader()},
      {NetworkInputKind::MdlMolfile, MdlMolfileFormatReader()},
  };
}

// The writers are handed over as functions and none of them runs here. Two save codes name
// WriteGraphml, so a change to that writer reaches both GraphML formats.
void InstallForeignNetworkWriters() {
  RegisterNetworkSaveFormat(NetworkSaveFormat::Vega, WriteVegaNetwork);
  RegisterNetworkSaveFormat(NetworkSaveFormat::BallAndStick, WriteBallAndStickNetwork);
  RegisterNetworkSaveFormat(NetworkSaveFormat::UcinetDl, WriteUcinetDlHeader);
  RegisterNetworkSaveFormat(NetworkSaveFormat::GraphmlMinimal, WriteGraphml);
  RegisterNetworkSaveFormat(NetworkSaveFormat::GraphmlComplete, WriteGraphml);
  RegisterNetworkSaveFormat(NetworkSaveFormat::OreGedcom, WriteGedcom);
}

}  // namespace omrex
