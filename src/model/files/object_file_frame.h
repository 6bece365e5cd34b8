// The frames the cluster and hierarchy files share: for a standalone read or write the
// report block and the file opened with its default extension, and (writes) the session
// log line "<letter> n KEYWORD "file" (dim)"; for a section of a project file its title
// line. The object-specific body runs on the open file.
#pragma once

#include <string>
#include <string_view>

#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/core/program_state.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/files/object_file_logs.h"

namespace omrex {

// A reader's title: a report line while a macro plays, else the title of a new block.
void OpenReadBlock(const std::string& title);

// Opens fileName (extension added after the usual rule when it has none) and runs
// body(in), which leaves the object read as current or reports its failure and returns
// false. On success closes the report block. Nothing is logged.
template <class Body>
ObjectFileRead ReadObjectStandalone(const std::string& readTitle, const std::string& fileName,
                                    const char* extension, Body&& body) {
  OpenReadBlock(readTitle + fileName);
  ObjectFileRead read;
  read.openName = WithDefaultExtension(fileName, extension, ExtensionRule::FourthLastNotDot);
  TextFileReader in;
  if (!in.open(read.openName)) {
    FailWithWarning("Cannot open file " + read.openName);
    return read;
  }
  read.opened = true;
  read.unicodeFile = in.hasBom();
  if (!body(in)) return read;
  in.close();
  EndReport();
  read.ok = true;
  return read;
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
  if (const WriteResult opened = out.open(name, encoding); !opened) {
    return FailNotWritten(name, opened);
  }
  BeginReport(writeTitle + name);
  body(out);
  if (const WriteResult closed = out.close(); !closed) {
    WarnNotWritten(name, closed);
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

}  // namespace omrex
