// What every object-file reader does with lines too long to echo or to hold in memory.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "model/core/memory_status.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/files/cluster_files.h"
#include "model/files/hierarchy_files.h"
#include "model/commands/object_reads.h"
#include "model/files/network_reader.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "support/alloc_limit.h"
#include "support/fixture.h"

namespace omrex {
namespace {

using test::OmrexTest;

class ObjectReadersTest : public OmrexTest {
 protected:
  struct Kind {
    const char* name;
    std::function<bool(const std::string&)> read;
    std::function<int()> count;  // objects of the kind
    int32_t* counter;            // its number counter
  };
  static std::vector<Kind> Kinds() {
    return {
        {"clu", [](const std::string& f) { return ReadPartitionFile(f, true).ok; },
         [] { return ListLength(PartitionList); }, &NextPartitionNumber},
        {"per", [](const std::string& f) { return ReadPartitionFile(f, false).ok; },
         [] { return ListLength(PermutationList); }, &NextPermutationNumber},
        {"vec", [](const std::string& f) { return ReadVectorFile(f).ok; },
         [] { return ListLength(VectorList); }, &NextVectorNumber},
        {"hie", [](const std::string& f) { return ReadHierarchyFile(f).ok; },
         [] { return ListLength(HierarchyList); }, &NextHierarchyNumber},
        {"cls", [](const std::string& f) { return ReadClusterFile(f).ok; },
         [] { return ListLength(ClusterList); }, &NextClusterNumber},
        {"net",
         [](const std::string& f) {
           return ReadNetworkFile(f).ok;
         },
         [] { return ListLength(NetworkList); }, &NextNetworkNumber},
    };
  }
  // A file of the kind that holds the given line among its data lines.
  static std::string FileWith(const std::string& kind, const std::string& line) {
    if (kind == "hie") return " +\"Root\" 0 0.000 1 \"\"\n" + line + "\n     *         1\n";
    if (kind == "cls") return "1\n" + line + "\n";
    if (kind == "net") return "*Vertices 2\n*Arcs\n" + line + "\n";
    return "*Vertices 2\n1\n" + line + "\n";
  }
  // A good data line of the kind.
  static std::string GoodLine(const std::string& kind) {
    if (kind == "hie") return "   +\"a\" 0 0.000 1 \"\"";
    if (kind == "net") return "1 2";
    return "1";
  }
};

TEST_F(ObjectReadersTest, ErrorMessagesEchoAtMostThreeHundredCharactersOfTheLine) {
  // A quoted token of a megabyte: the message shows its start and "…".
  const std::string line = "\"" + std::string(1 << 20, 'q');
  const std::string echo = "Error in line: " + line.substr(0, 300) + "\xE2\x80\xA6";
  for (const Kind& k : Kinds()) {
    if (std::string(k.name) == "cls") continue;  // fails without echoing the line
    ui.messages.clear();
    const std::string bad = std::string(k.name) == "hie" ? "x" + line : line;
    EXPECT_FALSE(k.read(WriteTemp(std::string("long.") + k.name, FileWith(k.name, bad)))) << k.name;
    ASSERT_FALSE(ui.messages.empty()) << k.name;
    const std::string expected =
        std::string(k.name) == "hie" ? "Error in line: x" + line.substr(0, 299) + "\xE2\x80\xA6" : echo;
    EXPECT_EQ(ui.messages.back(), expected) << k.name;
    EXPECT_EQ(k.count(), 0) << k.name;
  }
  // A short line is echoed whole.
  ui.messages.clear();
  EXPECT_FALSE(ReadPartitionFile(WriteTemp("short.clu", FileWith("clu", "x")), true).ok);
  EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: x"});
}

TEST_F(ObjectReadersTest, CommentLinesGoToTheReportCutAndDecodedAsTheirKindSays) {
  // "%&#38;" and 250 two-byte characters: partition and permutation files show 200 code
  // points of it, vector files 199, clusters and hierarchies all of it, each with the
  // reference decoded in a file without the byte-order mark and kept in one with it.
  std::string e250;
  for (int k = 0; k < 250; ++k) e250 += "\xC3\xA9";
  const std::string comment = "%&#38;" + e250;
  struct Case {
    const char* kind;
    size_t shown;  // characters after "&#38;"
  };
  const Case cases[] = {{"clu", 195}, {"per", 195}, {"vec", 194}, {"hie", 250}, {"cls", 250}};
  for (const bool bom : {false, true}) {
    for (const Kind& k : Kinds()) {
      const std::string name = k.name;
      if (name == "net") continue;
      const Case* c = nullptr;
      for (const Case& x : cases)
        if (name == x.kind) c = &x;
      ASSERT_NE(c, nullptr) << name;
      std::string text = name == "hie" ? FileWith("hie", comment + "\n" + GoodLine("hie"))
                         : name == "cls" ? comment + "\n1\n"
                                         : comment + "\n*Vertices 2\n1\n2\n";
      if (bom) text = "\xEF\xBB\xBF" + text;
      ui.reportLines.clear();
      EXPECT_TRUE(k.read(WriteTemp("comment." + name, text))) << name;
      const std::string shown =
          "  " + std::string(bom ? "&#38;" : "&") + e250.substr(0, 2 * c->shown);
      EXPECT_NE(std::find(ui.reportLines.begin(), ui.reportLines.end(), shown),
                ui.reportLines.end())
          << name << (bom ? " with the mark" : "");
    }
  }
}

TEST_F(ObjectReadersTest, ALineTooLongForMemoryFailsTheReadAndNothingElse) {
  // With allocations above 1.5 MB refused, a line of 4 MB cannot be held: the read fails
  // with a warning, leaves no object and gives its number back; the next read works.
  const std::string line = std::string(4 << 20, '7');
  for (const Kind& k : Kinds()) {
    const std::string name = std::string("huge.") + k.name;
    const std::string path = WriteTemp(name, FileWith(k.name, line));
    ui.warnings.clear();
    {
      test::AllocationLimit limit(3 << 19);
      EXPECT_FALSE(k.read(path)) << k.name;
    }
    EXPECT_EQ(k.count(), 0) << k.name;
    EXPECT_EQ(*k.counter, 1) << k.name;
    bool warned = false;
    for (const std::string& w : ui.warnings) warned |= w.rfind("Not enough memory", 0) == 0;
    EXPECT_TRUE(warned) << k.name;
    EXPECT_TRUE(k.read(WriteTemp(std::string("good.") + k.name, FileWith(k.name, GoodLine(k.name))))) << k.name;
    EXPECT_EQ(k.count(), 1) << k.name;
  }
}

TEST_F(ObjectReadersTest, HeadersLargerThanTheFileCanBackAreRefused) {
  // As for networks: a header may ask for as many values as the file has bytes, or for
  // the free dimension (100 here), whichever is larger.
  const NetworkReadLimits saved = ReadLimits();
  ReadLimits().freeDimension = 100;
  std::string rows;
  for (int i = 0; i < 1000; ++i) rows += "1\n";
  struct Case {
    const char* kind;
    std::string bytes;
    bool ok;
    std::string echo;  // the line shown when refused
  } cases[] = {
      {"clu", "*Vertices 1000\n1\n", false, "*Vertices 1000"},
      {"per", "*Vertices 1000\n1\n", false, "*Vertices 1000"},
      {"vec", "*Vertices 1000\n1\n", false, "*Vertices 1000"},
      {"clu", "*Vertices 100\n1\n", true, ""},   // within the free dimension
      {"vec", "*Vertices 100\n1\n", true, ""},
      {"clu", "*Vertices 1000\n" + rows, true, ""},  // backed by the file
      {"vec", "*Vertices 1000\n" + rows, true, ""},
      // Three vectors of 100 values claim 300 values from 26 bytes.
      {"vec", "*Vertices 100\n1 2 3\n4 5 6\n", false, "*Vertices 100"},
      {"vec", "*Vertices 30\n1 2 3\n4 5 6\n", true, ""},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    ReadLimits().freeDimension = 100;
    ui.messages.clear();
    const std::string path = WriteTemp(std::string("head.") + c.kind, c.bytes);
    bool ok = false;
    for (const Kind& k : Kinds())
      if (std::string(k.name) == c.kind) {
        ok = k.read(path);
        if (!c.ok) {
          EXPECT_EQ(k.count(), 0) << c.kind << " " << c.bytes.substr(0, 20);
          EXPECT_EQ(*k.counter, 1);
        }
      }
    EXPECT_EQ(ok, c.ok) << c.kind << " " << c.bytes.substr(0, 20);
    if (!c.ok) {
      EXPECT_EQ(ui.messages, std::vector<std::string>{"Error in line: " + c.echo});
    }
  }
  ReadLimits() = saved;
}

TEST_F(ObjectReadersTest, CountsWhoseVerticesDoNotFitIntoMemoryAreRefused) {
  // As for networks: n vertices of 144 bytes must fit into the memory available, here 50
  // of them. A header within the file's backing is refused all the same, with the
  // network reader's warning and the header; k vectors need k * (n + 1) values as well.
  const auto beyond = [](int64_t asked) {
    return "Warning: Expected maximum number of vertices that fits into available memory is "
           "only 50 (asked for " +
           std::to_string(asked) + ", available memory 7.0 KB).";
  };
  std::string lines51, columns80 = "1", columns100 = "1";
  for (int i = 0; i < 51; ++i) lines51 += "1\n";
  for (int i = 1; i < 80; ++i) columns80 += " 1";
  for (int i = 1; i < 100; ++i) columns100 += " 1";
  struct Case {
    const char* kind;
    std::string bytes;
    int made;             // objects read; 0: refused
    std::string warning;  // when refused
    std::string echo;     // the line shown when refused with a header ("": no message)
  } cases[] = {
      {"clu", "*Vertices 9999998\n1\n", 0, beyond(9999998), "*Vertices 9999998"},
      {"per", "*Vertices 9999998\n1\n", 0, beyond(9999998), "*Vertices 9999998"},
      {"vec", "*Vertices 9999998\n1\n", 0, beyond(9999998), "*Vertices 9999998"},
      {"clu", "*Vertices 51\n1\n", 0, beyond(51), "*Vertices 51"},
      {"vec", "*Vertices 51\n1\n", 0, beyond(51), "*Vertices 51"},
      {"clu", "*Vertices 50\n1\n", 1, "", ""},
      {"per", "*Vertices 50\n1\n", 1, "", ""},
      {"vec", "*Vertices 50\n1\n", 1, "", ""},
      // Without a header the dimension is the count of lines.
      {"clu", lines51, 0, beyond(51), ""},
      {"vec", lines51, 0, beyond(51), ""},
      // 80 vectors of 10 values take 80 * 11 * 8 = 7040 bytes of the 7200; 100 do not.
      {"vec", "*Vertices 10\n" + columns80 + "\n", 80, "", ""},
      {"vec", "*Vertices 10\n" + columns100 + "\n", 0, "Not enough memory for 10 vertices.", ""},
  };
  for (const Case& c : cases) {
    ResetGlobals();
    SetAvailableMemoryForTests(144 * 50);
    ui.warnings.clear();
    ui.messages.clear();
    const std::string path = WriteTemp(std::string("memory.") + c.kind, c.bytes);
    const std::string label = std::string(c.kind) + " " + c.bytes.substr(0, 20);
    const std::string log = ReadFile(SessionLogFileName);
    for (const Kind& k : Kinds())
      if (std::string(k.name) == c.kind) {
        EXPECT_EQ(k.read(path), c.made > 0) << label;
        EXPECT_EQ(k.count(), c.made) << label;
        EXPECT_EQ(*k.counter, c.made + 1) << label;
      }
    SetAvailableMemoryForTests(std::nullopt);
    if (c.made > 0) continue;
    EXPECT_EQ(ui.warnings, std::vector<std::string>{c.warning}) << label;
    EXPECT_EQ(ui.messages, c.echo.empty() ? std::vector<std::string>{}
                                          : std::vector<std::string>{"Error in line: " + c.echo})
        << label;
    // No read is logged (the report's title is).
    EXPECT_EQ(ReadFile(SessionLogFileName).substr(log.size()).find(" RD"), std::string::npos)
        << label;
  }
}

TEST_F(ObjectReadersTest, UnicodeFileTellsWhetherTheFileOpenedBeganWithTheMark) {
  // Set by every reader but the network's once its file is open, whether the read then
  // succeeds or fails; a file that does not open leaves it as it was.
  const std::string bom = "\xEF\xBB\xBF";
  for (const Kind& k : Kinds()) {
    const std::string name = k.name;
    const bool sets = name != "net";
    for (const bool mark : {false, true}) {
      SCOPED_TRACE(name + (mark ? " with the mark" : ""));
      const std::string prefix = mark ? bom : "";
      UnicodeFile = !mark;
      EXPECT_TRUE(k.read(WriteTemp("good." + name, prefix + FileWith(name, GoodLine(name)))));
      EXPECT_EQ(UnicodeFile, sets ? mark : !mark);
      UnicodeFile = !mark;
      EXPECT_FALSE(k.read(WriteTemp("bad." + name, prefix + FileWith(name, "x\"y"))));
      EXPECT_EQ(UnicodeFile, sets ? mark : !mark);
      EXPECT_FALSE(k.read(TempPath("missing." + name)));
      EXPECT_EQ(UnicodeFile, sets ? mark : !mark);
    }
  }
}

}  // namespace
}  // namespace omrex
