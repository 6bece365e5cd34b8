// The command record: everything that ties one command (or one family of commands) to the
// program, in one place.
//
// A command reaches the user three ways: a menu item, a replayed log line and Repeat Last
// Command. Its record names the menu items it serves and the log keyword and object letter
// of its line, says what its handler asks (pre-filled from and stored back into the
// command memory), how its log line is replayed, the start values of its remembered
// parameters and the names of the constants it reports. The menu binding, the replay
// dispatch, the command-memory defaults and the Repeat constants are all built from the
// records (command_catalog in the macro library gathers them); a name that binds nothing is
// an error at start-up.
//
// The log line's arguments are a struct with one Format and one Parse, so that its grammar
// is written once: the command logs with Format and replay reads with Parse. LogArgsCheck
// lets the record walk test prove Parse(Format(a)) == a on the struct's samples.
//
// Every command runs inside InCommandFrame, from the menu, from replay or from Repeat: a
// command that fails leaves no object behind.
#pragma once

// An algorithm's header may name the records of its commands; only the command layer sees
// what a record holds.
#ifdef OMREX_ALGORITHM
namespace omrex {
struct CommandRecord;
}  // namespace omrex
#else

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/replay/command_frame.h"
#include "model/session/command_memory.h"

namespace omrex {

class MacroLine;
struct MacroSlotOffsets;

// How a transformation of the current network decides whether its result is a new
// network: never asked, always asked, or asked only above Options().LargeNetworkLimit
// vertices (below it the result is always a new network).
enum class NewNetworkMode : uint8_t { None, Always, Large };

// The state of one run of a command from its menu item.
struct CommandRun {
  std::string item;  // component name of the item clicked
  NewNetworkMode newNetworkMode = NewNetworkMode::None;
  // The answer to "Create a new Network as a result?" (true when it was not asked).
  bool newNetwork = true;
  bool newNetworkAsked = false;

  CommandRun() = default;
  CommandRun(std::string_view name, NewNetworkMode mode) : item(name), newNetworkMode(mode) {}
  // The item's remembered values.
  MenuItemMemory& Memory() const;
  // Decides by the item's mode whether the result is a new network: Always asks, Large
  // asks only above Options().LargeNetworkLimit vertices of the current network, None
  // answers true. The answer is kept for the selector update.
  bool AskNewNetwork();
};

// Asks the parameters of a menu run and runs the command; true when it ran and its result
// should be shown (false after Cancel, a refusal or a failure).
using CommandAsk = bool (*)(CommandRun& run);
// Replays one log line whose letter, number and keyword the line has read already.
using CommandReplay = bool (*)(MacroLine& line, const MacroSlotOffsets& offsets);
// Parse(Format(a)) == a for every sample of a record's log arguments; on a mismatch the
// formatted line goes into failure.
using CommandLogCheck = bool (*)(std::string& failure);

// The items of a window other than the main window are named with the window's prefix of
// the settings file, so that two windows may use one component name: "Form8.Free1" is the
// Draw window's Free1, "Free1" the main menu's.
inline constexpr std::string_view kDrawWindowItem = "Form8.";
// The window prefix of an item name ("Form8."; empty for an item of the main menu) and the
// component name without it.
constexpr std::string_view ItemWindow(std::string_view item) {
  const size_t dot = item.find('.');
  return dot == std::string_view::npos ? std::string_view() : item.substr(0, dot + 1);
}
constexpr std::string_view ItemComponent(std::string_view item) {
  return item.substr(ItemWindow(item).size());
}

// What a replayed line does to the run when its command fails (its replay returns false),
// as the result column of the keyword's row says: GoesOn (the row's "true": what the
// command made is disposed and the next line runs) or Ends (the row's "result": "Abnormal
// termination of running macro file!", status 1 in a batch run). A line that cannot be
// read, maps no object or has a question cancelled ends the run either way (EndLine).
enum class ReplayFailure : uint8_t { GoesOn, Ends };

struct CommandRecord {
  std::string_view keyword;   // of its log line; empty for a command that logs nothing
  char letter = '\0';         // the object letter its log line begins with
  bool prefix = false;        // the keyword also stands for every keyword beginning with it
  // Further keywords of the same line that the record replays, each as written (a family
  // whose members are named in full: any other spelling is an unknown command).
  std::span<const std::string_view> also;
  std::span<const std::string_view> items;  // the menu items it serves, window-qualified
  CommandAsk ask = nullptr;                  // their handler
  CommandReplay replay = nullptr;            // the replay of its log line
  ReplayFailure onFailure = ReplayFailure::GoesOn;  // when the replayed command fails
  std::span<const MenuItemStart> memory;     // start values of its remembered parameters
  std::span<const std::string_view> constants;  // names of ReportedConstants[1..]
  CommandLogCheck logCheck = nullptr;
};

// True when the record replays a line of this keyword: its own, one of its others, or one
// that begins with it when it is a prefix.
bool ReplaysKeyword(const CommandRecord& record, std::string_view keyword);

// The round trip of a log-argument struct A: A::Samples(), a.Format() (the whole line) and
// A::Parse(MacroLine& line, A& out) reading the tokens after the keyword.
template <class A>
bool LogArgsCheck(std::string& failure);
// The same round trip over the given samples: for a struct that serves several keywords,
// the lines of one of them.
template <class A>
bool LogSamplesCheck(std::span<const A> samples, std::string& failure);

// ---------------------------------------------------------------- common log lines
// The members of a log-argument struct: Format gives the whole line, Parse reads the
// tokens after the keyword (the line has read its letter, number and keyword), Samples
// are the values LogArgsCheck formats and parses back, and == compares every field.
#define OMREX_LOG_ARGS(Type)                     \
  std::string Format() const;                    \
  static bool Parse(MacroLine& line, Type& out); \
  static std::vector<Type> Samples();            \
  bool operator==(const Type&) const = default

// "<letter> <result> <keyword> <network> (<dimension>)": one object made from a network.
struct FromNetworkLog {
  char letter = 'C';
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  int32_t dimension = 0;

  // Its field list is in command_record.cpp, since this header comes before log_fields.h.
  OMREX_LOG_ARGS(FromNetworkLog);
};

// "N r KEY N a b ... (n)": the log line of the Info reports on a network, with their
// numeric arguments (none for the indices).
struct NetworkInfoLog {
  std::string keyword;
  int32_t result = 0;
  int32_t network = 0;
  std::vector<int32_t> args;
  int32_t dimension = 0;

  // Its field list is in command_record.cpp, as FromNetworkLog's.
  OMREX_LOG_ARGS(NetworkInfoLog);
};

// ---------------------------------------------------------------- remembered parameters
// Integer dialogs pre-filled with the item's Tag; an accepted answer goes back into it.
struct IntRange;
bool AskTagInteger(std::string_view item, const std::string& caption, const std::string& prompt,
                   int32_t& value);
bool AskTagIntegerInRange(std::string_view item, const std::string& caption,
                          const std::string& prompt, IntRange range, int32_t& value);
// A real pre-filled from the item's Hint (0 when it is not a number), shown with the
// given decimals; an accepted answer goes back into the Hint with those decimals.
bool AskHintReal(std::string_view item, const std::string& caption, const std::string& prompt,
                 int decimals, double& value);

}  // namespace omrex

#include "model/replay/replay_frame.h"

namespace omrex {

template <class A>
bool LogArgsCheck(std::string& failure) {
  const std::vector<A> samples = A::Samples();
  return LogSamplesCheck<A>(samples, failure);
}

template <class A>
bool LogSamplesCheck(std::span<const A> samples, std::string& failure) {
  for (const A& a : samples) {
    const std::string text = a.Format();
    MacroLine line(text);
    A back{};
    if (!A::Parse(line, back) || !(back == a)) {
      failure = text;
      return false;
    }
  }
  return true;
}

}  // namespace omrex

#endif  // OMREX_ALGORITHM
