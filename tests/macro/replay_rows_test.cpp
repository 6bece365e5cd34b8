// Replayed lines take their numbers as the keyword's replay reads them, not as the menu's
// dialogs bound them: a size past the network the line was recorded on runs as given, a
// number that the replay does not read takes any integer, and a Boolean or an "other"
// choice given a value that no item offers runs as the item it stands for. Each line runs,
// logs what ran, and its logged line replays to the same result. A value that is no
// integer of 32 bits (nan, inf, 1e400, 2147483648) is still refused with the line.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/core/program_state.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"

namespace omrex::test {
namespace {

namespace fs = std::filesystem;

// The line of a case with its value in place of "{}".
std::string WithValue(const std::string& line, const std::string& value) {
  std::string text = line;
  text.replace(text.find("{}"), 2, value);
  return text;
}

// The text with the folder in place of "@".
std::string InFolder(std::string text, const std::string& folder) {
  if (const size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, folder);
  return text;
}

class ReplayRowsTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    const fs::path examples =
        (fs::path(OMREX_TEST_DATA) / ".." / ".." / "examples").lexically_normal();
    for (const char* name : {"karate.net", "karate_factions.clu"})
      fs::copy_file(examples / name, dir_ / name, fs::copy_options::overwrite_existing);
    // A vector and a permutation of the karate network's 34 vertices.
    std::string values = "*Vertices 34\n", order = "*Vertices 34\n";
    for (int v = 1; v <= 34; ++v) {
      values += std::to_string(v % 7) + "\n";
      order += std::to_string(35 - v) + "\n";
    }
    WriteTemp("k.vec", values);
    WriteTemp("k.per", order);
    // A 2-mode network: two rows, three columns.
    WriteTemp("two.net", "*Vertices 5 2\n*Edges\n1 3 1\n1 4 2\n2 4 1\n2 5 3\n");
  }

  // A fresh session with the inputs read and the session log started after them.
  void Fresh(const std::string& inputs) {
    ResetGlobals();
    ui.Clear();
    ReadInputs(inputs);
    StartLog("rows.log");
  }

  std::string Folder() const { return (dir_ / "").string(); }

  // The command lines of the session log (without its remarks, the report titles).
  std::vector<std::string> Logged() const {
    std::vector<std::string> lines = LogBody("rows.log");
    std::erase_if(lines, [](const std::string& l) { return l.starts_with("%"); });
    return lines;
  }

  // Runs one line as a replayed file does; "@" stands for the scratch folder.
  void RunLine(const std::string& line) {
    WriteTemp("run.log", InFolder(line, Folder()) + "\n");
    RunMacroFile(TempPath("run.log"), {});
  }
};

struct RowCase {
  const char* inputs;  // read first, blank-separated
  const char* line;    // with "{}" where the value stands
  const char* value;   // a value that the menu's dialog or item does not give
  const char* logged;  // what the command logs
};

const RowCase kCases[] = {
    // Hubs and authorities: the four values go to the routine; 40 hubs mark every vertex
    // of a positive weight, and the diagonal value is added as it stands.
    {"karate.net", "C 1 HUBSAUTH 1 [{},2,3,0] (34)", "40", "C 1 HUBSAUTH 1 [40,2,3,0] (34)"},
    {"karate.net", "C 1 HUBSAUTH 1 [1,1,3,{}] (34)", "3", "C 1 HUBSAUTH 1 [1,1,3,3] (34)"},
    // Islands compare sizes only: a maximum or a minimum past n, a minimum above the
    // maximum, a negative size.
    {"karate.net", "C 2 ISLANDSLW2 1 [2,{},2] (34)", "50", "C 1 ISLANDSLW2 1 [2,50,2] (34)"},
    {"karate.net", "C 2 ISLANDSLW1 1 [{},1000,2] (34)", "35", "C 1 ISLANDSLW1 1 [35,1000,2] (34)"},
    {"karate.net k.vec", "C 2 ISLANDSVW2 1 1 [2,{}] (34)", "68", "C 1 ISLANDSVW2 1 1 [2,68] (34)"},
    {"karate.net k.vec", "C 2 ISLANDSVW1 1 1 [{},3] (34)", "1000", "C 1 ISLANDSVW1 1 1 [1000,3] (34)"},
    {"karate.net k.vec", "C 2 ISLANDSVW1 1 1 [-5,{}] (34)", "-1", "C 1 ISLANDSVW1 1 1 [-5,-1] (34)"},
    // Important vertices: counts past either mode of a 2-mode network.
    {"two.net", "C 1 IMPVERT 1 [{},3,4] (5)", "3", "C 1 IMPVERT 1 [3,3,4] (5)"},
    {"two.net", "C 1 IMPVERT 1 [1,{},4] (5)", "1000", "C 1 IMPVERT 1 [1,1000,4] (5)"},
    // Values after the object's own number are not read; the command logs its own.
    {"karate.net k.per", "P 1 INFOPERM {} (34)", "7", "P 1 INFOPERM 1 (34)"},
    {"karate.net k.per", "P 1 INFOPERM 1 ({})", "3", "P 1 INFOPERM 1 (34)"},
    {"karate.net k.per", "P 1 INFOVERTEXID {} (34)", "5", "P 1 INFOVERTEXID 1 (34)"},
    {"karate.net s1.cls", "S 1 INFOCLS {} (34)", "5", "S 1 INFOCLS 1 (3)"},
    {"karate.net", "N 1 WNAPPEND \"@o.omx\" {} (34)", "1", "N 1 WNAPPEND \"@o.omx\" 0 (34)"},
    {"karate.net", "S 1 EMPTYCLS ({})", "34", "S 1 EMPTYCLS (0)"},
    // Booleans and "other" choices, as their rows read them.
    {"karate.net karate_factions.clu", "C 9 CAN 1 {} (34)", "2", "C 2 CAN 1 [1] (34)"},
    {"karate.net karate_factions.clu", "C 9 CAN 1 {} (34)", "-1", "C 2 CAN 1 [1] (34)"},
    {"karate.net karate_factions.clu", "H 9 MHIE 1 {} (34)", "3", "H 1 MHIE 1 2 (34)"},
    {"karate.net karate_factions.clu", "H 9 MHIEUP 1 {} (34)", "0", "H 1 MHIEUP 1 2 (34)"},
    {"karate.net", "N 9 DEGRED 1 [2,2,{},1] (34)", "2", "N 2 DEGRED 1 [2,2,1,1] (33)"},
    {"karate.net", "N 9 DEGRED 1 [2,2,1,{}] (34)", "7", "N 2 DEGRED 1 [2,2,1,1] (33)"},
    {"acyclic.net h1.hie", "N 9 HIERNET 1 [{}] (6)", "2", "N 2 HIERNET 1 [0] (3)"},
    {"acyclic.net", "N 9 GLOBALMAINPATH 1 {} (6)", "2", "N 2 GLOBALMAINPATH 1 0 (5)"},
    {"karate.net", "N 1 TRIADS 1 {} (34)", "3", "N 1 TRIADS 1 2 (34)"},
    {"karate.net", "P 9 NUMB 1 [{} 3] (34)", "3", "P 1 NUMB 1 [2 2] (34)"},
    {"karate.net k.vec", "N 9 PUTLOOPSE 1 1 {} (34)", "2", "N 1 PUTLOOPSE 1 1 0 (34)"},
    // Further fields of the same kinds. Choices handed on as a byte: 257 is 1, 256 is 0.
    {"acyclic.net", "C 9 COMP 1 [{}] [1] (6)", "257", "C 1 COMP 1 [1] [1] (6)"},
    {"karate.net", "C 9 ISLANDSLW2 1 [2,34,{}] (34)", "257", "C 1 ISLANDSLW2 1 [2,34,1] (34)"},
    {"karate.net", "C 9 ISLANDSLW2 1 [2,34,{}] (34)", "3", "C 1 ISLANDSLW2 1 [2,34,2] (34)"},
    {"acyclic.net", "C 9 COMP 1 [{}] [1] (6)", "-1", "C 1 COMP 1 [2] [1] (6)"},
    {"karate.net", "V 9 GETCOORD 1 [{}] (34)", "258", "V 1 GETCOORD 1 [2] (34)"},
    {"acyclic.net", "V 9 PCORE 1 {} (6)", "257", "V 1 PCORE 1 1 (6)"},
    {"acyclic.net", "V 9 INFLDOM 1 [0,{}] (6)", "257", "V 3 INFLDOM 1 [0,1] (6)"},
    {"acyclic.net", "V 9 PROBFLOW 1 {} (6)", "256", "V 1 PROBFLOW 1 0 (6)"},
    // A new network for any copy value but 0.
    {"acyclic.net", "V 9 PROBFLOW 1 {} (6)", "2", "V 1 PROBFLOW 1 1 (6)"},
    {"acyclic.net", "V 9 CITSPC 1 0 {} (6)", "3", "V 3 CITSPC 1 0 1 (6)"},
    {"acyclic.net v1.vec", "N 9 PUTCOORD 1 1 [1,{}] (6)", "5", "N 2 PUTCOORD 1 1 [1,1] (6)"},
    {"acyclic.net v1.vec v2.vec", "N 9 NETVECT 1 1 2 1 {} (6)", "-3", "N 2 NETVECT 1 1 2 1 1 (6)"},
    {"acyclic.net c1.clu", "N 9 EXT 1 1 [1] {} (6)", "3", "N 2 EXT 1 1 [1] 1 (2)"},
    {"acyclic.net", "N 9 REMVERT 1 [2] {} (6)", "7", "N 2 REMVERT 1 [2] 1 (5)"},
    {"acyclic.net s1.cls", "N 9 EXTS 1 1 {} (6)", "2", "N 2 EXTS 1 1 1 (3)"},
    // Counts, ranks and limits that the routines take as they stand.
    {"acyclic.net", "N 1 INFONET 1 3 {} (6)", "-1", "N 1 INFONET 1 3 -1 (6)"},
    {"acyclic.net", "C 9 NEIG 1 [1,{},1] (6)", "-1", "C 1 NEIG 1 [1,-1,1] (6)"},
    {"acyclic.net", "N 9 CPM 1 {} D (6)", "7", "N 4 CPM 1 1 D (6)"},
    {"acyclic.net nozero.clu", "C 9 BALANCE 1 1 [0 0.500 {} 1 0 0] (6)", "5",
     "C 1 BALANCE 1 1 [0 0.500 0 1 0 0] (6)"},
    {"acyclic.net nozero.clu", "C 9 BALANCE 1 1 [0 0.500 0 {} 0 0] (6)", "-1",
     "C 1 BALANCE 1 1 [0 0.500 0 -1 0 0] (6)"},
};

// Example lines of a macro recorded on a larger network, after the karate network and its
// factions, and what they log.
constexpr const char* kMacroLines =
    "C 1 HUBSAUTH 1 [40,2,3,0] (34)\nC 2 ISLANDSLW2 1 [2,50,2] (34)\n"
    "N 9 DEGRED 1 [2,2,2,1] (34)\nH 9 MHIE 1 3 (34)\nP 9 NUMB 1 3 3 (34)\n"
    "S 1 EMPTYCLS (40)\nS 1 INFOCLS 5 (40)\n";
constexpr const char* kMacroLogged[] = {
    "C 2 HUBSAUTH 1 [40,2,3,0] (34)", "C 3 ISLANDSLW2 1 [2,50,2] (34)",
    "N 2 DEGRED 1 [2,2,1,1] (33)",    "H 1 MHIE 1 2 (34)",
    "P 1 NUMB 1 [2 2] (34)",          "S 1 EMPTYCLS (0)",
    "S 1 INFOCLS 1 (0)"};

// Each line runs with the value its dialog would refuse, logs what ran, and that logged
// line, replayed on the same inputs, gives the same objects and logs itself.
TEST_F(ReplayRowsTest, ValuesTheRowsTakeRunAndLogWhatRan) {
  for (const RowCase& c : kCases) {
    const std::string line = WithValue(c.line, c.value);
    SCOPED_TRACE(line);
    Fresh(c.inputs);
    RunLine(line);
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    const std::string logged = InFolder(c.logged, Folder());
    EXPECT_EQ(Logged(), std::vector<std::string>{logged});
    const std::string state = StateText();

    Fresh(c.inputs);
    RunLine(c.logged);
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(Logged(), std::vector<std::string>{logged});
    EXPECT_EQ(StateText(), state);
  }
}

// In the same fields a value that no integer of 32 bits holds is refused with the line,
// and nothing runs or is logged.
TEST_F(ReplayRowsTest, ValuesNoIntegerHoldsAreStillRefused) {
  for (const RowCase& c : kCases) {
    for (const char* bad : {"nan", "inf", "1e400", "2147483648"}) {
      const std::string line = InFolder(WithValue(c.line, bad), Folder());
      SCOPED_TRACE(line);
      Fresh(c.inputs);
      const std::string state = StateText();
      RunLine(line);
      EXPECT_NE(std::find(ui.warnings.begin(), ui.warnings.end(), "Error in line: " + line),
                ui.warnings.end())
          << ::testing::PrintToString(ui.warnings);
      EXPECT_TRUE(Logged().empty()) << ::testing::PrintToString(Logged());
      EXPECT_EQ(StateText(), state);
    }
  }
}

// Reals outside the dialogs' bounds run as well: a main path's tolerance past [0, 1] only
// changes which arcs pass its test.
TEST_F(ReplayRowsTest, RealsOutsideTheDialogsRun) {
  const struct {
    const char* line;
    const char* logged;
  } cases[] = {
      {"N 9 LOCALMAINPATHF 1 1.5 0 (6)", "N 2 LOCALMAINPATHF 1 1.50000 0 (6)"},
      {"N 9 LOCALMAINPATHB 1 -0.5 1 (6)", "N 2 LOCALMAINPATHB 1 -0.50000 1 (0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh("acyclic.net");
    RunLine(c.line);
    EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
    EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
  }
}

// What the routines cannot take is still refused: decimal places outside 1..10 (the
// iteration would never end or say nothing), a direction that no item offers.
TEST_F(ReplayRowsTest, ValuesTheRoutinesCannotTakeAreRefused) {
  const struct {
    const char* inputs;
    const char* line;
    const char* why;  // above "Error in line: "
  } cases[] = {
      {"karate.net", "C 1 HUBSAUTH 1 [1,1,0,0] (34)",
       "Input number of valid decimal places needed [1..10].\n"},
      {"two.net", "C 1 IMPVERT 1 [1,1,11] (5)",
       "Input number of valid decimal places needed [1..10].\n"},
      {"karate.net", "N 9 DEGRED 1 [3,2,1,1] (34)", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Fresh(c.inputs);
    const std::string state = StateText();
    RunLine(c.line);
    EXPECT_NE(std::find(ui.warnings.begin(), ui.warnings.end(),
                        std::string(c.why) + "Error in line: " + c.line),
              ui.warnings.end())
        << ::testing::PrintToString(ui.warnings);
    EXPECT_TRUE(Logged().empty());
    EXPECT_EQ(StateText(), state);
  }
}

// Played as a macro, the lines run as replayed: Degree reduction asks its minimum again,
// pre-filled with the line's; the other values stay as the rows read them.
TEST_F(ReplayRowsTest, PlayedAsAMacroTheRowsWinToo) {
  Fresh("");
  WriteTemp("run.mcr", "N 1 RDN \"" + TempPath("karate.net") + "\" (34)\nC 1 RDC \"" +
                           TempPath("karate_factions.clu") + "\" (34)\n" + kMacroLines);
  ui.Answer("2");
  EXPECT_TRUE(PlayMacroFile(TempPath("run.mcr"), true));
  EXPECT_TRUE(ui.warnings.empty()) << ::testing::PrintToString(ui.warnings);
  EXPECT_EQ(ui.questions, std::vector<std::string>{"Minimum degree of each vertex | Input min. degree"});
  const std::vector<std::string> log = Logged();
  ASSERT_EQ(log.size(), 2 + std::size(kMacroLogged)) << ::testing::PrintToString(log);
  EXPECT_TRUE(std::equal(log.begin() + 2, log.end(), std::begin(kMacroLogged)))
      << ::testing::PrintToString(log);
}

}  // namespace
}  // namespace omrex::test
