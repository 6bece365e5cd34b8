#include "model/formats/format_gedcom.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

namespace {

constexpr int64_t kNoYear = MissingValue - 1;
constexpr int64_t kNumberLimit = 999999999999999;
constexpr int64_t kProgressLines = 1000000;

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One GEDCOM line split into its parts.
struct GedcomLine {
  std::string_view afterLevel;  // the line after the level number
  std::string_view second;      // the tag, or the identifier of a record
  std::string_view rest;        // the line after the second token, leading blanks skipped
  std::string_view value;       // the first token of rest (a record's type)
  bool record = false;          // the second token begins with "@"
};

GedcomLine SplitGedcomLine(std::string_view line) {
  GedcomLine g;
  size_t pos = 1;
  std::string_view level;
  NextToken(line, pos, level);
  g.afterLevel = line.substr(std::min(pos - 1, line.size()));
  NextToken(line, pos, g.second);
  size_t k = std::min(pos - 1, line.size());
  while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
  g.rest = line.substr(k);
  size_t q = pos;
  NextToken(line, q, g.value);
  g.record = !g.second.empty() && g.second[0] == '@';
  return g;
}

// Record identifiers by their full text.
using IdMap = std::unordered_map<std::string, int32_t, TextHash, std::equal_to<>>;

int32_t Lookup(const IdMap& map, std::string_view id) {
  auto it = map.find(id);
  return it == map.end() ? 0 : it->second;
}

// The lines of the file, with one line of look-back: a line read ahead (after BIRT, DEAT,
// MARR or ASSO) that is not the expected one is examined as the next line.
class GedcomLines {
 public:
  GedcomLines(NetworkReadState& st, bool counted) : st_(st), counted_(counted) {}

  bool next(std::string_view& line) {
    if (held_) {
      held_ = false;
      line = heldLine_;
      return true;
    }
    if (!counted_) return st_.File->getLine(line);
    if (!ReadNetworkLine(st_)) return false;
    if (st_.LineCount % kProgressLines == 0) ReportReadProgress(st_);
    line = st_.Line;
    return true;
  }
  void giveBack(std::string_view line) {
    held_ = true;
    heldLine_ = line;
  }
  // The number of the line returned last (the held line while one is held).
  int64_t lineNumber() const { return st_.File->lineNumber(); }

  // The year of the next line when its tag is DATE; otherwise that line is held back.
  int64_t yearOnNextLine() {
    std::string_view line;
    if (!next(line)) return kNoYear;
    if (SplitGedcomLine(line).second == "DATE") return ParseGedcomYear(line);
    giveBack(line);
    return kNoYear;
  }

 private:
  NetworkReadState& st_;
  bool counted_;
  bool held_ = false;
  std::string_view heldLine_;
};

inline bool IsYear(int64_t y) { return y < kNoYear; }

// A person's name: the rest of the NAME line, unescaped unless the file has the mark, with
// double quotes replaced by "-".
std::string PersonName(const NetworkReadState& st, std::string_view rest) {
  std::string name = FileText(st, rest);
  std::replace(name.begin(), name.end(), '"', '-');
  return name;
}

bool Contains(const ostalop& description, std::string_view word) {
  return description && description->find(word) != std::string::npos;
}

// The objects a reading adds besides its network, made once the file has been read.
// Where the tags of an individual's record go: the vertex's shape by sex, and the years of
// birth and death of vertex v.
struct PersonTargets {
  const ostalop& male;
  const ostalop& female;
  std::vector<double>& births;
  std::vector<double>& deaths;
  int32_t v;
};

// One tag line of an individual's record (NAME, SEX, BIRT, DEAT) applied to its vertex.
void ReadPersonTag(const NetworkReadState& st, GedcomLines& in, const GedcomLine& g, datav* vertex,
                   const PersonTargets& t) {
  if (g.second == "NAME") {
    vertex->id = PersonName(st, g.rest);
  } else if (g.second == "SEX") {
    vertex->opis = g.value == "F" ? t.female : t.male;
  } else if (g.second == "BIRT" || g.second == "DEAT") {
    const int64_t year = in.yearOnNextLine();
    if (IsYear(year)) (g.second == "BIRT" ? t.births : t.deaths)[t.v] = static_cast<double>(year);
  }
}

struct MadeVector {
  std::vector<double> values;
  std::string title;  // e.g. "Year of Birth in N"
};
struct MadePartition {
  std::vector<int32_t> values;
  std::string title;
};

// Appends the vectors and then the partitions (each list in order), labelled; on running
// out of memory the objects made so far are disposed again.
void MakeObjects(const net1* N, std::vector<MadeVector>& vectors,
                 std::vector<MadePartition>& partitions) {
  std::vector<kazvec> madeVectors;
  std::vector<kazclu> madePartitions;
  try {
    for (MadeVector& m : vectors) {
      kazvec v = NewVector(VectorList, CurrentVector, N->dimen);
      madeVectors.push_back(v);
      v->p.swap(m.values);
      v->vsebina = ObjectLabel(v->oznaka_tabele, m.title + IntStr(N->oznaka_tabele), N->dimen);
    }
    for (MadePartition& m : partitions) {
      kazclu c = NewPartition(PartitionList, CurrentPartition, N->dimen, true);
      madePartitions.push_back(c);
      c->p.swap(m.values);
      c->vsebina = ObjectLabel(c->oznaka_tabele, m.title + IntStr(N->oznaka_tabele), N->dimen);
    }
  } catch (...) {
    for (auto it = madePartitions.rbegin(); it != madePartitions.rend(); ++it) {
      kazclu c = *it;
      DisposePartition(PartitionList, c, "partition ", DisposeReport::No, GiveBack::Yes);
    }
    for (auto it = madeVectors.rbegin(); it != madeVectors.rend(); ++it) {
      kazvec v = *it;
      DisposeVector(VectorList, v, DisposeReport::No, GiveBack::Yes);
    }
    throw;
  }
}

std::vector<double> MissingValues(int32_t n) {
  return std::vector<double>(static_cast<size_t>(n) + 1, static_cast<double>(MissingValue));
}

bool NeedsStandaloneFile(NetworkReadState& st) {
  if (st.Standalone) return true;
  // The readings go over the file more than once.
  FailNetworkRead(st, "I do not understand that format!");
  return false;
}

// ---------------------------------------------------------------- detection

bool BipartiteReading() { return Options().GedcomPgraph && Options().BipartitePgraph; }
bool PgraphReading() { return Options().GedcomPgraph && !Options().BipartitePgraph; }

void ScanGedcom(NetworkReadState& st) {
  const bool bipartite = BipartiteReading();
  int64_t individuals = 0, families = 0;
  std::string_view line;
  while (st.File->getLine(line)) {
    if (++st.LineCount % kProgressLines == 0) ReportReadProgress(st);
    const GedcomLine g = SplitGedcomLine(line);
    if (!g.record) continue;
    if (g.value == "INDI")
      ++individuals;
    else if (g.value == "FAM" && bipartite)
      ++families;
  }
  ReportLine(Int64StrW(individuals, 10) + " records about individuals.");
  const int64_t n = individuals + families;
  st.Dimension = n > MissingValue ? MissingValue : static_cast<int32_t>(n);
  st.FirstModeSize = 0;
}

// ---------------------------------------------------------------- Ore graph

// The individual records: their vertices, and the bound of the identifier numbers.
struct Individuals {
  IdMap vertices;  // in file order (a repeated identifier names its last record)
  int32_t count = 0;
  int64_t bound = 1;  // the largest number of an individual's identifier, plus 1
};

// The first `limit` individual records numbered in file order; the bound from all of them.
Individuals NumberIndividuals(NetworkReadState& st, int32_t limit) {
  Individuals r;
  GedcomLines in(st, false);
  std::string_view line;
  while (in.next(line)) {
    const GedcomLine g = SplitGedcomLine(line);
    if (!g.record || g.value != "INDI") continue;
    r.bound = std::max(r.bound, GedcomNumber(g.afterLevel, 0) + 1);
    if (r.count < limit) r.vertices.insert_or_assign(std::string(g.second), ++r.count);
  }
  st.File->rewind();
  return r;
}

// A family record or a link whose identifier's number lies above the bound of the
// individuals' numbers names no one the file holds: "Error, value too big!" and the line,
// and the read fails (true).
bool NumberAboveBound(NetworkReadState& st, const GedcomLine& g, int64_t bound,
                      std::string_view line) {
  if (GedcomNumber(g.afterLevel, 0) <= bound) return false;
  FailNetworkLine(st, {"Error, value too big!"}, line);
  return true;
}

void ReadGedcomOre(NetworkReadState& st) {
  if (!NeedsStandaloneFile(st)) return;
  const OptionsModel& o = Options();
  kaz N = st.Network;
  const int32_t n = N->dimen;
  const bool separate = o.OreMaleFemaleRelations;
  N->mulnet = separate ? RelationLabelMap{{1, "Father"}, {2, "Mother"}, {3, "Spouse"}}
                       : RelationLabelMap{{1, "Parent"}, {3, "Spouse"}};
  if (o.OreGodparentRelation) {
    if (separate)
      N->mulnet.insert({{4, "Godfather"}, {5, "Godmother"}});
    else
      N->mulnet.emplace(4, "Godparent");
  }
  const ostalop male = std::make_shared<std::string>(" triangle");
  const ostalop female = std::make_shared<std::string>(" ellipse");

  const Individuals numbered = NumberIndividuals(st, n);
  const IdMap& individuals = numbered.vertices;
  const int64_t bound = numbered.bound;
  std::vector<double> indiNumbers = MissingValues(n), births = MissingValues(n),
                      marriages = MissingValues(n), deaths = MissingValues(n);
  std::vector<int32_t> brothers(static_cast<size_t>(n) + 1, 0);

  auto parentArc = [&](int32_t parent, int32_t child, bool mother) {
    const int32_t relation = separate && mother ? 2 : 1;
    const std::string_view label = !separate ? "" : mother ? " p Dots " : " p Solid ";
    AddLine(N, LineSpec{.from = parent,
                        .to = child,
                        .mark = 1,
                        .relation = relation,
                        .value = static_cast<double>(relation),
                        .labelText = label});
  };
  auto spouseEdge = [&](int32_t husband, int32_t wife) {
    AddLine(N, LineSpec{.from = husband,
                        .to = wife,
                        .mark = 1,
                        .relation = 3,
                        .value = 3.0,
                        .edge = true,
                        .labelText = separate ? " k1 -4 p Solid " : " k1 -4"});
  };

  enum class Mode { None, Individual, Family } mode = Mode::None;
  int32_t index = 0, current = 0, husband = 0, wife = 0, child = 0;
  int64_t family = 0;
  st.LineCount = 0;
  GedcomLines in(st, true);
  std::string_view line;
  while (in.next(line)) {
    const GedcomLine g = SplitGedcomLine(line);
    if (g.record) {
      if (g.value == "INDI") {
        mode = Mode::Individual;
        current = index < n ? ++index : 0;
        if (current) indiNumbers[current] = static_cast<double>(GedcomNumber(g.afterLevel, n));
      } else if (g.value == "FAM") {
        if (NumberAboveBound(st, g, bound, line)) return;
        mode = Mode::Family;
        husband = wife = child = 0;
        family = GedcomNumber(g.afterLevel, n);
      } else {
        mode = Mode::None;
      }
      continue;
    }
    if (mode == Mode::Individual && current) {
      ReadPersonTag(st, in, g, N->vd[current], PersonTargets{male, female, births, deaths, current});
    } else if (mode == Mode::Family) {
      const bool link = g.second == "HUSB" || g.second == "WIFE" || g.second == "CHIL";
      if (link && NumberAboveBound(st, g, bound, line)) return;
      if (g.second == "HUSB") {
        husband = Lookup(individuals, g.value);
        if (husband && wife) spouseEdge(husband, wife);
        if (husband && child) parentArc(husband, child, false);
      } else if (g.second == "WIFE") {
        wife = Lookup(individuals, g.value);
        if (wife && husband) spouseEdge(husband, wife);
        if (wife && child) parentArc(wife, child, true);
      } else if (g.second == "CHIL") {
        child = Lookup(individuals, g.value);
        if (child) {
          if (husband) parentArc(husband, child, false);
          if (wife) parentArc(wife, child, true);
          brothers[child] = static_cast<int32_t>(std::min<int64_t>(family, MissingValue));
        }
      } else if (g.second == "MARR") {
        const int64_t year = in.yearOnNextLine();
        if (IsYear(year)) {
          if (husband) marriages[husband] = static_cast<double>(year);
          if (wife) marriages[wife] = static_cast<double>(year);
        }
      }
    }
  }

  if (o.OreGodparentRelation) {
    // Godparents: "ASSO" followed by "TYPE INDI" in an individual's record gives an arc
    // to the associate, in the godmother relation when the associate is a woman.
    st.File->rewind();
    GedcomLines again(st, false);
    index = current = 0;
    mode = Mode::None;
    while (again.next(line)) {
      const GedcomLine g = SplitGedcomLine(line);
      if (g.record) {
        mode = g.value == "INDI" ? Mode::Individual : Mode::None;
        if (mode == Mode::Individual) current = index < n ? ++index : 0;
        continue;
      }
      if (mode != Mode::Individual || g.second != "ASSO") continue;
      if (NumberAboveBound(st, g, bound, line)) return;
      const int32_t associate = Lookup(individuals, g.value);
      std::string_view next;
      if (!again.next(next)) break;
      const GedcomLine t = SplitGedcomLine(next);
      if (t.second != "TYPE") {
        again.giveBack(next);
        continue;
      }
      if (t.value != "INDI" || !current || !associate) continue;
      const int32_t relation = separate && Contains(N->vd[associate]->opis, "ellipse") ? 5 : 4;
      AddLine(N, LineSpec{.from = current,
                          .to = associate,
                          .mark = 1,
                          .relation = relation,
                          .value = static_cast<double>(relation)});
    }
  }

  std::vector<int32_t> gender(static_cast<size_t>(n) + 1, 0);
  for (int32_t v = 1; v <= n; ++v) gender[v] = Contains(N->vd[v]->opis, "ellipse") ? 2 : 1;
  std::vector<MadeVector> vectors;
  vectors.push_back({std::move(indiNumbers), "INDI Numbers in N"});
  vectors.push_back({std::move(births), "Year of Birth in N"});
  vectors.push_back({std::move(marriages), "Year of Marriage in N"});
  vectors.push_back({std::move(deaths), "Year of Death in N"});
  std::vector<MadePartition> partitions;
  partitions.push_back({std::move(brothers), "Brothers/sisters partition of N"});
  partitions.push_back({std::move(gender), "Gender partition of N"});
  MakeObjects(N, vectors, partitions);
  st.EndOfNetwork = true;
}

// ---------------------------------------------------------------- p-graph

// The arc from a person's vertex to a family vertex: son or husband links " p Solid " in
// relation 1, daughter or wife links " p Dots " in relation 2, with the person's name when
// PgraphLabels is on (such labels are not shared).
void PersonArc(kaz N, int32_t from, int32_t to, bool female, const std::string& name) {
  const bool labels = Options().PgraphLabels;
  std::string label = female ? " p Dots " : " p Solid ";
  if (labels) label += " l \"" + name + "\"";
  const int32_t relation = female ? 2 : 1;
  AddLine(N, LineSpec{.from = from,
                      .to = to,
                      .mark = labels ? -1 : 1,
                      .relation = relation,
                      .value = static_cast<double>(relation),
                      .labelText = label});
}

// True when the digits of a family identifier are followed by something other than its
// closing "@" (F1a, F1_2).
bool FamilyIdentifierIsNoInteger(std::string_view id) {
  size_t k = 0;
  while (k < id.size() && !IsDigit(id[k])) ++k;
  if (k == id.size()) return false;
  while (k < id.size() && IsDigit(id[k])) ++k;
  return k == id.size() || id[k] != '@';
}

// Pass 1 of a p-graph: the unmarried individuals (no FAMS line) and the families, in file
// order, and the counts the reader reports.
struct PgraphCensus {
  IdMap families;
  std::vector<int64_t> familyNumbers{0};  // digits of each family's identifier, by family
  std::vector<int32_t> unmarried;         // record numbers of unmarried individuals
  int32_t records = 0;
  int64_t couples = 0, multiple = 0;
};

// False (the read failed with its message) when a family's identifier is no integer.
bool TakePgraphCensus(NetworkReadState& st, PgraphCensus& c) {
  enum class Mode { None, Individual, Family } mode = Mode::None;
  bool married = false, husband = false, wife = false;
  st.LineCount = 0;
  GedcomLines in(st, true);
  std::string_view line;
  auto endRecord = [&] {
    if (mode == Mode::Individual && !married) c.unmarried.push_back(c.records);
  };
  while (in.next(line)) {
    const GedcomLine g = SplitGedcomLine(line);
    if (g.record) {
      endRecord();
      if (g.value == "INDI") {
        mode = Mode::Individual;
        married = false;
        ++c.records;
      } else if (g.value == "FAM") {
        mode = Mode::Family;
        husband = wife = false;
        if (FamilyIdentifierIsNoInteger(g.second)) {
          FailNetworkRead(st, "Family identifiers must be single integers! Genealogy could be wrong!");
          return false;
        }
        c.familyNumbers.push_back(GedcomNumber(g.second, 0));
        c.families.insert_or_assign(std::string(g.second), static_cast<int32_t>(c.familyNumbers.size() - 1));
      } else {
        mode = Mode::None;
      }
      continue;
    }
    if (mode == Mode::Individual && g.second == "FAMS") {
      if (married) ++c.multiple;
      married = true;
    } else if (mode == Mode::Family && (g.second == "HUSB" || g.second == "WIFE")) {
      const bool before = husband && wife;
      (g.second == "HUSB" ? husband : wife) = true;
      if (!before && husband && wife) ++c.couples;
    }
  }
  endRecord();
  return true;
}

// The vectors of a p-graph, each a missing value at every vertex until its records fill it.
enum PgraphSlot {
  BirthMen,
  BirthWomen,
  Marriage,
  DeathMen,
  DeathWomen,
  IndiMen,
  IndiWomen,
  FamcMen,
  FamcWomen,
  Fams,
  PgraphSlotCount
};

std::vector<MadeVector> PgraphVectors(int32_t n) {
  static const char* const kTitles[PgraphSlotCount] = {
      "Year of Birth of Men in N", "Year of Birth of Women in N", "Year of Marriage in N",
      "Year of Death of Men in N", "Year of Death of Women in N", "INDI Number of Men in N",
      "INDI Number of Women in N", "FAMC Number of Men in N",     "FAMC Number of Women in N",
      "FAMS Number in N"};
  std::vector<MadeVector> vectors(PgraphSlotCount);
  for (int s = 0; s < PgraphSlotCount; ++s) {
    vectors[s].values = MissingValues(n);
    vectors[s].title = kTitles[s];
  }
  return vectors;
}

// Pass 2 of a p-graph: the content of each individual record goes to its vertex, or to
// the vertices of its families when it is married; the vertices of families take the
// names of the spouses and the year of marriage; an arc runs from each of a person's
// vertices to the family of the parents.
class PgraphRecords {
 public:
  PgraphRecords(NetworkReadState& st, kaz N, const PgraphCensus& c, std::vector<MadeVector>& vectors)
      : st_(st), N_(N), c_(c), vectors_(vectors), U_(static_cast<int32_t>(c.unmarried.size())), n_(N->dimen),
        unmarriedVertex_(static_cast<size_t>(c.records) + 1, 0), named_(static_cast<size_t>(n_) + 1, false),
        in_(st, true) {
    for (int32_t k = 0; k < U_; ++k) unmarriedVertex_[c.unmarried[k]] = k + 1;
  }

  void Read() {
    st_.File->rewind();
    std::string_view line;
    while (in_.next(line)) {
      const GedcomLine g = SplitGedcomLine(line);
      if (g.record)
        BeginRecord(g);
      else if (mode_ == Mode::Individual && !person_.ignoreRest)
        IndividualLine(g);
      else if (mode_ == Mode::Family && g.second == "MARR")
        MarriageLine();
    }
    Complete();
  }

 private:
  struct Person {
    bool active = false;
    int32_t record = 0;
    bool female = false;
    bool ignoreRest = false;
    std::string name;
    int64_t birth = kNoYear, death = kNoYear;
    int64_t famc = MissingValue, number = MissingValue;
    std::vector<int32_t> spouseFamilies, parentFamilies;  // vertices
  };
  enum class Mode { None, Individual, Family };

  void Put(PgraphSlot slot, int32_t v, int64_t x) {
    vectors_[slot].values[static_cast<size_t>(v)] = static_cast<double>(x);
  }

  // The person read ends: its values go to its vertices, its arcs to its parents' family.
  void Complete() {
    if (!person_.active) return;
    std::vector<int32_t> targets;
    if (const int32_t v = unmarriedVertex_[person_.record])
      targets.push_back(v);
    else
      targets = person_.spouseFamilies;
    const bool f = person_.female;
    for (int32_t t : targets) {
      if (IsYear(person_.birth)) Put(f ? BirthWomen : BirthMen, t, person_.birth);
      if (IsYear(person_.death)) Put(f ? DeathWomen : DeathMen, t, person_.death);
      Put(f ? FamcWomen : FamcMen, t, person_.famc);
      Put(f ? IndiWomen : IndiMen, t, person_.number);
      if (t > U_) {
        const int64_t number = c_.familyNumbers[static_cast<size_t>(t - U_)];
        Put(Fams, t, number ? number : n_);
      }
    }
    for (int32_t family : person_.parentFamilies)
      for (int32_t t : targets) PersonArc(N_, t, family, f, person_.name);
    person_ = Person();
  }

  void BeginRecord(const GedcomLine& g) {
    Complete();
    if (g.value == "INDI") {
      mode_ = Mode::Individual;
      person_.active = true;
      person_.record = ++record_;
      person_.number = GedcomNumber(g.afterLevel, n_);
    } else if (g.value == "FAM") {
      mode_ = Mode::Family;
      familyVertex_ = U_ + ++familyIndex_;
    } else {
      mode_ = Mode::None;
    }
  }

  // The vertex of the family a line names; 0 (with a report line, and the rest of the
  // person ignored) when no family has that identifier.
  int32_t FamilyOf(const GedcomLine& g, const char* use) {
    const int32_t k = Lookup(c_.families, g.value);
    if (k) return U_ + k;
    ReportLine("Family with ID " + Int64Str(GedcomNumber(g.rest, n_)) + use + Int64StrW(in_.lineNumber(), 10) +
               ".");
    person_.ignoreRest = true;
    return 0;
  }

  void IndividualLine(const GedcomLine& g) {
    if (g.second == "NAME") {
      person_.name = PersonName(st_, g.rest);
      if (const int32_t v = unmarriedVertex_[person_.record]) N_->vd[v]->id = person_.name;
    } else if (g.second == "SEX") {
      person_.female = g.value == "F";
    } else if (g.second == "FAMS") {
      const int32_t f = FamilyOf(g, " not defined. Used as FAMS in GEDCOM file, line ");
      if (!f) return;
      std::string& label = N_->vd[f]->id;
      if (!named_[f])
        label = person_.name;
      else if (person_.female)
        label += " & " + person_.name;
      else
        label = person_.name + " & " + label;
      named_[f] = true;
      person_.spouseFamilies.push_back(f);
    } else if (g.second == "FAMC") {
      const int32_t f = FamilyOf(g, " not defined. Used as FAMC in GEDCOM file, line ");
      if (!f) return;
      person_.parentFamilies.push_back(f);
      person_.famc = GedcomNumber(g.rest, n_);
    } else if (g.second == "BIRT") {
      person_.birth = in_.yearOnNextLine();
    } else if (g.second == "DEAT") {
      person_.death = in_.yearOnNextLine();
    }
  }

  void MarriageLine() {
    const int64_t year = in_.yearOnNextLine();
    if (IsYear(year) && familyVertex_ <= n_) Put(Marriage, familyVertex_, year);
  }

  NetworkReadState& st_;
  kaz N_;
  const PgraphCensus& c_;
  std::vector<MadeVector>& vectors_;
  const int32_t U_, n_;  // unmarried individuals (the first vertices), all vertices
  std::vector<int32_t> unmarriedVertex_;  // [record]: the vertex of an unmarried individual
  std::vector<bool> named_;               // [vertex]: a family vertex that has a spouse's name
  GedcomLines in_;
  Mode mode_ = Mode::None;
  int32_t record_ = 0, familyVertex_ = 0, familyIndex_ = 0;
  Person person_;
};

void ReadGedcomPgraph(NetworkReadState& st) {
  if (!NeedsStandaloneFile(st)) return;
  const int32_t detected = st.Dimension;
  PgraphCensus census;
  if (!TakePgraphCensus(st, census)) return;
  ReportLine(Int64StrW(detected - 2 * census.couples + census.multiple, 10) + " individuals.");
  ReportLine(Int64StrW(census.couples, 10) + " families.");
  ReportLine(Int64StrW(census.multiple, 10) + " multiple marriages.");

  const int64_t unmarriedCount = static_cast<int64_t>(census.unmarried.size());
  const int64_t familyCount = static_cast<int64_t>(census.familyNumbers.size()) - 1;
  if (unmarriedCount + familyCount < 1 || unmarriedCount + familyCount > MissingValue - 2) {
    FailNetworkRead(st, "Error: Dimension does not match!");
    return;
  }
  const int32_t n = static_cast<int32_t>(unmarriedCount + familyCount);
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  st.Network = N;
  N->mulnet = {{1, "Son"}, {2, "Daughter"}};
  std::vector<MadeVector> vectors = PgraphVectors(n);
  PgraphRecords(st, N, census, vectors).Read();
  std::vector<MadePartition> none;
  MakeObjects(N, vectors, none);
  st.EndOfNetwork = true;
}

// ---------------------------------------------------------------- bipartite p-graph

void ReadGedcomBipartitePgraph(NetworkReadState& st) {
  if (!NeedsStandaloneFile(st)) return;
  kaz N = st.Network;
  const int32_t n = N->dimen;
  N->mulnet = {{1, "Son"}, {2, "Daughter"}};

  // Individuals first, then families, each in file order.
  const Individuals numbered = NumberIndividuals(st, n);
  const IdMap& individuals = numbered.vertices;
  const int32_t I = numbered.count;
  const ostalop male = std::make_shared<std::string>(" triangle");
  const ostalop female = std::make_shared<std::string>(" ellipse");
  const ostalop box = std::make_shared<std::string>(" box");
  for (int32_t v = I + 1; v <= n; ++v) {
    N->vd[v]->id = " & ";
    N->vd[v]->opis = box;
  }
  std::vector<double> births = MissingValues(n), marriages = MissingValues(n),
                      deaths = MissingValues(n);

  enum class Mode { None, Individual, Family } mode = Mode::None;
  int32_t current = 0, record = 0, family = 0, familyIndex = 0;
  bool memberNamed = false;
  st.LineCount = 0;
  GedcomLines in(st, true);
  std::string_view line;
  while (in.next(line)) {
    const GedcomLine g = SplitGedcomLine(line);
    if (g.record) {
      if (g.value == "INDI") {
        mode = Mode::Individual;
        current = record < I ? ++record : 0;
      } else if (g.value == "FAM") {
        mode = Mode::Family;
        ++familyIndex;
        family = I + familyIndex <= n ? I + familyIndex : 0;
        memberNamed = false;
      } else {
        mode = Mode::None;
      }
      continue;
    }
    if (mode == Mode::Individual && current) {
      ReadPersonTag(st, in, g, N->vd[current], PersonTargets{male, female, births, deaths, current});
    } else if (mode == Mode::Family && family) {
      const bool link = g.second == "HUSB" || g.second == "WIFE" || g.second == "CHIL";
      if (link && NumberAboveBound(st, g, numbered.bound, line)) return;
      if (g.second == "HUSB" || g.second == "WIFE") {
        const int32_t p = Lookup(individuals, g.value);
        if (!p) continue;
        memberNamed = true;
        const std::string& name = N->vd[p]->id;
        std::string& label = N->vd[family]->id;
        if (g.second == "HUSB") {
          label = name + label;
          PersonArc(N, family, p, false, name);
        } else {
          label += name;
          PersonArc(N, family, p, true, name);
        }
      } else if (g.second == "CHIL") {
        const int32_t c = Lookup(individuals, g.value);
        if (!c) continue;
        memberNamed = true;
        PersonArc(N, c, family, N->vd[c]->opis != male, N->vd[c]->id);
      } else if (g.second == "MARR") {
        const int64_t year = in.yearOnNextLine();
        if (IsYear(year) && memberNamed) marriages[family] = static_cast<double>(year);
      }
    }
  }

  std::vector<MadeVector> vectors;
  vectors.push_back({std::move(births), "Year of Birth in N"});
  vectors.push_back({std::move(marriages), "Year of Marriage in N"});
  vectors.push_back({std::move(deaths), "Year of Death in N"});
  std::vector<MadePartition> none;
  MakeObjects(N, vectors, none);
  st.EndOfNetwork = true;
}

void ReadGedcom(NetworkReadState& st) {
  if (!Options().GedcomPgraph)
    ReadGedcomOre(st);
  else if (Options().BipartitePgraph)
    ReadGedcomBipartitePgraph(st);
  else
    ReadGedcomPgraph(st);
}

// ---------------------------------------------------------------- writer

std::string IndividualId(int32_t v) { return "@I" + IntStr(v) + "@"; }
std::string FamilyId(int64_t f) { return "@F" + Int64Str(f) + "@"; }

uint64_t PairKey(int32_t a, int32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(static_cast<uint32_t>(a)) << 32) | static_cast<uint32_t>(b);
}

bool IsFemale(const net1& N, int32_t v) {
  const datav* d = static_cast<size_t>(v) < N.vd.size() ? N.vd[static_cast<size_t>(v)] : nullptr;
  return d && Contains(d->opis, "ellipse");
}

}  // namespace

int64_t GedcomNumber(std::string_view text, int64_t dflt) {
  size_t k = 0;
  while (k < text.size() && !IsDigit(text[k])) ++k;
  if (k == text.size()) return dflt;
  int64_t value = 0;
  for (; k < text.size() && IsDigit(text[k]); ++k)
    value = std::min<int64_t>(value * 10 + (text[k] - '0'), kNumberLimit);
  return value == 0 ? dflt : value;
}

int64_t ParseGedcomYear(std::string_view line) {
  constexpr size_t kFrom = 6;  // the run must lie after the sixth character
  size_t end = line.size();
  while (end > kFrom && !IsDigit(line[end - 1])) --end;
  if (end <= kFrom) return kNoYear;
  size_t start = end;
  while (start > kFrom && IsDigit(line[start - 1])) --start;
  int64_t year = 0;
  for (size_t k = start; k < end; ++k)
    year = std::min<int64_t>(year * 10 + (line[k] - '0'), kNumberLimit);
  if (line[start - 1] == '-' && !IsDigit(line[start - 2])) year = -year;
  if (year >= 1 && year <= 19)
    year *= 100;
  else if (year >= 20 && year <= 199)
    year *= 10;
  return year;
}

NetworkFormatReader GedcomFormatReader() {
  NetworkFormatReader r;
  r.scan = ScanGedcom;
  r.reopenAfterScan = true;
  r.makesOwnNetwork = [](const NetworkReadState&) { return PgraphReading(); };
  r.readBody = ReadGedcom;
  return r;
}

bool WriteGedcom(const NetworkWriteContext& c) {
  const net1& N = *c.Network;
  TextFileWriter& out = *c.Out;
  const int32_t n = std::min<int32_t>(N.dimen, static_cast<int32_t>(N.vd.size()) - 1);
  out.writeLine("0 HEAD");
  out.writeLine(" 1 CHAR ASCII");
  out.writeLine(" 1 FILE " + c.FileName);

  // Couples: the edges, or in a network without edges its arcs of relation 1 (wife to
  // husband), numbered in line order. The numbers stay in this table.
  bool anyEdge = false;
  ForEachLine(&N, [&](linesp p) { anyEdge = anyEdge || p->edge; });
  std::vector<linesp> couples;
  std::unordered_map<const lines*, int64_t> familyOfLine;
  std::unordered_map<uint64_t, int64_t> familyOfPair;
  ForEachLine(&N, [&](linesp p) {
    if (anyEdge ? !p->edge : (p->edge || p->nnum != 1)) return;
    couples.push_back(p);
    const int64_t f = static_cast<int64_t>(couples.size());
    familyOfLine.emplace(p, f);
    familyOfPair.try_emplace(PairKey(p->i, p->j), f);
  });

  // One-parent families, numbered after the couples in the order of first need.
  struct OneParentFamily {
    int32_t parent = 0;
    std::vector<int32_t> children;
  };
  std::vector<OneParentFamily> oneParent;
  std::unordered_map<int32_t, size_t> oneParentOf;
  auto joinOneParentFamily = [&](int32_t parent, int32_t child) {
    auto [it, added] = oneParentOf.try_emplace(parent, oneParent.size());
    if (added) oneParent.push_back({parent, {}});
    oneParent[it->second].children.push_back(child);
    return static_cast<int64_t>(couples.size() + it->second + 1);
  };

  for (int32_t v = 1; v <= n && out.ok(); ++v) {
    const datav* d = N.vd[static_cast<size_t>(v)];
    out.writeLine("0 " + IndividualId(v) + " INDI");
    out.writeLine(" 1 NAME " + WithoutNul(EntityEscape(d ? d->id : "v" + IntStr(v))));
    const char* sex = d && Contains(d->opis, "ellipse")    ? " 1 SEX F"
                      : d && Contains(d->opis, "triangle") ? " 1 SEX M"
                                                           : " 1 SEX X";
    out.writeLine(sex);
    int32_t firstParent = 0;
    std::vector<int32_t> unpaired;
    const linesp start = N.vl[static_cast<size_t>(v)];
    for (linesp p = FirstLineAtInOrder(start, v, ModeAll); p;
         p = NextLineAtInOrder(start, p, v, ModeAll)) {
      if (auto f = familyOfLine.find(p); f != familyOfLine.end()) {
        out.writeLine(" 1 FAMS " + FamilyId(f->second));
        continue;
      }
      if (p->edge || !LineFitsMode(p, v, ModeIn)) continue;
      const int32_t parent = OtherEnd(p, v);
      if (!firstParent) {
        firstParent = parent;
        continue;
      }
      if (auto f = familyOfPair.find(PairKey(firstParent, parent)); f != familyOfPair.end()) {
        out.writeLine(" 1 FAMC " + FamilyId(f->second));
        firstParent = 0;
      } else {
        unpaired.push_back(parent);
      }
    }
    if (firstParent) out.writeLine(" 1 FAMC " + FamilyId(joinOneParentFamily(firstParent, v)));
    for (int32_t parent : unpaired)
      out.writeLine(" 1 FAMC " + FamilyId(joinOneParentFamily(parent, v)));
  }

  for (size_t k = 0; k < couples.size() && out.ok(); ++k) {
    const linesp p = couples[k];
    int32_t wife, husband;
    if (p->edge) {
      wife = IsFemale(N, p->i) ? p->i : p->j;
      husband = wife == p->i ? p->j : p->i;
    } else {
      ArcEnds(p, wife, husband);
    }
    out.writeLine("0 " + FamilyId(static_cast<int64_t>(k + 1)) + " FAM");
    out.writeLine(" 1 HUSB " + IndividualId(husband));
    out.writeLine(" 1 WIFE " + IndividualId(wife));
    // Children: the heads of the wife's arcs that the husband has an arc to as well.
    std::unordered_set<int32_t> fathersChildren, written;
    const linesp hs = N.vl[static_cast<size_t>(husband)];
    for (linesp q = FirstLineAtInOrder(hs, husband, ModeOut); q;
         q = NextLineAtInOrder(hs, q, husband, ModeOut))
      if (!q->edge) fathersChildren.insert(OtherEnd(q, husband));
    const linesp ws = N.vl[static_cast<size_t>(wife)];
    for (linesp q = FirstLineAtInOrder(ws, wife, ModeOut); q;
         q = NextLineAtInOrder(ws, q, wife, ModeOut)) {
      if (q->edge) continue;
      const int32_t child = OtherEnd(q, wife);
      if (fathersChildren.count(child) && written.insert(child).second)
        out.writeLine(" 1 CHIL " + IndividualId(child));
    }
  }

  for (size_t k = 0; k < oneParent.size() && out.ok(); ++k) {
    const OneParentFamily& f = oneParent[k];
    out.writeLine("0 " + FamilyId(static_cast<int64_t>(couples.size() + k + 1)) + " FAM");
    out.writeLine((IsFemale(N, f.parent) ? " 1 WIFE " : " 1 HUSB ") + IndividualId(f.parent));
    for (int32_t child : f.children) out.writeLine(" 1 CHIL " + IndividualId(child));
  }
  out.writeLine("0 TRLR");
  return true;
}

}  // namespace omrex
