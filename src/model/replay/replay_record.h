// The replay of a command line whose arguments are a log struct, written once: parse the
// struct, map the object numbers it records onto objects of the running session, and call
// the worker with it.
//
// A log struct names the objects its line records in kObjects: the kind letter, the field
// that holds the recorded number and the role in which the object is used (a struct whose
// objects depend on the command gets them as a template argument). ReplayLog reads the line
// with the struct's Parse, maps the objects in their order (a line that does not parse, or
// an object that maps to nothing, ends the run) and returns what Run returns. Run takes the
// struct (and, when it needs it, the line, e.g. for UnknownCommand), or nothing, and returns
// the command's result; the record says whether the run goes on after a failure. A replay
// that does something else between reading and mapping stays written out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "model/replay/command_record.h"
#include "model/replay/replay_frame.h"

namespace omrex {

// The role of a recorded object, which says its slot offset and where it goes.
enum class ObjectRole : uint8_t {
  Current,       // the current object of its kind, mapped in the kind's first slot
  CurrentIfAny,  // the same; a recorded 0 maps nothing
  Second,        // the second partition or vector (MapFurther)
  SecondIfAny,   // the same; a recorded 0 clears it
  Third,         // the third partition (MapFurther)
  ThirdIfAny,    // the same; a recorded 0 clears it
};

// One object recorded by a log struct Log.
template <class Log>
struct LogObject {
  char kind = 'N';  // N, C, P, V, S or H
  int32_t Log::*field = nullptr;
  ObjectRole role = ObjectRole::Current;
};

// Maps one recorded number in its role; false when it maps to nothing.
bool MapLoggedObject(char kind, int32_t recorded, ObjectRole role, const MacroSlotOffsets& offsets);

// Maps every object of a in order; false at the first that maps to nothing.
template <class Log, const auto& Objects = Log::kObjects>
bool MapLogObjects(const Log& a, const MacroSlotOffsets& offsets) {
  for (const LogObject<Log>& m : Objects)
    if (!MapLoggedObject(m.kind, a.*m.field, m.role, offsets)) return false;
  return true;
}

// The objects of a line that names none.
template <class Log>
constexpr std::array<LogObject<Log>, 0> kNoObjects{};

// The replay of a line with the arguments Log: Parse, map Objects, Run. A line that does not
// parse ends the run.
template <class Log, auto Run, const auto& Objects = Log::kObjects>
bool ReplayLog(MacroLine& line, const MacroSlotOffsets& offsets) {
  Log a{};
  if (!Log::Parse(line, a)) return EndLine();
  if (!MapLogObjects<Log, Objects>(a, offsets)) return false;
  if constexpr (std::is_invocable_v<decltype(Run), Log&, MacroLine&>)
    return Run(a, line);
  else if constexpr (std::is_invocable_v<decltype(Run), Log&>)
    return Run(a);
  else
    return Run();
}

// The replay of a line that names no object: Parse, Run.
template <class Log, auto Run>
constexpr CommandReplay ReplayUnmapped = ReplayLog<Log, Run, kNoObjects<Log>>;

// A Run that calls a worker of no arguments: its Boolean result, or true for a worker that
// returns something else (a count, a new object) or nothing.
template <auto Worker>
bool RunWorker() {
  if constexpr (std::is_same_v<decltype(Worker()), bool>)
    return Worker();
  else {
    Worker();
    return true;
  }
}

// Replays a line through its record inside the command frame; false when the run ends: the
// line ended it (EndLine, or it ran out of memory), or its command failed and the record's
// onFailure is Ends. What a failed command made is disposed either way; after a failure
// that lets the run go on, the objects the line mapped stay current.
bool ReplayLineOfRecord(const CommandRecord& record, MacroLine& line,
                        const MacroSlotOffsets& offsets);

// The objects of the common log lines (their structs live with the command record).
inline constexpr LogObject<FromNetworkLog> kFromNetworkObjects[] = {
    {'N', &FromNetworkLog::network}};
inline constexpr LogObject<NetworkInfoLog> kNetworkInfoObjects[] = {
    {'N', &NetworkInfoLog::network}};

}  // namespace omrex
