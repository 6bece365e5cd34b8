/*
 * Gives replay tests a fixed world and a way to compare results as plain strings. Small input
 * files are written before each test body, and the program's own readers then load them into its
 * global object lists and log each read. Tests run commands on those lists and compare either the
 * session log, the masked report or a dump of the whole state. The lists, current objects and
 * counters are global, so the order in which a test reads files decides which number each object
 * gets.
 */
#include "macro/macro_support.h"

#include <regex>
#include <sstream>

#include "model/files/cluster_files.h"
#include "model/commands/hierarchy.h"
#include "model/files/hierarchy_files.h"
#include "model/core/network.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/core/objects.h"
#include "model/files/partition_files.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "model/files/vector_files.h"
#include "netops/time_events_commands.h"

namespace omrex::test {

// A fixture that overrides this has to call it, or the files named to ReadInputs are not there.
void MacroTest::SetUp() {
  OmrexTest::SetUp();
  WriteInputs();
}

void MacroTest::WriteInputs() {
  // Each arc leads from a lower to a higher vertex number, so no cycle is possible.
  WriteTemp("acyclic.net",
            "*Vertices 6\n1 \"a\"\n2 \"b\"\n3 \"c\"\n4 \"d\"\n5 \"e\"\n6 \"f\"\n"
            "*Arcs\n1 2 1\n1 3 2\n2 4 1.5\n3 4 1\n4 5 3\n5 6 1\n");
  // Two cycles, 1-2-3 and 4-5, make depth partitions impossible, and the edge 5-6 makes commands
  // for directed networks refuse it.
  WriteTemp("cycles.net",
            "*Vertices 6\n*Arcs\n1 2 1\n2 3 1\n3 1 2\n3 4 1\n4 5 1\n5 4 1\n2: 2 6 4\n"
            "*Edges\n5 6 2\n");
  // A temporal network: vertex 2 hidden at 3 and 4, the edge 1-2 until 4, the arc 3->1 from 3.
  WriteTemp("temporal.tim",
            "*Vertices 3\n*Events\nTI 1\nAV 1 \"a\" 0.1 0.2 0.5\nAV 2 \"b\"\nAE 1 2 1\nTI 3\n"
            "HV 2\nAV 3 \"c\"\nAA 3 1 2\nTE 4\nSV 2\nHE 1 2\n");
  WriteTemp("c1.clu", "*Vertices 6\n1\n2\n1\n3\n2\n0\n");
  WriteTemp("c2.clu", "*Vertices 6\n2\n2\n1\n1\n0\n3\n");
  WriteTemp("c3.clu", "*Vertices 6\n0\n1\n0\n1\n1\n0\n");
  // The dimensions 3 and 4 differ from the usual 6 on purpose of size checks: fusing c1 with this
  // one gives 9, adding them is refused.
  WriteTemp("small.clu", "*Vertices 3\n7\n8\n9\n");
  WriteTemp("small4.clu", "*Vertices 4\n7\n8\n9\n10\n");
  WriteTemp("nozero.clu", "*Vertices 6\n4\n2\n2\n6\n1\n3\n");
  WriteTemp("p1.per", "*Vertices 6\n2\n3\n1\n6\n5\n4\n");
  WriteTemp("p2.per", "*Vertices 6\n6\n5\n4\n3\n2\n1\n");
  WriteTemp("p3.per", "*Vertices 3\n3\n1\n2\n");
  WriteTemp("v1.vec", "*Vertices 6\n0.5\n1.25\n2\n3.5\n0.1\n4\n");
  WriteTemp("v2.vec", "*Vertices 6\n1\n2\n3\n4\n5\n6\n");
  // A vector of one entry counts as a scalar and is labelled so.
  WriteTemp("s.vec", "*Vertices 1\n2\n");
  // Cluster files have no dimension line: these are the members 1, 3 and 5, not a count and two
  // members.
  WriteTemp("s1.cls", "1\n3\n5\n");
  WriteTemp("s4.cls", "1\n3\n5\n6\n");
  WriteTemp("h1.hie",
            " +\"Root\" 0 0.000 6 \"\"\n"
            "   +\"1\" 1 0.000 3 \"\"\n     *         1\n     *         3\n     *         5\n"
            "   +\"2\" 2 0.000 3 \"\"\n     *         2\n     *         4\n     *         6\n");
  // A binary tree with the dissimilarities of its joins in the node names (dendrograms).
  WriteTemp("tri.net", "*Vertices 3\n1 \"x\"\n2 \"y(2)\"\n3 \"z\"\n*Edges\n1 2\n");
  // Vertices 1 and 2 join at 0.4 and vertex 3 joins them at 0.9; the three leaves match tri.net.
  WriteTemp("d1.hie",
            " +\"r [0.9]\" 0 0.000 3 \"\"\n"
            "   +\"j [0.4]\" 0 0.000 2 \"\"\n"
            "     +\"1\" 0 0.000 1 \"\"\n       *         1\n"
            "     +\"2\" 0 0.000 1 \"\"\n       *         2\n"
            "   +\"3\" 0 0.000 1 \"\"\n     *         3\n");
  WriteTemp("h2.hie",
            " +\"Root\" 0 0.000 4 \"\"\n"
            "   +\"Group A\" 0 0.000 2 \"\"\n     *         1\n     *         2\n"
            "   +\"Group B\" 0 0.000 2 \"\"\n     *         3\n     *         4\n");
}

void MacroTest::ReadInputs(const std::string& inputs) {
  std::istringstream in(inputs);
  for (std::string name; in >> name;) {
    // A name needs at least three characters; with fewer the subtraction wraps round and substr
    // throws.
    const std::string ext = name.substr(name.size() - 3);
    bool ok = false;
    if (ext == "net") ok = ReadNet(name);
    if (ext == "clu") ok = ReadClu(name);
    if (ext == "per") ok = ReadPer(name);
    if (ext == "vec") ok = ReadVec(name);
    if (ext == "cls") ok = ReadCls(name);
    if (ext == "hie") ok = ReadHie(name);
    if (ext == "tim") ok = ReadTimeEventsFile(TempPath(name));
    // An extension that matched no reader also ends here, as ok is still false. The assertion
    // leaves only this function: later names stay unread, but the calling test body goes on.
    ASSERT_TRUE(ok) << name;
  }
}

bool MacroTest::ReadNet(const std::string& name) {
  return ReadNetworkFile(TempPath(name)).ok;
}
bool MacroTest::ReadClu(const std::string& name) {
  // Partitions and permutations share one reader; the flag decides which of the two is made.
  return ReadPartitionFile(TempPath(name), true).ok;
}
bool MacroTest::ReadPer(const std::string& name) {
  return ReadPartitionFile(TempPath(name), false).ok;
}
bool MacroTest::ReadVec(const std::string& name) {
  return ReadVectorFile(TempPath(name)).ok;
}
bool MacroTest::ReadCls(const std::string& name) {
  return ReadClusterFile(TempPath(name)).ok;
}
bool MacroTest::ReadHie(const std::string& name) {
  return ReadHierarchyFile(TempPath(name)).ok;
}

// The header records the objects present at this moment, so make a recording's parameters before
// the call: with two partitions in memory it says CLUBEGIN 3.
void MacroTest::StartLog(const std::string& name) {
  SessionLogFileName = TempPath(name);
  ASSERT_TRUE(WriteLogHeader(SessionLogFileName));
}

std::vector<std::string> MacroTest::FileLines(const std::string& name) const {
  std::vector<std::string> lines;
  std::istringstream in(ReadFile(TempPath(name)));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> MacroTest::LogBody(const std::string& name) const {
  std::vector<std::string> lines = FileLines(name);
  // Without an empty line nothing is cut and all lines are returned.
  auto blank = std::find(lines.begin(), lines.end(), std::string());
  if (blank != lines.end()) lines.erase(lines.begin(), blank + 1);
  return lines;
}

namespace {

// Counts positions along the list, not the numbers in oznaka_tabele. For i = 2 the head lowers i
// to 1 and the next object to 0, which returns it; an i below 1 or past the end gives nullptr.
template <class T>
T* At(T* head, int i) {
  for (T* t = head; t; t = t->nasl)
    if (--i == 0) return t;
  return nullptr;
}

template <class T>
int NumberOf(const T* t) {
  return t ? t->oznaka_tabele : 0;
}

}  // namespace

clu1* PartitionAt(int i) { return At(PartitionList, i); }
clu1* PermutationAt(int i) { return At(PermutationList, i); }
vec* VectorAt(int i) { return At(VectorList, i); }

std::string StateText() {
  std::ostringstream out;
  // Seventeen digits tell any two different doubles apart; the default six would print 0.1 and
  // 0.1000001 alike and hide a difference.
  out.precision(17);
  for (const net1* N = NetworkList; N; N = N->nasl) {
    out << "N " << N->oznaka_tabele << " [" << N->vsebina << "] " << N->dimen << "/" << N->dimen2
        << ":";
    for (int32_t v = 1; v <= N->dimen; ++v) out << " " << (N->vd[v] ? N->vd[v]->id : "-");
    // Lines are printed in the order they are visited, so two networks with the same lines in
    // another order compare as different.
    ForEachLine(N, [&](const lines* l) {
      out << " (" << l->i << (l->edge ? "-" : l->smer ? ">" : "<") << l->j << " " << l->val << " r"
          << l->nnum << ")";
    });
    out << "\n";
  }
  auto ints = [&](const char* kind, const clu1* head) {
    for (const clu1* c = head; c; c = c->nasl) {
      out << kind << " " << c->oznaka_tabele << " [" << c->vsebina << "] " << c->dimen << ":";
      // Entry 0 is unused and skipped. The second bound stops at the end of a p shorter than
      // dimen, and the printed dimension still shows the mismatch.
      for (int32_t v = 1; v <= c->dimen && v < static_cast<int32_t>(c->p.size()); ++v)
        out << " " << c->p[v];
      out << "\n";
    }
  };
  ints("C", PartitionList);
  ints("P", PermutationList);
  for (const vec* V = VectorList; V; V = V->nasl) {
    out << "V " << V->oznaka_tabele << " [" << V->vsebina << "] " << V->dimen << ":";
    for (int32_t v = 1; v <= V->dimen && v < static_cast<int32_t>(V->p.size()); ++v)
      out << " " << V->p[v];
    out << "\n";
  }
  for (const skupina* S = ClusterList; S; S = S->nasl) {
    out << "S " << S->oznaka_tabele << " [" << S->vsebina << "] " << S->dimen << ":";
    ForEachMember(S->k, [&](int32_t v) { out << " " << v; });
    out << "\n";
  }
  for (const hier* H = HierarchyList; H; H = H->nasl) {
    out << "H " << H->oznaka_tabele << " [" << H->vsebina << "] " << H->dimen << ":";
    // The depth before each node keeps apart trees that hold the same nodes nested differently.
    WalkHierarchy(
        H->k,
        [&](kaza x, int32_t depth) {
          out << " " << depth << "<" << x->ime << "|" << int(x->tip) << "|" << x->num << ">";
          ForEachMember(x->cluster, [&](int32_t v) { out << v << ","; });
          return true;
        },
        [](kaza, int32_t) {});
    out << "\n";
  }
  // Current objects are part of the text, 0 meaning none, so a test that expects an unchanged
  // state must first put back any current object its commands moved.
  out << "current N" << NumberOf(CurrentNetwork) << " C" << NumberOf(CurrentPartition) << " P"
      << NumberOf(CurrentPermutation) << " V" << NumberOf(CurrentVector) << " S"
      << NumberOf(CurrentCluster) << " H" << NumberOf(CurrentHierarchy) << " C2 "
      << NumberOf(CurrentSecondPartition) << " C3 " << NumberOf(CurrentThirdPartition) << " V2 "
      << NumberOf(CurrentSecondVector) << "\nconstants";
  for (size_t i = 1; i < ReportedConstants.size(); ++i) out << " " << ReportedConstants[i];
  // The next numbers are included because they decide how later objects are numbered, even where
  // the lists are equal.
  out << "\ncounters " << NextNetworkNumber << " " << NextPartitionNumber << " "
      << NextPermutationNumber << " " << NextVectorNumber << " " << NextClusterNumber << " "
      << NextHierarchyNumber << "\n";
  return out.str();
}

std::vector<std::string> MaskedReport() {
  static const std::regex clock(R"(\d{1,2}:\d{2}:\d{2})");
  std::vector<std::string> lines;
  // A line with "Time spent" is replaced whole, while elsewhere only the time itself is: 9:05:07
  // becomes <clock>. The number of lines stays the same, so reports can be compared line by line.
  for (const std::string& line : Report().Lines())
    lines.push_back(line.find("Time spent") != std::string::npos ? "<time>"
                                                                 : std::regex_replace(line, clock, "<clock>"));
  return lines;
}

}  // namespace omrex::test
