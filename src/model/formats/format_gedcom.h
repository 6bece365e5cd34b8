// GEDCOM genealogies (.ged), read in one of three ways chosen by the Options:
//  - GedcomPgraph off: an Ore graph (individuals are vertices; arcs from parents to
//    children, spouse edges), with the brothers/sisters and gender partitions and the
//    vectors of identifier numbers and years of birth, marriage and death;
//  - GedcomPgraph on: a p-graph (unmarried individuals and couples are vertices; arcs from a
//    person's vertex to the vertex of the couple that are the person's parents), with ten
//    vectors of years and numbers by sex;
//  - GedcomPgraph and BipartitePgraph on: a bipartite p-graph (individuals and families are
//    vertices), with the vectors of years of birth, marriage and death.
// and written from an Ore graph (save code 10).
//
// Records are linked by their identifiers' full texts (@I12@, @abc@ ...) through hash maps,
// so identifiers of any form and size work and files may refer to records that come later;
// a reference to an identifier without a record adds nothing. The numbers the objects store
// (identifier numbers, family classes) are the first run of digits of the identifier. In
// the Ore graph (its family records, HUSB, WIFE, CHIL and ASSO links) and the bipartite
// p-graph (its HUSB, WIFE and CHIL links) a number above the largest number of an
// individual's identifier plus 1 names no record of the file: the read fails with "Error,
// value too big!" and "Error in line: " with the line, and makes no object.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/files/network_reader.h"
#include "model/files/network_writer.h"

namespace omrex {

// NetworkInputKind::Gedcom. Detection (the line "0 HEAD") counts the individual records
// (and the family records for the bipartite reading) and reports
// "<n> records about individuals.". A p-graph family identifier whose digits are followed
// by anything but "@" fails the read with "Family identifiers must be single integers!
// Genealogy could be wrong!".
NetworkFormatReader GedcomFormatReader();

// Save code 10: the network as GEDCOM. Couples are its edges (or, in a network without
// edges, its arcs of relation 1 from wife to husband), numbered as families F1, F2, ... in
// line order; individuals are I1 .. In by vertex; an arc into a vertex is a parent link,
// two parents joined by a couple give that family, other parents one-parent families
// numbered after the couples. Labels are written with EntityEscape. The network is not
// changed.
bool WriteGedcom(const NetworkWriteContext& c);

// The year of a DATE line: the last run of digits after the sixth character, negative
// after a "-" that does not follow a digit; 1 to 19 are centuries (x100), 20 to 199
// decades (x10). MissingValue - 1 when the line holds no such digits.
int64_t ParseGedcomYear(std::string_view line);

// The first run of digits of text as a number (saturating at 999999999999999); dflt when
// there are no digits or the number is 0.
int64_t GedcomNumber(std::string_view text, int64_t dflt);

}  // namespace omrex
