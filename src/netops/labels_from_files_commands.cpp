// Add > Vertex Labels > from File(s) and > and Descriptions from File(s): the file dialogs
// and the records around labels_from_files.h.
#include <algorithm>
#include <string>
#include <vector>

#include "model/replay/log_fields.h"
#include "model/commands/network_command.h"
#include "model/replay/replay_record.h"
#include "model/core/network.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "netops/labels_from_files_commands.h"

namespace omrex {
namespace {


constexpr const char* kFirstTitle = "Select File with Labels";
constexpr const char* kSecondTitle = "Select File with Labels for the Second Mode";

// The network open dialog of these commands (ExecuteNetFileOpenDialog): network files in
// NetDir, the filter entry of the network open dialogs; the chosen name, empty on Cancel.
std::string ExecuteNetFileOpenDialog(const std::string& title) {
  FileDialogRequest request;
  request.caption = title;
  request.filter = "Omrex networks (*.net)|*.net|All files (*.*)|*.*";
  request.directory = NetDir;
  request.filterIndex = Options().NetReadFilter;
  return UI().ChooseFile(request);
}

using Worker = bool (*)(kaz&, const std::string&, const std::string&, int32_t);

// The menu side of a command: it asks for the files and then for the copy, and runs worker on the
// current network. Cancelling a file dialog returns false before worker is called.
template <Worker worker>
bool AskFromFiles(CommandRun& run) {
  const std::string first = ExecuteNetFileOpenDialog(kFirstTitle);
  if (first.empty()) return false;
  std::string second;
  // The question comes up for a 2-mode network. On No, second stays empty and both modes take
  // their labels from the first file.
  if (CurrentNetwork && CurrentNetwork->dimen2 > 0 && AskYesNo("Use Another File for Labels in the Second Mode?")) {
    second = ExecuteNetFileOpenDialog(kSecondTitle);
    if (second.empty()) return false;
  }
  if (!worker(CurrentNetwork, first, second, run.AskNewNetwork() ? 1 : 0)) return false;
  // The directory moves after a successful run, so the next dialog opens where this file was
  // found.
  NetDir = DirectoryOf(first);
  return true;
}

// "N r ADDLABNET s "file" c (n)" and "N r ADDLABNET2 s "file" "file2" c (n)" (ADDLABDESCNET
// and ADDLABDESCNET2 alike), c the copy flag: 1 a copy, any other number in place.
struct LabelsLog {
  static constexpr std::string_view kLabelsKeyword = "ADDLABNET";
  static constexpr std::string_view kLabels2Keyword = "ADDLABNET2";
  static constexpr std::string_view kDescriptionsKeyword = "ADDLABDESCNET";
  static constexpr std::string_view kDescriptions2Keyword = "ADDLABDESCNET2";
  // The final 2 of a keyword marks the form with two files, and TwoFiles reads it back from there.
  // A new keyword for one file must therefore not end in 2.
  static constexpr std::string_view KeywordOf(bool labels, bool twoFiles) {
    return labels ? (twoFiles ? kLabels2Keyword : kLabelsKeyword)
                  : (twoFiles ? kDescriptions2Keyword : kDescriptionsKeyword);
  }
  std::string keyword;
  int32_t result = 0;
  int32_t source = 0;
  std::string file;
  std::string second;
  int32_t copy = 0;
  int32_t dimension = 0;

  bool TwoFiles() const { return keyword.ends_with('2'); }
  static bool WithSecond(const LabelsLog& a) { return a.TwoFiles(); }
  // The fields stand in the order of the log line. The second file is present just for the
  // keywords ending in 2; otherwise second stays empty.
  static constexpr auto kFields =
      LogFields(fields::StartKeyword('N', &LabelsLog::result, &LabelsLog::keyword),
                fields::Int(&LabelsLog::source), fields::File(&LabelsLog::file),
                fields::When(&LabelsLog::WithSecond, fields::File(&LabelsLog::second)),
                fields::Int(&LabelsLog::copy), fields::Dim(&LabelsLog::dimension));
  OMREX_LOG_FIELDS(LabelsLog);
  static std::vector<LabelsLog> Samples();
  static constexpr LogObject<LabelsLog> kObjects[] = {{'N', &LabelsLog::source}};
};
// The values follow the order of the members: keyword, result, source, file, second, copy,
// dimension. The first sample stands for the line N 2 ADDLABNET 1 "/data/labels.net" 1 (34).
std::vector<LabelsLog> LabelsLog::Samples() {
  return {{std::string(kLabelsKeyword), 2, 1, "/data/labels.net", "", 1, 34},
          {std::string(kLabels2Keyword), 1, 1, "rows.net", "columns net.net", 0, 12},
          {std::string(kDescriptionsKeyword), 3, 2, "C:\\nets\\a b.net", "", 1, 5},
          {std::string(kDescriptions2Keyword), 4, 4, "?", "?", 0, 9}};
}

enum class Take { Labels, Descriptions };

// The common body of both commands. The checks that can refuse the work come before the report and
// the copy, so a bad label or a missing first file leaves N as it was.
bool AddFromFiles(kaz& N, const std::string& file, const std::string& secondFile, int32_t copy,
                  Take take) {
  if (!N) return false;
  const int32_t n = N->dimen;
  // The label numbers, checked before anything is opened.
  std::vector<int64_t> labelNumber;
  if (const int32_t v = VertexLabelNumbers(*N, labelNumber); v > 0) {
    return WarnAndFail("Label of vertex " + IntStr(v) + " is not of form v?");
  }
  // The completed name is used for opening, for the report and for the log. "rows" is logged as
  // "rows.net", which a replay completes to the same name.
  const std::string first = CompleteNetFileName(file);
  VertexSection section;
  if (!section.Load(first)) return FailWithWarning("Cannot open file " + first);
  const std::string second = secondFile.empty() ? std::string() : CompleteNetFileName(secondFile);
  const bool labels = take == Take::Labels;
  // From here on there is no early return, so that EndReport is reached after a failure too.
  BeginReport((labels ? "Adding Labels from File(s): " : "Adding Labels and other Vertex Descriptions from File(s): ") +
              first + " " + second);
  const double start = NowSeconds();
  // The source number is taken before the copy, because N may stand for the new network
  // afterwards.
  const int32_t source = N->oznaka_tabele;
  if (copy == 1) CopyNetworkDeep(N, 0);
  // Taken after the copy step, so the labels go into the copy when one was made.
  kaz net = N;

  bool ok = true;
  const VertexLabelsTaken taken = TakeVertexLabels(
      net, labelNumber, section, second,
      {.descriptions = !labels, .shareDescriptions = Options().EqualVertexLabelsCheck},
      [&](int64_t count) {
        // The 64-bit count is capped before it is narrowed to 32 bits for printing.
        ReportLine(IntStrW(static_cast<int32_t>(std::min<int64_t>(count, MissingValue)), 10) +
                   " lines read ...  Time spent: " + ElapsedTimeText(NowSeconds() - start).substr(0, 50));
      });
  // With copy 1 the copy already exists at this point and keeps the labels taken for the first
  // mode.
  if (taken.secondFailed) FailWithWarning("Cannot open file " + second, ok);
  const int64_t count = taken.lines;
  ReportLine(IntStrW(static_cast<int32_t>(std::min<int64_t>(count, MissingValue)), 10) + " lines read.");
  // A file that ends before the last vertex is matched still counts as success: the network gets
  // its label and the log line is written.
  if (ok) {
    net->vsebina = NetworkLabel(net->oznaka_tabele, labels ? "Labels of N" : "Labels and Descriptions of N",
                                source, " read from " + first + " " + second, n);
    // The keyword follows from the same string that is logged as the second file, so the keyword
    // and the fields written agree.
    const std::string keyword(LabelsLog::KeywordOf(labels, !second.empty()));
    WriteSessionLog(
        LabelsLog{keyword, net->oznaka_tabele, source, first, second, copy, n}.Format());
  }
  EndReport();
  return ok;
}

}  // namespace

// This function and the next one fix the Take value, which gives both the signature of Worker and
// lets them serve as template arguments for the menu and replay handlers.
bool AddVertexLabelsFromFile(kaz& N, const std::string& file, const std::string& second,
                             int32_t copy) {
  return AddFromFiles(N, file, second, copy, Take::Labels);
}

bool AddVertexDescriptionsFromFile(kaz& N, const std::string& file, const std::string& second,
                                   int32_t copy) {
  return AddFromFiles(N, file, second, copy, Take::Descriptions);
}


namespace {

// "?" in a file field asks with the menu's dialog; both are asked before either cancel
// counts.
template <Worker worker>
bool RunFromFiles(LabelsLog& a) {
  // A cancelled first dialog does not return at once; the result is collected in chosen and tested
  // after the second question.
  bool chosen = true;
  if (a.file == "?") {
    a.file = ExecuteNetFileOpenDialog(kFirstTitle);
    chosen = !a.file.empty();
  }
  // The second field is looked at just for the keywords with two files; for the others it is empty
  // and goes to worker as no second file.
  if (a.TwoFiles() && a.second == "?") {
    a.second = ExecuteNetFileOpenDialog(kSecondTitle);
    chosen = chosen && !a.second.empty();
  }
  if (!chosen) return false;
  // The work is done on CurrentNetwork, and a.source is not consulted here. The worker logs the
  // names chosen in the dialogs, not the "?". NetDir stays as it is, unlike after the menu
  // command.
  return worker(CurrentNetwork, a.file, a.second, a.copy);
}

constexpr std::string_view kLabelsItems[] = {"VerticesLabelsfromFile1"};
constexpr std::string_view kDescriptionsItems[] = {"VertexLabelsandDescriptionsfromFile1"};

// One menu item covers the forms with one and two files, since the choice is made while asking.
// The records for the keywords ending in 2 therefore have no items and no ask, and serve replay.
// Both forms share one replay handler, as the parsed keyword tells it how many files to expect.
const CommandRecord kRecords[] = {
    {.keyword = LabelsLog::kLabelsKeyword,
     .letter = 'N',
     .items = kLabelsItems,
     .ask = AskFromFiles<AddVertexLabelsFromFile>,
     .replay = ReplayLog<LabelsLog, RunFromFiles<AddVertexLabelsFromFile>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<LabelsLog>},
    {.keyword = LabelsLog::kLabels2Keyword,
     .letter = 'N',
     .replay = ReplayLog<LabelsLog, RunFromFiles<AddVertexLabelsFromFile>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<LabelsLog>},
    {.keyword = LabelsLog::kDescriptionsKeyword,
     .letter = 'N',
     .items = kDescriptionsItems,
     .ask = AskFromFiles<AddVertexDescriptionsFromFile>,
     .replay = ReplayLog<LabelsLog, RunFromFiles<AddVertexDescriptionsFromFile>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<LabelsLog>},
    {.keyword = LabelsLog::kDescriptions2Keyword,
     .letter = 'N',
     .replay = ReplayLog<LabelsLog, RunFromFiles<AddVertexDescriptionsFromFile>>,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<LabelsLog>},
};

}  // namespace

// The span points into a constant array that lives as long as the program, so callers may keep it.
std::span<const CommandRecord> LabelsFromFileCommands() { return kRecords; }

}  // namespace omrex
