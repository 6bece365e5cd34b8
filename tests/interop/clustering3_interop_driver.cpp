// Builds random networks and writes, as JSON for clustering3_interop_check.py, what the
// partition-based routines find on them: the bow-tie partition of a directed network, the
// recursive degree reductions of an undirected one (All) and of a directed one (In, Out),
// the fragment counts of an edge, a 2-path, a triangle and a 4-cycle (induced or not, each
// mapping or each vertex set once, with the per-vertex counts), the d2 and d3
// dissimilarities (Output) of every pair, the matchings of 3000 configuration models of
// the degrees 1, 1, 1, 1, and the partitions of UTF-8 labels by regular expressions.
//
// usage: clustering3_interop_driver FILE.json
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clustering/bowtie.h"
#include "clustering/degree_random.h"
#include "clustering/dissimilarities.h"
#include "clustering/fragments.h"
#include "clustering/property_partitions.h"
#include "clustering/reductions.h"
#include "model/core/network.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"
#include "interop_json.h"

namespace {

using namespace omrex;

template <class T>
std::string List(const std::vector<T>& v, size_t from = 1) {
  std::string out = "[";
  for (size_t k = from; k < v.size(); ++k) out += (k > from ? ", " : "") + std::to_string(v[k]);
  return out + "]";
}

kaz Random(int32_t n, int32_t m, bool edges, std::mt19937& rng, std::vector<std::pair<int, int>>& pairs) {
  CreateNetwork(CurrentNetwork, n, 0);
  kaz N = CurrentNetwork;
  std::set<std::pair<int, int>> seen;
  while (static_cast<int32_t>(pairs.size()) < m) {
    int a = static_cast<int>(rng() % n) + 1, b = static_cast<int>(rng() % n) + 1;
    if (a == b) continue;
    if (edges && a > b) std::swap(a, b);
    if (!seen.insert({a, b}).second) continue;
    pairs.push_back({a, b});
    AddLine(N, {.from = a, .to = b, .edge = edges});
  }
  return N;
}

std::string Pairs(const std::vector<std::pair<int, int>>& pairs) {
  std::string out = "[";
  for (size_t k = 0; k < pairs.size(); ++k)
    out += (k ? ", [" : "[") + std::to_string(pairs[k].first) + ", " + std::to_string(pairs[k].second) + "]";
  return out + "]";
}

kaz Cycle(int32_t k, bool path) {
  CreateNetwork(CurrentNetwork, k, 0);
  kaz F = CurrentNetwork;
  for (int32_t v = 1; v < k; ++v) AddLine(F, {.from = v, .to = v + 1, .edge = true});
  if (!path) AddLine(F, {.from = k, .to = 1, .edge = true});
  return F;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  std::ofstream json(argv[1]);
  std::mt19937 rng(20261213);
  json << "{\"cases\": [";
  for (int c = 0; c < 6; ++c) {
    std::vector<std::pair<int, int>> arcs, edges;
    kaz D = Random(30, 55 + 5 * c, false, rng, arcs);
    kaz U = Random(14, 26 + c, true, rng, edges);
    json << (c ? ",\n" : "\n") << "{\"arcs\": " << Pairs(arcs) << ", \"n\": 30, \"edges\": " << Pairs(edges)
         << ", \"un\": 14, \"bowtie\": " << List(BowTiePartition(*D));
    json << ", \"kcore\": {";
    for (int32_t k = 1; k <= 4; ++k)
      json << (k > 1 ? ", " : "") << "\"" << k << "\": " << List(DegreeReductionClasses(*U, k, ModeAll, true, nullptr));
    json << "}, \"incore\": {";
    for (int32_t k = 1; k <= 3; ++k)
      json << (k > 1 ? ", " : "") << "\"" << k << "\": " << List(DegreeReductionClasses(*D, k, ModeIn, true, nullptr));
    json << "}, \"outcore\": {";
    for (int32_t k = 1; k <= 3; ++k)
      json << (k > 1 ? ", " : "") << "\"" << k << "\": " << List(DegreeReductionClasses(*D, k, ModeOut, true, nullptr));
    json << "}, \"fragments\": [";
    bool first = true;
    for (auto [size, path] : std::vector<std::pair<int, bool>>{{2, true}, {3, true}, {3, false}, {4, false}}) {
      kaz F = Cycle(size, path);
      for (bool induced : {true, false})
        for (bool once : {true, false}) {
          const FragmentSearchResult r = SearchFragmentOccurrences(
              {.fragment = F, .searched = U, .options = {.induced = induced, .sameVerticesOnce = once}});
          json << (first ? "" : ", ") << "{\"size\": " << size << ", \"path\": " << (path ? "true" : "false")
               << ", \"induced\": " << (induced ? "true" : "false") << ", \"once\": " << (once ? "true" : "false")
               << ", \"count\": " << r.count << ", \"perVertex\": " << List(r.occurrences) << "}";
          first = false;
        }
    }
    json << "], \"dissimilarities\": [";
    first = true;
    for (int32_t measure : {2, 3}) {
      DissimilarityComparer comparer(*U, {.measure = measure, .mode = ModeOut});
      for (int32_t u = 1; u <= U->dimen; ++u) {
        comparer.Prepare(u);
        for (int32_t v = 1; v <= U->dimen; ++v) {
          json << (first ? "" : ", ") << "[" << measure << ", " << u << ", " << v << ", "
               << RealStr(comparer.Compare(v), 0, 12) << "]";
          first = false;
        }
      }
    }
    json << "]}";
  }
  RandomGenerator random(99);
  std::map<std::string, int> matchings;
  const std::vector<int32_t> ones{0, 1, 1, 1, 1};
  for (int run = 0; run < 3000; ++run) {
    std::set<std::set<int32_t>> m;
    for (auto [a, b] : RandomEdgesByDegrees(ones, 4, random)) m.insert({a, b});
    std::string key;
    for (const auto& e : m)
      for (int32_t v : e) key += std::to_string(v);
    ++matchings[key];
  }
  json << "\n], \"matchings\": [";
  bool first = true;
  for (auto& [k, count] : matchings) {
    json << (first ? "" : ", ") << count;
    first = false;
  }
  // Labels with blanks, accents, other scripts and digits; patterns none of which matches
  // only the empty text (a vertex is in class 1 for a non-empty match).
  const std::vector<std::string> labels = {
      "Ana Novak",  "ana novak", "Žiga Kranjc", "Müller-Lüdenscheidt", "Ελένη", "北京市",
      "vertex 12",  "v12",       "12",          "a.b.c",               "a+b",   "tab\tin",
      "ééé",        "x",         "",            "Peter O'Neil",        "ΩMEGA", "end."};
  const std::vector<std::string> patterns = {
      "Novak",      "^[A-Z]",       "\\d+$",      "^\\p{Lu}",     "é{2,}", "[\\x{4e00}-\\x{9fff}]",
      "\\bv\\d",    "a\\.b",        "\\+",          "(?i)novak",    "^.{5}$", "ü|Ü|ö",
      "[^\\x00-\\x7f]", "\\s\\S+\\s", "'",            "^(?:ab|a)+\\.c"};
  CreateNetwork(CurrentNetwork, static_cast<int32_t>(labels.size()), 0);
  for (size_t v = 0; v < labels.size(); ++v) CurrentNetwork->vd[v + 1]->id = labels[v];
  json << "], \"regexp\": {\"labels\": [";
  for (size_t v = 0; v < labels.size(); ++v) json << (v ? ", " : "") << JsonString(labels[v]);
  json << "], \"patterns\": [";
  for (size_t k = 0; k < patterns.size(); ++k)
    json << (k ? ",\n" : "\n") << "{\"pattern\": " << JsonString(patterns[k])
         << ", \"classes\": " << List(PartitionByRegExp(*CurrentNetwork, patterns[k])) << "}";
  json << "]}}\n";
  return json ? 0 : 1;
}
