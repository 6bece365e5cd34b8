/*
 * Tests the input dialogs and their helpers without a user. A test queues answers in a scripted
 * frontend, calls a dialog function, and then checks the result, the value handed back and what
 * the frontend recorded: questions, prefilled texts, warnings and messages. Answers are used up in
 * order, and a dialog that finds none left is treated as cancelled, so a short script also tests
 * cancelling. Most dialogs work on the current network or vector, which the fixture helpers create
 * first. Recordings add up within a test, so later checks index past the earlier dialogs or clear
 * them.
 */
#include "model/session/dialogs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/formats/postscript_text.h"
#include "model/session/options.h"
#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "support/fixture.h"

namespace omrex::test {
namespace {

// A scripted frontend that also records the texts each input dialog was shown with.
class RecordingFrontend : public HeadlessFrontend {
 public:
  std::vector<std::vector<std::string>> shown;
  std::vector<std::string> captions;
  bool InputQuery(const std::string& caption, const std::vector<std::string>& prompts,
                  std::vector<std::string>& values) override {
    // Recorded before the call, because the base class puts the answer into the same vector. This
    // way shown holds the prefilled text and not the reply.
    shown.push_back(values);
    captions.push_back(caption);
    return HeadlessFrontend::InputQuery(caption, prompts, values);
  }
};

// Runs the tests with its own frontend, rec, and with an empty report before and after.
class DialogsTest : public OmrexTest {
 protected:
  void SetUp() override {
    OmrexTest::SetUp();
    ResetReport();
    // Installed last, so that rec is the frontend in use when the test body starts.
    InstallFrontend(&rec);
  }
  void TearDown() override {
    ResetReport();
    OmrexTest::TearDown();
  }
  // One string answers one dialog: fields of a multi-field dialog are separated by a newline, and
  // words such as ok, retry or all answer a question box.
  void Script(std::initializer_list<const char*> answers) {
    for (const char* a : answers) rec.Answer(a);
  }
  // A current network whose vertices carry the given labels.
  static void LabelledNetwork(const std::vector<std::string>& labels) {
    CreateNetwork(CurrentNetwork, static_cast<int32_t>(labels.size()), 0);
    // Vertices count from 1, so label v goes to vertex v + 1.
    for (size_t v = 0; v < labels.size(); ++v) CurrentNetwork->vd[v + 1]->id = labels[v];
  }
  // Makes the values the current vector. Its elements count from 1, like the vertices.
  static void MakeVector(const std::vector<double>& values) {
    NewVector(VectorList, CurrentVector, static_cast<int32_t>(values.size()));
    for (size_t v = 0; v < values.size(); ++v) CurrentVector->p[v + 1] = values[v];
  }

  RecordingFrontend rec;
};

// ---------------------------------------------------------------- plain input dialogs

TEST_F(DialogsTest, InputIntegerAsksAgainWithTheTextAsLeftUntilValidOrCancel) {
  // The 7 is the prefilled text. "12x" is no integer, so the dialog returns showing "12x" for
  // correction, and -40 is then accepted.
  int32_t value = 7;
  Script({"12x", "-40"});
  EXPECT_TRUE(InputInteger("Cap", "Number", value));
  EXPECT_EQ(value, -40);
  ASSERT_EQ(rec.shown.size(), 2u);
  EXPECT_EQ(rec.shown[0][0], "7");
  EXPECT_EQ(rec.shown[1][0], "12x");

  Script({"12x"});  // then the script is exhausted: Cancel
  // The cancelled dialog must leave the -40 from the first part, and the answer that was missing
  // is counted in unexpected.
  EXPECT_FALSE(InputIntegerAlt("Cap", "Number", value));
  EXPECT_EQ(value, -40);
  EXPECT_EQ(rec.unexpected, 1);
}

// The number of larger size goes to a and keeps its sign; the other goes to b without its sign, so
// "-3 -8" gives -8 and 3. A second number that is missing, unreadable or zero becomes 1. If the
// first is unreadable the dialog asks again, which is why one case has two answers.
TEST_F(DialogsTest, HighLowIntervalIsNormalised) {
  const std::vector<std::pair<std::vector<const char*>, std::pair<int, int>>> cases{
      {{"10"}, {10, 1}},         {{"-10"}, {-10, 1}},     {{"3 7"}, {7, 3}},
      {{"-20 5"}, {-20, 5}},     {{"5 -20"}, {-20, 5}},   {{"4 x"}, {4, 1}},
      {{"x", "  6\t2"}, {6, 2}}, {{"-3 -8"}, {-8, 3}},    {{"0 0"}, {0, 1}},
  };
  for (const auto& [answers, expected] : cases) {
    for (const char* a : answers) rec.Answer(a);
    HighLowInterval v;
    ASSERT_TRUE(InputHighLowInterval("Cap", "Input 1 or 2 numbers", v)) << answers.back();
    EXPECT_EQ(v.a, expected.first) << answers.back();
    EXPECT_EQ(v.b, expected.second) << answers.back();
  }
  // The script is used up by now, so this dialog is cancelled and must not touch the interval.
  HighLowInterval v{5, 9};
  EXPECT_FALSE(InputHighLowInterval("Cap", "P", v));
  EXPECT_EQ(v.a, 5);
  EXPECT_EQ(v.b, 9);
}

TEST_F(DialogsTest, RealsArePrefilledWithTheirDecimalsAndReadWithPointOnly) {
  double x = 2.5;
  // A decimal comma is refused whatever the locale might say, while an exponent is accepted: 1.5e2
  // is 150.
  Script({"1,5", "1.5e2"});
  EXPECT_TRUE(InputReal("Cap", "Real", x, 3));
  EXPECT_EQ(x, 150.0);
  EXPECT_EQ(rec.shown[0][0], "2.500");
  EXPECT_EQ(rec.shown[1][0], "1,5");

  float f = 0.25f;
  // 1e39 is a valid double but lies beyond the largest float, about 3.4e38, so it is asked again
  // like "abc".
  Script({"abc", "1e39", "-0.125"});
  EXPECT_TRUE(InputSingle("Cap", "Real", f));
  EXPECT_EQ(f, -0.125f);
  // Index 2, because the two dialogs of InputReal come first in the recording.
  EXPECT_EQ(rec.shown[2][0], "0.2500");
}

TEST_F(DialogsTest, MultiFieldDialogChecksItsArraysAndKeepsValuesOnCancel) {
  // Without a values argument the dialog works on the shared QueryValues, whose fields count from
  // 1.
  QueryValues[1] = "a";
  QueryValues[2] = "b";
  EXPECT_FALSE(InputQuery1("Cap", {"One", "Two"}));
  EXPECT_EQ(QueryValues[1], "a");
  EXPECT_EQ(QueryValues[2], "b");

  rec.Answer("x\ny");
  EXPECT_TRUE(InputQuery1("Cap", {"One", "Two"}));
  EXPECT_EQ(QueryValues[1], "x");
  EXPECT_EQ(QueryValues[2], "y");

  std::vector<std::string> values{"1"};
  // Both calls are refused before a dialog is shown: one value cannot serve two prompts, and no
  // prompts leave nothing to ask.
  EXPECT_FALSE(InputQuery1("Cap", {"One", "Two"}, values));
  EXPECT_FALSE(InputQuery1("Cap", {}, values));
  EXPECT_EQ(rec.warnings, (std::vector<std::string>{
                              "Length of value array must be >= length of prompt array",
                              "Prompt array must not be empty"}));

  // At most 255 characters, counted as characters.
  std::string longText;
  for (int k = 0; k < 300; ++k) longText += "\xC3\xA9";
  rec.Answer(longText);
  std::string single = "old";
  EXPECT_TRUE(InputQuery1Single("Cap", "P", single));
  // 300 letters of two bytes are cut to 255 letters, which makes 510 bytes. Cutting at 255 bytes
  // would split a letter.
  EXPECT_EQ(single.size(), 510u);
}

TEST_F(DialogsTest, FailureEndingsCloseTheBlockAndTheFile) {
  bool ok = true;
  // Opens a report block. The failure call has to close it as well as warn and clear ok, or the
  // program would still count as running a command.
  BeginInfoReport("Reading");
  FailWithWarning("Cannot open file x.net", ok);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(Report().commandRunning);
  EXPECT_EQ(rec.warnings, std::vector<std::string>{"Cannot open file x.net"});

  const std::string name = WriteTemp("in.txt", "data\n");
  std::ifstream in(name);
  ok = true;
  BeginInfoReport("Reading");
  // The overload for streams closes the file too, so a reader can leave with this one call.
  FailReadWithWarning("Error in line: data", ok, in);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(in.is_open());
  EXPECT_FALSE(Report().commandRunning);

  std::FILE* f = std::fopen(name.c_str(), "rb");
  // The overload for C files also sets the caller's pointer to null, so the closed file cannot be
  // used again by mistake.
  FailReadWithWarning("again", ok, f);
  EXPECT_EQ(f, nullptr);
}

// A file not written is said with what its writer's result gives: the system's reason on a
// line of its own, and the temporary that keeps the new text on the last; a writer's own
// words take the kept temporary the same way. Each counts the file once, but the words of a
// scratch file of the program's own.
TEST_F(DialogsTest, AFileNotWrittenIsSaidWithTheReasonAndTheKeptTemporary) {
  const std::string kNotWritten = "It is not possible to write to file a.net";
  // Each say returns false when the case behaves as expected; counted is how far it must raise the
  // number of files not written.
  const struct {
    const char* what;
    std::function<bool()> say;
    std::string shown;
    int counted;
  } cases[] = {
      {"the system's reason", [] { return WarnNotWritten("a.net", WriteResult::Failed(EACCES)); },
       kNotWritten + "\nPermission denied", 1},
      {"the reason and the kept temporary",
       [] { return WarnNotWritten("a.net", WriteResult::Failed(EIO, "/t/a.net.tmp1")); },
       kNotWritten + "\nInput/output error\nThe new text is kept in file /t/a.net.tmp1", 1},
      {"a writer's reason of its own",
       [] { return WarnNotWritten("a.net", WriteResult::Failed(0)); }, kNotWritten, 1},
      {"ending the report block",
       [] {
         // Joins two conditions: the result is false just when FailNotWritten returned false and
         // the report block is closed.
         BeginInfoReport("Saving");
         const bool said = FailNotWritten("a.net", WriteResult::Failed(ENOSPC, "/t/k"));
         return said || Report().commandRunning;
       },
       kNotWritten + "\nNo space left on device\nThe new text is kept in file /t/k", 1},
      {"no name", [] { return WarnNoFileName(); },
       "It is not possible to write to file \nNo such file or directory", 1},
      {"words of its own",
       [] {
         // CountNotWritten raises the count and builds the text, and WarnAndFail shows it. The
         // writer's own words replace the system's reason, so EIO adds no line, but the kept file
         // is still named.
         return WarnAndFail(
             CountNotWritten("Cannot write to file a.r", WriteResult::Failed(EIO, "/t/k")));
       },
       "Cannot write to file a.r\nThe new text is kept in file /t/k", 1},
      {"words of its own, nothing kept",
       [] { return WarnAndFail(CountNotWritten("File not written!", WriteResult::Failed(EIO))); },
       "File not written!", 1},
      {"a scratch file",
       [] {
         // WithKeptText builds the same kind of text without counting, hence the 0.
         return WarnAndFail(
             WithKeptText("Cannot open file x.tmp", WriteResult::Failed(EIO, "/t/k")));
       },
       "Cannot open file x.tmp\nThe new text is kept in file /t/k", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rec.warnings.clear();
    // Only the difference is compared, so failures counted in earlier cases do not matter.
    const int64_t before = FilesNotWritten();
    EXPECT_FALSE(c.say());
    EXPECT_EQ(rec.warnings, std::vector<std::string>{c.shown});
    EXPECT_EQ(FilesNotWritten() - before, c.counted);
  }
}

// ---------------------------------------------------------------- vertices

TEST_F(DialogsTest, NumbersResolveWithoutLookingAtLabels) {
  // The second vertex is labelled 7 and there is no vertex 7. The typed 7 still gives number 7, so
  // checking the range is left to the caller.
  LabelledNetwork({"Anna", "7"});
  std::string label = "x";
  int32_t v = 0, code = 0;
  EXPECT_TRUE(FindVertexByLabel("7", label, v, code));
  EXPECT_EQ(v, 7);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(label, "");
  EXPECT_TRUE(rec.questions.empty());
}

TEST_F(DialogsTest, CandidatesAreOfferedInTurnAndRetryGoesOn) {
  // Matching ignores case and finds parts of labels, so "ann" fits Anna and Joanne but not Bob.
  // Retry passes over Anna and ok takes Joanne.
  LabelledNetwork({"Anna", "Joanne", "Bob"});
  Script({"retry", "ok"});
  std::string label;
  int32_t v = 0, code = 0;
  // False although a vertex was found: the result says that a question box was needed, and code
  // says whether the text was resolved.
  EXPECT_FALSE(FindVertexByLabel("ann", label, v, code));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(label, "Joanne");
  EXPECT_EQ(rec.questions, (std::vector<std::string>{"ANN\nAnna (1)", "ANN\nJoanne (2)"}));
  EXPECT_EQ(Report().Lines(), (std::vector<std::string>{"", "Input: ANN", "Possible Matching: Anna (1)",
                                                        "", "Input: ANN",
                                                        "Possible Matching: Joanne (2)"}));
}

TEST_F(DialogsTest, AllCountsFurtherHitsAndAsksAboutTheSameLabelAgain) {
  LabelledNetwork({"Anna", "Joanne", "Bob"});
  Script({"all", "ok"});
  std::string label;
  int32_t v = 0, code = 0;
  EXPECT_FALSE(FindVertexByLabel("ann", label, v, code));
  EXPECT_EQ(v, 1);
  // Counts the matches after the one on offer, here Joanne alone. The box for Anna then comes
  // back, and ok takes her.
  EXPECT_EQ(rec.messages, std::vector<std::string>{"1 more hits to come!"});
  EXPECT_EQ(rec.questions, (std::vector<std::string>{"ANN\nAnna (1)", "ANN\nAnna (1)"}));
}

TEST_F(DialogsTest, CancelAndNoMatchLeaveTheTextUnresolved) {
  LabelledNetwork({"Anna", "Joanne"});
  std::string label = "keep";
  int32_t v = 0, code = 0;
  EXPECT_FALSE(FindVertexByLabel("ann", label, v, code));  // exhausted script: Cancel
  // Callers have to look at code, since the return value is false after a cancelled box but true
  // when nothing matched and no box appeared.
  EXPECT_NE(code, 0);
  EXPECT_EQ(label, "keep");
  EXPECT_TRUE(FindVertexByLabel("zed", label, v, code));
  EXPECT_NE(code, 0);
  EXPECT_TRUE(FindVertexByLabel("", label, v, code));
  EXPECT_NE(code, 0);
  EXPECT_EQ(rec.questions.size(), 1u);
}

TEST_F(DialogsTest, ExactLabelWinsOverEveryLabelContainingIt) {
  // "Anna" is part of the first label, yet the exact match at vertex 2 wins without a question.
  // The exact comparison respects case, so "anna" gives vertex 3.
  LabelledNetwork({"Anna Maria", "Anna", "anna"});
  std::string label;
  int32_t v = 0, code = 0;
  EXPECT_TRUE(FindVertexByLabel("Anna", label, v, code));
  EXPECT_EQ(v, 2);
  EXPECT_TRUE(FindVertexByLabel("anna", label, v, code));
  EXPECT_EQ(v, 3);
  EXPECT_TRUE(rec.questions.empty());
}

TEST_F(DialogsTest, NetworkWithoutVertexDataTakesOnlyNumbers) {
  // With no vertex records there are no labels to search, so "v1" must fail cleanly while a plain
  // number still works.
  kaz n = nullptr;
  NewNetwork(n, 3, 0);  // no vertex records
  CurrentNetwork = n;
  std::string label;
  int32_t v = 0, code = 0;
  EXPECT_TRUE(FindVertexByLabel("v1", label, v, code));
  EXPECT_NE(code, 0);
  EXPECT_TRUE(FindVertexByLabel("2", label, v, code));
  EXPECT_EQ(v, 2);
}

TEST_F(DialogsTest, VertexOfNetworkIsAskedUntilInRange) {
  LabelledNetwork({"a", "b", "c"});
  // MissingValue stands for no vertex yet and is shown as an empty field.
  int32_t v = MissingValue;
  // 9 and 0 lie outside 1 to 3 and "zz" matches no label, so three answers are refused before "b"
  // gives vertex 2.
  Script({"9", "0", "zz", "b"});
  EXPECT_TRUE(InputVertexOfNetwork(v, "Select vertex"));
  EXPECT_EQ(v, 2);
  ASSERT_EQ(rec.shown.size(), 4u);
  EXPECT_EQ(rec.shown[0][0], "");
  EXPECT_EQ(rec.shown[1][0], "9");
  EXPECT_EQ(rec.questions[0], "Select vertex | Number between 1 and 3 or part of vertex label:");

  // Without a network there is nothing to choose from, so the call fails and the number of dialogs
  // stays at 4.
  FreeAllObjects();
  EXPECT_FALSE(InputVertexOfNetwork(v, "Select vertex"));
  EXPECT_EQ(rec.shown.size(), 4u);
}

TEST_F(DialogsTest, InputVertexPutsMatchedLabelIntoPrompt) {
  LabelledNetwork({"Anna", "Joanne"});
  // The prompt is also an output: it ends up holding the label that was matched.
  std::string prompt = "Select vertex number or vertex label:";
  int32_t v = 1;
  Script({"Joanne"});
  EXPECT_TRUE(InputVertex("Edit lines incident to vertex", prompt, v));
  EXPECT_EQ(v, 2);
  EXPECT_EQ(prompt, "Joanne");
  EXPECT_EQ(rec.shown[0][0], "1");
}

TEST_F(DialogsTest, PathEndpointsRefuseEqualVerticesAndConfirmBoxChoices) {
  LabelledNetwork({"Anna", "Joanne", "Bob"});
  PathEndpoints ends{1, 3};
  // Equal vertices are refused first, then "x", which matches nothing. "ann" opens the candidate
  // box, ok takes Anna, and the last entry confirms the pair. That makes four dialogs and one box.
  Script({"2\n2", "x\n2", "ann\n3", "ok", "Anna\n3"});
  // The first argument selects the caption: 3 is maximum flow here, 1 is the shortest path below.
  ASSERT_TRUE(InputPathEndpoints(3, ends));
  EXPECT_EQ(ends.from, 1);
  EXPECT_EQ(ends.to, 3);
  EXPECT_EQ(rec.captions[0], "Maximum flow");
  EXPECT_EQ(rec.shown[0], (std::vector<std::string>{"1", "3"}));
  // After the candidate box the chosen label is shown once more for confirmation.
  EXPECT_EQ(rec.shown[3], (std::vector<std::string>{"Anna", "3"}));
  EXPECT_EQ(rec.warnings,
            (std::vector<std::string>{
                "Terminal Vertex:\nInput Vertex Number or (part of) Vertex Label.\nInitial and "
                "Terminal Vertices must be different.",
                "Initial Vertex:\nInput Vertex Number or (part of) Vertex Label."}));
  // The confirmed texts stay in QueryValues as typed, a label in one field and a number in the
  // other.
  EXPECT_EQ(QueryValues[1], "Anna");
  EXPECT_EQ(QueryValues[2], "3");

  PathEndpoints other{5, 6};
  EXPECT_FALSE(InputPathEndpoints(1, other));
  EXPECT_EQ(rec.captions.back(), "The shortest path");
  EXPECT_EQ(other.from, 5);
}

// ---------------------------------------------------------------- ranges

TEST_F(DialogsTest, IntegerInRangeKeepsLastValidAnswerAfterCancel) {
  int32_t value = 3;
  // 50 is an integer outside the range, so it is stored in value and the dialog asks again. "abc"
  // is not stored, and then the script ends. After a false result value may therefore lie outside
  // the range.
  Script({"50", "abc"});
  EXPECT_FALSE(InputIntegerInRange("Cap", "P", value, {0, 10}));
  EXPECT_EQ(value, 50);
  EXPECT_EQ(rec.shown[1][0], "50");

  // Both bounds belong to the range: -1 is refused and 10 accepted.
  Script({"-1", "10"});
  EXPECT_TRUE(InputIntegerInRangeAlt("Cap", "P", value, {0, 10}));
  EXPECT_EQ(value, 10);

  const size_t asked = rec.questions.size();
  EXPECT_FALSE(InputIntegerInRange("Cap", "P", value, {2, 1}));  // empty: not asked
  EXPECT_EQ(rec.questions.size(), asked);
}

TEST_F(DialogsTest, RealBetweenShowsBoundsAndAsksUntilInside) {
  double x = 0.5;
  // The upper bound itself is accepted, so 1 ends the dialog.
  Script({"1.5", "1"});
  EXPECT_TRUE(InputRealBetween("Coefficient alpha1", x, {0.0, 1.0}));
  EXPECT_EQ(x, 1.0);
  EXPECT_EQ(rec.questions[0], "Coefficient alpha1 | Real number between 0.00 and 1.00");
  EXPECT_EQ(rec.shown[0][0], "0.50000");
  // A range with its ends reversed, or with a bound that is not a number, fails without a dialog,
  // which the unchanged count of 2 shows.
  EXPECT_FALSE(InputRealInRange("Cap", "P", x, {RealInfinity, 0.0}));
  EXPECT_FALSE(InputRealInRange("Cap", "P", x, {0.0, std::nan("")}));
  EXPECT_EQ(rec.questions.size(), 2u);
}

TEST_F(DialogsTest, ThresholdsNeedANumberAndAPositiveStep) {
  // The 5 and 5 are never shown: the dialog starts from its own defaults, 0 and 1.
  Thresholds t{5, 5};
  // "a" is no number, and a step of 0 is not positive, so each gets its own warning before the
  // third answer passes.
  Script({"a\n1", "0\n0", "-1.5\n2"});
  EXPECT_TRUE(InputThresholds(t));
  EXPECT_EQ(t.first, -1.5);
  EXPECT_EQ(t.step, 2.0);
  EXPECT_EQ(rec.shown[0], (std::vector<std::string>{"0.000000", "1.000000"}));
  EXPECT_EQ(rec.warnings, (std::vector<std::string>{"Input First Threshold.", "Input Step (>0)."}));
  t = {5, 5};
  EXPECT_FALSE(InputThresholds(t));
  // Cancelling leaves the defaults in t and not the caller's values, so t must not be used after a
  // false result.
  EXPECT_EQ(t.first, 0.0);
  EXPECT_EQ(t.step, 1.0);
}

TEST_F(DialogsTest, SpinNormalIsNormalisedWithYNegated) {
  SpinNormal n{1, 2, 3};
  // 3 4 0 has length 5 and becomes 0.6 and 0.8, with the sign of y turned.
  Script({"3 4 0", "0 0 0"});
  ASSERT_TRUE(InputSpinNormal(n));
  EXPECT_EQ(rec.shown[0][0], "1.00 2.00 3.00");
  EXPECT_DOUBLE_EQ(n.x, 0.6);
  EXPECT_DOUBLE_EQ(n.y, -0.8);
  EXPECT_DOUBLE_EQ(n.z, 0.0);
  // 0 0 0 has no length to divide by, so the normal falls back to the z axis.
  ASSERT_TRUE(InputSpinNormal(n));
  EXPECT_EQ(n.z, 1.0);
}

TEST_F(DialogsTest, MacroMessageIsEscapedIntoTheLog) {
  rec.Answer("it's \xC3\xA9");
  AddMacroMessage();
  AddMacroMessage();  // cancelled: nothing
  EXPECT_EQ(ReadFile(SessionLogFileName), "Msg it&#39;s &#233;\n");
}

// ---------------------------------------------------------------- class boundaries

TEST_F(DialogsTest, WholeValuesOfferOneClassPerValue) {
  // Whole values from 1 to 5 make the dialog suggest #5, one class per value.
  MakeVector({3, 1, 5, 2, 4});
  rec.Answer("#5");
  ClassBoundaries cb;
  ASSERT_TRUE(MakeClassBoundaries(cb, true));
  EXPECT_EQ(rec.shown[0][0], "#5");
  EXPECT_EQ(rec.questions[0],
            "Dividing values or #Clusters | 1.00000 <= x1 <= x2 <= ... <= xn <= 5.00000");
  EXPECT_EQ(cb.answer, "#5");
  EXPECT_EQ(cb.m, 4);
  EXPECT_EQ(cb.min, 1.0);
  EXPECT_EQ(cb.max, 5.0);
  // Element 0 is a filler: the m = 4 boundaries are elements 1 to 4, and they separate five
  // classes.
  EXPECT_EQ(cb.b, (std::vector<double>{0, 1, 2, 3, 4}));
  // The class is the number of boundaries below x, so a value equal to a boundary stays in the
  // lower class: 2 gives 1 and 4 gives 3, but 4.01 gives 4. No value is too small or too large.
  const std::vector<std::pair<double, int>> classes{
      {0.5, 0}, {1, 0}, {1.5, 1}, {2, 1}, {3.5, 3}, {4, 3}, {4.01, 4}, {99, 4}};
  for (const auto& [x, c] : classes) EXPECT_EQ(FindClassIndex(cb.b, cb.m, x), c) << x;
}

TEST_F(DialogsTest, ClassCountAnswerDividesTheRangeIntoEqualSteps) {
  MakeVector({0, 1.5, 3});
  ClassBoundaries cb;
  // Four classes need three boundaries, starting at the minimum with step (3 - 0) / (4 - 1) = 1.
  // The lowest class thus holds just the minimum.
  ASSERT_TRUE(MakeClassBoundaries(cb, true, "#4"));  // a replayed answer: not asked
  EXPECT_TRUE(rec.questions.empty());
  EXPECT_EQ(cb.answer, "#4");
  EXPECT_EQ(cb.b, (std::vector<double>{0, 0, 1, 2}));

  MakeVector({0, 1.0 / 3.0});
  ASSERT_TRUE(MakeClassBoundaries(cb, true, "#2"));
  EXPECT_EQ(cb.m, 1);
  ASSERT_TRUE(MakeClassBoundaries(cb, true, "#4"));
  // The step is (1/3) / 3 = 0.1111..., and the test expects the rounded text value exactly, so the
  // boundaries match the ones a user sees.
  EXPECT_EQ(cb.b[2], 0.11111);  // read back from its text with 5 decimals
}

TEST_F(DialogsTest, BadClassAnswersGiveNoBoundaries) {
  MakeVector({0, 10});
  // Each refusal is said, not passed over in silence (a replayed answer asks nothing).
  const std::pair<const char*, const char*> refusals[] = {
      {"#1", "Number of classes must be at least 2."},
      {"#0", "Number of classes must be at least 2."},
      {"#", "Number of classes must be at least 2."},
      {"#-3", "Number of classes must be at least 2."},
      {"#x", "Number of classes must be at least 2."},
      {"#100001", "Number of classes must not exceed 100000."},
      {"abc", "Input dividing values or #Clusters."}};
  for (const auto& [answer, warning] : refusals) {
    rec.warnings.clear();
    ClassBoundaries cb;
    EXPECT_FALSE(MakeClassBoundaries(cb, true, answer)) << answer;
    EXPECT_EQ(rec.warnings, std::vector<std::string>{warning}) << answer;
  }
  ClassBoundaries cb;
  // Reading stops at the first word that is no number: 0.5 and 2 are kept, and the 7 after "abc"
  // is lost without failing the call.
  ASSERT_TRUE(MakeClassBoundaries(cb, true, "0.5 2 abc 7"));
  EXPECT_EQ(cb.b, (std::vector<double>{0, 0.5, 2}));
}

TEST_F(DialogsTest, DividingValuesOfLinesAndRefusals) {
  CreateNetwork(CurrentNetwork, 3, 0);
  ClassBoundaries cb;
  EXPECT_FALSE(MakeClassBoundaries(cb, false));
  EXPECT_EQ(rec.messages, std::vector<std::string>{"There are no lines in network."});

  AddLine(CurrentNetwork, {.from = 1, .to = 2, .value = 0.5});
  AddLine(CurrentNetwork, {.from = 2, .to = 3, .value = 0.5});
  // Two lines of equal value leave no range to divide, so the user is told the value and no dialog
  // opens.
  EXPECT_FALSE(MakeClassBoundaries(cb, false));
  EXPECT_EQ(rec.messages.back(), "All values of lines are equal to 0.5000.");

  AddLine(CurrentNetwork, {.from = 3, .to = 1, .value = 250});
  RealRange range;
  std::string answer;
  EXPECT_FALSE(InputDividingValues(range, false, {}, answer));  // cancelled
  EXPECT_EQ(rec.shown.back()[0], "#4");
  // The range is filled in before the question is asked, so it is valid even though the dialog was
  // cancelled.
  EXPECT_EQ(range.lo, 0.5);
  EXPECT_EQ(range.hi, 250.0);
  rec.Answer("");
  EXPECT_FALSE(InputDividingValues(range, false, {}, answer));  // empty answer

  // The third value is a missing code. It is skipped at first, which leaves two equal values and
  // the message.
  MakeVector({2, 2, MissingValue - 1});
  EXPECT_FALSE(InputDividingValues(range, true, {}, answer));
  EXPECT_EQ(rec.messages.back(), "All vector values are equal to 2.0000.");
  // With this option on, the code counts as an ordinary value and becomes the top of the range.
  // The call then fails merely because the script is empty.
  Options().IgnoreMissing = true;
  EXPECT_FALSE(InputDividingValues(range, true, {}, answer));
  EXPECT_EQ(range.hi, MissingValue - 1);
}

TEST_F(DialogsTest, KthValueSkipsMissingCodesAndMatchesASortedCopy) {
  // In order the numbers are 1, 3, 5 and the missing code, so the second is 3. With HUGE_VAL as
  // limit the code takes part and comes fourth. A k that fits no value, such as 0, gives
  // MissingValue - 1.
  const std::vector<double> v{5, MissingValue - 1, 1, 3};
  EXPECT_EQ(SelectKthValue(v, 2, MissingValue), 3.0);
  EXPECT_EQ(SelectKthValue(v, 4, HUGE_VAL), MissingValue - 1);
  EXPECT_EQ(SelectKthValue(v, 4, MissingValue), MissingValue - 1);  // k beyond the values
  EXPECT_EQ(SelectKthValue(v, 0, MissingValue), MissingValue - 1);

  std::mt19937 gen(7);
  // Just 41 different numbers for 501 draws guarantee many duplicates, which a selection by
  // partitioning has to cope with.
  std::uniform_int_distribution<int> d(-20, 20);
  std::vector<double> big(501);
  for (double& x : big) x = d(gen);
  std::vector<double> sorted = big;
  std::sort(sorted.begin(), sorted.end());
  // The steps of 25 run from k = 1 to k = 501, so the smallest, the median (251) and the largest
  // are among those checked.
  for (int k = 1; k <= 501; k += 25) EXPECT_EQ(SelectKthValue(big, k, MissingValue), sorted[k - 1]);
}

TEST_F(DialogsTest, SmallHelpers) {
  EXPECT_DOUBLE_EQ(IntegerArrayMean(std::vector<int32_t>{1, 2, 4}), 7.0 / 3.0);
  // An empty array gives 0 instead of a division by zero.
  EXPECT_EQ(IntegerArrayMean({}), 0.0);

  // The second label has 13 letters, three of them two bytes long. Padding and cutting count
  // letters, so ten of them end after "Zupan".
  LabelledNetwork({"Anna", "\xC5\xBDiga Zupan\xC4\x8Di\xC4\x8D"});
  EXPECT_EQ(VertexLabel10(1), "Anna      ");
  EXPECT_EQ(VertexLabel10(2), "\xC5\xBDiga Zupan");
  EXPECT_EQ(VertexLabelPadded(2, 12), "\xC5\xBDiga Zupan\xC4\x8Di");
  // There is no vertex 3, and the result is blanks of the asked width.
  EXPECT_EQ(VertexLabelPadded(3, 4), "    ");

  // The text is cut or padded on the left to the given width and preceded by one more blank: "ab"
  // in width 4 has three blanks before it.
  EXPECT_EQ(PSTextLine(12, "ab", 4), "    0 12 moveto  (   ab) show ");
  EXPECT_EQ(PSTextLine(-3, "abcdefgh", 4), "    0 -3 moveto  ( abcd) show ");
  // A backslash starts an escape in a PostScript string, so it is doubled. The doubling comes
  // after padding and does not use up width.
  EXPECT_EQ(PSTextLine(0, "a\\", 3), "    0 0 moveto  (  a\\\\) show ");
}

}  // namespace
}  // namespace omrex::test
