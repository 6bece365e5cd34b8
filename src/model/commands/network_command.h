// The frame of every command that makes or changes a network.
//
// A network command opens a report block with its title, keeps the number of the network it
// was given (the source), and either works on a copy (a new network with the next number,
// sharing the source's vertex data) or changes the network itself, which keeps its number.
// It ends by labelling its result and writing one log line:
//
//   label     "<num>. <text><src><label params> (<n>)"
//   log line  "N <num> <KEY> <src><log params> (<n>)"
//
// where num is the result's number and n its number of vertices. In place the two numbers
// are equal; replay makes a copy exactly when they differ (CopyFromLog). A command that made
// a copy and then finds nothing to do disposes of it without a log line (Abandon); the
// number the copy took is not given back.
//
// Commands that always create their result (a generator, a product, a deep copy) use the
// same frame without the copy: they make their network with New() or Deep() and label and
// log it the same way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/replay/command_record.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/replay_record.h"

namespace omrex {

class MacroLine;

class NetworkCommand {
 public:
  // Opens the block: BeginReport(title) (BeginInfoReport when info), keeps the number of N
  // (nil N: source 0) and, with copy, makes N the shallow copy of the source.
  NetworkCommand(kaz& N, std::string_view title, bool copy, bool info = false);
  NetworkCommand(const NetworkCommand&) = delete;
  NetworkCommand& operator=(const NetworkCommand&) = delete;
  // Closes the block when Finish, Abandon or End has not.
  ~NetworkCommand();

  // The network worked on (the copy, the source itself, or what New/Deep made).
  kaz& Net() const { return net_; }
  int32_t Source() const { return source_; }
  kaz SourceNetwork() const { return sourceNet_; }
  int32_t Result() const { return net_ ? net_->oznaka_tabele : 0; }
  bool Copied() const { return copied_; }

  // A new network of n vertices (dimen2 for 2-mode) with default vertex data, appended to
  // NetworkList; Net() names it. The source is kept as it was.
  void New(int32_t n, int32_t dimen2 = 0);
  // The deep copy of the source with k more vertices (CopyNetworkDeep); Net() names it.
  void Deep(int32_t addVertices);

  // The label "<num>. <text><src><params> (<n>)".
  void Label(std::string_view text, std::string_view params = {}) const;
  // The log line "N <num> <keyword> <src><params> (<n>)".
  void Log(std::string_view keyword, std::string_view params = {}) const;
  // Label and log line with the same params, then the block is closed. True.
  bool Finish(std::string_view text, std::string_view keyword, std::string_view params = {});
  // Closes the block without label or log line. True.
  bool End();
  // Nothing to do: a copy (or a network New/Deep made) is disposed without a log line, its
  // number not given back, and the source is current again; the block is closed. False.
  bool Abandon();

 private:
  kaz& net_;
  kaz sourceNet_;
  int32_t source_ = 0;
  bool copied_ = false;
  bool made_ = false;
  bool info_ = false;
  bool open_ = true;
};

// The label and log line of a network by the frame's rules, for commands that label a
// network they did not make through NetworkCommand.
std::string NetworkLabel(int32_t result, std::string_view text, int32_t source,
                         std::string_view params, int32_t n);
std::string NetworkLogLine(int32_t result, std::string_view keyword, int32_t source,
                           std::string_view params, int32_t n);

// The deep copy: N names a new network with k more vertices whose vertex data are its own
// (labels, coordinates and extra coordinates copied; the description text stays shared).
// No report, label or log line. k >= 0.
void CopyNetworkDeep(kaz& N, int32_t k);

// ---------------------------------------------------------------- replay
// Replay of a network command's line "N r KEY s ...": maps the recorded source s in its slot
// (CurrentNetwork names it) and says whether the command copies: r and s differ as recorded.
// False when s maps to nothing.
bool MapNetworkSource(int32_t recordedResult, int32_t recordedSource, int32_t offset, bool& copy);
// The same for a line "N r KEY s (n)" read after its keyword.
bool MapPlainNetworkLine(MacroLine& line, const MacroSlotOffsets& offsets, bool& copy);

// The handler and the replay of a command Worker(N, copy) logged as "N r KEY s (n)": the
// handler asks "Create a new Network as a result?" as its menu item says; the replay maps s
// and copies when r and s differ.
template <bool (*Worker)(kaz&, bool)>
bool AskPlainNetworkCommand(CommandRun& run) {
  return Worker(CurrentNetwork, run.AskNewNetwork());
}
template <bool (*Worker)(kaz&, bool)>
bool RunPlainNetworkCommand(const FromNetworkLog& a) {
  Worker(CurrentNetwork, a.result != a.network);
  return true;
}
template <bool (*Worker)(kaz&, bool)>
inline constexpr CommandReplay ReplayPlainNetworkCommand =
    ReplayLog<FromNetworkLog, RunPlainNetworkCommand<Worker>, kFromNetworkObjects>;

}  // namespace omrex
