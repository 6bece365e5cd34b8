// Object numbers of a replayed log or macro file: how a number recorded in a line is
// turned into an object of the running session, the parameters that stand for objects
// that existed before the recording began, and the offsets that shift recorded numbers.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <array>
#include <cstdint>
#include <vector>

namespace omrex {

// The ten places in which a command uses an object. Each slot has its own offset; a
// recorded number above its kind's base is shifted by the offset of the slot in which
// the line maps it. Named by role, never by position.
struct MacroSlotOffsets {
  int32_t firstNetwork = 0;
  int32_t firstPartition = 0;
  int32_t firstVector = 0;
  int32_t cluster = 0;
  int32_t permutation = 0;
  int32_t hierarchy = 0;
  int32_t secondNetwork = 0;
  int32_t secondPartition = 0;
  int32_t secondVector = 0;
  int32_t thirdPartition = 0;
};

// The offsets of a replayed file: in every slot the number of the newest object of the
// slot's kind (its counter minus 1), so that recorded object 1 becomes the first object
// the replay creates.
MacroSlotOffsets NewestObjectOffsets();

// One parameter of a run: the object of the running session chosen for a recorded number
// that names an object from before the recording (0: none chosen).
struct MacroParam {
  char kind = 'N';
  int32_t recorded = 0;
  int32_t chosen = 0;
};

// The state of one run of RunMacroFile: the base number of each kind (the newest number
// that existed when the recording began) and the parameters, newest first.
struct MacroRunState {
  std::array<int32_t, 6> base{};   // networks, partitions, permutations, clusters, hierarchies, vectors
  std::vector<MacroParam> params;  // pushed at the back; searched from the back
  int32_t lastAnswer = 0;          // pre-fills the parameter question
  void Clear() {
    base.fill(0);
    params.clear();
    lastAnswer = 0;
  }
};
// The state of the run going on (cleared at the start and at the end of every run).
MacroRunState& MacroRun();

// The index of a kind letter ("N", "C", "P", "S", "H", "V") in MacroRunState::base;
// -1 for any other letter.
int MacroKindIndex(char kind);

// Maps the recorded number k of a kind onto an object of the running session and makes
// that object the current one of its kind. A number above the kind's base (and below
// 10000000) is shifted: k - base + offset. 10000000 names the newest object of the kind,
// 10000000 + i the i-th one before it. A number up to the base is a parameter: the object
// chosen for it earlier in the run, or the one the user picks now from the listed objects
// of the kind ("Input object number "); with no candidate or on Cancel, "Error Executing
// Macro File!". A negative number names nothing. Returns the number of the object now
// current, 0 when none: the kind is then left without a current object (unless k was a
// count back past the oldest object, which changes nothing).
int32_t ResolveMacroObject(char kind, int32_t k, int32_t offset);

// Pushes a parameter node; the newest node for a kind and number is found first.
void PushMacroParam(char kind, int32_t recorded, int32_t chosen);
// The header lines NETPARAM ... VECPARAM: the current object of the kind (0 for none)
// stands for the recorded number.
void RememberCurrentObjectParam(char kind, int32_t recorded);

// The number of the current object of a kind (0 when it has none).
int32_t CurrentObjectNumber(char kind);

}  // namespace omrex
