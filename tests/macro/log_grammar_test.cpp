// The grammar of log lines written once: the generic replay of a log struct (parse, map its
// objects in their roles, run), the report lines' structs and the macro loop's own lines.
#include <string>

#include "macro/macro_run.h"
#include "macro/macro_support.h"
#include "model/commands/vector_ops.h"
#include "model/replay/replay_record.h"
#include "model/replay/report_log.h"
#include "model/text/text_routines.h"

namespace omrex::test {
namespace {

// "N r PROBE n v s c": a network, a vector, a second vector and a cluster (0 for none); a
// negative network does not parse.
struct ProbeLog {
  int32_t network = 0;
  int32_t vector = 0;
  int32_t second = 0;
  int32_t cluster = 0;

  static bool Parse(MacroLine& line, ProbeLog& out) {
    out.network = ValInt(line.TokenKeepMinus());
    out.vector = line.Int();
    out.second = line.Int();
    out.cluster = line.Int();
    return out.network >= 0;
  }
  static constexpr LogObject<ProbeLog> kObjects[] = {
      {'N', &ProbeLog::network},
      {'V', &ProbeLog::vector},
      {'V', &ProbeLog::second, ObjectRole::SecondIfAny},
      {'S', &ProbeLog::cluster, ObjectRole::CurrentIfAny}};
};

// What the run saw: the numbers of the current objects when it was called.
struct Seen {
  int calls = 0;
  int32_t network = 0, vector = 0, second = 0, cluster = 0;
};
Seen gSeen;

int32_t NumberOf(const auto* object) { return object ? object->oznaka_tabele : 0; }

bool RunProbe(const ProbeLog&) {
  ++gSeen.calls;
  gSeen.network = NumberOf(CurrentNetwork);
  gSeen.vector = NumberOf(CurrentVector);
  gSeen.second = NumberOf(CurrentSecondVector);
  gSeen.cluster = NumberOf(CurrentCluster);
  return true;
}

class LogGrammarTest : public MacroTest {
 protected:
  void SetUp() override {
    MacroTest::SetUp();
    gSeen = {};
    ReadInputs("acyclic.net tri.net s1.cls");
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(ConstantVector(6, i));
  }
  bool Replay(const std::string& text, const MacroSlotOffsets& offsets = {}) {
    MacroLine line(text);
    return ReplayLog<ProbeLog, RunProbe>(line, offsets);
  }
};

TEST_F(LogGrammarTest, ObjectsAreMappedInTheirRolesBeforeTheRun) {
  CurrentSecondVector = VectorAt(3);
  ASSERT_TRUE(Replay("N 1 PROBE 1 3 2 1"));
  EXPECT_EQ(gSeen.calls, 1);
  EXPECT_EQ(gSeen.network, 1);
  EXPECT_EQ(gSeen.vector, 3);  // the second vector leaves the first one current
  EXPECT_EQ(gSeen.second, 2);
  EXPECT_EQ(gSeen.cluster, 1);
}

TEST_F(LogGrammarTest, EachObjectIsShiftedByItsOwnSlot) {
  MacroSlotOffsets o;
  o.firstNetwork = 1;
  o.firstVector = 2;
  o.secondVector = 1;
  ASSERT_TRUE(Replay("N 1 PROBE 1 1 1 0", o));
  EXPECT_EQ(gSeen.network, 2);
  EXPECT_EQ(gSeen.vector, 3);
  EXPECT_EQ(gSeen.second, 2);
}

TEST_F(LogGrammarTest, RecordedZeroOfAnOptionalObjectMapsNothing) {
  CurrentSecondVector = VectorAt(3);
  ASSERT_TRUE(Replay("N 1 PROBE 2 1 0 0"));
  EXPECT_EQ(gSeen.second, 0);  // cleared
  EXPECT_EQ(gSeen.cluster, 1);  // kept as it was
}

TEST_F(LogGrammarTest, LineThatDoesNotParseOrMapsToNothingIsNotRun) {
  for (const char* text : {"N 1 PROBE -1 1 0 0",  // does not parse
                           "N 1 PROBE 1 9 0 0",   // no vector 9
                           "N 1 PROBE 1 1 9 0",   // no second vector 9
                           "N 1 PROBE 1 1 0 4"}) {  // no cluster 4
    SCOPED_TRACE(text);
    EXPECT_FALSE(Replay(text));
  }
  EXPECT_EQ(gSeen.calls, 0);
}

TEST(ReportLogTest, SaveReportReadsBackWhatItWrites) {
  for (const SaveReportLog& a : SaveReportLog::Samples()) {
    SaveReportLog back;
    ASSERT_TRUE(SaveReportLog::Parse(a.Format(), back));
    EXPECT_EQ(back, a) << a.Format();
  }
  EXPECT_EQ(SaveReportLog{"a b.rep"}.Format(), "SAVEREPORT \"a b.rep\"");
  // A name written without quotes by hand is read from its fixed position.
  SaveReportLog plain;
  ASSERT_TRUE(SaveReportLog::Parse("SAVEREPORT /tmp/r.rep", plain));
  EXPECT_EQ(plain.file, "/tmp/r.rep");
  EXPECT_EQ(EmptyReportLog{}.Format(), "EMPTYREPORT");
}

TEST(ReportLogTest, SettingsFileLinesReadBackWhatTheyWrite) {
  for (const SettingsFileLog& a : SettingsFileLog::Samples()) {
    SettingsFileLog back;
    ASSERT_TRUE(SettingsFileLog::Parse(a.Format(), back));
    EXPECT_EQ(back, a) << a.Format();
  }
  EXPECT_EQ((SettingsFileLog{true, "a b.ini"}.Format()), "SAVEINI \"a b.ini\"");
  SettingsFileLog plain;
  ASSERT_TRUE(SettingsFileLog::Parse("LOADINI /tmp/x.ini", plain));
  EXPECT_FALSE(plain.save);
  EXPECT_EQ(plain.file, "/tmp/x.ini");
}

TEST(MacroLinesTest, LinesAreCommandsControlLinesOrNeither) {
  enum Kind { Command, Control, Neither };
  const struct {
    const char* line;
    Kind kind;
  } cases[] = {
      {"N 1 RDN \"a.net\" (6)", Command},
      {"E 1 ENERGYKK (6)", Command},
      {"SAVEREPORT \"r.rep\"", Control},
      {"EmptyReport", Control},  // control keywords in any letter case
      {"Msg some text", Control},
      {"% Strong Components", Control},
      {"OBJECTS4 3", Control},
      {"NETBEGIN 3", Control},
      {"netbegin 3", Neither},  // header lines in capitals only
      {"OBJECTS5 3", Neither},
      {"X 1 RDN", Neither},
      {"", Neither},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(IsMacroCommandLine(c.line), c.kind == Command);
    EXPECT_EQ(IsMacroControlLine(c.line), c.kind == Control);
  }
}

}  // namespace
}  // namespace omrex::test
