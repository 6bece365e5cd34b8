/*
 * Keeps the settings in a registry of blocks, whose keys can write, read and reset a value, and of
 * readers, one per window name. Writing sorts the blocks by position and lets each key put out its
 * own lines. Reading first loads the file into memory, then makes a separate pass over the same
 * lines for each window concerned; a block joins a pass when its reader name equals the window's.
 * Both orders are worked out anew on each call, so a later registration counts from the next call
 * on.
 */
#include "ui/settings.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "model/session/dialogs.h"
#include "model/session/shell.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/report_log.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "ui/blockmodel_settings.h"
#include "ui/draw_settings.h"
#include "ui/export_settings.h"
#include "ui/settings_keys.h"

namespace omrex {
namespace {

// A settings file is a few hundred lines; a file far beyond that is not one.
constexpr size_t kMaxSettingsLines = 1000000;

struct Registry {
  std::vector<SettingsBlock> blocks;
  std::vector<SettingsReader> readers;
};

// Built on the first call, with the built-in blocks first, so within one position they come before
// those added by RegisterSettingsBlock. The functions called in the initialiser must not register
// anything themselves: entering the initialisation of a static again from within it is undefined.
Registry& Reg() {
  static Registry registry = [] {
    Registry r;
    for (SettingsBlock& b : ShellSettingsBlocks()) r.blocks.push_back(std::move(b));
    for (SettingsBlock& b : DrawSettingsBlocks()) r.blocks.push_back(std::move(b));
    for (SettingsBlock& b : ExportSettingsBlocks()) r.blocks.push_back(std::move(b));
    for (SettingsBlock& b : BlockmodelSettingsBlocks()) r.blocks.push_back(std::move(b));
    for (SettingsReader& d : ShellSettingsReaders()) r.readers.push_back(std::move(d));
    r.readers.push_back(DrawSettingsReader());
    r.readers.push_back(ExportSettingsReader());
    for (SettingsReader& d : BlockmodelSettingsReaders()) r.readers.push_back(std::move(d));
    return r;
  }();
  return registry;
}

// The blocks in written order (stable within a position).
std::vector<const SettingsBlock*> BlocksInOrder() {
  // The pointers lead into the registry's own vector, so they hold only until the next block is
  // registered.
  std::vector<const SettingsBlock*> order;
  for (const SettingsBlock& b : Reg().blocks) order.push_back(&b);
  std::stable_sort(order.begin(), order.end(), [](const SettingsBlock* a, const SettingsBlock* b) {
    return a->position < b->position;
  });
  return order;
}

// Null when the window has no reader; ApplyReader then still applies the window's keys, without a
// window reset or finishing step.
const SettingsReader* FindReader(const std::string& window) {
  for (const SettingsReader& r : Reg().readers)
    if (r.window == window) return &r;
  return nullptr;
}

bool LoadLines(const std::string& fileName, std::vector<std::string>& lines) {
  TextFileReader in;
  if (!in.open(fileName)) return false;
  std::string line;
  while (lines.size() < kMaxSettingsLines && in.getLine(line)) lines.push_back(line);
  in.close();
  return true;
}

// Resets a window's keys and state, applies every line it knows and finishes.
void ApplyReader(const std::string& window, const std::vector<std::string>& lines) {
  // One map gathers the keys of all the window's blocks, for Form1 those at positions 1, 2, 3, 5,
  // 14 and 16 among others. If two blocks share a key, the later position wins.
  std::map<std::string, const SettingsKey*, std::less<>> keys;
  for (const SettingsBlock* b : BlocksInOrder()) {
    if (b->reader != window) continue;
    for (const SettingsKey& k : b->keys) {
      // Resets must come before any line is applied: a flag in its start state has no line in the
      // file, so only the reset can bring it back.
      if (k.reset) k.reset();
      // A key that only writes, such as the one for the "TSP." captions, has no name to look up
      // and stays out of the map.
      if (!k.key.empty() && k.read) keys[k.key] = &k;
    }
  }
  const SettingsReader* reader = FindReader(window);
  // The Form1 reset hides every user program slot, and reading a program fills the first hidden
  // one. Without it, loading a file twice would add its programs a second time.
  if (reader && reader->reset) reader->reset();
  const bool minusSeparates = reader && reader->minusSeparates;
  SettingsInput input(lines);
  std::string text;
  while (input.Next(text)) {
    const SettingsLine line(text, minusSeparates);
    auto it = keys.find(line.Key());
    // The key also gets the input, because a record can span lines: "Form1.EP" takes the next two
    // itself, and this loop goes on after them.
    if (it != keys.end()) it->second->read(line, input);
  }
  if (reader && reader->finish) reader->finish();
}

std::vector<std::string> ReaderWindowsInOrder() {
  std::vector<const SettingsReader*> readers;
  for (const SettingsReader& r : Reg().readers) readers.push_back(&r);
  // Form1 (1), Form9 (2) and Form4 (5) run in that sequence wherever they stand in the registry,
  // with readers of order 3 or 4 between them.
  std::stable_sort(readers.begin(), readers.end(),
                   [](const SettingsReader* a, const SettingsReader* b) { return a->order < b->order; });
  std::vector<std::string> names;
  for (const SettingsReader* r : readers) names.push_back(r->window);
  return names;
}

}  // namespace

std::string SettingsFilePath() {
  return (std::filesystem::path(WorkDir.empty() ? "." : WorkDir) / SettingsFileName).string();
}

// ---------------------------------------------------------------- registry

void RegisterSettingsBlock(SettingsBlock block) { Reg().blocks.push_back(std::move(block)); }

void RegisterSettingsReader(SettingsReader reader) {
  for (SettingsReader& r : Reg().readers)
    if (r.window == reader.window) {
      // Replacing in place keeps one reader per window name, which FindReader relies on as it
      // stops at the first match.
      r = std::move(reader);
      return;
    }
  Reg().readers.push_back(std::move(reader));
}

std::vector<std::string> SettingsReaders() { return ReaderWindowsInOrder(); }

// ---------------------------------------------------------------- the file

bool WriteSettingsFile(const std::string& fileName, bool withReport) {
  if (withReport) BeginReport("Saving INI File");
  TextFileWriter out;
  WriteResult written = out.open(fileName, WriteEncoding::Utf8);
  if (written) {
    SettingsOutput lines(out);
    for (const SettingsBlock* b : BlocksInOrder())
      for (const SettingsKey& k : b->keys)
        if (k.write) k.write(lines);
    // The result of close replaces that of open, so success is known only once the file is
    // finished.
    written = out.close();
  }
  if (!written) WarnNotWritten(fileName, written);
  // Reached after a failure too, so the report block opened above is closed in either case.
  if (withReport) EndReport();
  return static_cast<bool>(written);
}

bool ReadWindowSettings(const std::string& window, const std::string& fileName) {
  std::vector<std::string> lines;
  if (!LoadLines(fileName, lines)) return false;
  ApplyReader(window, lines);
  return true;
}

bool ReadMainSettings(const std::string& fileName) { return ReadWindowSettings("Form1", fileName); }

bool LoadOptionsFromIni(const std::string& fileName) {
  return ReadWindowSettings("Form9", fileName);
}

bool ReadAllSettings(const std::string& fileName) {
  std::vector<std::string> lines;
  if (!LoadLines(fileName, lines)) return false;
  for (const std::string& window : ReaderWindowsInOrder()) ApplyReader(window, lines);
  return true;
}

bool LoadIniFile(const std::string& fileName, bool withReport) {
  std::vector<std::string> lines;
  if (!LoadLines(fileName, lines)) return WarnAndFail("Cannot open file " + fileName);
  if (withReport) BeginReport("Loading INI File");
  if (Shell().closeOptionsWindow) Shell().closeOptionsWindow();
  for (const std::string& window : ReaderWindowsInOrder()) ApplyReader(window, lines);
  if (withReport) {
    // The first field picks the keyword: false gives LOADINI, true gives SAVEINI as in
    // SaveIniFile.
    WriteSessionLog(SettingsFileLog{false, fileName}.Format());
    EndReport();
    UpdateRecentFiles(fileName);
  }
  return true;
}

bool SaveIniFile(const std::string& fileName) {
  if (!WriteSettingsFile(fileName, true)) return false;
  WriteSessionLog(SettingsFileLog{true, fileName}.Format());
  return true;
}

void ResetAllSettings() {
  // With no lines to apply, each pass only resets and finishes. A value whose key and reader have
  // no reset, such as MaxVerticesToDraw, keeps what it holds.
  const std::vector<std::string> none;
  for (const std::string& window : ReaderWindowsInOrder()) ApplyReader(window, none);
}

}  // namespace omrex
