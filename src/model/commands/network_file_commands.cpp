// The records of the network file lines: reading and writing networks and project files,
// disposing and renaming networks, the first-mode size and the size check WARN.
#include "model/commands/network_file_commands.h"

#include <algorithm>

#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/core/network.h"
#include "model/files/network_writer.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/session/shell.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"
#include "model/commands/file_items.h"
#include "model/commands/object_reads.h"
#include "model/commands/object_replay.h"

namespace omrex {

// ---------------------------------------------------------------- log lines

namespace {

// The leading blank lets Format append this straight to the keyword, and the quotes keep a path
// with blanks in it one argument.
std::string Quoted(const std::string& file) { return " \"" + file + "\""; }

}  // namespace

// Writes both project lines, since the keyword is a field: RDOMX with a.omx gives N 9999 RDOMX
// "a.omx". The 9999 is fixed text, not the number of a network.
std::string ProjectFileLog::Format() const { return "N 9999 " + keyword + Quoted(file); }
// Takes the keyword from the line itself, so a parsed record formats back to the kind of line it
// came from, read or write.
bool ProjectFileLog::Parse(MacroLine& line, ProjectFileLog& out) {
  out.keyword = line.Keyword();
  out.file = line.FileName();
  return true;
}
std::vector<ProjectFileLog> ProjectFileLog::Samples() {
  return {{"RDOMX", "a.omx"}, {"WROMX", "?"}, {"WROMX", "/tmp/a dir/b-c.omx"}};
}

std::vector<NetworkWarnLog> NetworkWarnLog::Samples() { return {{1, 6}, {5, 100000}}; }

// The order is recorded result, network, partition: {2, 4, 1} stands for the line N 2 2MODE 4 1.
std::vector<TwoModeLog> TwoModeLog::Samples() { return {{1, 1, 3}, {2, 4, 1}}; }

// ---------------------------------------------------------------- replay

namespace {

bool ReplayRead(MacroLine& line, const MacroSlotOffsets&) {
  NetworkReadLog a;
  if (!NetworkReadLog::Parse(line, a)) return EndLine();
  return ReadObjectFile('N', a.file);
}

// A format no item of the save dialog offers ends the run, after the line.
bool RunWrite(NetworkWriteLog& a, MacroLine& line) {
  // Must come before the cast below, so that only codes from 0 to NetworkSaveFormatCount - 1
  // become a NetworkSaveFormat.
  if (a.code < 0 || a.code >= NetworkSaveFormatCount) {
    RefuseLineValue(line, "I do not understand that format!");
    return EndLine();
  }
  // Without a file name to write to, the handler fails before SaveNetwork is reached.
  if (!WriterFileName('N', a.file)) return false;
  return SaveNetwork(CurrentNetwork, a.file, static_cast<NetworkSaveFormat>(a.code), true);
}

// The project files are read and written by the shell; without its entries the line is an
// unknown command.
bool ReplayProjectRead(MacroLine& line, const MacroSlotOffsets&) {
  ProjectFileLog a;
  if (!ProjectFileLog::Parse(line, a)) return EndLine();
  const ShellInterface& hooks = Shell();
  // A recorded "?" goes to the shell entry that lets the user choose the file; any other name goes
  // to readProjectFile as it stands.
  if (a.file == "?")
    return hooks.chooseAndReadProjectFile ? hooks.chooseAndReadProjectFile() : UnknownCommand(line);
  return hooks.readProjectFile ? hooks.readProjectFile(a.file) : UnknownCommand(line);
}

bool ReplayProjectWrite(MacroLine& line, const MacroSlotOffsets&) {
  ProjectFileLog a;
  if (!ProjectFileLog::Parse(line, a)) return EndLine();
  // Tested before the file name is settled, so a shell that cannot write project files gets the
  // unknown command result first.
  if (!Shell().writeProjectFile) return UnknownCommand(line);
  if (!WriterFileName('O', a.file)) return false;
  Shell().writeProjectFile(a.file);
  return true;
}

bool RunWarn(const NetworkWarnLog& a) {
  const int32_t n = CurrentNetwork->dimen;
  // The limit itself still passes: with a limit of 6, a network of 6 vertices goes on silently and
  // one of 7 asks.
  if (n <= a.limit) return true;
  // The answer is negated: No gives true and the run goes on, while Yes evaluates EndLine(), whose
  // result is then returned.
  return !AskYesNo("Network has " + IntStr(n) + " vertices. Stop macro execution?") || EndLine();
}

// Serves both dispose records; the keyword replayed decides whether giveBack is Yes, which becomes
// the last argument of DisposeNetwork.
void DisposeCurrent(GiveBack giveBack) {
  DisposeNetwork(CurrentNetwork, true, giveBack == GiveBack::Yes);
}

// The first-mode size := the run of class 0 from vertex 1 on (within the network and the
// partition). The line is logged again as read.
bool RunTwoMode(const TwoModeLog&, MacroLine& line) {
  line.ReadRestAsNumbers();
  net1& N = *CurrentNetwork;
  const clu1& C = *CurrentPartition;
  // Slot 0 of p belongs to no vertex, hence the minus 1. The signed type matters for an empty p:
  // held is then -1, the loop does not run and the size becomes 0.
  const int64_t held = static_cast<int64_t>(C.p.size()) - 1;
  const int32_t limit = static_cast<int32_t>(std::min<int64_t>({N.dimen, C.dimen, held}));
  // Counts only the leading run: classes 0 0 1 0 give 2, the later 0 being ignored. A first vertex
  // outside class 0 gives 0, and a partition wholly of class 0 gives the full limit.
  int32_t m = 0;
  while (m < limit && C.p[static_cast<size_t>(m) + 1] == 0) ++m;
  N.dimen2 = m;
  RelogLine(line);
  return true;
}

// The File menu items whose lines these records replay.
constexpr std::string_view kFileReadItems[] = {"Read1"};
constexpr std::string_view kFileSaveItems[] = {"Save2"};
constexpr std::string_view kFileDisposeItems[] = {"Dispose1"};
constexpr std::string_view kFileRenameItems[] = {"ChangeName1"};
constexpr std::string_view kFileReadProjectItems[] = {"Read7"};
constexpr std::string_view kFileSaveProjectItems[] = {"Save9"};

// Records without items and ask (WARN, disposeGiveBack and 2MODE) can only be replayed. The two
// reading records set onFailure to Ends; the others keep the default.
const CommandRecord kRecords[] = {
    {.keyword = kNetworkKeywords.read, .letter = 'N', .items = kFileReadItems, .ask = AskFileItem, .replay = ReplayRead,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<NetworkReadLog>},
    {.keyword = ProjectFileLog::kReadKeyword, .letter = 'N', .items = kFileReadProjectItems, .ask = AskFileItem, .replay = ReplayProjectRead,
     .onFailure = ReplayFailure::Ends,
     .logCheck = LogArgsCheck<ProjectFileLog>},
    {.keyword = kNetworkKeywords.write, .letter = 'N', .items = kFileSaveItems, .ask = AskFileItem, .replay = ReplayLog<NetworkWriteLog, RunWrite>,
     .logCheck = LogArgsCheck<NetworkWriteLog>},
    {.keyword = ProjectFileLog::kWriteKeyword, .letter = 'N', .items = kFileSaveProjectItems, .ask = AskFileItem, .replay = ReplayProjectWrite,
     .logCheck = LogArgsCheck<ProjectFileLog>},
    {.keyword = NetworkWarnLog::kKeyword, .letter = 'N', .replay = ReplayLog<NetworkWarnLog, RunWarn>,
     .logCheck = LogArgsCheck<NetworkWarnLog>},
    {.keyword = kNetworkKeywords.dispose, .letter = 'N', .items = kFileDisposeItems, .ask = AskFileItem, .replay = ReplayObjectDispose<'N', DisposeCurrent>,
     .logCheck = LogArgsCheck<ObjectDisposeLog>},
    {.keyword = kNetworkKeywords.disposeGiveBack, .letter = 'N', .replay = ReplayObjectDispose<'N', DisposeCurrent>,
     .logCheck = LogArgsCheck<ObjectDisposeLog>},
    {.keyword = kNetworkKeywords.name, .letter = 'N', .items = kFileRenameItems, .ask = AskFileItem, .replay = ReplayObjectName<'N'>,
     .logCheck = LogArgsCheck<ObjectNameLog>},
    {.keyword = TwoModeLog::kKeyword, .letter = 'N', .replay = ReplayLog<TwoModeLog, RunTwoMode>,
     .logCheck = LogArgsCheck<TwoModeLog>},
};

}  // namespace

// The span points at a constant array with static lifetime, so callers may keep it.
std::span<const CommandRecord> NetworkFileCommands() { return kRecords; }

}  // namespace omrex
