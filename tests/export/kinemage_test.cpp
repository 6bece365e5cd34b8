// The Kinemage export, read back by a reader written here from the format's grammar: the
// text section, kinemages, groups, point lists with their points and line lists with their
// vectors; class groups, relation groups, labels that would break the format, class
// ranges too large to write, and the replay of the log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "draw/draw_commands.h"
#include "export/export3d_fixture.h"
#include "export/export3d_commands.h"
#include "export/kinemage_writer.h"
#include "macro/command_catalog.h"
#include "model/replay/replay_frame.h"

namespace omrex::test {
namespace {

// ---------------------------------------------------------------- the reader
struct KinList {
  std::string kind, name, colour;
  std::string radius;                // "" without
  std::vector<std::string> points;   // point labels (point lists)
  std::vector<std::string> coords;   // "x y z" of each point, or "x,y,z>x,y,z" of each vector
};
struct KinGroup {
  std::string name;
  std::vector<KinList> lists;
  size_t Points() const {
    size_t n = 0;
    for (const KinList& l : lists) n += l.points.size();
    return n;
  }
  size_t Vectors() const {
    size_t n = 0;
    for (const KinList& l : lists) n += l.points.empty() ? l.coords.size() : 0;
    return n;
  }
};
struct Kinemage {
  int number = 0;
  std::string caption;
  std::vector<KinGroup> groups;
};
struct KinFile {
  std::vector<std::string> text;
  std::vector<Kinemage> kinemages;
  std::string error;  // the first line the grammar does not allow
};

// Reads a kinemage file as the grammar of its writer has it: lines end in CR LF.
KinFile ReadKinemage(const std::string& bytes) {
  KinFile out;
  std::vector<std::string> lines;
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find("\r\n", at);
    if (end == std::string::npos) {
      out.error = "no CR LF at the end";
      return out;
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 2;
  }
  const std::regex header("@(spherelist|labellist|balllist|arrowlist|vectorlist) \\{([^{}]*)\\} +color= *([a-z0-9]+)"
                          "( radius= (-?[0-9]+\\.[0-9]+))?");
  const std::regex point("\\{([^{}]*)\\} *(-?[0-9]+\\.[0-9]{4}) *(-?[0-9]+\\.[0-9]{4}) *(-?[0-9]+\\.[0-9]{4})");
  const std::regex tail("P (-?[0-9]+\\.[0-9]{4}), (-?[0-9]+\\.[0-9]{4}), (-?[0-9]+\\.[0-9]{4})");
  const std::regex head("(-?[0-9]+\\.[0-9]{4}), (-?[0-9]+\\.[0-9]{4}), (-?[0-9]+\\.[0-9]{4})");
  const std::regex group("@group \\{([^{}]*)\\} dominant animate movieview = 1");
  size_t i = 0;
  if (lines.empty() || lines[0] != "@text") {
    out.error = "no @text";
    return out;
  }
  for (++i; i < lines.size() && lines[i].rfind("@kinemage ", 0) != 0; ++i) out.text.push_back(lines[i]);
  std::smatch m;
  while (i < lines.size()) {
    const std::string& l = lines[i];
    if (l.rfind("@kinemage ", 0) == 0) {
      Kinemage k;
      k.number = std::stoi(l.substr(10));
      if (i + 1 >= lines.size() || lines[i + 1] != "@caption" || i + 2 >= lines.size()) {
        out.error = l;
        return out;
      }
      k.caption = lines[i + 2];
      i += 3;
      for (const char* s : {"@whitebackground", "@fontsizeword 18", "@zoom 1.00", "@thinline", "@zclipoff"}) {
        if (i >= lines.size() || lines[i] != s) {
          out.error = "settings: " + (i < lines.size() ? lines[i] : "");
          return out;
        }
        ++i;
      }
      out.kinemages.push_back(k);
      continue;
    }
    if (out.kinemages.empty()) {
      out.error = l;
      return out;
    }
    Kinemage& k = out.kinemages.back();
    if (l.empty()) {
      ++i;
      continue;
    }
    if (std::regex_match(l, m, group)) {
      k.groups.push_back({m.str(1), {}});
    } else if (std::regex_match(l, m, header) && !k.groups.empty()) {
      k.groups.back().lists.push_back({m.str(1), m.str(2), m.str(3), m.str(5), {}, {}});
    } else if (!k.groups.empty() && !k.groups.back().lists.empty() && std::regex_match(l, m, point)) {
      KinList& list = k.groups.back().lists.back();
      if (list.kind == "arrowlist" || list.kind == "vectorlist") {
        out.error = "a point in a line list: " + l;
        return out;
      }
      list.points.push_back(m.str(1));
      list.coords.push_back(m.str(2) + " " + m.str(3) + " " + m.str(4));
    } else if (!k.groups.empty() && !k.groups.back().lists.empty() && std::regex_match(l, m, tail) &&
               i + 1 < lines.size()) {
      std::smatch h;
      KinList& list = k.groups.back().lists.back();
      if (!std::regex_match(lines[i + 1], h, head) || !(list.kind == "arrowlist" || list.kind == "vectorlist")) {
        out.error = l;
        return out;
      }
      list.coords.push_back(m.str(1) + "," + m.str(2) + "," + m.str(3) + ">" + h.str(1) + "," + h.str(2) + "," + h.str(3));
      ++i;
    } else {
      out.error = l;
      return out;
    }
    ++i;
  }
  return out;
}

class KinemageTest : public Export3dTest {
 protected:
  KinemageParams Params(const std::string& name, int32_t mode = 0) {
    KinemageParams p;
    p.fileName = TempPath(name);
    p.kinemageMode = mode;
    p.withPartition = Drawing().DrawWithPartition;
    p.colorPartition = p.classPartition = p.withPartition ? CurrentPartition : nullptr;
    return p;
  }
  KinFile Export(const KinemageParams& p, const std::string& file) {
    EXPECT_TRUE(ExportKinemage(p)) << (ui.warnings.empty() ? "" : ui.warnings.back());
    KinFile k = ReadKinemage(ReadFile(file));
    EXPECT_EQ(k.error, "");
    return k;
  }
};

TEST_F(KinemageTest, OneNetwork) {
  Square();
  Label(1, "a{b}c d");
  Describe(2, "x ic Red");
  Describe(3, "x ic Red");
  Describe(4, "empty");
  const KinFile k = Export(Params("one"), TempPath("one.kin"));
  ASSERT_EQ(k.text.size(), 5u);
  EXPECT_EQ(k.text[0], TempPath("one.kin"));
  EXPECT_EQ(k.text[1], "First network: " + CurrentNetwork->vsebina);
  ASSERT_EQ(k.kinemages.size(), 1u);
  ASSERT_EQ(k.kinemages[0].groups.size(), 1u);
  const KinGroup& g = k.kinemages[0].groups[0];
  EXPECT_EQ(g.name, "Complete");
  // Cyan vertex 1, then one red list for 2 and 3; vertex 4 is empty but its lines stay.
  ASSERT_GE(g.lists.size(), 4u);
  EXPECT_EQ(g.lists[0].kind, "spherelist");
  EXPECT_EQ(g.lists[0].colour, "cyan");
  EXPECT_EQ(g.lists[0].radius, "0.20");
  EXPECT_EQ(g.lists[0].points, std::vector<std::string>{"a(b)c d"});
  EXPECT_EQ(g.lists[0].coords[0], "2.0000 8.0000 5.0000");
  EXPECT_EQ(g.lists[1].colour, "red");
  EXPECT_EQ(g.lists[1].points.size(), 2u);
  EXPECT_EQ(g.Points(), 3u);
  // Arcs 1 -> 2, 3 -> 4 and the loop, then the edge.
  EXPECT_EQ(g.lists[2].kind, "arrowlist");
  EXPECT_EQ(g.lists[2].colour, "yellow");
  EXPECT_EQ(g.lists[2].radius, "0.200");
  EXPECT_EQ(g.lists[2].coords.size(), 3u);
  EXPECT_EQ(g.lists[2].coords[0], "2.0000,8.0000,5.0000>8.0000,2.0000,5.0000");
  EXPECT_EQ(g.lists[3].kind, "vectorlist");
  EXPECT_EQ(g.lists[3].colour, "blue");
  EXPECT_EQ(g.Vectors(), 4u);
  EXPECT_TRUE(Logged("E 1 MAGE 0 0 0 \"" + TempPath("one") + "\" 1 1.000 1 0"));
  // Label lists have no radius.
  KinemageParams labels = Params("labels.kin");
  labels.listType = 2;
  const KinFile l = Export(labels, TempPath("labels.kin"));
  EXPECT_EQ(l.kinemages[0].groups[0].lists[0].kind, "labellist");
  EXPECT_EQ(l.kinemages[0].groups[0].lists[0].radius, "");
}

// Characters the code page lacks (an emoji, the right-to-left override) become "?", whole;
// the code page's own letters stay references a viewer reads back.
TEST_F(KinemageTest, CharactersBeyondTheCodePageBecomeQuestionMarks) {
  Square();
  Label(1, "a\xF0\x9F\x98\x80" "b\xE2\x80\xAE" "c\xC3\xBC");
  ASSERT_TRUE(ExportKinemage(Params("text.kin")));
  const std::string text = ReadFile(TempPath("text.kin"));
  EXPECT_NE(text.find("{a?b?c&#252;}"), std::string::npos) << text;
  EXPECT_EQ(text.find("&#128512;"), std::string::npos);
  EXPECT_EQ(text.find("&#8238;"), std::string::npos);
}

// Groups of neighbour clusters: one more group than classes per extra neighbour, each with
// the points of its classes and the lines inside them, upwards or downwards.
TEST_F(KinemageTest, ClassGroups) {
  Network(4, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}, {0.4, 0.4}});
  Edge(1, 2);
  Edge(2, 3);
  Arc(3, 4);
  Partition({1, 1, 2, 3});
  Drawing().DrawWithPartition = true;
  const struct {
    int32_t neighbours;
    std::vector<std::string> names;
    std::vector<size_t> points, vectors;
  } cases[] = {
      {1, {"Complete", "class=1", "class=2", "class=3"}, {4, 2, 1, 1}, {3, 1, 0, 0}},
      {2, {"Complete", "class=1", "class=2", "class=3", "class=4"}, {4, 2, 3, 2, 1}, {3, 1, 2, 1, 0}},
      {-1, {"Complete", "class=3", "class=2", "class=1"}, {4, 1, 1, 2}, {3, 0, 0, 1}},
      {0, {"Complete", "class=2", "class=1"}, {4, 0, 0}, {3, 0, 0}},
  };
  for (const auto& c : cases) {
    KinemageParams p = Params("groups.kin");
    p.neighbourClusters = c.neighbours;
    const KinFile k = Export(p, TempPath("groups.kin"));
    ASSERT_EQ(k.kinemages.size(), 1u);
    std::vector<std::string> names;
    std::vector<size_t> points, vectors;
    for (const KinGroup& g : k.kinemages[0].groups) {
      names.push_back(g.name);
      points.push_back(g.Points());
      vectors.push_back(g.Vectors());
    }
    EXPECT_EQ(names, c.names) << c.neighbours;
    EXPECT_EQ(points, c.points) << c.neighbours;
    EXPECT_EQ(vectors, c.vectors) << c.neighbours;
  }
}

// Class numbers far apart would give a group for every number between them: refused before
// anything is written. Negative and missing classes are ordinary values.
TEST_F(KinemageTest, ClassRangesTooLargeAreRefused) {
  Network(3, {{0.1, 0.1}, {0.2, 0.2}, {0.3, 0.3}});
  Partition({-5, 2147483647, 0});
  Drawing().DrawWithPartition = true;
  EXPECT_FALSE(ExportKinemage(Params("huge.kin")));
  ASSERT_EQ(ui.warnings.size(), 1u);
  EXPECT_EQ(ui.warnings[0].rfind("Too many groups of neighbour clusters: ", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(TempPath("huge.kin")));
  EXPECT_EQ(ReadFile(SessionLogFileName).find("MAGE"), std::string::npos);
  // A wide range of few classes passes when small enough; negative classes take a colour.
  Partition({-5, 999999999, -2147483647});
  KinemageParams p = Params("neg.kin");
  p.neighbourClusters = 1;
  EXPECT_FALSE(ExportKinemage(p));
  Partition({-7, -3, -3});
  const KinFile k = Export(Params("small.kin"), TempPath("small.kin"));
  ASSERT_EQ(k.kinemages[0].groups.size(), 1u + 8u);  // Complete, classes -7 .. 0
  EXPECT_EQ(k.kinemages[0].groups[1].name, "class=-7");
}

TEST_F(KinemageTest, RelationGroups) {
  Network(3, {{0.1, 0.1}, {0.5, 0.5}, {0.9, 0.9}});
  Arc(1, 2, 1.0, "", 1);
  Arc(2, 3, 1.0, "", 3);
  Arc(3, 1, 1.0, "", 3);
  CurrentNetwork->mulnet[3] = "friends {x}";
  const KinFile k = Export(Params("rel.kin", 2), TempPath("rel.kin"));
  ASSERT_EQ(k.kinemages.size(), 1u);
  std::vector<std::string> names;
  for (const KinGroup& g : k.kinemages[0].groups) names.push_back(g.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Complete", "1 ", "3 friends (x)"}));
  EXPECT_EQ(k.kinemages[0].groups[2].Vectors(), 2u);
  EXPECT_EQ(k.kinemages[0].groups[2].Points(), 3u);
  // Without lines: the text section and the kinemage's head only.
  Network(2);
  const KinFile none = Export(Params("none.kin", 2), TempPath("none.kin"));
  ASSERT_EQ(none.kinemages.size(), 1u);
  EXPECT_TRUE(none.kinemages[0].groups.empty());
}

// The relation kinemage of a drawing with a partition, replayed from its log line: in every
// group the points come in vertex order, each in its class's colour, under a header numbered
// 0 whenever the colour changes; each group starts its headers afresh.
TEST_F(KinemageTest, RelationGroupsWithAPartitionListPointsInVertexOrder) {
  Network(4, {{0.1, 0.1}, {0.4, 0.4}, {0.6, 0.6}, {0.9, 0.9}});
  Label(1, "a");
  Label(2, "b");
  Label(3, "c");
  Label(4, "d");
  Arc(1, 2, 1.0, "", 1);
  Arc(3, 4, 1.0, "", 1);
  AddLine(CurrentNetwork, LineSpec{.from = 2, .to = 3, .relation = 2, .value = 1.0, .edge = true});
  Partition({2, 1, 2, 3});
  const std::string name = TempPath("o2.kin");
  const CommandRecord* record = FindDrawWindowRecord("CurrentNetwork1");
  ASSERT_NE(record, nullptr);
  MacroLine macro("E 1 MAGE 1 0 0 \"" + name + "\" 2 1 1 2");
  ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
  const KinFile k = ReadKinemage(ReadFile(name));
  ASSERT_EQ(k.error, "");
  ASSERT_EQ(k.kinemages.size(), 1u);
  // Classes 2, 1, 2, 3 are lime, yellow, lime, red.
  const std::vector<std::string> points = {"0 lime a", "0 yellow b", "0 lime c", "0 red d"};
  std::vector<std::string> names;
  for (const KinGroup& g : k.kinemages[0].groups) {
    names.push_back(g.name);
    std::vector<std::string> got;
    for (const KinList& l : g.lists) {
      if (l.kind != "labellist") continue;
      EXPECT_EQ(l.radius, "");
      for (const std::string& point : l.points) got.push_back(l.name + " " + l.colour + " " + point);
    }
    EXPECT_EQ(got, points) << g.name;
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Complete", "1 ", "2 "}));
  // One list per change of colour: four lists in each group.
  for (const KinGroup& g : k.kinemages[0].groups)
    EXPECT_EQ(std::count_if(g.lists.begin(), g.lists.end(),
                            [](const KinList& l) { return l.kind == "labellist"; }),
              4)
        << g.name;
  EXPECT_EQ(LogLines().back(), "E 1 MAGE 1 0 0 \"" + name + "\" 2 1.000 1 2");
}

// "Current and all Subsequent": one kinemage per step of Next while the objects Apply to names
// can step, numbered from 1, each drawn from the objects of its step; the Draw window is left
// on the last of them and the log line names those the series started from.
TEST_F(KinemageTest, ASeriesWritesOneKinemagePerStep) {
  struct Case {
    const char* applyTo;
    std::vector<int32_t> sizes;  // of the networks N1..; partitions C1.. of the same sizes
    std::vector<std::string> captions, firstGroups;
    std::string networkAfter, partitionAfter;
  };
  const Case cases[] = {
      // Network and partition step together: the class groups follow the partition.
      {"NetworkPartition1", {3, 3, 3, 3}, {"N2", "N3", "N4"}, {"class=2", "class=3", "class=4"}, "N4", "C4"},
      // Only the network steps; the series ends before a network the partition does not fit.
      {"Network3", {3, 3, 3, 4}, {"N2", "N3"}, {"class=2", "class=2"}, "N3", "C2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.applyTo);
    ResetGlobals();
    ResetDrawState();
    ResetDrawOptions();
    for (size_t k = 0; k < c.sizes.size(); ++k) {
      // Each network placed apart from the others, so that its points show which it is.
      const double x = 0.1 * static_cast<double>(k + 1);
      Network(c.sizes[k], {{x, 0.1}, {x, 0.5}, {x, 0.9}});
      Edge(1, 2);
      CurrentNetwork->vsebina = "N" + std::to_string(k + 1);
      Partition(std::vector<int32_t>(static_cast<size_t>(c.sizes[k]), static_cast<int32_t>(k + 1)))->vsebina =
          "C" + std::to_string(k + 1);
    }
    CurrentNetwork = NetworkList->nasl;
    CurrentPartition = PartitionList->nasl;
    Drawing().DrawWithPartition = true;
    ASSERT_TRUE(RunDrawWindowCommand(c.applyTo));
    const KinFile k = Export(Params("series.kin", 1), TempPath("series.kin"));
    // One file, one kinemage per step.
    EXPECT_FALSE(std::filesystem::exists(TempPath("series0001.kin")));
    EXPECT_EQ(k.text[1], "First network: N2");
    ASSERT_EQ(k.kinemages.size(), c.captions.size());
    std::set<std::string> places;
    for (size_t i = 0; i < k.kinemages.size(); ++i) {
      const Kinemage& m = k.kinemages[i];
      EXPECT_EQ(m.number, static_cast<int>(i + 1));
      EXPECT_EQ(m.caption, "Current network: " + c.captions[i]);
      ASSERT_EQ(m.groups.size(), 2u);
      EXPECT_EQ(m.groups[1].name, c.firstGroups[i]);
      EXPECT_EQ(m.groups[0].Points(), 3u);
      EXPECT_EQ(m.groups[0].Vectors(), 1u);
      places.insert(m.groups[0].lists[0].coords[0]);
    }
    EXPECT_EQ(places.size(), k.kinemages.size());
    EXPECT_EQ(CurrentNetwork->vsebina, c.networkAfter);
    EXPECT_EQ(CurrentPartition->vsebina, c.partitionAfter);
    EXPECT_TRUE(Drawing().DrawWithPartition);
    EXPECT_EQ(LogLines().back(), "E 2 MAGE 2 0 0 \"" + TempPath("series.kin") + "\" 1 1.000 1 1");
  }
}

// A replayed line takes any list type and mode as the writer reads them: a list type other
// than 1 and 2 writes balls, a mode other than 0 and 2 the series (on one network, one
// kinemage); the line is logged as given.
TEST_F(KinemageTest, ReplayedListTypesAndModesRunAsTheWriterReadsThem) {
  Square();
  const CommandRecord* record = FindDrawWindowRecord("CurrentNetwork1");
  ASSERT_NE(record, nullptr);
  const std::string name = TempPath("any.kin");
  const struct {
    const char* numbers;  // list type, factor, neighbour clusters, mode
    const char* list;     // the kind of the first point list
  } cases[] = {
      {"7 1.000 1 0", "balllist"},   {"-1 1.000 1 0", "balllist"},
      {"1000 1.000 1 0", "balllist"}, {"2 1.000 1 3", "labellist"},
      {"1 1.000 1 256", "spherelist"}, {"1 1.000 1 -1", "spherelist"},
  };
  for (const auto& c : cases) {
    const std::string line = "E 1 MAGE 0 0 0 \"" + name + "\" " + c.numbers;
    SCOPED_TRACE(line);
    ui.Clear();
    MacroLine macro(line);
    ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
    EXPECT_TRUE(ui.warnings.empty()) << testing::PrintToString(ui.warnings);
    const KinFile k = ReadKinemage(ReadFile(name));
    ASSERT_EQ(k.error, "");
    ASSERT_EQ(k.kinemages.size(), 1u);
    EXPECT_EQ(k.kinemages[0].groups[0].lists[0].kind, c.list);
    EXPECT_EQ(LogLines().back(), line);
  }
}

TEST_F(KinemageTest, TheLogLineReplaysToTheSameFile) {
  Square();
  Partition({2, 1, 2, 1});
  Drawing().DrawWithPartition = true;
  const std::string name = TempPath("r.kin");
  ui.Answer(name);
  ui.Answer("2");
  ui.Answer("1.5");
  const CommandRecord* record = FindDrawWindowRecord("CurrentNetwork1");
  ASSERT_NE(record, nullptr);
  CommandRun run("CurrentNetwork1", NewNetworkMode::None);
  ASSERT_TRUE(record->ask(run));
  const std::string first = ReadFile(name);
  EXPECT_EQ(ReadKinemage(first).error, "");
  const std::string line = LogLines().back();
  EXPECT_EQ(line, "E 1 MAGE 1 0 0 \"" + name + "\" 1 1.500 2 0");
  std::filesystem::remove(name);
  Drawing().DrawWithPartition = false;
  MacroLine macro(line);
  ASSERT_TRUE(record->replay(macro, MacroSlotOffsets{}));
  EXPECT_EQ(ReadFile(name), first);
}

}  // namespace
}  // namespace omrex::test
