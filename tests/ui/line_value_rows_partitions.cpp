#include "ui/line_value_rows.h"

namespace omrex::test {
namespace {

using enum FieldRule;

constexpr LineValueRow kRows[] = {
    // Vertices: the k-neighbours' "vertex = first i"; the ordering's "i = start vertex".
    {'C', "NEIG", 1, Names},
    {'P', "RCM", 1, Names},
    // The prespecified balance runs take "repetitions i1, minimum cluster size i2" (1-mode)
    // and "minimum row-cluster size i3, minimum column-cluster size i4" (2-mode): the others
    // are not read.
    {'C', "BALANCE1M_PRE", 5, NotRead},
    {'C', "BALANCE1M_PRE", 6, NotRead},
    {'C', "BALANCE2M_PRE", 4, NotRead},
    // Canonical partitions: "flag = i is 0"; any other is logged as 1.
    {'C', "CAN", 1, ReadAs, 0, 0, "1"},
    // Choices handed on "as a byte" with "other" meanings: components "1 strong, other weak"
    // (257 is the byte 1), the islands' network option.
    {'C', "COMP", 1, ReadAs, 0, 0, "1 2"},
    {'C', "ISLANDSLW1", 3, ReadAs, 0, 0, "1 2"},
    {'C', "ISLANDSLW2", 3, ReadAs, 0, 0, "1 2"},
    // The balance rows: "every member reads all eight values", but the structural balance
    // takes only "repetitions i1, minimum cluster size i3, alpha x1".
    {'C', "BALANCE", 4, NotRead},
    {'C', "BALANCE", 6, NotRead},
    {'C', "BALANCE", 7, NotRead},
    // Numberings: "search 1: depth-first, other: breadth-first; connectivity 1: strong, other:
    // weak"; other is logged as 2.
    {'P', "NUMB", 1, ReadAs, 0, 0, "2"},
    {'P', "NUMB", 2, ReadAs, 0, 0, "2"},
    // Info on a permutation: "values after k are not read".
    {'P', "INFOPERM", 0, NotRead},
    {'P', "INFOVERTEXID", 0, NotRead},
    // A 1-mode blockmodel run as it ran, " [repetitions kR kC ...]": it has one count of
    // clusters, and the column count is written as the row count.
    {'C', "BLOCKMODEL1M", 4, NotRead},
    // "sets the value (second i) of vertex i (first i)".
    {'C', "PUT", 0, Names},
    {'P', "PUT", 0, Names},
    // The tour's "i = additional vertices": a count of vertices, none below 0.
    {'P', "TSP", 4, NegativeSize},
    // The size of a new partition or permutation: "dim (letters N, C, V)", the number in
    // the closing parentheses; a negative one makes nothing.
    {'C', "CONSTANTC", 1, ClosingRead},
    {'C', "CONSTANTC", 1, NegativeSize},
    {'C', "IDPART", 0, ClosingRead},
    {'C', "IDPART", 0, NegativeSize},
    {'C', "DEFAULTVERTPART", 1, ClosingRead},
    {'C', "DEFAULTVERTPART", 1, NegativeSize},
    // Default labels that name a vertex past the size: the routine's own message.
    {'C', "DEFAULTVERTPART", 1, RoutineRefuses, 0, 0, "", "Label of vertex "},
    {'P', "IDPERM", 1, ClosingRead},
    {'P', "IDPERM", 1, NegativeSize},
    {'P', "RNDP", 0, ClosingRead},
    {'P', "RNDP", 0, NegativeSize},
    {'P', "RNDP2M", 1, ClosingRead},
    {'P', "RNDP2M", 1, NegativeSize},
    // A partition or permutation of no vertices: the dimension their dialogs ask (prompt
    // "Dimension of Partition", "Dimension of Permutation", "Input dimension of Partition")
    // is at least 1, and is refused in the dialogs' words.
    {'C', "CONSTANTC", 1, NoMeaning, 0, 0},
    {'C', "IDPART", 0, NoMeaning, 0, 0},
    {'C', "DEFAULTVERTPART", 1, NoMeaning, 0, 0},
    {'C', "EXPANDID2PART", 1, NoMeaning, 0, 0},
    {'C', "RANDOMC", 1, NoMeaning, 0, 0},
    {'C', "MPAR", 1, NoMeaning, 0, 0},
    {'P', "IDPERM", 1, NoMeaning, 0, 0},
    {'P', "RNDP", 0, NoMeaning, 0, 0},
    {'P', "RNDP2M", 1, NoMeaning, 0, 0},
    // The two modes of a random partition: its clusters are asked "between 1 and " the rows
    // and the columns, so that neither mode is empty.
    {'C', "RANDOMC2M", 0, NoMeaning, 0, 0},
    {'C', "RANDOMC2M", 1, NoMeaning, 0, 0},
    // "i = dimension": the size of the new partition.
    {'C', "RANDOMC", 1, ClosingRead},
    {'C', "RANDOMC", 1, NegativeSize},
    {'C', "MPAR", 1, ClosingRead},
    {'C', "MPAR", 1, NegativeSize},
    // A direction: "an integer stored into `LineDirection`" ("0 input, 1 output, 2 all").
    {'C', "CORE", 1, Choice, 0, 2},
    {'C', "VALCORES", 3, Choice, 0, 2},
    {'C', "VALCORET", 2, Choice, 0, 2},
    {'C', "DEGC", 1, Choice, 0, 2},
    {'C', "NEIG", 3, Choice, 0, 2},
    {'C', "GREEDY", 2, Choice, 0, 2},
    {'C', "INFLUENCE", 2, Choice, 0, 2},
    {'C', "NEIS", 3, Choice, 0, 2},
    // The refinement and the p-cliques read the direction they store into `LineDirection` as
    // "strong components when `LineDirection` is 1, weak when 2", "direction (1 strong, 2
    // weak)": 0 names neither.
    {'C', "REFINE", 2, Choice, 1, 2},
    {'C', "PCLIQUES", 1, Choice, 1, 2},
    // "otherwise the worker's result": a list that selects other vertices than the inserted
    // partition has is the worker's own message.
    {'C', "EXPPEXT", 3, RoutineRefuses, 0, 0, "",
     "Current partition was not obtained by extracting selected clusters"},
    // Hubs and authorities, important vertices: "i = decimal places", which the routine takes
    // as the "number of valid decimal places 1..10" of its stopping rule.
    {'C', "HUBSAUTH", 3, Range, 1, 10},
    {'C', "IMPVERT", 3, Range, 1, 10},
    // The permutation of two modes: "RandomPermutation of 1..n-r into the first n-r places":
    // a first mode r past n leaves a negative count of places.
    {'P', "RNDP2M", 0, PastSize, 0, 0},
    // Random partitions "i = clusters": the worker expects "1 <= k <= n" (n the dimension), as
    // does the partition from a permutation ("P, i = clusters"); of two modes, the row and
    // column clusters "a random balanced partition of the rows vertices into rowClasses
    // classes", 50 rows and 50 columns in the line.
    {'C', "RANDOMC", 0, PastSize, 1, 0},
    {'C', "MAKEPERMPAR", 1, PastSize, 1, 0},
    {'C', "RANDOMC2M", 0, NegativeSize},
    {'C', "RANDOMC2M", 1, NegativeSize},
    {'C', "RANDOMC2M", 2, Range, 1, 50},
    {'C', "RANDOMC2M", 3, Range, 1, 50},
    // "P, dim (letters N, C, V) | ExpandVertexIDsToPartition(dim)": the new partition's size.
    {'C', "EXPANDID2PART", 1, NegativeSize},
    // The cluster lists, in which "An item "a-b" is [a, b]": "-1" is no item.
    {'C', "BIN", 1, Range, 0, kNoEnd},
    {'C', "EXTP", 2, Range, 0, kNoEnd},
    {'C', "EXPPEXT", 3, Range, 0, kNoEnd},
    {'P', "MKPERQVL", 1, Range, 0, kNoEnd},
    // A step that cannot move the threshold on: "VectorToPartitionByStep(first threshold,
    // step)", "ValuedCorePartition(0, w, first threshold, step)".
    {'C', "MAKEVECPARSTEP", 2, Step},
    {'C', "VALCORES", 2, Step},
    // The balance searches of "repetitions i1, ...": the structural balance takes no negative
    // count of repetitions, the relaxed and prespecified searches at least one ("Number of
    // repetitions must be at least 1.").
    {'C', "BALANCE", 2, NegativeSize},
    {'C', "BALANCE1P", 2, Range, 1, kNoEnd},
    {'C', "BALANCE1M", 2, Range, 1, kNoEnd},
    {'C', "BALANCE2M", 2, Range, 1, kNoEnd},
    {'C', "BALANCE1M_PRE", 2, Range, 1, kNoEnd},
    {'C', "BALANCE2M_PRE", 2, Range, 1, kNoEnd},
    // Info on a partition: "minimum frequency < 0 means "ask"": the line logs the minimum
    // answered.
    {'C', "INFOCLU1", 4, ReadAs, 0, 0, "*"},
    {'C', "INFOCLU2", 3, ReadAs, 0, 0, "*"},
    // A blockmodel run as it ran: "the model is the one in the blockmodeling window", whose
    // cells are written for the recorded numbers of clusters: other numbers name blocks it
    // does not hold. Its seed is an unsigned 32-bit number.
    // The lines' model was made for 2 clusters (of rows and of columns); no cluster at all
    // makes a partition the network cannot take, which the routine says.
    {'C', "BLOCKMODEL1M", 3, Names, 0, 0, "2"},
    {'C', "BLOCKMODEL2M", 3, Names, 0, 0, "2"},
    {'C', "BLOCKMODEL2M", 4, Names, 0, 0, "2"},
    {'C', "BLOCKMODEL1M", 3, RoutineRefuses, 0, 0, "", "Network and Partition of equal size needed!"},
    {'C', "BLOCKMODEL2M", 3, RoutineRefuses, 0, 0, "", "Network and Partition of equal size needed!"},
    {'C', "BLOCKMODEL1M", 6, Range, 0, 4294967295},
    {'C', "BLOCKMODEL2M", 6, Range, 0, 4294967295},
    // Seriations: "the maximum number of repetitions", which the command takes from 1 on
    // ("Maximum number of repetitions must be at least 1.").
    {'P', "SERIAT1M", 2, Range, 1, kNoEnd},
    {'P', "SERIAT2M", 2, Range, 1, kNoEnd},
    // Fragments: "The mode is 1 in every call from the menu", and no other mode is defined;
    // it follows the two networks, and the two partitions where the line has them.
    {'C', "FRAGSL", 4, Choice, 1, 1},
    {'C', "FRAGNSL", 4, Choice, 1, 1},
    {'C', "FRAGSNL", 2, Choice, 1, 1},
    {'C', "FRAGNSNL", 2, Choice, 1, 1},
    // The relational constraint "first i as a byte": "method: 1 Minimum, 2 Maximum, 3
    // Average", "strategy: 1 Strict, 2 Leader, 3 Tolerant".
    {'C', "RELCONSTRAINT", 1, Choice, 1, 3},
    {'C', "RELCONSTRAINT", 2, Choice, 1, 3},
    // The table of partitions and vectors: "Partition and vector selection: 0 the current
    // object; 1 the objects whose numbers are in the current cluster; −1 every object of its
    // list. Kind: 1 partitions only, 2 vectors only, 0 both. Header style: 1 short names, 2
    // titles"; the byte-order mark "when the BOM flag is 1", any other logged as 0.
    {'C', "WTABCLUVEC", 0, Choice, -1, 1},
    {'C', "WTABCLUVEC", 1, Choice, 0, 2},
    {'C', "WTABCLUVEC", 2, Choice, 1, 2},
    {'C', "WTABCLUVEC", 4, ReadAs, 0, 0, "0"},
};

// The numbers of each line, from the first, that its row writes as objects.
constexpr LineObjects kObjects[] = {
    {'C', "ADDP", "C C2"},
    {'C', "BALANCE", "N C"},
    {'C', "BALANCE1M", "N C"},
    {'C', "BALANCE1P", "N C"},
    {'C', "BALANCE2M", "N C"},
    {'C', "BIN", "C"},
    {'C', "BINCLS", "C S"},
    {'C', "BLOCKMODEL1M", "N"},
    {'C', "BLOCKMODEL2M", "N"},
    {'C', "BOWTIE", "N"},
    {'C', "CAN", "C"},
    {'C', "CANDECR", "C"},
    {'C', "COLORE", "N P C"},
    {'C', "COLORN", "N P"},
    {'C', "COMP", "N"},
    {'C', "COMPPER", "N"},
    {'C', "CORE", "N"},
    {'C', "CORE2M", "N"},
    {'C', "CORE2MS", "N"},
    {'C', "COVERWITHP", "C C2"},
    {'C', "CRCNUM", "C"},
    {'C', "CRCTHRES", "C V"},
    {'C', "DEFAULTVERTPART", "N"},
    {'C', "DEGC", "N"},
    {'C', "DEP", "N"},
    {'C', "DIFFUS", "N V S"},
    {'C', "EXPANDID2PART", "P"},
    {'C', "EXPP", "C C2"},
    {'C', "EXPPEXT", "C C2 C3"},
    {'C', "EXTP", "C C2"},
    {'C', "FRAGSNL", "N N2"},
    {'C', "FUNCCOMPPARTPART", "C C"},
    {'C', "FUNCCOMPPARTPERM", "C P"},
    {'C', "FUNCCOMPPERMPART", "P C"},
    {'C', "FUNCCOMPPERMPERM", "P P"},
    {'C', "FUSECL", "C"},
    {'C', "FUSEP", "C C2"},
    {'C', "GENERATION", "N"},
    {'C', "GENLAYER", "N"},
    {'C', "GREEDY", "N C"},
    {'C', "HIEPAR", "H"},
    {'C', "HUBSAUTH", "N"},
    {'C', "IMPVERT", "N"},
    {'C', "INFLUENCE", "N C"},
    {'C', "INFO2CLU1", "C C2"},
    {'C', "INFO2CLU2", "C C2"},
    {'C', "INFOCLU1", "C N"},
    {'C', "INFPAR", "C"},
    {'C', "INFPARVEC", "C V"},
    {'C', "INTERSECTP", "C C2"},
    {'C', "ISLANDSLW1", "N"},
    {'C', "ISLANDSLW2", "N"},
    {'C', "ISLANDSVW1", "N V"},
    {'C', "ISLANDSVW2", "N V"},
    {'C', "LEADERC", "C N"},
    {'C', "MAKEIDPAR", "P"},
    {'C', "MAKEPERMPAR", "P"},
    {'C', "MAKETRUNCPAR", "V"},
    {'C', "MAKEVECPAR", "V"},
    {'C', "MAKEVECPARSTEP", "V"},
    {'C', "MATCHVERTEXLABELS", "N N2"},
    {'C', "MAXP", "C C2"},
    {'C', "MERGEP", "C C2 C3"},
    {'C', "MINP", "C C2"},
    {'C', "MODULARITY", "N"},
    {'C', "MODULARITYML", "N"},
    {'C', "MPAR", "S"},
    {'C', "NAMEC", "N"},
    {'C', "NEIG", "N"},
    {'C', "NEIS", "N S"},
    {'C', "ORBITS", "P"},
    {'C', "PCLIQUES", "N"},
    {'C', "PETRI", "N C"},
    {'C', "REFINE", "C N"},
    {'C', "REFLAY", "C N"},
    {'C', "REGEXPC", "N"},
    {'C', "RELCONSTRAINT", "N"},
    {'C', "REORPART", "C P"},
    {'C', "SELSINKS", "N"},
    {'C', "SELSOURCES", "N"},
    {'C', "SHAPEC", "N"},
    {'C', "TWOMODEC", "N"},
    {'C', "VALCORES", "N"},
    {'C', "VALCORET", "N V"},
    {'C', "VOSML", "N"},
    {'C', "VOSSINGLE", "N"},
    {'P', "BECKER", "N"},
    {'P', "CLUMPING1M", "N P"},
    {'P', "CLUMPING2M", "N P"},
    {'P', "FUNCCOMPPERMPERM", "P P"},
    {'P', "FUSEPERM", "P P"},
    {'P', "HIEPERM", "H"},
    {'P', "INVPERM", "P"},
    {'P', "MAKEVECPERM", "V"},
    {'P', "MIRRORPERM", "P"},
    {'P', "MKPERQVL", "C"},
    {'P', "MPER", "C"},
    {'P', "MVERTID", "C"},
    {'P', "NUMB", "N"},
    {'P', "NUMBCD", "N"},
    {'P', "PERADJQVL", "P C"},
    {'P', "RCM", "N"},
    {'P', "RENUMW", "N P"},
    {'P', "SERIAT1M", "N P"},
    {'P', "SERIAT2M", "N P"},
    {'P', "TOPSORT", "N"},
    {'P', "TSP", "N P"},
    // A prespecified run as it ran: after its size the grid and " [C2 C3 V1 V2]", the
    // objects of the constraints that were on (0 for one that was off).
    {'C', "BALANCE1M_PRE", "N C i i i i i i i C2 C3 V V2"},
    {'C', "BALANCE2M_PRE", "N C i i i i i i i C2 C3 V V2"},
};

}  // namespace

std::span<const LineValueRow> PartitionLineValueRows() { return kRows; }
std::span<const LineObjects> PartitionLineObjects() { return kObjects; }

}  // namespace omrex::test
