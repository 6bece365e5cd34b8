/*
 * Runs commands so that a failed one leaves no objects behind, and holds the log-line formats and
 * remembered dialog values that commands share. RunCommandFrame takes a CommandFrame before the
 * command body starts. If the body returns false or throws a standard exception, Undo disposes of
 * the objects numbered since then and restores the current-object variables. The log types write
 * their fields and read them back in the same order, so Format and Parse must change together. The
 * Ask functions read a value from the command memory, offer it in a dialog and store it again once
 * accepted.
 */
#include "model/commands/command_record.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/reldecl.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

// The method is const, yet the reference it returns is writable, because it leads into the shared
// command memory and not into this run.
MenuItemMemory& CommandRun::Memory() const { return CommandMemory().Item(item); }

bool CommandRun::AskNewNetwork() {
  newNetworkAsked = false;
  newNetwork = true;
  switch (newNetworkMode) {
    case NewNetworkMode::None: return true;
    case NewNetworkMode::Large:
      // The limit itself still counts as small: with a limit of 1000, dimension 1000 gets a new
      // network without a question, and 1001 leads to one.
      if (!CurrentNetwork || CurrentNetwork->dimen <= Options().LargeNetworkLimit) return true;
      break;
    case NewNetworkMode::Always: break;
  }
  newNetworkAsked = true;
  newNetwork = AskYesNo("Create a new Network as a result?");
  return newNetwork;
}

// ---------------------------------------------------------------- common log lines

std::string FromNetworkLog::Format() const {
  return LogLineStart(letter, result, keyword) + " " + IntStr(network) + " (" + IntStr(dimension) +
         ")";
}

bool FromNetworkLog::Parse(MacroLine& line, FromNetworkLog& out) {
  // The letter is tested for being empty before its first character is read. The reads that follow
  // consume the line from left to right, so their order is part of the format.
  out.letter = line.Letter().empty() ? '\0' : line.Letter()[0];
  out.result = line.RecordedNumber();
  out.keyword = line.Keyword();
  out.network = line.Int();
  out.dimension = line.Int();
  return true;
}

std::vector<FromNetworkLog> FromNetworkLog::Samples() {
  return {{'C', "DEP", 1, 1, 5}, {'P', "TOPSORT", 12, 3, 1000000}};
}

std::string NetworkInfoLog::Format() const {
  std::string text = LogLineStart('N', result, keyword) + " " + IntStr(network);
  for (int32_t a : args) text += " " + IntStr(a);
  return text + " (" + IntStr(dimension) + ")";
}

bool NetworkInfoLog::Parse(MacroLine& line, NetworkInfoLog& out) {
  out.result = line.RecordedNumber();
  out.keyword = line.Keyword();
  out.network = line.Int();
  out.args.clear();
  // The signed numbers up to and including the closing "(dimension)".
  for (std::string token = line.TokenKeepMinus(); !token.empty(); token = line.TokenKeepMinus())
    out.args.push_back(ValInt(token));
  // The number of arguments is not stored in the line, so the dimension is known only as the last
  // number read. A line ending in "-3 2 (6)" first gives -3, 2, 6, and then args -3, 2 with
  // dimension 6.
  out.dimension = out.args.empty() ? 0 : out.args.back();
  if (!out.args.empty()) out.args.pop_back();
  return true;
}

std::vector<NetworkInfoLog> NetworkInfoLog::Samples() {
  return {{"INFONET", 1, 1, {-3, 2}, 6},
          {"INFONET", 4, 2, {0, 1000000000}, 100},
          {"INFOLINERANK", 2, 2, {5, 17}, 40},
          {"INFOMULNET", 1, 1, {0}, 6},
          {"NETINDICES1", 3, 3, {}, 9}};
}

// ---------------------------------------------------------------- the frame

namespace {

// The current-object variables the frame keeps, in the order of CommandFrame::current_.
void** CurrentSlot(int i) {
  // The indexes must agree with StillListed, which picks the list to search by the same number.
  switch (i) {
    case 0: return reinterpret_cast<void**>(&CurrentNetwork);
    case 1: return reinterpret_cast<void**>(&CurrentPartition);
    case 2: return reinterpret_cast<void**>(&CurrentSecondPartition);
    case 3: return reinterpret_cast<void**>(&CurrentThirdPartition);
    case 4: return reinterpret_cast<void**>(&CurrentPermutation);
    case 5: return reinterpret_cast<void**>(&CurrentVector);
    case 6: return reinterpret_cast<void**>(&CurrentSecondVector);
    case 7: return reinterpret_cast<void**>(&CurrentCluster);
    default: return reinterpret_cast<void**>(&CurrentHierarchy);
  }
}

// The objects of a list numbered at or above first, newest number first.
template <class T>
std::vector<T*> MadeSince(T* head, int32_t first) {
  // The pointers are collected before anything is disposed of, so Undo never walks a list while it
  // shrinks. With first = 5 and objects 3, 5, 6 the result is 6, 5.
  std::vector<T*> made;
  for (T* t = head; t; t = t->nasl)
    if (t->oznaka_tabele >= first) made.push_back(t);
  std::sort(made.begin(), made.end(),
            [](const T* a, const T* b) { return a->oznaka_tabele > b->oznaka_tabele; });
  return made;
}

// Whether the object a current-object variable held is still in its list.
bool StillListed(int i, void* obj) {
  // A variable that was null counts as listed, so Undo sets it back to null.
  if (!obj) return true;
  switch (i) {
    case 0: return ListContains(NetworkList, static_cast<net1*>(obj));
    case 1:
    case 2:
    case 3: return ListContains(PartitionList, static_cast<clu1*>(obj));
    case 4: return ListContains(PermutationList, static_cast<clu1*>(obj));
    case 5:
    case 6: return ListContains(VectorList, static_cast<vec*>(obj));
    case 7: return ListContains(ClusterList, static_cast<skupina*>(obj));
    default: return ListContains(HierarchyList, static_cast<hier*>(obj));
  }
}

}  // namespace

// Each counter is the number the next object will get, so anything numbered at or above it was
// made after the frame was taken.
CommandFrame::CommandFrame()
    : networks_(NextNetworkNumber),
      partitions_(NextPartitionNumber),
      permutations_(NextPermutationNumber),
      vectors_(NextVectorNumber),
      clusters_(NextClusterNumber),
      hierarchies_(NextHierarchyNumber) {
  for (int i = 0; i < 9; ++i) current_[i] = *CurrentSlot(i);
}

void CommandFrame::Undo() const {
  // A body that failed or threw may have left before ending its report, so a running one is closed
  // here.
  if (Report().commandRunning) EndInfoReport();
  for (net1* n : MadeSince(NetworkList, networks_)) {
    kaz victim = n;
    DisposeNetwork(victim, false, true);
  }
  for (clu1* c : MadeSince(PartitionList, partitions_)) {
    kazclu victim = c;
    DisposePartition(PartitionList, victim, "partition ", DisposeReport::No, GiveBack::Yes);
  }
  for (clu1* c : MadeSince(PermutationList, permutations_)) {
    kazclu victim = c;
    DisposePartition(PermutationList, victim, "permutation ", DisposeReport::No, GiveBack::Yes);
  }
  for (vec* v : MadeSince(VectorList, vectors_)) {
    kazvec victim = v;
    DisposeVector(VectorList, victim, DisposeReport::No, GiveBack::Yes);
  }
  for (skupina* s : MadeSince(ClusterList, clusters_)) {
    kazsku victim = s;
    DisposeCluster(ClusterList, victim, DisposeReport::No, GiveBack::Yes);
  }
  for (hier* h : MadeSince(HierarchyList, hierarchies_)) {
    kazhi victim = h;
    DisposeHierarchy(HierarchyList, victim, DisposeReport::No, GiveBack::Yes);
  }
  // The body may have disposed of an object that was current before it ran. Its saved pointer
  // would then dangle, so that variable is not restored.
  for (int i = 0; i < 9; ++i)
    if (StillListed(i, current_[i])) *CurrentSlot(i) = current_[i];
}

bool RunCommandFrame(const std::function<bool()>& body, const std::string& outOfMemory) {
  const CommandFrame frame;
  try {
    // True keeps everything the body made. False undoes it without a message, while the exceptions
    // caught below also show one.
    if (body()) return true;
    frame.Undo();
    return false;
  } catch (const std::bad_alloc&) {
    // Undoing first means the partial objects are gone before the warning appears. This handler
    // and the next must stand before the std::exception one, which would otherwise catch both
    // types.
    frame.Undo();
    ShowWarning(outOfMemory);
  } catch (const std::length_error&) {  // a size beyond what a container can hold
    frame.Undo();
    ShowWarning(outOfMemory);
  } catch (const std::exception& e) {
    frame.Undo();
    ShowWarning(e.what());
  }
  return false;
}

// ---------------------------------------------------------------- remembered parameters

bool AskTagInteger(std::string_view item, const std::string& caption, const std::string& prompt,
                   int32_t& value) {
  // The remembered number pre-fills the dialog and is replaced only after an accepted entry, so
  // Cancel keeps it for the next time.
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
  // The same decimals go to the dialog and to the memory, so the value is stored with the
  // precision it was asked for.
  CommandMemory().SetHintReal(item, value, decimals);
  return true;
}

}  // namespace omrex
