#include "model/replay/command_record.h"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>

#include "model/replay/log_fields.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/object_lists.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

MenuItemMemory& CommandRun::Memory() const { return CommandMemory().Item(item); }

bool ReplaysKeyword(const CommandRecord& record, std::string_view keyword) {
  if (record.keyword.empty()) return false;
  return keyword == record.keyword || std::ranges::find(record.also, keyword) != record.also.end() ||
         (record.prefix && keyword.starts_with(record.keyword));
}

bool CommandRun::AskNewNetwork() {
  newNetworkAsked = false;
  newNetwork = true;
  switch (newNetworkMode) {
    case NewNetworkMode::None: return true;
    case NewNetworkMode::Large:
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

// Unlinks from a list every object numbered at or above first and chains them through
// nasl, newest number first (the list keeps its order and tail). Allocates nothing: the
// frame undoes a command that ran out of memory. The chain is built by insertion, O(1) per
// object when the list holds them in number order, as its constructors append them.
template <class T>
T* UnlinkMadeSince(T*& head, int32_t first) noexcept {
  T* chain = nullptr;
  T* kept = nullptr;  // the last object that stays
  for (T* t = head; t;) {
    T* next = t->nasl;
    if (t->oznaka_tabele < first) {
      kept = t;
    } else {
      (kept ? kept->nasl : head) = next;
      T** at = &chain;
      while (*at && (*at)->oznaka_tabele > t->oznaka_tabele) at = &(*at)->nasl;
      t->nasl = *at;
      *at = t;
    }
    t = next;
  }
  if (head) head->listTail = kept;
  return chain;
}

// Disposes the objects of a list made since first, newest first, giving their numbers back;
// free releases one object.
template <class T, class Free>
void DisposeMadeSince(T*& head, int32_t first, int32_t& counter, Free free) noexcept {
  for (T* t = UnlinkMadeSince(head, first); t;) {
    T* next = t->nasl;
    GiveNumberBack(counter, t->oznaka_tabele);
    free(t);
    t = next;
  }
}

// The head of the list of a current-object variable.
void* ListHead(int i) {
  switch (i) {
    case 0: return NetworkList;
    case 1:
    case 2:
    case 3: return PartitionList;
    case 4: return PermutationList;
    case 5:
    case 6: return VectorList;
    case 7: return ClusterList;
    default: return HierarchyList;
  }
}

// Whether the object a current-object variable held is still in its list.
bool StillListed(int i, void* obj) {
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

CommandFrame::CommandFrame()
    : networks_(NextNetworkNumber),
      partitions_(NextPartitionNumber),
      permutations_(NextPermutationNumber),
      vectors_(NextVectorNumber),
      clusters_(NextClusterNumber),
      hierarchies_(NextHierarchyNumber) {
  for (int i = 0; i < 9; ++i) current_[i] = *CurrentSlot(i);
}

void CommandFrame::Undo() const noexcept {
  DisposeMadeSince(NetworkList, networks_, NextNetworkNumber, FreeNetworkRecord);
  DisposeMadeSince(PartitionList, partitions_, NextPartitionNumber, [](clu1* c) { delete c; });
  DisposeMadeSince(PermutationList, permutations_, NextPermutationNumber,
                   [](clu1* c) { delete c; });
  DisposeMadeSince(VectorList, vectors_, NextVectorNumber, [](vec* v) { delete v; });
  DisposeMadeSince(ClusterList, clusters_, NextClusterNumber, [](skupina* s) {
    FreeCircularList(s->k);
    delete s;
  });
  DisposeMadeSince(HierarchyList, hierarchies_, NextHierarchyNumber, [](hier* h) {
    FreeHierarchyNodes(h->k);
    delete h;
  });
  // A current object that went is replaced by its list's head, unless the one noted before
  // the command is still there.
  for (int i = 0; i < 9; ++i) {
    void** slot = CurrentSlot(i);
    if (StillListed(i, current_[i]))
      *slot = current_[i];
    else if (!StillListed(i, *slot))
      *slot = ListHead(i);
  }
  // With the memory given back, the report block can be closed.
  try {
    if (Report().commandRunning) EndInfoReport();
  } catch (const std::exception&) {
    Report().commandRunning = false;
  }
}

namespace {

// The warning of a failed command; when even that cannot be shown, the failure stays
// silent rather than ending the program.
void WarnQuietly(const std::string& text) noexcept {
  try {
    ShowWarning(text);
  } catch (const std::exception&) {
  }
}

}  // namespace

bool InCommandFrame(const std::function<bool()>& body, const std::string& outOfMemory) {
  // However the command ends, its questions end with it: the next command may ask the same.
  struct Done {
    ~Done() { UI().CommandDone(); }
  } const done;
  const CommandFrame frame;
  try {
    if (body()) return true;
    frame.Undo();
    return false;
  } catch (const std::bad_alloc&) {
    frame.Undo();
    WarnQuietly(outOfMemory);
  } catch (const std::length_error&) {  // a size beyond what a container can hold
    frame.Undo();
    WarnQuietly(outOfMemory);
  } catch (const std::exception& e) {
    frame.Undo();
    WarnQuietly(e.what());
  }
  return false;
}

// ---------------------------------------------------------------- remembered parameters

bool AskTagInteger(std::string_view item, const std::string& caption, const std::string& prompt,
                   int32_t& value) {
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
  CommandMemory().SetHintReal(item, value, decimals);
  return true;
}

}  // namespace omrex
