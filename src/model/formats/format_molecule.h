// Molecules as networks of atoms and bonds: molecule lists (.mac, several molecules in one
// file), MDL molfiles (.mol, V2000 atom and bond blocks) and ball-and-stick files (.bs).
// Every bond becomes an edge of value 1 in relation 1.
#pragma once

#include "model/files/network_reader.h"
#include "model/files/network_writer.h"

namespace omrex {

// NetworkInputKind::MoleculeList. Detection found a name line (its end equals the end of
// the file's name); the next line is the number of atoms. When that line is no integer the
// file is an MDL molfile instead, and the kind changes to MdlMolfile. Each atom line is
// "label x y z neighbours" (the grammar of Vega lines, format_vega.h) and gives an edge to
// every neighbour with a larger number; after the last atom the molecule is complete and
// the next name line starts the next network.
NetworkFormatReader MoleculeListFormatReader();

// NetworkInputKind::MdlMolfile. Line 4 gives the number of atoms in its first three
// characters; each atom line x, y, z and the element symbol (the label); each bond line the
// two atom numbers in characters 1-3 and 4-6, up to "M  END". Bond lines whose numbers are
// not atoms of the molecule (property lines such as "M  CHG") add nothing. A file that
// ends within the atom block fails with "Error: Dimension does not match!".
NetworkFormatReader MdlMolfileFormatReader();

// NetworkInputKind::BallAndStick. After a header of five lines come the atom type
// definitions (lines holding "="), the atom lines "label: x y z" up to the line holding
// ";BONDS", and the bond lines "label label". Each atom's description holds the size factor
// and colour of its type (" x_fact s y_fact s ic RGB(r,g,b)", shared between atoms with
// equal text; empty for a type that no definition names); bonds name their atoms by label
// (an unknown label names the last atom); the first bond carries the bond colour
// (" c r g b" from line 3). Labels are cut before their first digit 1 to 9 at the end.
NetworkFormatReader BallAndStickFormatReader();

// Save code 6: the molecule-list layout. Line 1 is the file's name without its directory
// (after the last "/" or "\"), line 2 the number of vertices, then per vertex its label
// (blanks written as "_"; its number in 10 characters when it has no record or an empty
// label), x, y, z, further coordinates and its neighbours as in the Vega writer. The file
// reads back as a molecule list, its labels up to their first punctuation.
bool WriteBallAndStickNetwork(const NetworkWriteContext& c);

}  // namespace omrex
