// Writes and reads the foreign formats for check_foreign_interop.py, which checks them with
// outside tools (xmllint, networkx, igraph, Ghostscript, RDKit, OpenBabel).
//
// usage: foreign_interop_driver write DIRECTORY
//          writes GraphML files (NAME.xml), UCINET DL files (NAME.dat) and dendrograms
//          (NAME.eps); for every network NAME.json holds the network as it is in memory
//          (vertices with label and coordinates; lines with ends, kind, value, relation).
//        foreign_interop_driver read FILE
//          reads a network file and prints it as JSON in the same form (exit code 1 when
//          the read failed).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "model/commands/object_commands.h"
#include "model/formats/dendrogram_eps.h"
#include "model/session/frontend.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "interop_json.h"

namespace {

using namespace omrex;

// Tables in Write fill this struct by position, so the field order matters: {1, 3, false, 2.5, 2}
// is an arc from vertex 1 to vertex 3 with value 2.5 in relation 2. Vertices are numbered from 1.
// Relation and label can be left out.
struct LineDef {
  int32_t from;
  int32_t to;
  bool edge;
  double value;
  int32_t relation = 1;
  std::string label = {};
};

// One test network. The name doubles as the base name of the output files, so it must be unique
// within the directory, and the number of labels fixes the number of vertices.
struct NetworkDef {
  std::string name;
  NetworkSaveFormat code;
  std::vector<std::string> labels;
  std::vector<LineDef> lines;
  std::vector<std::string> descriptions = {};
  RelationLabelMap relationLabels = {};
};

// The network as JSON.
std::string NetworkJson(const net1* N, const std::string& file, int code) {
  // The object opened here is not closed in this function: WriteNetworkBodyJson has to continue it
  // after "dimen2" and supply the closing brace.
  std::ostringstream json;
  json << "{\"file\": " << JsonString(file) << ", \"code\": " << code
       << ", \"dimen2\": " << N->dimen2;
  WriteNetworkBodyJson(json, N);
  return json.str();
}

// Builds the network in CurrentNetwork, saves it in the requested format, then describes the same
// in-memory network as JSON, so the JSON does not depend on reading the saved file back. Returns
// false if either file cannot be written.
bool WriteNetwork(const std::string& dir, const NetworkDef& def) {
  const int32_t n = static_cast<int32_t>(def.labels.size());
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  // The title holds characters that are awkward in XML: angle brackets, and "--", which an XML
  // comment may not contain. With table number 1, the first network is titled "1. arcs -- <test>
  // (6)".
  N->vsebina = IntStr(N->oznaka_tabele) + ". " + def.name + " -- <test> (" + IntStr(n) + ")";
  N->mulnet = def.relationLabels;
  for (int32_t v = 1; v <= n; ++v) {
    datav* d = N->vd[v];
    d->id = def.labels[v - 1];
    // Every vertex gets its own x and y, so swapped vertices or axes show up: vertex 2 is at
    // (0.25, 0.8) and vertex 6 at (0.75, 0.4). Vertex 1 alone has a negative z.
    d->x = 0.125 * v;
    d->y = 1.0 - 0.1 * v;
    d->z = v == 1 ? -0.5 : 0.5;
    // The list of descriptions may be shorter than the labels or empty; vertices beyond its end
    // keep the opis they were created with. An empty text in the list still allocates a string.
    if (static_cast<size_t>(v) <= def.descriptions.size())
      d->opis = std::make_shared<std::string>(def.descriptions[v - 1]);
  }
  for (const LineDef& l : def.lines)
    AddLine(N, LineSpec{.from = l.from,
                        .to = l.to,
                        .relation = l.relation,
                        .value = l.value,
                        .edge = l.edge,
                        .labelText = l.label});
  const std::string base = dir + "/" + def.name;
  // A failed save returns before the JSON is opened, so this run writes no description for it.
  // NetworkSaveFileName below needs the same base and code to name the file saved here.
  if (!SaveNetwork(N, base, def.code, true)) return false;
  std::ofstream json(base + ".json", std::ios::binary);
  json << NetworkJson(N, NetworkSaveFileName(base, def.code), static_cast<int>(def.code));
  // Flushing first makes a write error that is still hidden in the buffer count in the result.
  return static_cast<bool>(json.flush());
}

// A dendrogram of five vertices whose labels hold the characters PostScript strings quote.
bool WriteDendrograms(const std::string& dir) {
  // ExportDendrogramEps receives neither network nor hierarchy, so both have to be set up as
  // program state before the calls at the end.
  CreateNetwork(CurrentNetwork, 5, 0);
  const std::vector<std::string> labels = {"a(b", "c)d", "123456789\\", "\\(x)\\",
                                           "\xC3\xA9t\xC3\xA9"};
  for (int32_t v = 1; v <= 5; ++v) CurrentNetwork->vd[v]->id = labels[v - 1];
  kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
  H->dimen = 5;
  H->vsebina = "1. Test (5)";
  H->k->ime = "root [2.5]";
  // A leaf is a node named after its vertex number, with that vertex as its only member.
  auto leaf = [](kaza parent, int32_t v) {
    kaza x = AddHierNode(parent, HierNodeSpec{.name = IntStr(v)});
    AppendMember(x->cluster, v);
  };
  // The finished tree is ((1, (2, 3)), (4, 5)). The bracketed numbers in the names decrease from
  // parent to child, on the left branch 2.5, 1.25, 0.75.
  kaza left = AddHierNode(H->k, HierNodeSpec{.name = "l [1.25]"});
  kaza right = AddHierNode(H->k, HierNodeSpec{.name = "r [0.5]"});
  leaf(left, 1);
  kaza inner = AddHierNode(left, HierNodeSpec{.name = "i [0.75]"});
  leaf(inner, 2);
  leaf(inner, 3);
  leaf(right, 4);
  leaf(right, 5);
  // The first path carries the extension and the second does not. If the first export fails, the
  // second is not attempted.
  return ExportDendrogramEps(dir + "/labels.eps", 1) && ExportDendrogramEps(dir + "/numbers", 2);
}

// Returns the exit code of the program: 0 when everything was written, 1 at the first failure,
// leaving the files written before it in place.
int Write(const std::string& dir) {
  // Labels with every character XML quotes, a character outside the Basic Multilingual
  // Plane, a comment breaker and unique texts (networkx keys nodes by id, igraph keeps them).
  const std::vector<std::string> labels = {
      "A<B", "Tom & Jerry", "say \"hi\"", "it's", "smile \xF0\x9F\x98\x80 --", "plain"};
  // Covers a loop (5, 5), the opposite arcs 6 to 2 and 2 to 6, a negative value, a very small one,
  // and relations 1 to 3.
  const std::vector<LineDef> arcs = {
      {2, 1, false, 1}, {1, 3, false, 2.5, 2},        {3, 4, false, -3}, {4, 5, false, 1e-5},
      {5, 5, false, 7}, {6, 2, false, 123456.125, 3}, {2, 6, false, 1}};
  const std::vector<LineDef> edges = {
      {2, 1, true, 1}, {3, 4, true, -0.75, 2}, {5, 5, true, 2}, {1, 6, true, 4}, {2, 3, true, 1.5}};
  const std::vector<LineDef> mixed = {
      {1, 2, false, 2}, {2, 3, true, 3}, {4, 3, false, 1}, {5, 6, true, 1}};
  const std::vector<std::string> descriptions = {" box x_fact 2 ic Red [1-5]",
                                                 " ellipse lc Blue bc \"Light Gray\"",
                                                 "",
                                                 " url <a&b>",
                                                 " diamond",
                                                 ""};
  const std::vector<LineDef> labelled = {{1, 2, false, 1, 1, " w 3 c Blue l \"x<y & z\" [2-4]"},
                                         {2, 3, false, 2, 1, " p Dots"}};
  // In "arcs", relations 2 and 3 have labels while relation 1 has none. The two DL networks use
  // short plain labels and stay in relation 1.
  const std::vector<NetworkDef> networks = {
      {"arcs",
       NetworkSaveFormat::GraphmlMinimal,
       labels,
       arcs,
       {},
       RelationLabelMap{{2, "second <2>"}, {3, "third & last"}}},
      {"edges", NetworkSaveFormat::GraphmlMinimal, labels, edges},
      {"mixed", NetworkSaveFormat::GraphmlMinimal, labels, mixed},
      {"complete", NetworkSaveFormat::GraphmlComplete, labels, labelled, descriptions},
      {"completeedges", NetworkSaveFormat::GraphmlComplete, labels, edges, descriptions},
      {"dlarcs",
       NetworkSaveFormat::UcinetDl,
       {"a", "b", "c", "d"},
       {{1, 2, false, 1}, {2, 3, false, 2.5}, {4, 1, false, -2}, {3, 3, false, 4}}},
      {"dledges", NetworkSaveFormat::UcinetDl, {"a", "b", "c"}, {{1, 2, true, 1}, {2, 3, true, 3}}},
  };
  for (const NetworkDef& def : networks)
    if (!WriteNetwork(dir, def)) {
      std::fprintf(stderr, "foreign_interop_driver: writing %s failed\n", def.name.c_str());
      return 1;
    }
  if (!WriteDendrograms(dir)) {
    std::fprintf(stderr, "foreign_interop_driver: writing the dendrograms failed\n");
    return 1;
  }
  return 0;
}

// ReadNetworkFile leaves its result in CurrentNetwork, which is printed through the same
// NetworkJson as in write mode, so both outputs can be compared field by field. A failed read
// prints nothing to standard output.
int Read(const std::string& file) {
  const NetworkRead read = ReadNetworkFile(file);
  if (!read.ok) return 1;
  std::cout << NetworkJson(CurrentNetwork, file, static_cast<int>(read.kind));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // The count is tested first because argv[1] may be null when no argument is given, and a
  // std::string must not be built from null.
  if (argc != 3 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "read")) {
    std::fprintf(stderr, "usage: foreign_interop_driver write DIRECTORY | read FILE\n");
    return 2;
  }
  ResetGlobals();
  // The frontend is installed by address, so it has to outlive the work; as a local of main it
  // lasts until Write or Read has returned.
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  return std::string(argv[1]) == "write" ? Write(argv[2]) : Read(argv[2]);
}
