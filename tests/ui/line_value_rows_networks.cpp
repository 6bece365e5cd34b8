#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // Vertices: the vertex of a cluster "[v]" ("InputVertexOfNetwork(v, "Select vertex")") and
    // the source and sink "[a,b]" of a flow, two different vertices, as the dialog takes them
    // ("Initial and Terminal Vertices must be different.").
    {'N', "VERTCLUST", 2, Names},
    {'N', "CLUSTVERT", 2, Names},
    {'N', "MAXF1C", 1, Names},
    {'N', "MAXF1C", 1, Distinct, 2},
    {'N', "MAXF1C", 2, Names},
    {'N', "MAXF1C", 2, Distinct, 1},
    // The coordinate put: "kind: 1 x, 2 y, 3 z, 4 radius lower to higher, 5 radius higher to
    // lower, 6 angle, 7 angle resized to [0, 360]".
    {'N', "PUTCOORD", 2, Choice, 1, 7},
    // The line values from vectors: "operation: 1 sum, 2 difference, 3 product, 4 quotient,
    // 5 min, 6 max, 7 initial, 8 terminal".
    {'N', "NETVECT", 3, Choice, 1, 8},
    // Networks in time "[i1,i2,i3]": the first and last time point and the "Step", one of 0
    // or below never reaches the last.
    {'N', "TIME", 3, Step},
    // "C stands only with PAR, V only with VEC": without them the bracket follows N. A first
    // time point past the last walks down to it, so any first and last time point runs.
    // The new-network flags the routines take as Booleans ("new-network flag", "new network
    // Boolean"): any value but 0 makes a copy, logged as 1.
    {'N', "DEGRED", 4, ReadAs, 0, 0, "1"},
    {'N', "DEGREDCLS", 5, ReadAs, 0, 0, "1"},
    {'N', "EXT", 3, ReadAs, 0, 0, "1"},
    {'N', "EXTS", 2, ReadAs, 0, 0, "1"},
    {'N', "REMVERT", 3, ReadAs, 0, 0, "1"},
    {'N', "NETVECT", 4, ReadAs, 0, 0, "1"},
    {'N', "PUTCOORD", 3, ReadAs, 0, 0, "1"},
    {'N', "REMLINCLUVLOWER", 3, ReadAs, 0, 0, "1"},
    {'N', "REMLINCLUVHIGHER", 3, ReadAs, 0, 0, "1"},
    // Booleans "i is 1" (the main paths, the networks from hierarchies, "1 makes a copy" of
    // the loops): any other value is false, which the line logs as 0.
    {'N', "GLOBALMAINPATH", 1, ReadAs, 0, 0, "0"},
    {'N', "LOCALMAINPATHF", 2, ReadAs, 0, 0, "0"},
    {'N', "LOCALMAINPATHB", 2, ReadAs, 0, 0, "0"},
    {'N', "LOCALPATHCLUSTER", 3, ReadAs, 0, 0, "0"},
    {'N', "GLOBALPATHCLUSTER", 2, ReadAs, 0, 0, "0"},
    {'N', "LOCALKEYROUTE", 5, ReadAs, 0, 0, "0"},
    {'N', "GLOBALKEYROUTE", 3, ReadAs, 0, 0, "0"},
    {'N', "HIERNET", 1, ReadAs, 0, 0, "0"},
    {'N', "HIERNETUL", 2, ReadAs, 0, 0, "0"},
    {'N', "PUTLOOPSA", 2, ReadAs, 0, 0, "0"},
    {'N', "PUTLOOPSE", 2, ReadAs, 0, 0, "0"},
    // The triads' "i is 1": false is logged as 2.
    {'N', "TRIADS", 1, ReadAs, 0, 0, "2"},
    // The critical path's "u is "L" or "1"": a number is not "L", logged as 1.
    {'N', "CPM", 1, ReadAs, 0, 0, "1"},
    // The degree reduction's "r is 0": any other is logged as 1.
    {'N', "DEGRED", 3, ReadAs, 0, 0, "1"},
    {'N', "DEGREDCLS", 4, ReadAs, 0, 0, "1"},
    // The append's format: "the 0 is not read".
    {'N', "WNAPPEND", 0, NotRead},
    // The size check "N k WARN m": "no worker"; "when the dimen n of the network is greater
    // than m, AskYesNo(...): Yes gives false (the run ends)", else true without asking.
    {'N', "WARN", 0, Unlogged},
    // Shortest paths: "a" and "b" are vertices, two different ones as for a flow; a pair with
    // no path is the routine's own "Cannot reach " (a failure of the worker, which the row
    // reports).
    {'N', "SHP1C", 1, Names},
    {'N', "SHP1C", 1, Distinct, 2},
    {'N', "SHP1C", 1, RoutineRefuses, 0, 0, "", "Cannot reach "},
    {'N', "SHP1C", 2, Names},
    {'N', "SHP1C", 2, Distinct, 1},
    {'N', "SHP1C", 2, RoutineRefuses, 0, 0, "", "Cannot reach "},
    {'N', "SHPA1C", 1, Names},
    {'N', "SHPA1C", 1, Distinct, 2},
    {'N', "SHPA1C", 1, RoutineRefuses, 0, 0, "", "Cannot reach "},
    {'N', "SHPA1C", 2, Names},
    {'N', "SHPA1C", 2, Distinct, 1},
    {'N', "SHPA1C", 2, RoutineRefuses, 0, 0, "", "Cannot reach "},
    // The rank of a line "N k INFOLINERANK N i j": the line from vertex i to vertex j, which
    // the routine reports missing.
    {'N', "INFOLINERANK", 1, Names},
    {'N', "INFOLINERANK", 1, RoutineRefuses, 0, 0, "", "Line from "},
    {'N', "INFOLINERANK", 2, Names},
    {'N', "INFOLINERANK", 2, RoutineRefuses, 0, 0, "", "Line from "},
    // The rings' kind i: the routine counts directed rings only on arcs, and says so.
    {'N', "RINGS3", 1, RoutineRefuses, 0, 0, "", "There are (some) edges in the network."},
    {'N', "RINGS4", 1, RoutineRefuses, 0, 0, "", "There are (some) edges in the network."},
    // The generators' closing count is the number of vertices they make ("N k EMPTYNET (n)",
    // "GenerateEmptyNetwork(n)"); a negative one makes nothing.
    {'N', "EMPTYNET", 0, ClosingRead},
    {'N', "EMPTYNET", 0, NegativeSize},
    {'N', "COMPLETEDIRNET", 0, ClosingRead},
    {'N', "COMPLETEDIRNET", 0, NegativeSize},
    {'N', "COMPLETEUNDIRNET", 0, ClosingRead},
    {'N', "COMPLETEUNDIRNET", 0, NegativeSize},
    {'N', "RNDNS", 2, ClosingRead},
    {'N', "RNDNS", 2, NegativeSize},
    {'N', "RNDNF", 2, ClosingRead},
    {'N', "RNDNF", 2, NegativeSize},
    {'N', "RNDNFS", 1, ClosingRead},
    {'N', "RNDNFS", 1, NegativeSize},
    {'N', "RNDNFF", 1, ClosingRead},
    {'N', "RNDNFF", 1, NegativeSize},
    {'N', "EXTRNDS", 4, ClosingRead},
    {'N', "EXTRNDS", 4, NegativeSize},
    {'N', "EXTRND", 4, ClosingRead},
    {'N', "EXTRND", 4, NegativeSize},
    // A network of no vertices: their dialogs ask "Enter number of vertices" ("Create Empty
    // Network", "Create Complete Network") and the random ones "Number of Vertices", at least 1.
    {'N', "EMPTYNET", 0, NoMeaning, 0, 0},
    {'N', "COMPLETEDIRNET", 0, NoMeaning, 0, 0},
    {'N', "COMPLETEUNDIRNET", 0, NoMeaning, 0, 0},
    {'N', "RNDNF", 2, NoMeaning, 0, 0},
    {'N', "SMALLWORLD", 0, NoMeaning, 0, 0},
    // Booleans that the rows pass to their routines, which log them as 0 or 1 (or 1 or 2):
    // any other number runs as the Boolean's other value and is logged as the routine writes
    // it. "i is 0" (CANONREL), "j is 1" (SHR, SHRID), "new network (Boolean)" (DISSIMLINE,
    // DISSVEC, the partition line removals and orientations), "1 existing clusters only / 0
    // all cluster numbers" (PART2MODENET), "0 input degrees, 1 output degrees" (RNDNP), the
    // ties of REMLINVALVERT "(ties as 1 or 0)".
    {'N', "CANONREL", 1, ReadAs, 0, 0, "1"},
    {'N', "SHR", 4, ReadAs, 0, 0, "2"},
    {'N', "SHRID", 3, ReadAs, 0, 0, "2"},
    {'N', "DISSIMLINE", 4, ReadAs, 0, 0, "1"},
    {'N', "DISSVEC", 3, ReadAs, 0, 0, "1"},
    {'N', "REMLINCLU", 2, ReadAs, 0, 0, "1"},
    {'N', "REMBETWCLU", 2, ReadAs, 0, 0, "1"},
    {'N', "REMBTW2CLUA", 4, ReadAs, 0, 0, "1"},
    {'N', "REMBTW2CLUE", 4, ReadAs, 0, 0, "1"},
    {'N', "ETOAINC", 2, ReadAs, 0, 0, "1"},
    {'N', "ETOADEC", 2, ReadAs, 0, 0, "1"},
    {'N', "PART2MODENET", 2, ReadAs, 0, 0, "1"},
    {'N', "RNDNP", 1, ReadAs, 0, 0, "1"},
    {'N', "REMLINVALVERT", 3, ReadAs, 0, 0, "1"},
    // "minimum < 0 asks for the parameters", "When minimum < 0, ask with `InputInteger`": the
    // line logs the minimum answered.
    {'N', "INFOMULNET", 1, ReadAs, 0, 0, "*"},
    {'N', "INFOTEMPNET", 1, ReadAs, 0, 0, "*"},
    // The routines' own refusals: an exponent too large for the line values ("otherwise
    // true, whatever the worker returns"), and a scale-free capacity beyond the memory.
    {'N', "POWERLINVAL", 1, RoutineRefuses, 0, 0, "", "Line value or exponent too large!"},
    {'N', "SCALEF", 5, RoutineRefuses, 0, 0, "", "Not enough memory for "},
    {'N', "SCALEF", 6, RoutineRefuses, 0, 0, "", "Not enough memory for "},
    // A direction: "an integer stored into `LineDirection`" ("0 input, 1 output, 2 all").
    {'N', "DISS", 3, Choice, 0, 2},
    {'N', "DEGRED", 1, Choice, 0, 2},
    {'N', "DEGREDCLS", 2, Choice, 0, 2},
    {'N', "DISSIMLINE", 2, Choice, 0, 2},
    // The save formats: "m is the format code", one of the eleven codes 0 to 10.
    {'N', "WN", 0, Choice, 0, 10},
    // The byte-order mark of a table file, written "when the BOM flag is 1": any other flag
    // writes none, and is logged as 0.
    {'N', "WTABNET", 1, ReadAs, 0, 0, "0"},
    // The key-routes of the main paths: "[list]" holds the ranks of routes, and a rank that
    // is no route names nothing.
    {'N', "LOCALKEYROUTE", 1, Names},
    {'N', "LOCALKEYROUTE", 2, Names},
    {'N', "LOCALKEYROUTE", 3, Names},
    {'N', "GLOBALKEYROUTE", 1, Names},
    {'N', "GLOBALKEYROUTE", 2, Names},
    // All shortest paths "[a,b,x]": "maxLength 0 means all shortest paths; a positive
    // maxLength means all walks of length at most maxLength"; below 0 it means nothing.
    {'N', "SHPA1C", 3, Range, 0, kNoEnd},
    {'N', "SHPA1N", 3, Range, 0, kNoEnd},
    {'N', "SHPALC", 3, Range, 0, kNoEnd},
    {'N', "SHPALN", 3, Range, 0, kNoEnd},
    // "its length field is the final maxLength, so an all-shortest-paths run logs the shortest
    // distance".
    {'N', "SHPA1C", 3, ReadAs, 0, 0, "*"},
    {'N', "SHPA1N", 3, ReadAs, 0, 0, "*"},
    {'N', "SHPALC", 3, ReadAs, 0, 0, "*"},
    {'N', "SHPALN", 3, ReadAs, 0, 0, "*"},
    // The coordinates of a shrunk network "N N2 C i": i is the cluster left unshrunk, and
    // another one does not match the shrunk network ("Partition/Hierarchy does not match!").
    {'N', "SHRCOORC", 3, Names, 0, 0, "1"},
    // The cluster lists "in the list syntax of `ParseClusterList`", where "An item "a-b" is
    // [a, b]": "-1" is no item of that syntax.
    {'N', "EXT", 2, Range, 0, kNoEnd},
    {'N', "EXTNETALL", 2, Range, 0, kNoEnd},
    {'N', "EXT2M", 3, Range, 0, kNoEnd},
    {'N', "REMVERT", 1, Range, 0, kNoEnd},
    {'N', "MULTEXTR", 1, Range, 0, kNoEnd},
    // The copy with added vertices: "number of added vertices k >= 0".
    {'N', "NCOPY", 1, NegativeSize},
    // The normalisations "(1 Geo, 2 Input, 3 Output, 4 Min, 5 Max, 6 MinDir, 7 MaxDir)".
    {'N', "NORM12", 1, Choice, 1, 7},
    // Random out-degrees "[i,j] (n)": "k = RandomInt(max − min + 1) + min" needs 0 <= min <=
    // max (the line's max is 3), and a simple network "can have at most (n − 1) arcs" from a
    // vertex, or "repeat until k arcs were added" never ends: the size is at least max + 1.
    {'N', "RNDNS", 0, Range, 0, 3},
    {'N', "RNDNS", 1, PastSize, 1, -1},
    {'N', "RNDNS", 2, Range, 4, kNoEnd},
    {'N', "RNDNF", 0, Range, 0, 3},
    {'N', "RNDNF", 1, Range, 0, kNoEnd},
    // Random simple networks of m arcs: "When simple and m > n·(n − 1)" the routine stops,
    // for "repeat until m arcs were added" would not end: 870 arcs on the line's 30 vertices,
    // and at least 9 vertices for its 60 arcs.
    {'N', "RNDNFS", 0, Unbounded, 0, 870},
    {'N', "RNDNFS", 1, Range, 9, kNoEnd},
    // Bernoulli/Poisson "[i, x, j, m] (n)": "codes 1–3 need avg ≤ n − 2" (the line's average is
    // 2.5 on 40 vertices, of code 1), and an average of 0 or below makes g = ln(1 − q) 0 or no
    // number, so the positions never move on; the codes are "kind 1..7".
    {'N', "ERDREN", 0, Range, 5, kNoEnd},
    {'N', "ERDREN", 1, Range, 0, 38},
    {'N', "ERDREN", 2, Choice, 1, 7},
    {'N', "ERDREN", 1, NoMeaning, 0, 0},
    // Small worlds "[i, j, x]": i vertices; the replacement probability x is drawn with
    // ln(1 − x), a number only within (0, 1).
    {'N', "SMALLWORLD", 0, NegativeSize},
    {'N', "SMALLWORLD", 2, Range, 0, 1},
    {'N', "SMALLWORLD", 2, NoMeaning, 0, 0},
    // Scale-free networks: "kind 1 directed / 2 undirected / 3 acyclic", "adding mode 1 free /
    // 2"; the bounds of vertices and lines bound nothing below 0, and the initial graph's
    // vertices (5 in the line) lie within the vertex bound (200 in the line); the average
    // degree and the initial probability size the lines' capacity, no number below 0.
    {'N', "SCALEF", 0, Choice, 1, 3},
    {'N', "SCALEF", 1, Choice, 1, 2},
    {'N', "SCALEF", 2, Range, 5, kNoEnd},
    {'N', "SCALEF", 3, Range, 0, kNoEnd},
    {'N', "SCALEF", 4, Range, 1, 200},
    {'N', "SCALEF", 5, Range, 0, kNoEnd},
    {'N', "SCALEF", 6, Range, 0, kNoEnd},
    // The average degree "d real with d >= 0.00001".
    {'N', "SCALEF", 5, NoMeaning, 0, 0},
    // Extended random networks "[i,j,x,y] (n)": "The caller guarantees 1 ≤ m ≤ n0 ≤ n,
    // 0 ≤ pAdd ≤ 1 and 0 ≤ pRew ≤ 1 − pAdd" (n0 = i, 4 and 3 in the lines; m = j), and "Main
    // loop, while nv < n" never ends when no step adds a vertex.
    {'N', "EXTRNDS", 0, PastSize, 1, 0},
    {'N', "EXTRNDS", 1, Range, 1, 4},
    {'N', "EXTRNDS", 2, Unbounded, 0, 1},
    {'N', "EXTRNDS", 3, Unbounded, 0, 1},
    {'N', "EXTRNDS", 4, Range, 4, kNoEnd},
    {'N', "EXTRND", 0, PastSize, 1, 0},
    {'N', "EXTRND", 1, Range, 1, 3},
    {'N', "EXTRND", 2, Unbounded, 0, 1},
    {'N', "EXTRND", 3, Unbounded, 0, 1},
    {'N', "EXTRND", 4, Range, 3, kNoEnd},
    // The lines removed around a vertex: "order: Byte 1 or 2" ("1 = ascending, 2 =
    // descending"); the arcs ranked likewise.
    {'N', "REMLINVALVERT", 2, Choice, 1, 2},
    {'N', "RANKARCS", 1, Choice, 1, 2},
    // Pathfinder's "(r, 0 = infinity)": an r below 0 combines no lengths.
    {'N', "PATHFINDER", 1, Range, 0, kNoEnd},
    // "Mode codes of `MultiplyNetworks`": 1, 21 and 22.
    {'N', "MULTIPLYNET", 2, Choice, 0, 0, "1 21 22"},
    // The value operations of the intersections, 1 Add to 8 Second.
    {'N', "INTERSECT", 2, Choice, 1, 8},
    {'N', "CROSSINTERSECT", 2, Choice, 1, 8},
    // The new relation number: the routines allocate "a counter per number 0..largest".
    {'N', "CHRELNUMLAB", 2, NegativeSize},
    // "The new number must be an integer 1..`MaxRelationNumber`": 0 is no relation.
    {'N', "CHRELNUMLAB", 2, NoMeaning, 0, 0},
    // The rings' kinds: `Count3Rings`(kind 1..5; ...), `Count4Rings`(kind 1..7; ...).
    {'N', "RINGS3", 1, Choice, 1, 5},
    {'N', "RINGS4", 1, Choice, 1, 7},
    // Shrinking "[m x,i,j]": i is the kept cluster q, "(q >= 0)", whose values number the new
    // vertices.
    {'N', "SHR", 3, NegativeSize},
    {'N', "SHRID", 2, NegativeSize},
    // Its m: "m >= 1 is the minimum number of lines; a negative m is -t, for type of
    // connection t": 0 is neither.
    {'N', "SHR", 2, NoMeaning, 0, 0},
    {'N', "SHRID", 1, NoMeaning, 0, 0},
    {'N', "SHRH", 2, NoMeaning, 0, 0},
    // The dissimilarities' measures: "measure 1 to 6" of the clusters and of the network,
    // "measure 7 Euclidean, 8 Manhattan, 9 Canberra, 10 (1-Cosine)/2" of the vectors.
    {'N', "DISS", 2, Choice, 1, 6},
    {'N', "DISSIMLINE", 1, Choice, 1, 6},
    {'N', "DISSVEC", 2, Choice, 7, 10},
};

// The numbers of each line, from the first, that its row writes as objects.
constexpr LineObjects kObjects[] = {
    {'N', "1MODE2MODE", "N"},
    {'N', "2MODE", "N C"},
    {'N', "2MODE1MODE", "N"},
    {'N', "2MODE1MODESIMPLE", "N"},
    {'N', "ABSLINVAL", "N"},
    {'N', "ABSSQRTLINVAL", "N"},
    {'N', "ADDEXP", "N N2 C"},
    {'N', "ADDLABDESCNET", "N"},
    {'N', "ADDLABDESCNET2", "N"},
    {'N', "ADDLABNET", "N"},
    {'N', "ADDLABNET2", "N"},
    {'N', "ADDLINVAL", "N"},
    {'N', "ADDMATRIXSCALAR", "N V"},
    {'N', "ADDNET", "N N2"},
    {'N', "ADDSIBL0", "N"},
    {'N', "ADDSIBL1", "N"},
    {'N', "ADDSS", "N"},
    {'N', "ADDTIMEINT", "N C C2"},
    {'N', "AFFIL", "N"},
    {'N', "AFFILMRN", "N C"},
    {'N', "AFFILMULT", "N"},
    {'N', "ASSORTDEG", "N"},
    {'N', "ATOE", "N"},
    {'N', "BATOA45MAX", "N"},
    {'N', "BATOAMAX", "N"},
    {'N', "BATOAMIN", "N"},
    {'N', "BATOEMAX", "N"},
    {'N', "BATOEMIN", "N"},
    {'N', "BATOESUM", "N"},
    {'N', "BIC", "N"},
    {'N', "BIC1", "N"},
    {'N', "CANONREL", "N"},
    {'N', "CHRELNUMLAB", "N"},
    {'N', "CLUSTVERT", "N S"},
    {'N', "CORE2MOVER", "N"},
    {'N', "CPM", "N"},
    {'N', "CROSSDIFFERENCE", "N N2"},
    {'N', "CROSSINTERSECT", "N N2"},
    {'N', "DEFAULTLAB", "N"},
    {'N', "DEGRED", "N"},
    {'N', "DIAMETER", "N"},
    {'N', "DIFFERENCE", "N N2"},
    {'N', "DISS", "N S"},
    {'N', "DISSIMLINE", "N"},
    {'N', "DISSVEC", "N S"},
    {'N', "DIVIDEMATRIXSCALAR", "N V"},
    {'N', "DLOOPS", "N"},
    {'N', "ETOA", "N"},
    {'N', "ETOADEC", "N C"},
    {'N', "ETOAINC", "N C"},
    {'N', "EXPLINVAL", "N"},
    {'N', "EXT", "N C"},
    {'N', "EXT2M", "N C"},
    {'N', "EXTNETALL", "N C"},
    {'N', "EXTS", "N S"},
    {'N', "FLOWRED", "N"},
    {'N', "FUSE", "N N2"},
    {'N', "GEODES", "N"},
    {'N', "GLOBALKEYROUTE", "N"},
    {'N', "GLOBALMAINPATH", "N"},
    {'N', "GLOBALPATHCLUSTER", "N S"},
    {'N', "HIERNET", "H"},
    {'N', "HIERNETUL", "H N"},
    {'N', "IDENT", "N C"},
    {'N', "INCIDENCE2MODE", "N"},
    {'N', "INFOEIINDEXU", "N C"},
    {'N', "INFOEIINDEXW", "N C"},
    {'N', "INFOLINERANK", "N"},
    {'N', "INFOLINES", "N"},
    {'N', "INFOMODULARITY", "N C"},
    {'N', "INFOMULNET", "N"},
    {'N', "INFONET", "N"},
    {'N', "INFOTEMPNET", "N"},
    {'N', "INFOVOSQUALITY", "N C"},
    {'N', "INTERSECT", "N N2"},
    {'N', "INVRED", "N H"},
    {'N', "LAYOUTCORR", "N"},
    {'N', "LINVALTORELNUM", "N"},
    {'N', "LNLINVAL", "N"},
    {'N', "LOCALKEYROUTE", "N"},
    {'N', "LOCALMAINPATHB", "N"},
    {'N', "LOCALMAINPATHF", "N"},
    {'N', "LOCALPATHCLUSTER", "N S"},
    {'N', "MAFL1N", "N S"},
    {'N', "MAXCONSTLINVAL", "N"},
    {'N', "MAXF1C", "N"},
    {'N', "MAXMATRIXSCALAR", "N V"},
    {'N', "MCCABE", "N C"},
    {'N', "MINCONSTLINVAL", "N"},
    {'N', "MINMATRIXSCALAR", "N V"},
    {'N', "MRNTO3MODE", "N"},
    {'N', "MULLINVAL", "N"},
    {'N', "MULMATRIXSCALAR", "N V"},
    {'N', "MULTEXTR", "N"},
    {'N', "MULTIPLYNET", "N N2"},
    {'N', "MULTSELR", "N"},
    {'N', "NCOPY", "N"},
    {'N', "NETINDICES", "N"},
    {'N', "NETINDICES1", "N"},
    {'N', "NETVECT", "N V V2"},
    {'N', "NORM12", "N"},
    {'N', "NORMAXLINVAL", "N"},
    {'N', "NORSUMLINVAL", "N"},
    {'N', "PART2MODENET", "C N"},
    {'N', "PARTTOMRN", "N C"},
    {'N', "PARTTOMRNIN", "N C"},
    {'N', "PARTTOMRNTE", "N C"},
    {'N', "PATHFINDER", "N"},
    {'N', "POWERLINVAL", "N"},
    {'N', "PREPRINT", "N"},
    {'N', "PUTCOORD", "V N"},
    {'N', "PUTLOOPSA", "V N"},
    {'N', "PUTLOOPSE", "V N"},
    {'N', "RANKARCS", "N"},
    {'N', "RECODEN", "N"},
    {'N', "RED", "N"},
    {'N', "REDB", "N"},
    {'N', "RELNUMTOLINVAL", "N"},
    {'N', "REMARC", "N"},
    {'N', "REMBETWCLU", "N C"},
    {'N', "REMBTW2CLUA", "N C"},
    {'N', "REMBTW2CLUE", "N C"},
    {'N', "REMEDG", "N"},
    {'N', "REMLINCLU", "N C"},
    {'N', "REMLINCLUVHIGHER", "N C V"},
    {'N', "REMLINCLUVLOWER", "N C V"},
    {'N', "REMLINH", "N"},
    {'N', "REMLININT", "N"},
    {'N', "REMLINL", "N"},
    {'N', "REMLINVALVERT", "N"},
    {'N', "REMLOWER", "N"},
    {'N', "REMUPPER", "N"},
    {'N', "REMVERT", "N"},
    {'N', "REOR", "N P"},
    {'N', "RINGS3", "N"},
    {'N', "RINGS4", "N"},
    {'N', "RNDNP", "C"},
    {'N', "RNDNPINOUT", "C C"},
    {'N', "RNDNPUN", "C"},
    {'N', "SETLINEVAL1", "N"},
    {'N', "SETLINEVALSIGNED1", "N"},
    {'N', "SHP1C", "N"},
    {'N', "SHPA1C", "N"},
    {'N', "SHR", "N C"},
    {'N', "SHRCOORC", "N N2 C"},
    {'N', "SHRCOORH", "N N2 H"},
    {'N', "SHRH", "N H"},
    {'N', "SHRID", "N"},
    {'N', "SIGNEDINFOEIINDEXU", "N C"},
    {'N', "SIGNEDINFOEIINDEXW", "N C"},
    {'N', "SIMPLD", "N"},
    {'N', "SIMPLMAX", "N"},
    {'N', "SIMPLMIN", "N"},
    {'N', "SIMPLS", "N"},
    {'N', "SIMPLSINGLE", "N"},
    {'N', "SORTLINE", "N"},
    {'N', "SORTLINEASC", "N"},
    {'N', "SORTLINEDESC", "N"},
    {'N', "SORTLINEVALVERTEXASC", "N"},
    {'N', "SORTLINEVALVERTEXDESC", "N"},
    {'N', "SUBTRACTMATRIXSCALAR", "N V"},
    {'N', "TIMEALLXXXXXX", "N"},
    {'N', "TIMEDIFXXXXXX", "N"},
    {'N', "TIMEINTXXXXXX", "N"},
    {'N', "TRAN", "N"},
    {'N', "TRAN2M", "N"},
    {'N', "TRIADS", "N"},
    {'N', "TRUNCLINVAL", "N"},
    {'N', "VALTOLAB", "N"},
    {'N', "VEC2MCOL", "V"},
    {'N', "VEC2MNET1", "V N"},
    {'N', "VEC2MROW", "V"},
    {'N', "VECNET0", "V N"},
    {'N', "VECNET1", "V N"},
    {'N', "VERTCLUST", "N S"},
    {'N', "WRITESPSSNET", "N"},
    {'N', "DEGREDCLS", "N S"},
};

}  // namespace

std::span<const LineValueRow> NetworkLineValueRows() { return kRows; }
std::span<const LineObjects> NetworkLineObjects() { return kObjects; }

}  // namespace omrex::test
