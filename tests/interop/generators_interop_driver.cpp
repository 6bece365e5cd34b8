// Makes networks with every random and regular generator and writes their lines as JSON for
// generators_interop_check.py, which checks their properties with networkx (no generator
// of another program shares our random numbers).
//
// Writes {"name": {"kind", "vertices", "firstMode", "directed", "simple", "lines": [[from,
// to], ...], ...extra}, ...}; several Bernoulli runs of one kind give "counts".
//
// usage: generators_interop_driver FILE.json
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/frontend.h"
#include "netops/generators.h"
#include "netops/generators_commands.h"

namespace {

using namespace omrex;

// Lists the end vertices of each line. An edge keeps its stored ends i and j; for an arc, ArcEnds
// overwrites both with the ends in the arc's direction.
std::string Lines(const net1* N) {
  std::string out = "[";
  bool first = true;
  ForEachLine(N, [&](linesp p) {
    int32_t from = p->i, to = p->j;
    if (!p->edge) ArcEnds(p, from, to);
    out += (first ? "[" : ", [") + std::to_string(from) + ", " + std::to_string(to) + "]";
    first = false;
  });
  return out + "]";
}

// Describes CurrentNetwork, so it must be called after a generator and before the next one
// replaces the network. The caller states directed and simple; they are not derived from the
// lines. Extra must be empty or start with a comma, and name and kind are not escaped, so they
// must not contain quotes.
std::string Entry(const std::string& name, const std::string& kind, bool directed, bool simple,
                  const std::string& extra = "") {
  const net1* N = CurrentNetwork;
  return "\"" + name + "\": {\"kind\": \"" + kind + "\", \"vertices\": " +
         std::to_string(N->dimen) + ", \"firstMode\": " + std::to_string(N->dimen2) +
         ", \"directed\": " + (directed ? "true" : "false") + ", \"simple\": " +
         (simple ? "true" : "false") + extra + ", \"lines\": " + Lines(N) + "}";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: generators_interop_driver FILE.json\n");
    return 2;
  }
  HeadlessFrontend ui;
  InstallFrontend(&ui);
  std::vector<uint32_t> seeds;
  // The product wraps modulo 2^32, for example s = 2 gives 1013904226. As the multiplier is odd,
  // the 1000 seeds are all different, and fixed seeds make the runs repeatable.
  for (uint32_t s = 1; s <= 1000; ++s) seeds.push_back(s * 2654435761u);
  SetTestSeeds(seeds);
  std::vector<std::string> entries;

  // The numbers in the extra text repeat the generator's arguments by hand, here 1 and 5, so both
  // must be changed together.
  GenerateRandomOutDegreeNetwork(80, 1, true, 5);
  entries.push_back(Entry("outdegree simple", "outdegree", true, true, ", \"min\": 1, \"max\": 5"));
  GenerateRandomOutDegreeNetwork(80, 0, false, 6);
  entries.push_back(Entry("outdegree", "outdegree", true, false, ", \"min\": 0, \"max\": 6"));
  GenerateErdosRenyiNetwork(70, 600, true);
  entries.push_back(Entry("er simple", "er", true, true, ", \"arcs\": 600"));
  // 20 vertices have only 400 ordered pairs, loops included, so 500 arcs cannot all be different;
  // the entry is therefore marked as not simple.
  GenerateErdosRenyiNetwork(20, 500, false);
  entries.push_back(Entry("er", "er", true, false, ", \"arcs\": 500"));
  GenerateCompleteNetwork(12, true);
  entries.push_back(Entry("complete directed", "complete", true, true));
  GenerateCompleteNetwork(13, false);
  entries.push_back(Entry("complete undirected", "complete", false, true));
  // The first element is a filler, so that codes 1 to 7 index their own names directly.
  const char* codes[] = {"", "undirected", "directed", "acyclic", "bipartite undirected",
                         "bipartite directed", "acyclic bipartite", "2-mode"};
  for (int32_t code = 1; code <= 7; ++code) {
    // Codes 4 to 7 split the 150 vertices into modes of 60 and 90; codes 1 to 3 have no first
    // mode.
    const int32_t n1 = code > 3 ? 60 : 0;
    GenerateBernoulliPoissonNetwork({.code = code, .n = 150, .firstMode = n1, .average = 4});
    const bool directed = code == 2 || code == 3 || code == 5 || code == 6;
    entries.push_back(Entry(std::string("bernoulli ") + codes[code], codes[code], directed, true,
                            ", \"n1\": " + std::to_string(n1)));
  }
  // Line counts of many runs: their mean against the binomial mean V q.
  {
    std::string counts = "[";
    const BernoulliParams p{.code = 1, .n = 120, .average = 3};
    for (int run = 0; run < 200; ++run) {
      GenerateBernoulliPoissonNetwork(p);
      // Only the number of lines is kept from each run. The network is then disposed of, so 200 of
      // them do not pile up.
      counts += (run ? ", " : "") + std::to_string(CountLines(CurrentNetwork));
      kaz N = CurrentNetwork;
      DisposeNetwork(N, false, true);
    }
    // Computed from the same parameters as the runs, so the expected mean is candidates times
    // probability.
    const BernoulliCandidates c = CandidatesOf(p);
    entries.push_back("\"bernoulli counts\": {\"kind\": \"counts\", \"candidates\": " +
                      std::to_string(c.count) + ", \"probability\": " +
                      std::to_string(static_cast<double>(c.probability)) + ", \"counts\": " +
                      counts + "]}");
  }
  // std::to_string writes six decimals, so 0.0001 gives the name "small world 0.000100"; a smaller
  // step between probabilities could make two names equal.
  for (double p : {0.0001, 0.1, 0.3, 0.6}) {
    GenerateSmallWorldNetwork(400, 4, p);
    entries.push_back(Entry("small world " + std::to_string(p), "smallworld", false, true,
                            ", \"k\": 4, \"p\": " + std::to_string(p)));
  }
  ScaleFreeParams sf{.type = 3, .adding = 1, .maxVertices = 300, .maxLines = MissingValue,
                     .initialVertices = 5, .average = 3, .initialProbability = 0.3,
                     .alpha = 0.3, .beta = 0.0};
  RunScaleFreeGenerator(sf);
  // This entry shares the kind "acyclic" with Bernoulli code 3, but is marked as not simple.
  entries.push_back(Entry("scale free acyclic", "acyclic", true, false));

  std::ofstream out(argv[1]);
  out << "{";
  for (size_t i = 0; i < entries.size(); ++i) out << (i ? ",\n" : "\n") << entries[i];
  out << "\n}\n";
  return out ? 0 : 1;
}
