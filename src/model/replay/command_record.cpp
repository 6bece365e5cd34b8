/*
 * Ties a command run to its questions, its remembered parameters and its log line. One field list
 * per log struct drives both Format and Parse, so a change to a list changes writing and reading
 * together. The Ask functions go from command memory to a dialog and back, and store only an
 * accepted answer.
 */
#include "model/replay/command_record.h"

#include <algorithm>

#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/log_fields.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"

namespace omrex {

MenuItemMemory& CommandRun::Memory() const { return CommandMemory().Item(item); }

bool ReplaysKeyword(const CommandRecord& record, std::string_view keyword) {
  // Every text starts with the empty text, so without this test a prefix record that logs nothing
  // would claim every line.
  if (record.keyword.empty()) return false;
  return keyword == record.keyword || std::ranges::find(record.also, keyword) != record.also.end() ||
         (record.prefix && keyword.starts_with(record.keyword));
}

// Both answer fields are reset first, so a repeated call keeps nothing of an earlier answer.
bool CommandRun::AskNewNetwork() {
  newNetworkAsked = false;
  newNetwork = true;
  switch (newNetworkMode) {
    case NewNetworkMode::None: return true;
    case NewNetworkMode::Large:
      // No current network counts as small. With the limit at 100000, a network of 100000 vertices
      // is not asked about and one of 100001 is.
      if (!CurrentNetwork || CurrentNetwork->dimen <= Options().LargeNetworkLimit) return true;
      break;
    case NewNetworkMode::Always: break;
  }
  newNetworkAsked = true;
  newNetwork = AskYesNo("Create a new Network as a result?");
  return newNetwork;
}

// ---------------------------------------------------------------- common log lines

namespace {
constexpr auto kFromNetworkFields = LogFields(
    fields::Head(&FromNetworkLog::letter, &FromNetworkLog::result, &FromNetworkLog::keyword),
    fields::Int(&FromNetworkLog::network), fields::Dim(&FromNetworkLog::dimension));
}  // namespace

std::string FromNetworkLog::Format() const { return FormatLogFields(*this, kFromNetworkFields); }

bool FromNetworkLog::Parse(MacroLine& line, FromNetworkLog& out) {
  return ParseLogFields(line, out, kFromNetworkFields);
}

std::vector<FromNetworkLog> FromNetworkLog::Samples() {
  // The values follow the order of the members, not of the line: the second sample is written as P
  // 12 TOPSORT 3 (1000000).
  return {{'C', "DEP", 1, 1, 5}, {'P', "TOPSORT", 12, 3, 1000000}};
}

namespace {
constexpr auto kNetworkInfoFields =
    LogFields(fields::StartKeyword('N', &NetworkInfoLog::result, &NetworkInfoLog::keyword),
              fields::Int(&NetworkInfoLog::network),
              fields::IntsAndDim(&NetworkInfoLog::args, &NetworkInfoLog::dimension));
}  // namespace

std::string NetworkInfoLog::Format() const { return FormatLogFields(*this, kNetworkInfoFields); }

bool NetworkInfoLog::Parse(MacroLine& line, NetworkInfoLog& out) {
  return ParseLogFields(line, out, kNetworkInfoFields);
}

std::vector<NetworkInfoLog> NetworkInfoLog::Samples() {
  // The argument lists differ in length, down to none, because the dimension in parentheses ends
  // them: the first sample reads N 1 INFONET 1 -3 2 (6).
  return {{"INFONET", 1, 1, {-3, 2}, 6},
          {"INFONET", 4, 2, {0, 1000000000}, 100},
          {"INFOLINERANK", 2, 2, {5, 17}, 40},
          {"INFOMULNET", 1, 1, {0}, 6},
          {"NETINDICES1", 3, 3, {}, 9}};
}

// ---------------------------------------------------------------- remembered parameters

bool AskTagInteger(std::string_view item, const std::string& caption, const std::string& prompt,
                   int32_t& value) {
  // Overwrites the caller's value before the dialog opens, so a caller cannot count on its earlier
  // number after a false return.
  value = CommandMemory().Tag(item);
  if (!InputInteger(caption, prompt, value)) return false;
  CommandMemory().SetTag(item, value);
  return true;
}

bool AskTagIntegerInRange(std::string_view item, const std::string& caption,
                          const std::string& prompt, IntRange range, int32_t& value) {
  value = CommandMemory().Tag(item);
  if (!InputIntegerInRange(caption, prompt, value, range)) return false;
  CommandMemory().SetTag(item, value);
  return true;
}

bool AskHintReal(std::string_view item, const std::string& caption, const std::string& prompt,
                 int decimals, double& value) {
  value = CommandMemory().HintReal(item);
  if (!InputReal(caption, prompt, value, decimals)) return false;
  // The Hint keeps only the given decimals, so the next prefill can be coarser than the number
  // typed.
  CommandMemory().SetHintReal(item, value, decimals);
  return true;
}

}  // namespace omrex
