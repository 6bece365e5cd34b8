#include "model/files/cluster_files.h"

#include <new>
#include <string_view>

#include "model/core/constants.h"
#include "model/files/object_disposal.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/files/object_file_frame.h"
#include "model/core/objects.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"

namespace omrex {

namespace {

const char* const kReadTitle = "Reading Cluster   ---    ";
const char* const kWriteTitle = "Saving cluster to file   ---    ";

// Appends the members of the body to s: every token of a line is a member, until a line
// that ends the block (given in endLine) or the end of the file. "%" lines go to the
// report. False on a token that is not an integer.
bool ReadMembers(TextFileReader& in, skupina* s, std::string& endLine) {
  const bool decode = !in.hasBom();
  endLine.clear();
  int32_t count = 0;
  std::string_view line;
  while (in.getLine(line)) {
    if (ReportFileComment(line, decode)) continue;
    if (IsBlockEnd(line)) {
      endLine.assign(line);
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

// The body shared by both modes; the file is open. On failure the block is closed and
// the cluster discarded (a standalone file is closed as well).
bool ReadClusterBody(kazsku& head, TextFileReader& in, const std::string& labelName,
                     kazsku& current, bool standalone, std::string& endLine) {
  kazsku previous = current;
  kazsku s = NewCluster(head, current);
  bool ok = true;
  std::string failure = "Error reading file!";
  try {
    ok = ReadMembers(in, s, endLine);
  } catch (const std::bad_alloc&) {
    ok = false;
    failure = "Not enough memory!";
  } catch (const TextFileReadError& e) {
    ok = false;
    failure = e.what();
  }
  if (!ok) {
    if (standalone)
      FailReadWithWarning(failure, ok, in);
    else
      FailWithWarning(failure, ok);
    DiscardCluster(head, current, s, previous);
    return false;
  }
  s->vsebina = ObjectLabel(s->oznaka_tabele, labelName, s->dimen);
  return true;
}

void WriteMembers(TextFileWriter& out, const skupina* c) {
  ForEachMember(c->k, [&](int32_t v) { out.writeLine(IntStrW(v, NumberWidth)); });
}

}  // namespace

ObjectFileRead ReadCluster(const std::string& fileName) {
  return ReadObjectStandalone(kReadTitle, fileName, ".cls", [&](TextFileReader& in) {
    std::string endLine;
    return ReadClusterBody(ClusterList, in, fileName, CurrentCluster, true, endLine);
  });
}

SectionRead ReadClusterSection(TextFileReader& in, const std::string& title) {
  SectionRead read;
  read.ok = ReadObjectSection(kReadTitle, title, [&] {
    return ReadClusterBody(ClusterList, in, title, CurrentCluster, false, read.endLine);
  });
  return read;
}

bool WriteClusterFile(kazsku cluster, const std::string& fileName) {
  if (!cluster) return false;
  return WriteObjectStandalone(kWriteTitle, fileName, ".cls", 'S', kClusterKeywords.write, cluster,
                               [&](TextFileWriter& out) { WriteMembers(out, cluster); });
}

bool WriteClusterFile(kazsku cluster, TextFileWriter& out) {
  if (!cluster) return false;
  return WriteObjectSection(kWriteTitle, "*Cluster ", cluster, out,
                            [&](TextFileWriter& o) { WriteMembers(o, cluster); });
}

}  // namespace omrex
