// Writes small networks with the network writer for check_net_interop.py, which reads them
// with networkx and igraph. For each network NAME it writes the network file and
// NAME.json, the network as it is in memory (vertices with label and coordinates; lines with
// ends, kind, value and relation), so that the check compares the tools' reading with the
// network itself rather than with our reading of the file.
//
// usage: net_interop_driver DIRECTORY
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/session/frontend.h"
#include "model/core/network.h"
#include "model/files/network_writer.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "interop_json.h"

namespace {

using namespace omrex;

struct LineDef {
  int32_t from;
  int32_t to;
  bool edge;
  double value;
  int32_t relation = 1;
};

struct NetworkDef {
  std::string name;
  NetworkSaveFormat code;
  int32_t dimen2;
  std::vector<std::string> labels;
  std::vector<LineDef> lines;
};

bool WriteNetwork(const std::string& dir, const NetworkDef& def) {
  const int32_t n = static_cast<int32_t>(def.labels.size());
  CreateNetwork(CurrentNetwork, n, def.dimen2);
  kaz N = CurrentNetwork;
  N->vsebina = IntStr(N->oznaka_tabele) + ". " + def.name + " (" + IntStr(n) + ")";
  for (int32_t v = 1; v <= n; ++v) {
    datav* d = N->vd[v];
    d->id = def.labels[v - 1];
    // Coordinates of every size and sign, 4 decimals as the file holds them.
    d->x = v == n ? -12345.6789 : 0.125 * v;
    d->y = v == n ? 98765.4321 : 1.0 - 0.1 * v;
    d->z = v == 1 ? -0.5 : 0.5;
  }
  for (const LineDef& l : def.lines)
    AddLine(N, LineSpec{.from = l.from, .to = l.to, .relation = l.relation, .value = l.value,
                        .edge = l.edge});
  const std::string base = dir + "/" + def.name;
  if (!SaveNetwork(N, base, def.code, true)) return false;

  std::ofstream json(base + ".json", std::ios::binary);
  json << "{\"file\": " << JsonString(NetworkSaveFileName(base, def.code))
       << ", \"code\": " << static_cast<int>(def.code) << ", \"first_mode\": " << def.dimen2;
  WriteNetworkBodyJson(json, N);
  return static_cast<bool>(json.flush());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: net_interop_driver DIRECTORY\n");
    return 2;
  }
  ResetGlobals();
  HeadlessFrontend ui;
  ui.SetBatchMode(true);
  InstallFrontend(&ui);
  // The tools read UTF-8 without the byte-order mark.
  Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8);

  const std::vector<std::string> labels = {"alpha", "\xC5\xBDiga", "it's", "two words", "big"};
  const std::vector<LineDef> arcs = {{2, 1, false, 1},        {1, 3, false, 2.5},
                                     {3, 4, false, -3},       {4, 5, false, 1e-5},
                                     {5, 5, false, 7},        {1, 3, false, 123456.125},
                                     {5, 2, false, 2e16}};
  const std::vector<LineDef> edges = {
      {2, 1, true, 1}, {3, 4, true, -0.75}, {5, 5, true, 2}, {1, 5, true, 4e-4}};
  const std::vector<LineDef> cells = {
      {2, 1, false, 1}, {1, 3, false, 2.5}, {3, 4, false, -3}, {5, 5, false, 7}};
  const std::vector<NetworkDef> networks = {
      {"arcs", NetworkSaveFormat::ArcsEdges, 0, labels, arcs},
      {"edges", NetworkSaveFormat::ArcsEdges, 0, labels, edges},
      {"quoted", NetworkSaveFormat::ArcsEdges, 0, {"say \"hi\"", "plain", "x"},
       {{1, 2, false, 1}, {3, 1, false, 2}}},
      {"arcslist", NetworkSaveFormat::Lists, 0, labels, arcs},
      {"edgeslist", NetworkSaveFormat::Lists, 0, labels, edges},
      {"minimal", NetworkSaveFormat::ListsMinimal, 0, labels, arcs},
      {"matrix", NetworkSaveFormat::ValuedMatrix, 0, labels, cells},
      {"binary", NetworkSaveFormat::BinaryMatrix, 0, labels, cells},
      {"twomode", NetworkSaveFormat::ArcsEdges, 2, labels,
       {{1, 3, true, 1}, {2, 5, true, 0.5}, {4, 1, true, 3}}},
  };
  for (const NetworkDef& def : networks)
    if (!WriteNetwork(argv[1], def)) {
      std::fprintf(stderr, "net_interop_driver: writing %s failed\n", def.name.c_str());
      return 1;
    }
  return 0;
}
