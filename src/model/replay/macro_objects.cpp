#include "model/replay/macro_objects.h"

#include <string>

#include "model/core/program_state.h"
#include "model/core/state_resets.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

constexpr int32_t kNewestCode = 10000000;

// Calls f with the head and the current-object variable of the kind's list.
template <class F>
auto WithKind(char kind, F&& f) {
  switch (kind) {
    case 'N': return f(NetworkList, CurrentNetwork, NextNetworkNumber);
    case 'C': return f(PartitionList, CurrentPartition, NextPartitionNumber);
    case 'P': return f(PermutationList, CurrentPermutation, NextPermutationNumber);
    case 'S': return f(ClusterList, CurrentCluster, NextClusterNumber);
    case 'H': return f(HierarchyList, CurrentHierarchy, NextHierarchyNumber);
    default: return f(VectorList, CurrentVector, NextVectorNumber);
  }
}

int32_t Counter(char kind) {
  return WithKind(kind, [](auto&, auto&, int32_t& counter) { return counter; });
}

// Makes the object numbered n current; 0 (and no current object) when none has it.
int32_t MakeCurrent(char kind, int32_t n) {
  return WithKind(kind, [n](auto* head, auto*& current, int32_t&) {
    for (auto* t = head; t; t = t->nasl)
      if (t->oznaka_tabele == n) {
        current = t;
        return n;
      }
    current = nullptr;
    return 0;
  });
}

// The labels that may stand for a parameter: the kind's objects in list order, at most
// limit of them.
std::vector<std::string> Candidates(char kind, int32_t limit) {
  std::vector<std::string> labels;
  WithKind(kind, [&](auto* head, auto*&, int32_t&) {
    for (auto* t = head; t && static_cast<int32_t>(labels.size()) < limit; t = t->nasl)
      labels.push_back(t->vsebina);
    return 0;
  });
  return labels;
}

bool BeginsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

// Asks which object stands for a parameter; 0 when there is none or the user cancels.
int32_t AskParameter(char kind, int32_t offset) {
  const std::string hyphens = Dashes(21);
  ReportLine(hyphens);
  ReportLine("Possible parameters:");
  ReportLine(hyphens);
  const std::vector<std::string> labels = Candidates(kind, offset);
  for (const std::string& label : labels) ReportLine(" " + label);
  if (labels.empty()) {
    ReportLine("Error: No required parameters found in memory.");
    ReportLine("Parameters must be loaded to memory before starting macro file.");
  } else {
    ReportLine("");
    int32_t answer = MacroRun().lastAnswer;
    while (InputInteger(" Additional Parameter in Macro file found ", "Input object number ",
                        answer)) {
      MacroRun().lastAnswer = answer;
      const std::string digits = IntStr(answer);
      for (const std::string& label : labels)
        if (BeginsWith(label, digits)) return answer;
    }
  }
  ShowMessage("Error Executing Macro File!");
  return 0;
}

}  // namespace

MacroRunState& MacroRun() {
  static MacroRunState state;
  return state;
}

namespace {
void ClearMacroRun() { MacroRun().Clear(); }
const StateReset kMacroRunReset(ClearMacroRun, ResetTier::Session);
}  // namespace

int MacroKindIndex(char kind) {
  switch (kind) {
    case 'N': return 0;
    case 'C': return 1;
    case 'P': return 2;
    case 'S': return 3;
    case 'H': return 4;
    case 'V': return 5;
    default: return -1;
  }
}

MacroSlotOffsets NewestObjectOffsets() {
  MacroSlotOffsets o;
  o.firstNetwork = o.secondNetwork = NextNetworkNumber - 1;
  o.firstPartition = o.secondPartition = o.thirdPartition = NextPartitionNumber - 1;
  o.firstVector = o.secondVector = NextVectorNumber - 1;
  o.cluster = NextClusterNumber - 1;
  o.permutation = NextPermutationNumber - 1;
  o.hierarchy = NextHierarchyNumber - 1;
  return o;
}

void PushMacroParam(char kind, int32_t recorded, int32_t chosen) {
  MacroRun().params.push_back({kind, recorded, chosen});
}

int32_t CurrentObjectNumber(char kind) {
  return WithKind(kind, [](auto*, auto*& current, int32_t&) {
    return current ? current->oznaka_tabele : 0;
  });
}

void RememberCurrentObjectParam(char kind, int32_t recorded) {
  if (MacroKindIndex(kind) < 0) return;
  PushMacroParam(kind, recorded, CurrentObjectNumber(kind));
}

int32_t ResolveMacroObject(char kind, int32_t k, int32_t offset) {
  const int index = MacroKindIndex(kind);
  if (index < 0) return 0;
  // Objects are numbered from 1: a negative number names nothing, as a number past the
  // newest object does, and is no parameter.
  if (k < 0) return MakeCurrent(kind, 0);
  const int64_t b = MacroRun().base[static_cast<size_t>(index)];
  int64_t n = 0;
  if (k >= kNewestCode) {
    n = static_cast<int64_t>(Counter(kind)) - (static_cast<int64_t>(k) - (kNewestCode - 1));
    // A count back past the oldest object names nothing: the line fails.
    if (n < 1) return 0;
  } else if (b < k) {
    n = static_cast<int64_t>(k) - b + offset;
  } else {
    const std::vector<MacroParam>& params = MacroRun().params;
    for (auto it = params.rbegin(); it != params.rend(); ++it)
      if (it->kind == kind && it->recorded == k) {
        n = it->chosen;
        break;
      }
    if (n == 0) {
      n = AskParameter(kind, offset);
      PushMacroParam(kind, k, static_cast<int32_t>(n));
    }
  }
  if (n <= 0 || n > INT32_MAX) return 0;
  return MakeCurrent(kind, static_cast<int32_t>(n));
}

}  // namespace omrex
