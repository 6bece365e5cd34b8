#include "clustering/fragments.h"

#include <algorithm>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "clustering/fragments_commands.h"
#include "model/files/hierarchy_files.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "netops/netops_test_support.h"

namespace omrex {
namespace {

class FragmentsTest : public test::NetworkCommandTest {
 protected:
  static kaz Clique(int32_t k, int32_t number) {
    kaz N = Build(k, number);
    for (int32_t a = 1; a <= k; ++a)
      for (int32_t b = a + 1; b <= k; ++b) Add(N, {a, b, 1, true});
    return N;
  }
  static FragmentSearchResult Search(const net1& F, const net1& S, FragmentOptions o) {
    return SearchFragmentOccurrences({.fragment = &F, .searched = &S, .options = o});
  }
  static std::vector<int32_t> Values(const std::vector<int32_t>& p) {
    return std::vector<int32_t>(p.begin() + 1, p.end());
  }
};

TEST_F(FragmentsTest, OccurrenceCounts) {
  kaz edge = BuildWith(2, {{1, 2, 1, true}});
  kaz path = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}}, 2);
  FragmentSearchResult r = Search(*edge, *path, {.sameVerticesOnce = false});
  EXPECT_EQ(r.count, 4);  // each edge in both orientations
  EXPECT_EQ(Values(r.occurrences), (std::vector<int32_t>{2, 4, 2}));
  r = Search(*edge, *path, {.sameVerticesOnce = true});
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(Values(r.occurrences), (std::vector<int32_t>{1, 2, 1}));

  kaz triangle = Clique(3, 3);
  kaz k4 = Clique(4, 4);
  kaz square = BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 1, 1, true}}, 5);
  EXPECT_EQ(Search(*triangle, *k4, {.induced = true}).count, 4);
  EXPECT_EQ(Search(*triangle, *k4, {.induced = false}).count, 4);
  EXPECT_EQ(Search(*triangle, *k4, {.induced = true, .sameVerticesOnce = false}).count, 24);
  EXPECT_EQ(Search(*square, *k4, {.induced = true}).count, 0);
  // Monomorphisms of a 4-cycle into K4: 4! = 24, on one vertex set.
  EXPECT_EQ(Search(*square, *k4, {.induced = false, .sameVerticesOnce = false}).count, 24);
  EXPECT_EQ(Search(*square, *k4, {.induced = false}).count, 1);
  // An arc never matches an edge and the reverse.
  kaz arc = BuildWith(2, {{1, 2}}, 6);
  EXPECT_EQ(Search(*arc, *path, {}).count, 0);
  EXPECT_EQ(Search(*edge, *BuildWith(2, {{2, 1}}, 7), {}).count, 0);
  // Arcs keep their direction: a 2-path 1 -> 2 -> 3 in a directed triangle and a star.
  kaz twoPath = BuildWith(3, {{1, 2}, {2, 3}}, 8);
  EXPECT_EQ(Search(*twoPath, *BuildWith(3, {{1, 2}, {2, 3}, {3, 1}}, 9), {.induced = false, .sameVerticesOnce = false}).count, 3);
  EXPECT_EQ(Search(*twoPath, *BuildWith(3, {{1, 2}, {1, 3}}, 10), {.induced = false}).count, 0);
}

TEST_F(FragmentsTest, OccurrenceSetsInTheOrderFound) {
  // Each occurrence's vertices, ascending, in the order found (the lines at a vertex come
  // newest first); with the same-vertices option a set met again is dropped, without it
  // every mapping keeps its own.
  kaz edge = BuildWith(2, {{1, 2, 1, true}});
  kaz triangle = Clique(3, 2);
  auto sets = [](const FragmentSearchResult& r) {
    std::vector<std::vector<int32_t>> out;
    std::vector<int32_t> buffer;
    for (int64_t k = 0; k < r.vertexSets.size(); ++k) {
      const std::span<const int32_t> V = r.vertexSets.get(k, buffer);
      out.emplace_back(V.begin(), V.end());
    }
    return out;
  };
  using Sets = std::vector<std::vector<int32_t>>;
  EXPECT_EQ(sets(Search(*edge, *triangle, {})), (Sets{{1, 3}, {1, 2}, {2, 3}}));
  EXPECT_EQ(sets(Search(*edge, *triangle, {.sameVerticesOnce = false})),
            (Sets{{1, 3}, {1, 2}, {2, 3}, {1, 2}, {2, 3}, {1, 3}}));
  // Two fragment vertices on one vertex: a 2-path folds onto two parallel edges, a set of 2.
  kaz twoPath = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}}, 3);
  const FragmentSearchResult folded = Search(
      *twoPath, *BuildWith(2, {{1, 2, 1, true}, {1, 2, 1, true}}, 4), {.induced = false, .repeatingAllowed = true});
  EXPECT_EQ(sets(folded), (Sets{{1, 2}}));
  EXPECT_EQ(folded.count, 1);
  // Many sets: as many kept as distinct, whatever the table's growth.
  kaz k9 = Clique(9, 5);
  EXPECT_EQ(Search(*triangle, *k9, {}).vertexSets.size(), 84);
  EXPECT_EQ(Search(*triangle, *k9, {.sameVerticesOnce = false}).vertexSets.size(), 504);
  // Sets beyond the first block of storage: every mapping of a triangle into K75 (405150)
  // is read back whole, and counts each vertex as the partition does.
  kaz k75 = Clique(75, 6);
  const FragmentSearchResult big = Search(*triangle, *k75, {.sameVerticesOnce = false});
  ASSERT_EQ(big.vertexSets.size(), 405150);
  std::vector<int32_t> recount(76, 0);
  std::vector<int32_t> buffer;
  for (int64_t k = 0; k < big.vertexSets.size(); ++k) {
    const std::span<const int32_t> V = big.vertexSets.get(k, buffer);
    ASSERT_EQ(V.size(), 3u);
    ASSERT_TRUE(V[0] < V[1] && V[1] < V[2]) << k;
    for (int32_t v : V) ++recount[static_cast<size_t>(v)];
  }
  EXPECT_EQ(recount, big.occurrences);
}

// With the same-vertices option a vertex set is kept at the first of its mappings, as
// if every mapping were found and those on a set met before then dropped: the sets and
// the counts equal those of every mapping with the repeated sets taken out, on a band of
// vertices (each set near its start vertices, so the sets met no more leave the table of
// those seen while the search goes on) and on a random network (sets spread wide), from
// every vertex, from some in ascending order and from every vertex and then three again.
TEST_F(FragmentsTest, SameVerticesKeepTheFirstMappingOfEachSet) {
  constexpr int32_t kBand = 1000, kRandom = 300;
  kaz band = Build(kBand, 1);
  for (int32_t a = 1; a <= kBand; ++a)
    for (int32_t d = 1; d <= 3 && a + d <= kBand; ++d) Add(band, {a, a + d, 1, true});
  kaz random = Build(kRandom, 2);
  {
    std::mt19937 generator(20261214);
    std::uniform_int_distribution<int32_t> vertex(1, kRandom);
    std::set<std::pair<int32_t, int32_t>> pairs;
    while (pairs.size() < 2000) {
      const int32_t a = vertex(generator), b = vertex(generator);
      if (a != b) pairs.insert({std::min(a, b), std::max(a, b)});
    }
    for (const auto& [a, b] : pairs) Add(random, {a, b, 1, true});
  }
  kaz triangle = Clique(3, 3);
  kaz square = BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 1, 1, true}}, 4);
  std::vector<int32_t> ascending, unordered;
  for (int32_t a = 1; a <= kBand; a += 3) ascending.push_back(a);
  for (int32_t a = 1; a <= kBand; ++a) unordered.push_back(a);
  for (int32_t a : {500, 2, 999}) unordered.push_back(a);
  struct Case {
    const char* name;
    kaz fragment;
    kaz searched;
    bool induced;
    const std::vector<int32_t>* starts;
  };
  const Case cases[] = {
      {"triangles in the band", triangle, band, true, nullptr},
      {"4-cycles in the band", square, band, false, nullptr},
      {"4-cycles in the band, ascending starts", square, band, false, &ascending},
      {"4-cycles in the band, three starts again", square, band, false, &unordered},
      {"triangles in the random network", triangle, random, true, nullptr},
      {"induced 4-cycles in the random network", square, random, true, nullptr},
  };
  using Sets = std::vector<std::vector<int32_t>>;
  auto sets = [](const FragmentSearchResult& r) {
    Sets out;
    std::vector<int32_t> buffer;
    for (int64_t k = 0; k < r.vertexSets.size(); ++k) {
      const std::span<const int32_t> V = r.vertexSets.get(k, buffer);
      out.emplace_back(V.begin(), V.end());
    }
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FragmentSearchInput in{.fragment = c.fragment, .searched = c.searched, .starts = c.starts,
                           .options = {.induced = c.induced, .sameVerticesOnce = false}};
    const Sets every = sets(SearchFragmentOccurrences(in));
    Sets firsts;
    std::set<std::vector<int32_t>> seen;
    std::vector<int32_t> occurrences(static_cast<size_t>(c.searched->dimen) + 1, 0);
    for (const std::vector<int32_t>& V : every) {
      if (!seen.insert(V).second) continue;
      firsts.push_back(V);
      for (int32_t v : V) ++occurrences[static_cast<size_t>(v)];
    }
    ASSERT_GT(every.size(), 2 * firsts.size());
    in.options.sameVerticesOnce = true;
    const FragmentSearchResult once = SearchFragmentOccurrences(in);
    EXPECT_EQ(once.count, static_cast<int64_t>(firsts.size()));
    EXPECT_EQ(sets(once), firsts);
    EXPECT_EQ(once.occurrences, occurrences);
  }
}

TEST_F(FragmentsTest, LongSearchAsksAndStopsKeepingWhatItFound) {
  // K4 in K12 (11880 mappings on 495 vertex sets): asked after a few thousand candidate
  // lines, a batch run (No) stops the search; the objects hold what was found, said in a
  // report line and a message.
  kaz F = Clique(4, 1);
  kaz S = Clique(12, 2);
  SetFragmentQuestionIntervalForTests(3000);
  CurrentNetwork = F;
  ASSERT_TRUE(FindFragments({.options = {.induced = true}}, S, nullptr, nullptr));
  SetFragmentQuestionIntervalForTests(0);
  ASSERT_EQ(ui.questions.size(), 1u);
  EXPECT_NE(ui.questions[0].find(" of 12 starts done. Still want to continue?"), std::string::npos) << ui.questions[0];
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].rfind("Fragment search stopped after ", 0), 0u) << ui.messages[0];
  const int64_t found = static_cast<int64_t>(ReportedConstants[1]);
  EXPECT_GT(found, 0);
  EXPECT_LT(found, 495);
  int64_t children = 0;
  for (kaza x = CurrentHierarchy->k->naprej; x; x = x->desno) ++children;
  EXPECT_EQ(children, found);
  // The search itself: a check that says stop after the first start keeps that start's
  // occurrences (the sets holding vertex 1) and no more.
  int calls = 0;
  const FragmentSearchResult r = SearchFragmentOccurrences(
      {.fragment = F, .searched = S}, {}, [&](const FragmentSearchProgress& p) {
        ++calls;
        EXPECT_EQ(p.starts, 12);
        EXPECT_GE(p.within, 0.0);
        EXPECT_LT(p.within, 1.0);
        return p.startsDone < 1;
      });
  EXPECT_TRUE(r.stopped);
  EXPECT_EQ(r.startsDone, 1);
  EXPECT_EQ(r.count, 165);  // C(11, 3)
  EXPECT_FALSE(SearchFragmentOccurrences({.fragment = F, .searched = S}).stopped);
}

// Mappings that differ only in what a search may reuse or must leave out: each line of the
// searched network stands for one fragment line at most, also where vertices may repeat;
// a subgraph with negative lines allowed or not.
TEST_F(FragmentsTest, RepeatedVerticesAndNegativeLines) {
  kaz twoPath = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}});
  kaz parallel = BuildWith(2, {{1, 2, 1, true}, {1, 2, 1, true}}, 2);
  kaz edge = BuildWith(2, {{1, 2, 1, true}}, 3);
  kaz negativeEdge = BuildWith(2, {{1, 2, -1, true}}, 4);
  // A triangle with one negative side: a 2-path on the other two has it inside.
  kaz triangle = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 1, -1, true}}, 5);
  const FragmentOptions every{.induced = false, .sameVerticesOnce = false};
  FragmentOptions repeating = every, negative = every;
  repeating.repeatingAllowed = true;
  negative.negativeNotAllowed = true;
  struct Case {
    const char* name;
    kaz fragment, searched;
    FragmentOptions options;
    int64_t count;
  } cases[] = {
      // Two starts, two first lines each, the other parallel line second.
      {"2-path folded on parallel edges", twoPath, parallel, repeating, 4},
      {"2-path on parallel edges, distinct vertices", twoPath, parallel, every, 0},
      {"edge on a negative edge", edge, negativeEdge, every, 2},
      {"edge on a negative edge, negative lines refused", edge, negativeEdge, negative, 0},
      {"2-path in a triangle", twoPath, triangle, every, 6},
      {"2-path in a triangle with a negative side, refused", twoPath, triangle, negative, 0},
      {"edge in a triangle with a negative side, refused", edge, triangle, negative, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Search(*c.fragment, *c.searched, c.options).count, c.count);
  }
}

TEST_F(FragmentsTest, LabelsValuesAndRelations) {
  kaz edge = BuildWith(2, {{1, 2, 2, true, 3}});
  kaz path = BuildWith(3, {{1, 2, 2, true, 3}, {2, 3, 5, true, 3}, {1, 3, 2, true, 1}}, 2);
  EXPECT_EQ(Search(*edge, *path, {.checkValues = true}).count, 2);
  EXPECT_EQ(Search(*edge, *path, {.checkRelations = true}).count, 2);
  EXPECT_EQ(Search(*edge, *path, {.checkValues = true, .checkRelations = true}).count, 1);
  const std::vector<int32_t> first{0, 1, 2}, second{0, 2, 1, 2};
  const FragmentSearchResult r = SearchFragmentOccurrences(
      {.fragment = edge, .searched = path, .fragmentClasses = first, .searchedClasses = second,
       .options = {.labeled = true}});
  // Fragment vertex 1 (class 1) lands on 2, vertex 2 (class 2) on 1 or 3.
  EXPECT_EQ(r.count, 2);
  EXPECT_EQ(Values(r.occurrences), (std::vector<int32_t>{1, 2, 1}));
}

TEST_F(FragmentsTest, CommandObjectsAndReplay) {
  kaz F = BuildWith(2, {{1, 2, 1, true}});
  F->vd[2]->id = "7";
  kaz S = BuildWith(3, {{1, 2, 1, true}, {2, 3, 1, true}}, 2);
  CurrentNetwork = F;
  ASSERT_TRUE(FindFragments({}, S, nullptr, nullptr));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 1}));
  EXPECT_EQ(CurrentPartition->vsebina, "1. Ind fragments like N1 in N2 (3)");
  // The marking vector counts where the vertex labelled 7 lands.
  EXPECT_EQ(CurrentVector->p, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(CurrentVector->vsebina, "1. Ind fragments like N1 in N2 [Marking] (3)");
  ASSERT_NE(CurrentHierarchy, nullptr);
  EXPECT_EQ(CurrentHierarchy->k->num, 4);
  EXPECT_EQ(CurrentNetwork->vsebina, "3. Subnetwork induced by Ind fragments like N1 in N2 (3)");
  EXPECT_EQ(CountLines(CurrentNetwork), 2);
  EXPECT_EQ(ReportedConstants[1], 2);
  const std::string log = LastLogLine();
  EXPECT_EQ(log, "C 1 FRAGNSNL 1 2 FALSE FALSE TRUE TRUE FALSE FALSE 1 FALSE TRUE FALSE (3)");
  CurrentNetwork = F;
  ASSERT_TRUE(Replay(FragmentCommands(), log));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{1, 2, 1}));
  // Every line of the searched network keeps its mark.
  ForEachLine(S, [](linesp l) { EXPECT_EQ(l->k, 1); });
}

// What the command reports and the hierarchy file it saves, pinned on small fixtures: an
// edge (its vertex 2 labelled 7) in a triangle with a tail, each vertex set once and every
// mapping, and a triangle in K10, whose 120 occurrences pass the progress line at 100.
TEST_F(FragmentsTest, ReportAndSavedHierarchy) {
  struct Case {
    const char* name;
    FragmentRun run;
    std::vector<std::string> report;
    const char* hie;  // the whole file, or null: only its lines are counted
    size_t hieLines;
  };
  // The report block: its title between two rules, then the lines given (the time spent
  // left out).
  auto Report = [](std::initializer_list<std::string> lines) {
    std::vector<std::string> r{"", std::string(78, '='), "Searching for fragments", std::string(78, '='),
                               " Working..."};
    r.insert(r.end(), lines);
    return r;
  };
  const Case cases[] = {
      {"edge", {},
       Report({"4 fragments found."}),
       " +\"Root\" 0 0.000 8 \"\"\n"
       "   +\"1\" 0 1.000 2 \"\"\n"
       "     *         1\n"
       "     *         2\n"
       "   +\"2\" 0 1.000 2 \"\"\n"
       "     *         2\n"
       "     *         4\n"
       "   +\"3\" 0 1.000 2 \"\"\n"
       "     *         2\n"
       "     *         3\n"
       "   +\"4\" 0 1.000 2 \"\"\n"
       "     *         3\n"
       "     *         4\n",
       0},
      {"edge, every mapping", {.options = {.sameVerticesOnce = false}, .hierarchy = true},
       Report({"8 fragments found."}),
       " +\"Root\" 0 0.000 16 \"\"\n"
       "   +\"1\" 0 1.000 2 \"\"\n"
       "     *         1\n"
       "     *         2\n"
       "   +\"2\" 0 1.000 2 \"\"\n"
       "     *         2\n"
       "     *         4\n"
       "   +\"3\" 0 1.000 2 \"\"\n"
       "     *         1\n"
       "     *         2\n"
       "   +\"4\" 0 1.000 2 \"\"\n"
       "     *         2\n"
       "     *         3\n"
       "   +\"5\" 0 1.000 2 \"\"\n"
       "     *         3\n"
       "     *         4\n"
       "   +\"6\" 0 1.000 2 \"\"\n"
       "     *         2\n"
       "     *         3\n"
       "   +\"7\" 0 1.000 2 \"\"\n"
       "     *         2\n"
       "     *         4\n"
       "   +\"8\" 0 1.000 2 \"\"\n"
       "     *         3\n"
       "     *         4\n",
       0},
      {"triangle in K10", {}, Report({" 100 fragments found.", "120 fragments found."}),
       nullptr, 1 + 120 * 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    const bool triangle = std::string(c.name).starts_with("triangle");
    kaz F = triangle ? Clique(3, 1) : BuildWith(2, {{1, 2, 1, true}});
    if (!triangle) F->vd[2]->id = "7";
    kaz S = triangle ? Clique(10, 2)
                     : BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}, {3, 4, 1, true}, {4, 2, 1, true}}, 2);
    CurrentNetwork = F;
    ASSERT_TRUE(FindFragments(c.run, S, nullptr, nullptr));
    // Every line but the time spent.
    std::vector<std::string> report = ui.reportLines;
    std::erase_if(report, [](const std::string& l) { return l.starts_with(" Time spent:"); });
    EXPECT_EQ(report, c.report);
    hier* H = CurrentHierarchy;
    const std::string name = TempPath("occurrences.hie");
    ASSERT_TRUE(WriteHierarchyFile(H, name));
    const std::string hie = ReadFile(name);
    if (c.hie) {
      EXPECT_EQ(hie, c.hie);
    } else {
      EXPECT_EQ(static_cast<size_t>(std::count(hie.begin(), hie.end(), '\n')), c.hieLines);
    }
    EXPECT_EQ(HierarchyFileBytes(H->k, false), static_cast<int64_t>(hie.size()));
    // Walking the tree finds a node per occurrence, numbered in the order found, each with
    // its vertex set; the tree written again is the same file.
    const int64_t found = static_cast<int64_t>(ReportedConstants[1]);
    int64_t k = 0;
    for (kaza x = H->k->naprej; x; x = x->desno) {
      ++k;
      EXPECT_EQ(x->ime, std::to_string(k));
      EXPECT_EQ(x->id, k + 1);
      EXPECT_EQ(x->nazaj, H->k.get());
      EXPECT_EQ(x->num, F->dimen);
      int32_t members = 0;
      ForEachMember(x->cluster, [&](int32_t) { ++members; });
      EXPECT_EQ(members, F->dimen);
    }
    EXPECT_EQ(k, found);
    EXPECT_EQ(H->k->num, found * F->dimen);
    const std::string again = TempPath("again.hie");
    ASSERT_TRUE(WriteHierarchyFile(H, again));
    EXPECT_EQ(ReadFile(again), hie);
    EXPECT_EQ(HierarchyFileBytes(H->k, false), static_cast<int64_t>(hie.size()));
  }
}

TEST_F(FragmentsTest, RefusalsLeaveNoObject) {
  kaz F = BuildWith(3, {{1, 2, 1, true}});  // two pieces
  kaz S = BuildWith(3, {{1, 2, 1, true}}, 2);
  kaz L = BuildWith(3, {{1, 2, 1, true}, {3, 3}}, 3);
  struct Case {
    kaz fragment;
    kaz searched;
    FragmentRun run;
    const char* warning;
  } cases[] = {
      {F, S, {}, "Fragment must be a connected graph!"},
      {S, L, {}, "In fragment searching loops are not allowed. Remove them first."},
      {S, nullptr, {}, "Select first and second network!"},
      {S, S, {.hierarchy = false},
       "Checking that \"Same vertices determine one fragment at most\"\n"
       "cannot be performed without creating Hieararchy as a result."},
      {S, S, {.options = {.labeled = true}},
       "Select first and second partition in partitions menu to determine labels (colors)!"},
  };
  for (const Case& c : cases) {
    ui.warnings.clear();
    CurrentNetwork = c.fragment;
    EXPECT_FALSE(FindFragments(c.run, c.searched, nullptr, nullptr));
    ASSERT_EQ(ui.warnings.size(), 1u);
    EXPECT_EQ(ui.warnings[0], c.warning);
    EXPECT_EQ(ListLength(PartitionList), 0);
    EXPECT_EQ(ListLength(HierarchyList), 0);
    EXPECT_EQ(ListLength(NetworkList), 3);
  }
}

// Starts only from the cluster's vertices inside the network; the extraction may keep
// every vertex.
TEST_F(FragmentsTest, ClusterStartsAndRetainAll) {
  kaz F = BuildWith(2, {{1, 2, 1, true}});
  kaz S = BuildWith(4, {{1, 2, 1, true}, {2, 3, 1, true}}, 2);
  skupina* cl = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v : {3, 9}) AppendMember(cl->k, v);
  CurrentNetwork = F;
  ASSERT_TRUE(FindFragments({.clusterOnly = true, .retainAll = true}, S, nullptr, nullptr));
  EXPECT_EQ(Classes(CurrentPartition), (std::vector<int32_t>{0, 1, 1, 0}));
  EXPECT_EQ(CurrentNetwork->dimen, 4);
  EXPECT_EQ(CountLines(CurrentNetwork), 1);
}

}  // namespace
}  // namespace omrex
