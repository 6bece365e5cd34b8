#include "ui/line_value_rows.h"

#include <sstream>
#include <string>

namespace omrex::test {
namespace {

// Being mended: the keywords whose replay still refuses values that their rows take
// ("letter keyword"). Each is taken out as its replay reads its values as its row says.
constexpr std::string_view kNotYetReadAsTheirRowsSay[] = {
    "N 2MODE1MODESIMPLE",
    "N ABSLINVAL",
    "N ABSSQRTLINVAL",
    "N ADDLABDESCNET",
    "N ADDLABDESCNET2",
    "N ADDLABNET",
    "N ADDLABNET2",
    "N ADDLINVAL",
    "N ADDMATRIXSCALAR",
    "N ASSORTDEG",
    "N CANONREL",
    "N CHRELNUMLAB",
    "N CLUSTVERT",
    "N CPM",
    "N CROSSINTERSECT",
    "N DEGRED",
    "N DEGREDCLS",
    "N DISS",
    "N DISSIMLINE",
    "N DISSVEC",
    "N DIVIDEMATRIXSCALAR",
    "N ERDREN",
    "N ETOADEC",
    "N ETOAINC",
    "N EXPLINVAL",
    "N EXT",
    "N EXT2M",
    "N EXTNETALL",
    "N EXTRND",
    "N EXTRNDS",
    "N EXTS",
    "N GLOBALKEYROUTE",
    "N GLOBALMAINPATH",
    "N GLOBALPATHCLUSTER",
    "N HIERNET",
    "N HIERNETUL",
    "N INFOMODULARITY",
    "N INFOMULNET",
    "N INFONET",
    "N INFOTEMPNET",
    "N INFOVOSQUALITY",
    "N INTERSECT",
    "N LNLINVAL",
    "N LOCALKEYROUTE",
    "N LOCALMAINPATHB",
    "N LOCALMAINPATHF",
    "N LOCALPATHCLUSTER",
    "N MAXCONSTLINVAL",
    "N MAXF1C",
    "N MAXMATRIXSCALAR",
    "N MINCONSTLINVAL",
    "N MINMATRIXSCALAR",
    "N MULLINVAL",
    "N MULMATRIXSCALAR",
    "N MULTEXTR",
    "N MULTIPLYNET",
    "N NCOPY",
    "N NETVECT",
    "N NORM12",
    "N NORMAXLINVAL",
    "N NORSUMLINVAL",
    "N PART2MODENET",
    "N PATHFINDER",
    "N POWERLINVAL",
    "N PUTCOORD",
    "N PUTLOOPSA",
    "N PUTLOOPSE",
    "N RANKARCS",
    "N RECODEN",
    "N REMBETWCLU",
    "N REMBTW2CLUA",
    "N REMBTW2CLUE",
    "N REMLINCLU",
    "N REMLINCLUVHIGHER",
    "N REMLINCLUVLOWER",
    "N REMLININT",
    "N REMLINVALVERT",
    "N REMVERT",
    "N RINGS3",
    "N RINGS4",
    "N RNDNF",
    "N RNDNFF",
    "N RNDNFS",
    "N RNDNP",
    "N RNDNS",
    "N SCALEF",
    "N SETLINEVAL1",
    "N SETLINEVALSIGNED1",
    "N SHPA1C",
    "N SHR",
    "N SHRCOORC",
    "N SHRID",
    "N SMALLWORLD",
    "N SUBTRACTMATRIXSCALAR",
    "N TIMEALLXXXXXX",
    "N TIMEDIFXXXXXX",
    "N TRIADS",
    "N TRUNCLINVAL",
    "N VERTCLUST",
    "N WN",
    "N WNAPPEND",
    "N WTABNET",
    "C BALANCE",
    "C BALANCE1M",
    "C BALANCE1M_PRE",
    "C BALANCE1P",
    "C BALANCE2M",
    "C BALANCE2M_PRE",
    "C BIN",
    "C BLOCKMODEL1M",
    "C BLOCKMODEL2M",
    "C CAN",
    "C COMP",
    "C EXPANDID2PART",
    "C EXPPEXT",
    "C EXTP",
    "C FRAGSNL",
    "C HUBSAUTH",
    "C IMPVERT",
    "C INFOCLU1",
    "C ISLANDSLW1",
    "C ISLANDSLW2",
    "C ISLANDSVW1",
    "C ISLANDSVW2",
    "C MAKEPERMPAR",
    "C MAKEVECPARSTEP",
    "C MODULARITY",
    "C MODULARITYML",
    "C NEIG",
    "C NEIS",
    "C PCLIQUES",
    "C RANDOMC",
    "C RANDOMC2M",
    "C RELCONSTRAINT",
    "C VALCORES",
    "C VOSML",
    "C VOSSINGLE",
    "C WTABCLUVEC",
    "P INFOPERM",
    "P INFOVERTEXID",
    "P MKPERQVL",
    "P NUMB",
    "P RCM",
    "P RNDP2M",
    "P SERIAT1M",
    "P SERIAT2M",
    "V CITSPC",
    "V CITSPLC",
    "V CITSPNP",
    "V EXTV",
    "V GETCOORD",
    "V INFOVEC1",
    "V ITHSCALAR",
    "V PCORE",
    "V POWER1VEC",
    "V PROBFLOW",
    "V WTABCLUVEC",
    "V WV",
    "S CLSADJ",
    "S EMPTYCLS",
    "S INFOCLS",
    "S MCLS",
    "S RANDOMCLS",
    "H CHTYPE",
    "H CRCHIER",
    "H HIERCL",
    "H HIERDENDRO",
    "H INFOHIE",
    "H MHIEDN",
    "H MHIEUP",
    "E CHRNUMA",
    "E CHRNUME",
    "E EIGEN",
    "E FISHEYECART",
    "E FISHEYEPOLAR",
    "E JPEG",
    "E MAGE",
    "E MDS2D",
    "E MDS3D",
    "E RESIZECLUSTER",
    "E RESIZELAYOUT",
    "E ROT3D",
    "E TRANSLATELAYOUT",
};

// Being mended: a line given one of these values ("*": any) reads or writes past the end of
// an array (the sanitizers end the walk there), or runs and logs another value in its place.
struct Fault {
  char letter;
  std::string_view keyword;
  int field;
  std::string_view value;
};
constexpr Fault kFaultsBeingMended[] = {
    // The last value of the two-mode balance: blocks indexed below their start.
    {'C', "BALANCE2M", 7, "257"},
    // The repetitions of a blockmodel run: a negative count runs, and is logged, as 1.
    {'C', "BLOCKMODEL1M", 2, "-1"},
    {'C', "BLOCKMODEL2M", 2, "-1"},
};

constexpr LineValueRow kObjectRow = {'?', "", -1, FieldRule::Object};

bool PlaceholderIsObject(std::string_view numbers, int field) {
  std::istringstream words{std::string(numbers)};
  std::string word;
  for (int i = 0; i <= field; ++i)
    if (!(words >> word)) return false;
  return word != "i";
}

}  // namespace

bool FieldRows::Has(FieldRule rule) const { return Find(rule) != nullptr; }

const LineValueRow* FieldRows::Find(FieldRule rule) const {
  for (int i = 0; i < count; ++i)
    if (rows[i]->rule == rule) return rows[i];
  return nullptr;
}

FieldRows RowsOfField(char letter, std::string_view lineKeyword, std::string_view recordKeyword,
                      int field) {
  FieldRows found;
  for (const auto group : {NetworkLineValueRows(), PartitionLineValueRows(), VectorLineValueRows(),
                           OtherLineValueRows(), DrawingLineValueRows()})
    for (const LineValueRow& row : group) {
      if (row.letter != letter || (row.keyword != lineKeyword && row.keyword != recordKeyword))
        continue;
      if (row.field != field && row.field != -1) continue;
      if (found.count < 4) found.rows[found.count++] = &row;
    }
  for (const auto group : {NetworkLineObjects(), PartitionLineObjects(), VectorLineObjects(),
                           OtherLineObjects(), DrawingLineObjects()})
    for (const LineObjects& objects : group)
      if (objects.letter == letter &&
          (objects.keyword == lineKeyword || objects.keyword == recordKeyword) &&
          PlaceholderIsObject(objects.numbers, field) && found.count < 4)
        found.rows[found.count++] = &kObjectRow;
  return found;
}

bool NotYetReadAsItsRowSays(char letter, std::string_view keyword) {
  const std::string named = std::string(1, letter) + " " + std::string(keyword);
  for (std::string_view k : kNotYetReadAsTheirRowsSay)
    if (k == named) return true;
  return false;
}

bool FaultsBeingMended(char letter, std::string_view keyword, int field, std::string_view value) {
  for (const Fault& c : kFaultsBeingMended)
    if (c.letter == letter && c.keyword == keyword && c.field == field &&
        (c.value == value || c.value == "*"))
      return true;
  return false;
}

}  // namespace omrex::test
