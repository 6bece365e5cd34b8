// The replays that reach the object files and names: a reader's or writer's file field,
// the renaming of the current object of a kind from a command line, and the replays of the
// file, disposal and name lines that every object kind has.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/commands/object_reads.h"
#include "model/files/object_file_logs.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"
#include "model/replay/replay_record.h"

namespace omrex {

class MacroLine;

// A writer's file field: "?" asks with the kind's save dialog (filter as the menu's); an
// empty answer (Cancel) ends the line, and so does an empty field (with the writers' warning).
bool WriterFileName(char kind, std::string& name);

// Renames the current object of a kind from the rest of the line (decoded) and logs the
// letter, its number, the keyword and the raw rest of the line.
void RenameFromLine(char kind, MacroLine& line);

// "X n KEY name": PERNAME, CLSNAME and HIENAME, the name as written (character references
// undecoded).
struct ObjectNameLog {
  char letter = 'P';
  std::string keyword;
  int32_t object = 0;
  std::string name;

  static constexpr auto kFields = LogFields(
      fields::Head(&ObjectNameLog::letter, &ObjectNameLog::object, &ObjectNameLog::keyword),
      fields::Rest(&ObjectNameLog::name));
  OMREX_LOG_FIELDS(ObjectNameLog);
  static std::vector<ObjectNameLog> Samples();
};

// ---------------------------------------------------------------- sizes of a line
// The size token of a replayed line as DimensionFromToken reads it (read with its sign):
// one of the letters (the size of a current object), "?" where the line may ask it, an empty
// token (a bare line) or an integer. Any other text refuses the line (UnfitLineValue).
void CheckSizeToken(const MacroLine& line, const std::string& token, std::string_view letters,
                    bool question = false);
// A dimension of an object made by a replayed line: true within 1..MissingValue - 2, else
// the dialog's warning ("Input Dimension of " + kind + " [1..max].") above "Error in line: ".
bool LineDimensionValid(const MacroLine& line, int32_t n, const std::string& kind);

// ---------------------------------------------------------------- shared replays
// The replays of the file, disposal and name lines that every one of these kinds has:
// Kind is the object letter (mapped in the kind's first slot), Write writes the current
// object to a file, Dispose disposes it (logging, with the number given back or not). A
// line that does not parse ends the run, as ReplayLog ends it.
template <char Kind>
bool ReplayObjectRead(MacroLine& line, const MacroSlotOffsets&) {
  ObjectFileLog a;
  if (!ObjectFileLog::Parse(line, a)) return EndLine();
  return ReadObjectFile(Kind, a.file);
}

// The object of a file, disposal or name line, of the kind.
template <class Log, char Kind>
inline constexpr LogObject<Log> kObjectOfKind[] = {{Kind, &Log::object}};

template <char Kind, void (*Write)(const std::string& file)>
bool WriteMappedObject(ObjectFileLog& a) {
  if (!WriterFileName(Kind, a.file)) return false;
  Write(a.file);
  return true;
}
template <char Kind, void (*Write)(const std::string& file)>
inline constexpr CommandReplay ReplayObjectWrite =
    ReplayLog<ObjectFileLog, WriteMappedObject<Kind, Write>, kObjectOfKind<ObjectFileLog, Kind>>;

template <void (*Dispose)(GiveBack giveBack)>
bool DisposeMappedObject(const ObjectDisposeLog& a) {
  Dispose(a.GiveBack() ? GiveBack::Yes : GiveBack::No);
  return true;
}
template <char Kind, void (*Dispose)(GiveBack giveBack)>
inline constexpr CommandReplay ReplayObjectDispose =
    ReplayLog<ObjectDisposeLog, DisposeMappedObject<Dispose>,
              kObjectOfKind<ObjectDisposeLog, Kind>>;

template <char Kind>
bool RenameMappedObject(const ObjectNameLog&, MacroLine& line) {
  MacroLine name(line.Text());  // read again from just after the keyword
  RenameFromLine(Kind, name);
  return true;
}
template <char Kind>
inline constexpr CommandReplay ReplayObjectName =
    ReplayLog<ObjectNameLog, RenameMappedObject<Kind>, kObjectOfKind<ObjectNameLog, Kind>>;

}  // namespace omrex
