#include "model/cluster_files.h"

#include <filesystem>
#include <new>
#include <string_view>

#include "model/dialogs.h"
#include "model/frontend.h"
#include "model/hooks.h"
#include "model/intervals.h"
#include "model/objects.h"
#include "model/report.h"
#include "model/text_routines.h"

namespace omrex {

namespace {

const char* const kReadTitle = "Reading Cluster   ---    ";
const char* const kWriteTitle = "Saving cluster to file   ---    ";

// A reader's title: a report line while a macro plays, else the title of a new block.
void OpenReadBlock(const std::string& title) {
  if (PlayingMacro)
    ReportLine(title);
  else
    BeginReport(title);
}

// Appends the members of the body to s: every token of a line is a member, until a line
// that ends the block (left in LineBuffer) or the end of the file. "%" lines go to the
// report. False on a token that is not an integer.
bool ReadMembers(TextFileReader& in, skupina* s) {
  const bool decode = !in.hasBom();
  LineBuffer.clear();
  int32_t count = 0;
  std::string_view line;
  while (in.getLine(line)) {
    if (!line.empty() && line[0] == '%') {
      const std::string_view rest = line.substr(1);
      ReportLine("  " + (decode ? EntityUnescape(rest) : std::string(rest)));
      continue;
    }
    if (IsBlockEnd(line)) {
      LineBuffer.assign(line);
      return true;
    }
    size_t pos = 1;
    std::string_view token;
    while (true) {
      NextTokenPunct(line, pos, token);
      if (token.empty()) break;
      int32_t v = 0;
      if (!TryValInt(token, v)) return false;
      AppendMember(s->k, v);
      ++count;
    }
    s->dimen = count;
  }
  return true;
}

// Removes the cluster of a failed read, gives its number back and restores current.
void DiscardCluster(kazsku& head, kazsku& current, kazsku s, kazsku previous) {
  DisposeCluster(head, s, DisposeReport::No, GiveBack::Yes);
  current = previous;
}

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// The body shared by both modes; the file is open. On failure the block is closed and
// the cluster discarded (a standalone file is closed as well).
bool ReadClusterBody(kazsku& head, TextFileReader& in, const std::string& labelName,
                     kazsku& current, bool standalone) {
  kazsku previous = current;
  kazsku s = NewCluster(head, current);
  bool ok = true;
  std::string failure = "Error reading file!";
  try {
    ok = ReadMembers(in, s);
  } catch (const std::bad_alloc&) {
    ok = false;
    failure = "Not enough memory!";
  }
  if (!ok) {
    if (standalone)
      FailReadWithWarning(failure, ok, in);
    else
      FailWithWarning(failure, ok);
    DiscardCluster(head, current, s, previous);
    return false;
  }
  s->vsebina = IntStr(s->oznaka_tabele) + ". " + labelName + " (" + IntStr(s->dimen) + ")";
  return true;
}

void WriteMembers(TextFileWriter& out, const skupina* c) {
  ForEachMember(c->k, [&](int32_t v) { out.writeLine(IntStrW(v, NumberWidth)); });
}

}  // namespace

bool ReadClusterFile(kazsku& head, const std::string& fileName, kazsku& current) {
  OpenReadBlock(kReadTitle + fileName);
  const std::string name = WithDefaultExtension(fileName, ".cls", ExtensionRule::FourthLastNotDot);
  bool ok = true;
  TextFileReader in;
  if (!in.open(name)) {
    FailWithWarning("Cannot open file " + name, ok);
    return false;
  }
  UnicodeFile = in.hasBom();
  if (!ReadClusterBody(head, in, fileName, current, true)) return false;
  in.close();
  WriteSessionLog("S " + IntStr(current->oznaka_tabele) + " RDS " +
                  Quoted(MacroRecording ? "?" : name) + " (" + IntStr(current->dimen) + ")");
  UpdateRecentFiles(name);
  EndReport();
  return true;
}

bool ReadClusterFile(kazsku& head, TextFileReader& in, const std::string& title, kazsku& current) {
  OpenReadBlock(kReadTitle + title);
  if (!ReadClusterBody(head, in, title, current, false)) return false;
  EndReport();
  return true;
}

bool WriteClusterFile(kazsku cluster, const std::string& fileName) {
  if (!cluster) return false;
  const std::string name = WithDefaultExtension(fileName, ".cls", ExtensionRule::FourthLastNotDot);
  const WriteEncoding encoding = ChosenWriteEncoding();
  UnicodeFile = encoding != WriteEncoding::CodePage;
  bool ok = true;
  TextFileWriter out;
  if (!out.open(name, encoding)) {
    FailWithWarning("It is not possible to write to file " + name, ok);
    return false;
  }
  BeginReport(kWriteTitle + name);
  WriteMembers(out, cluster);
  if (!out.close()) {
    ShowWarning("It is not possible to write to file " + name);
    EndReport();
    return false;
  }
  WriteSessionLog("S " + IntStr(cluster->oznaka_tabele) + " WS " + Quoted(name) + " (" +
                  IntStr(cluster->dimen) + ")");
  EndReport();
  return true;
}

bool WriteClusterFile(kazsku cluster, TextFileWriter& out) {
  if (!cluster) return false;
  std::string title = ListEntryTitle(cluster->vsebina);
  if (out.encoding() == WriteEncoding::CodePage) title = EntityEscape(title);
  out.writeLine("*Cluster " + title);
  BeginReport(kWriteTitle + out.fileName());
  WriteMembers(out, cluster);
  EndReport();
  return out.ok();
}

bool OpenClusterDialog(SelectorModel& box) {
  const std::string file = UI().ChooseOpenFile("Open", "Omrex cluster (*.cls)|*.cls", NetDir);
  if (file.empty()) return false;
  const bool ok = ReadClusterFile(ClusterList, file, CurrentCluster);
  if (ok) {
    box.items.push_back(CurrentCluster->vsebina);
    box.text = CurrentCluster->vsebina;
    box.itemIndex = static_cast<int>(box.items.size()) - 1;
    UI().RefreshSelector(ObjectKind::Cluster);
  }
  NetDir = std::filesystem::path(file).parent_path().string();
  return ok;
}

}  // namespace omrex
