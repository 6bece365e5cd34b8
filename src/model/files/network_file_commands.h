// The network lines of the session log that the network reader and writer, the disposal of
// networks, the renaming of a network and the project files write, as command records:
// they are replayed only (their menu items stay in the File menu and the selectors).
//
// Each line's arguments are one struct below: the writer of the line formats it with
// Format, replay reads it back with Parse (the tokens after the keyword).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "model/commands/command_record.h"

namespace omrex {

class MacroLine;

// The records of the network file lines.
std::span<const CommandRecord> NetworkFileCommands();

// "N n RDN "file" (dim)": the file name as read ("?" while a macro is recorded).
struct NetworkReadLog {
  int32_t network = 0;
  std::string file;
  int32_t dimension = 0;

  std::string Format() const;
  static bool Parse(MacroLine& line, NetworkReadLog& out);
  static std::vector<NetworkReadLog> Samples();
  bool operator==(const NetworkReadLog&) const = default;
};

// "N n WN "file" code (dim)": code is the NetworkSaveFormat written; a line may hold a
// code of no format, which replay refuses.
struct NetworkWriteLog {
  int32_t network = 0;
  std::string file;
  int32_t code = 0;
  int32_t dimension = 0;

  std::string Format() const;
  static bool Parse(MacroLine& line, NetworkWriteLog& out);
  static std::vector<NetworkWriteLog> Samples();
  bool operator==(const NetworkWriteLog&) const = default;
};

// "N 9999 RDOMX "file"" and "N 9999 WROMX "file"": a project file read or written.
struct ProjectFileLog {
  std::string keyword;
  std::string file;

  std::string Format() const;
  static bool Parse(MacroLine& line, ProjectFileLog& out);
  static std::vector<ProjectFileLog> Samples();
  bool operator==(const ProjectFileLog&) const = default;
};

// "N n WARN m": replay asks whether to stop when network n has more than m vertices.
struct NetworkWarnLog {
  int32_t network = 0;
  int32_t limit = 0;

  std::string Format() const;
  static bool Parse(MacroLine& line, NetworkWarnLog& out);
  static std::vector<NetworkWarnLog> Samples();
  bool operator==(const NetworkWarnLog&) const = default;
};

// "N n DN  (dim)", or DN1 when the number was given back.
struct NetworkDisposeLog {
  int32_t network = 0;
  bool giveBack = false;
  int32_t dimension = 0;

  std::string Format() const;
  static bool Parse(MacroLine& line, NetworkDisposeLog& out);
  static std::vector<NetworkDisposeLog> Samples();
  bool operator==(const NetworkDisposeLog&) const = default;
};

// "N n NETNAME name": the new name as written (character references undecoded).
struct NetworkNameLog {
  int32_t network = 0;
  std::string name;

  std::string Format() const;
  static bool Parse(MacroLine& line, NetworkNameLog& out);
  static std::vector<NetworkNameLog> Samples();
  bool operator==(const NetworkNameLog&) const = default;
};

// "N r 2MODE n c": the first-mode size of network n from partition c (the run of class 0
// from vertex 1 on).
struct TwoModeLog {
  int32_t recorded = 0;
  int32_t network = 0;
  int32_t partition = 0;

  std::string Format() const;
  static bool Parse(MacroLine& line, TwoModeLog& out);
  static std::vector<TwoModeLog> Samples();
  bool operator==(const TwoModeLog&) const = default;
};

}  // namespace omrex
