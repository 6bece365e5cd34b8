/*
 * Ties foreign network formats to the codes that select them: one function returns the reader
 * records paired with their input kinds, the other registers the writer functions under their save
 * formats.
 */
#include "model/foreign_formats.h"

#include "model/format_gedcom.h"
#include "model/format_molecule.h"
#include "model/format_ucinet.h"
#include "model/format_vega.h"
#include "model/graphml_writer.h"
#include "model/network_writer.h"

namespace omrex {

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

// GraphmlMinimal and GraphmlComplete share WriteGraphml, so the registration itself does not tell
// the two apart; a difference between them has to be made inside the writer.
void InstallForeignNetworkWriters() {
  RegisterNetworkSaveFormat(NetworkSaveFormat::Vega, WriteVegaNetwork);
  RegisterNetworkSaveFormat(NetworkSaveFormat::BallAndStick, WriteBallAndStickNetwork);
  RegisterNetworkSaveFormat(NetworkSaveFormat::UcinetDl, WriteUcinetDlHeader);
  RegisterNetworkSaveFormat(NetworkSaveFormat::GraphmlMinimal, WriteGraphml);
  RegisterNetworkSaveFormat(NetworkSaveFormat::GraphmlComplete, WriteGraphml);
  RegisterNetworkSaveFormat(NetworkSaveFormat::OreGedcom, WriteGedcom);
}

}  // namespace omrex
