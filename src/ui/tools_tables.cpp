/*
 * Writes partitions, vectors or a network's matrix as delimited text tables and hands such a table
 * to a spreadsheet program. Both exporters follow one path: complete the file name, open through
 * OpenTable, begin the report, build and write one line at a time, close through CloseTable, then
 * end the report and log. One delimiter code goes through the whole export and settles both the
 * encoding and the separator. SendToExcel finds a writable name and calls an exporter with it;
 * OpenInExcel is a separate step that needs the finished file.
 */
#include "ui/tools_tables.h"

#include <algorithm>
#include <vector>

#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "netops/network_matrices.h"
#include "ui/tools_common.h"
#include "ui/tools_logs.h"
#include "ui/tools_runner.h"

namespace omrex {
namespace {

constexpr int kExcelNames = 1000;
constexpr size_t kTitleLength = 100;

bool Utf8Code(int32_t code) { return code < 10; }

// The label text of a file of that code: as it is in UTF-8, EntityEscape'd in the code page.
std::string LabelText(const std::string& label, int32_t code) {
  return Utf8Code(code) ? label : EntityEscape(label);
}

// A text in double quotes with inner quotes doubled.
std::string QuotedField(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    out += c;
    if (c == '"') out += '"';
  }
  out += '"';
  return out;
}

// The title of an object label: from the character after its first blank, at most 100
// characters.
std::string TitleOf(const std::string& label) {
  // "3. Degree of net" becomes "Degree of net"; a label without a blank is kept whole before the
  // cut.
  const size_t blank = label.find(' ');
  return CodePointPrefix(blank == std::string::npos ? label : label.substr(blank + 1), kTitleLength);
}

// Opens the table file, trying as the other writers do; the warning when it cannot be made.
bool OpenTable(TextFileWriter& out, const std::string& name, int32_t code, bool bom) {
  const WriteEncoding encoding = !Utf8Code(code) ? WriteEncoding::CodePage
                                 : bom           ? WriteEncoding::Utf8WithBom
                                                 : WriteEncoding::Utf8;
  const WriteResult opened = OpenRetried(out, name, encoding);
  return opened || WarnNotWritten(name, opened);
}

// Closes the table file; a failed write or close shows the warning and closes the report.
bool CloseTable(TextFileWriter& out, const std::string& name) {
  const WriteResult closed = out.close();
  return closed || FailNotWritten(name, closed);
}

}  // namespace

int32_t DelimiterCode() {
  if (Options().SaveUnicode()) return CommandMemory().Tag("UTF81");
  // The added 10 lifts the code out of the range Utf8Code accepts and leaves its last digit, and
  // so the delimiter, alone: a tag of 2 gives 12, still ";".
  return CommandMemory().Tag("Ascii1") + 10;
}

char DelimiterOf(int32_t code) {
  // The remainder of a negative code is negative in C++, so 10 is added and the remainder taken
  // again to land in 0 to 9: -8 gives 2, hence ";".
  switch (((code % 10) + 10) % 10) {
    case 2:
      return ';';
    case 3:
      return ',';
    case 4:
      return ' ';
    default:
      return '\t';
  }
}

std::string DelimitedFileName(const std::string& name) {
  return WithDefaultExtension(name, ".txt", ExtensionRule::FourthLastNotDot);
}

std::string DelimitedField(const std::string& text, char delimiter) {
  // A blank forces the quotes under every delimiter, not just the blank one. The text say "hi" is
  // written as "say ""hi""".
  if (text.find_first_of(std::string{' ', '"', '\r', '\n', delimiter}) == std::string::npos)
    return text;
  return QuotedField(text);
}

bool ExportPartitionsVectorsTab(const TableObjectsExport& what) {
  const std::string name = DelimitedFileName(what.file);
  const ToolsSelection mode = what.selection == 0  ? ToolsSelection::Given
                              : what.selection > 0 ? ToolsSelection::ByCluster
                                                   : ToolsSelection::All;
  std::vector<const clu1*> partitions;
  std::vector<const vec*> vectors;
  // Kind 1 leaves the vectors out, kind 2 the partitions, and any other value fills both lists; an
  // empty list just adds no columns.
  if (what.kind != 2) partitions = SelectedPartitions(CurrentPartition, mode);
  if (what.kind != 1) vectors = SelectedVectors(CurrentVector, mode);

  TextFileWriter out;
  if (!OpenTable(out, name, what.code, what.bom)) return false;
  BeginReport("Saving Partition(s)/Vector(s) to tab delimited file   ---    " + name);
  const char d = DelimiterOf(what.code);
  const net1* N = CurrentNetwork;
  std::string line = "Number";
  if (N) line += d + std::string("Label");
  // Adds one heading cell. Titles are quoted whether they need it or not, and the escape for the
  // code page runs before the quoting, so that the quotes doubled are those of the text as
  // written.
  auto header = [&](char letter, int32_t number, const std::string& label) {
    line += d;
    line += what.style == 1 ? letter + IntStr(number) : QuotedField(LabelText(TitleOf(label), what.code));
  };
  // The longest object sets the row count: a partition of 5 and a vector of 3 give five rows, the
  // vector's cells empty in the last two. With nothing chosen only the heading line is written.
  int32_t rows = 0;
  for (const clu1* p : partitions) {
    header('C', p->oznaka_tabele, p->vsebina);
    rows = std::max(rows, p->dimen);
  }
  for (const vec* v : vectors) {
    header('V', v->oznaka_tabele, v->vsebina);
    rows = std::max(rows, v->dimen);
  }
  out.writeLine(line);
  for (int32_t j = 1; j <= rows; ++j) {
    line = IntStr(j);
    if (N) {
      line += d;
      // The network may have fewer vertices than the table has rows. The delimiter is written
      // either way, so that the later columns stay in line.
      if (j <= N->dimen) line += DelimitedField(LabelText(MatrixVertexName(*N, j), what.code), d);
    }
    // Values are read from index 1 up, so element j needs more than j stored elements; the storage
    // is tested as well as the dimension.
    const auto within = [j](const auto* o) {
      return j <= o->dimen && static_cast<size_t>(j) < o->p.size();
    };
    for (const clu1* p : partitions) {
      line += d;
      if (within(p)) line += IntStr(p->p[static_cast<size_t>(j)]);
    }
    for (const vec* v : vectors) {
      line += d;
      if (within(v)) line += NumberText(v->p[static_cast<size_t>(j)]);
    }
    out.writeLine(line);
  }
  // The loop does not look at its writes; a failure among them surfaces here. CloseTable then
  // closes the report itself, so EndReport belongs to the successful path.
  if (!CloseTable(out, name)) return false;
  EndReport();
  // The log line names the current partition when there is one, and the current vector only
  // without it.
  if (what.selection <= 0 && (CurrentPartition || CurrentVector)) {
    const bool byPartition = CurrentPartition != nullptr;
    WriteSessionLog(TableObjectsLog{byPartition ? 'C' : 'V',
                                    byPartition ? CurrentPartition->oznaka_tabele
                                                : CurrentVector->oznaka_tabele,
                                    name, what.selection, what.kind, what.style, what.code,
                                    what.bom ? 1 : 0}
                        .Format());
  }
  return true;
}

bool ExportNetworkTab(const net1* N, const std::string& file, int32_t code, bool bom) {
  if (!N) return false;
  const NetworkMatrixShape shape = MatrixShapeOf(*N);
  // Asked before the file is opened, so that a refusal leaves an existing file of that name as it
  // was.
  if (!ConfirmDenseMatrix(*N, shape)) return false;
  const std::string name = DelimitedFileName(file);
  TextFileWriter out;
  if (!OpenTable(out, name, code, bom)) return false;
  BeginReport("Saving Network to tab delimited file   ---    " + name);
  const char d = DelimiterOf(code);
  std::string line;
  // The delimiter goes before each label, which leaves an empty cell above the row labels: columns
  // a and b with ";" give ";a;b".
  for (int32_t j = shape.firstColumnVertex(); j <= N->dimen; ++j) {
    line += d;
    line += DelimitedField(LabelText(MatrixVertexName(*N, j), code), d);
  }
  out.writeLine(line);
  std::vector<double> row;
  // A failed write ends the loop, which spares computing the remaining rows; CloseTable then
  // reports it.
  for (int32_t i = 1; i <= shape.rows && out.ok(); ++i) {
    line = DelimitedField(LabelText(MatrixVertexName(*N, i), code), d);
    MatrixRowOf(*N, shape, i, MatrixCell::Sum, row);
    for (double x : row) {
      line += d;
      line += NumberText(x);
    }
    out.writeLine(line);
  }
  if (!CloseTable(out, name)) return false;
  EndReport();
  WriteSessionLog(
      TableNetworkLog{N->oznaka_tabele, name, code, bom ? 1 : 0, N->dimen}.Format());
  return true;
}

bool SendToExcel(const std::string& programPath, std::string& file, ExcelObjects what) {
  if (programPath.empty()) {
    ShowMessage("Cannot run program Excel. Locate the program first.");
    return false;
  }
  const std::string dir = ToolsOutputDirectory();
  // Starts as a failure so that the loop is entered; the first name that passes ends it. When none
  // passes, file and found keep the last name tried and its reason, and the message shows both.
  WriteResult found = WriteResult::Failed(0);
  for (int i = 1; i <= kExcelNames && !found; ++i) {
    file = JoinPath(dir, "excel" + IntStr(i) + ".txt");
    found = FileWriteTest(file);  // a file made for the test is removed again
  }
  if (!found) {
    ShowMessage(CountNotWritten(WithReason("Cannot create file " + file, found), found));
    return false;
  }
  const int32_t code = DelimiterCode();
  const bool bom = CommandMemory().Checked("BOM1");
  struct Choice {
    int32_t selection;
    int32_t kind;
  };
  static constexpr Choice kChoices[] = {{0, 1}, {1, 1}, {-1, 1}, {0, 2}, {1, 2}, {-1, 2}, {-1, 0}};
  if (what == ExcelObjects::Network) return ExportNetworkTab(CurrentNetwork, file, code, bom);
  // The enum value less 2 indexes kChoices, so the two must keep the same order: VectorsByCluster
  // is 6, index 4, selection 1 with kind 2. The test below turns away values outside the table.
  const int index = static_cast<int>(what) - 2;
  if (index < 0 || index >= 7) return false;
  return ExportPartitionsVectorsTab(
      {file, kChoices[index].selection, kChoices[index].kind, bom, code, 2});
}

bool OpenInExcel(const std::string& programPath, const std::string& file) {
  // An empty path skips the start, and the desktop's handler gets the file at once.
  bool opened = !programPath.empty() && Programs().Start({programPath, {file}, "", {}});
  if (!opened) opened = Programs().OpenDocument(file);
  if (!opened) {
    ShowMessage("Problems calling Excel. Check \"Tools / Excel / Locate Excel\"");
    return false;
  }
  WriteSessionLog(ExcelLogLine(programPath, file));
  return true;
}

bool OpenFileInSpreadsheet(const std::string& file) {
  return OpenInExcel(CommandMemory().Hint("LocateExcel1"), file);
}

}  // namespace omrex
