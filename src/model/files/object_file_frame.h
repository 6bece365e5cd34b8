// The frames the cluster and hierarchy files share: for a standalone read or write the
// report block, the file opened with its default extension, the session log line
// "<letter> n KEYWORD "file" (dim)" and (reads) the recent-files list; for a section of a
// project file its title line. The object-specific body runs on the open file.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/shell.h"
#include "model/core/program_state.h"
#include "model/session/report.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/object_file_logs.h"

namespace omrex {

// A reader's title: a report line while a macro plays, else the title of a new block.
void OpenReadBlock(const std::string& title);

// Opens fileName (extension added after the usual rule when it has none) and runs
// body(in), which leaves the object read as current or reports its failure and returns
// false. On success logs "<letter> n <keyword> "file" (dim)" ("?" for the file while a
// macro is recorded), records the file as recent and closes the report block.
template <class Pointer, class Body>
bool ReadObjectStandalone(const std::string& readTitle, const std::string& fileName,
                          const char* extension, char letter, std::string_view keyword,
                          Pointer& current, Body&& body) {
  OpenReadBlock(readTitle + fileName);
  const std::string name =
      WithDefaultExtension(fileName, extension, ExtensionRule::FourthLastNotDot);
  TextFileReader in;
  if (!in.open(name)) return FailWithWarning("Cannot open file " + name);
  UnicodeFile = in.hasBom();
  if (!body(in)) return false;
  in.close();
  WriteSessionLog(ObjectFileLog{letter, std::string(keyword), current->oznaka_tabele,
                                LogFileName(name), current->dimen}
                      .Format());
  UpdateRecentFiles(name);
  EndReport();
  return true;
}

// Reads a section of a project file through body() under the report block
// readTitle + title.
template <class Body>
bool ReadObjectSection(const std::string& readTitle, const std::string& title, Body&& body) {
  OpenReadBlock(readTitle + title);
  if (!body()) return false;
  EndReport();
  return true;
}

// Writes X to fileName (extension added as on reading) in the chosen encoding through
// body(out) under the report block writeTitle + file; on success logs
// "<letter> n <keyword> "file" (dim)". A file that cannot be opened or closed is reported
// and gives false.
template <class Pointer, class Body>
bool WriteObjectStandalone(const std::string& writeTitle, const std::string& fileName,
                           const char* extension, char letter, std::string_view keyword,
                           const Pointer& X, Body&& body) {
  const std::string name = WithDefaultExtension(fileName, extension, ExtensionRule::FourthLastNotDot);
  const WriteEncoding encoding = ChosenWriteEncoding();
  UnicodeFile = encoding != WriteEncoding::CodePage;
  TextFileWriter out;
  if (!out.open(name, encoding)) {
    return FailNotWritten(name);
  }
  BeginReport(writeTitle + name);
  body(out);
  if (!out.close()) {
    WarnNotWritten(name);
    EndReport();
    return false;
  }
  WriteSessionLog(
      ObjectFileLog{letter, std::string(keyword), X->oznaka_tabele, name, X->dimen}.Format());
  EndReport();
  return true;
}

// Writes X as a section of a project file: the line sectionKeyword + its title (entities
// escaped in the code page), then body(out) under the report block writeTitle + file.
template <class Pointer, class Body>
bool WriteObjectSection(const std::string& writeTitle, const char* sectionKeyword,
                        const Pointer& X, TextFileWriter& out, Body&& body) {
  std::string title = ListEntryTitle(X->vsebina);
  if (out.encoding() == WriteEncoding::CodePage) title = EntityEscape(title);
  out.writeLine(sectionKeyword + title);
  BeginReport(writeTitle + out.fileName());
  body(out);
  EndReport();
  return out.ok();
}

// The Open dialog of an object kind: asks a file (filter) in NetDir and reads it through
// read(file); after a good read the label of current is added to box and selected. NetDir
// becomes the file's folder either way.
template <class Pointer, class Read>
bool OpenObjectDialog(SelectorModel& box, const char* filter, ObjectKind kind,
                      const Pointer& current, Read&& read) {
  const std::string file = UI().ChooseOpenFile("Open", filter, NetDir);
  if (file.empty()) return false;
  const bool ok = read(file);
  if (ok) {
    box.items.push_back(current->vsebina);
    box.text = current->vsebina;
    box.itemIndex = static_cast<int>(box.items.size()) - 1;
    UI().RefreshSelector(kind);
  }
  NetDir = std::filesystem::path(file).parent_path().string();
  return ok;
}

}  // namespace omrex
