/*
 * Reading a project is a loop over lines: HeaderSection classifies the current line, ReadSection
 * hands the open file to the reader of that kind, and the line at which that reader stopped is
 * classified next. Writing passes the six object lists to WriteSections one after another until a
 * write fails. Both directions keep the shared UnicodeFile flag set to the file's encoding while
 * they handle the bodies and clear it before they log. The menu handlers choose a file name, move
 * NetDir and call the reader or the writer.
 */
#include "ui/project_file.h"

#include <new>

#include "model/files/cluster_files.h"
#include "model/files/object_output.h"
#include "model/session/options.h"
#include "model/session/selectors.h"
#include "model/session/dialogs.h"
#include "model/files/hierarchy_files.h"
#include "model/session/shell.h"
#include "model/commands/network_file_commands.h"
#include "model/files/network_reader.h"
#include "model/files/network_writer.h"
#include "model/files/partition_files.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/vector_files.h"
#include "model/files/object_file_logs.h"
#include "ui/open_files.h"

namespace omrex {
namespace {

enum class Section { None, Network, Partition, Permutation, Cluster, Hierarchy, Vector };

// Only the beginning of the line counts, so "*Vector Degree" is a Vector header. None covers
// comments, empty lines and starred words that are not in the list.
Section HeaderSection(std::string_view line) {
  if (StartsWithUpper(line, "*NETWORK")) return Section::Network;
  if (StartsWithUpper(line, "*PARTITION")) return Section::Partition;
  if (StartsWithUpper(line, "*PERMUTATION")) return Section::Permutation;
  if (StartsWithUpper(line, "*CLUSTER")) return Section::Cluster;
  if (StartsWithUpper(line, "*HIERARCHY")) return Section::Hierarchy;
  if (StartsWithUpper(line, "*VECTOR")) return Section::Vector;
  return Section::None;
}

// A line outside the bodies goes to the report: two blanks and the line from its second
// character on, at most 200 characters.
void EchoLine(std::string_view line, bool unicodeFile) {
  // The index moves past one whole character, not one byte, so a multi-byte first character is not
  // cut in two. The placeholder "x" leaves an empty rest.
  size_t first = 0;
  if (!line.empty()) DecodeUtf8At(line, first);
  std::string_view rest = line.substr(first);
  const std::string text = unicodeFile ? std::string(rest) : EntityUnescape(rest);
  ReportLine("  " + CodePointPrefix(text, 200));
}

SectionRead ReadSection(Section kind, const std::string& name, TextFileReader& in) {
  switch (kind) {
    case Section::Network: {
      // The network reader has a result type of its own, so its outcome and the line that ended
      // its body are repacked as a SectionRead.
      NetworkRead read = ReadNetwork(name, false, &in);
      return {read.ok, std::move(read.endLine)};
    }
    case Section::Partition:
      // Partitions and permutations share one reader; the last argument tells it which of the two
      // it reads.
      return ReadPartitionSection(in, name, true);
    case Section::Permutation:
      return ReadPartitionSection(in, name, false);
    case Section::Cluster:
      return ReadClusterSection(in, name);
    case Section::Hierarchy:
      return ReadHierarchySection(in, name);
    case Section::Vector:
      return ReadVectorSection(in, name);
    case Section::None:
      break;
  }
  return {};
}

// Writes every object of a list as a section followed by an empty line, each made current
// while it is written; the list's current object is restored afterwards.
template <class T, class Write>
bool WriteSections(T* head, T*& current, TextFileWriter& out, Write write) {
  T* const saved = current;
  bool ok = true;
  // The first failed write ends the list. An empty list writes nothing and counts as success.
  for (T* obj = head; obj && ok; obj = obj->nasl) {
    current = obj;
    ok = write(obj) && out.ok();
    out.writeLine("");
  }
  current = saved;
  return ok;
}

}  // namespace

std::string ProjectSectionName(std::string_view headerLine, bool unicodeFile) {
  if (headerLine.size() < 8) return std::string();
  // "*Vector", the shortest header, has seven characters, so the blank is looked for from index 7.
  // "*Vector Degree" has it at 7 and "*Network Trade" at 8, which gives "Degree" and "Trade";
  // later blanks stay in the name.
  const size_t blank = headerLine.find(' ', 7);
  if (blank == std::string_view::npos) return std::string();
  const std::string_view name = headerLine.substr(blank + 1);
  return unicodeFile ? std::string(name) : EntityUnescape(name);
}

bool ReadProjectFile(const std::string& fileName) {
  TextFileReader in;
  if (!in.open(fileName)) return FailWithWarning("Cannot open file " + fileName);
  const bool unicodeFile = in.hasBom();
  // The byte-order mark decides the encoding for the whole file. A new early return below this
  // line would also have to clear the flag.
  UnicodeFile = unicodeFile;
  if (PlayingMacro) {
    ReportLine("Reading Omrex Project File   ---    " + fileName);
  } else {
    BeginInfoReport("Reading Omrex Project File  ---    " + fileName);
    EndInfoReport();
  }

  // The current line starts as a placeholder that is no header (echoed as two blanks).
  std::string line = "x";
  bool ok = true;
  // A read of the file that fails ends the project where it fails, as a section that
  // cannot be read does: the objects of the sections read before it stay.
  try {
    // An empty file skips the loop, so not even the placeholder is echoed.
    bool haveLine = !in.eof();
    while (ok && haveLine) {
      const Section kind = HeaderSection(line);
      if (kind != Section::None) {
        // The reader gives the line that ended its body (empty at the end of the file).
        SectionRead read = ReadSection(kind, ProjectSectionName(line, unicodeFile), in);
        ok = read.ok;
        line = std::move(read.endLine);
        // An empty end line alone does not end the project, since empty lines separate the
        // sections. A last line with text still gets its turn, even when nothing follows it.
        haveLine = !(line.empty() && in.eof());
      } else {
        if (line.empty() || line[0] != '%') EchoLine(line, unicodeFile);
        haveLine = in.getLine(line);
      }
    }
  } catch (const std::bad_alloc&) {
    ShowWarning("Not enough memory.");
    ok = false;
  } catch (const TextFileReadError& e) {
    ShowWarning(e.what());
    ok = false;
  }
  in.close();
  UnicodeFile = false;
  WriteSessionLog(
      ProjectFileLog{std::string(ProjectFileLog::kReadKeyword), LogFileName(fileName)}.Format());
  UpdateRecentFiles(fileName);
  return ok;
}

bool WriteProjectFile(const std::string& fileName) {
  const WriteEncoding encoding = ChosenWriteEncoding();
  TextFileWriter out;
  WriteResult written = OpenRetried(out, fileName, encoding);
  if (written) {
    UnicodeFile = encoding != WriteEncoding::CodePage;
    // Each later list is guarded by ok, so after a failure the remaining lists are not visited and
    // their current objects are not touched.
    bool ok = WriteSections(NetworkList, CurrentNetwork, out, [&](kaz N) {
      return SaveNetwork(N, fileName, NetworkSaveFormat::ArcsEdges, false, &out);
    });
    ok = ok && WriteSections(PartitionList, CurrentPartition, out,
                             [&](kazclu C) { return WritePartitionSection(C, out, true); });
    ok = ok && WriteSections(VectorList, CurrentVector, out, [&](kazvec V) {
      kazvec v = V;
      return WriteVectorFile(v, 0, out);
    });
    ok = ok && WriteSections(PermutationList, CurrentPermutation, out,
                             [&](kazclu P) { return WritePartitionSection(P, out, false); });
    ok = ok && WriteSections(ClusterList, CurrentCluster, out,
                             [&](kazsku S) { return WriteClusterFile(S, out); });
    ok = ok && WriteSections(HierarchyList, CurrentHierarchy, out,
                             [&](kazhi H) { return WriteHierarchyFile(H, out); });
    // A file not closed here is discarded with its temporary, so the old file stays.
    written = ok ? out.close() : WriteResult::Failed(out.error());
    // Cleared after success and failure alike, before the warning or the log line.
    UnicodeFile = false;
  }
  if (!written) return WarnNotWritten(fileName, written);
  WriteSessionLog(
      ProjectFileLog{std::string(ProjectFileLog::kWriteKeyword), LogFileName(fileName)}.Format());
  return true;
}

bool ChooseAndReadProjectFile() {
  std::string name =
      UI().ChooseOpenFile("", "Omrex Project Files (*.omx)|*.omx", NetDir);
  if (name.empty()) return false;
  // "data" becomes "data.omx", while "data.txt" keeps its extension.
  name = WithDefaultExtension(name, ".omx", ExtensionRule::FourthLastNotDot);
  const std::string dir = DirectoryOf(name);
  if (!dir.empty()) NetDir = dir;
  const bool ok = ReadProjectFile(name);
  // Runs after a failed read too, because the sections read before the failure have left new
  // objects in the lists.
  RefreshObjectSelectorsNow();
  return ok;
}

bool Read7Click() { return ChooseAndReadProjectFile(); }

bool Save9Click() {
  std::string name =
      UI().ChooseSaveFile("", "Omrex Project Files (*.omx)|*.omx", NetDir, "");
  if (name.empty()) return false;
  name = WithDefaultExtension(name, ".omx", ExtensionRule::FourthLastNotDot);
  const std::string dir = DirectoryOf(name);
  // NetDir moves before the write, so the next dialog starts there even when the write fails. A
  // name without a directory leaves NetDir as it is.
  if (!dir.empty()) NetDir = dir;
  return WriteProjectFile(name);
}

}  // namespace omrex
