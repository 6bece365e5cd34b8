// Previous and Next of the Draw window and their option items.
#include "draw/stepping.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "draw/draw_options.h"
#include "draw/draw_state.h"
#include "draw/draw_window_controller.h"
#include "draw/layout_commands.h"
#include "model/core/constants.h"
#include "model/core/objects.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/selectors.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

DrawState& St() { return Drawing(); }
DrawOptions& Opt() { return DrawWindowOptions(); }

std::string gCountdown;

bool MovesNetwork(StepTargets t) {
  return t == StepTargets::Network || t == StepTargets::NetworkPartition ||
         t == StepTargets::NetworkVector || t == StepTargets::NetworkPartitionVector;
}
// Partitions move with the network (network modes) or alone (partition modes).
bool MovesPartition(StepTargets t) {
  return t == StepTargets::Partition || t == StepTargets::PartitionVector ||
         t == StepTargets::NetworkPartition || t == StepTargets::NetworkPartitionVector;
}
bool MovesVector(StepTargets t) {
  return t == StepTargets::Vector || t == StepTargets::PartitionVector ||
         t == StepTargets::NetworkVector || t == StepTargets::NetworkPartitionVector;
}

// The object before current in its list; nullptr for the head (or an object not in it).
template <class T>
T* Predecessor(T* head, const T* current) {
  for (T* p = head; p; p = p->nasl)
    if (p->nasl == current) return p;
  return nullptr;
}

// The selector of the main window shows current as its text and row.
template <class T>
void ShowCurrent(SelectorModel& box, T* head, const T* current) {
  box.text = current ? current->vsebina : std::string();
  int row = 0;
  box.itemIndex = -1;
  for (const T* p = head; p; p = p->nasl, ++row)
    if (p == current) box.itemIndex = row;
  UI().RefreshSelector(box.kind);
}

void ShowPartition() { ShowCurrent(MainSelectors().Clustering, PartitionList, CurrentPartition); }
void ShowVector() { ShowCurrent(MainSelectors().Vector, VectorList, CurrentVector); }

// The drawing of the objects after a step: the window fitted to the view box's proportions,
// the picture and the caption.
void DrawStep() {
  FitDrawWindowProportions();
  Redraw(true);
  NotifyMenusChanged();
}

// A partition or vector drawn with a network it no longer fits stops being drawn.
void DropMisfits(int32_t n) {
  DrawState& s = St();
  if (s.DrawWithVector && (!CurrentVector || CurrentVector->dimen != n)) s.DrawWithVector = false;
  if (s.DrawWithPartition && (!CurrentPartition || CurrentPartition->dimen != n))
    s.DrawWithPartition = false;
}

// One step of the partition-type modes: the partition and then the vector move to the
// neighbour that next gives (without a dimension test).
template <class Neighbour>
bool StepPartitionsAndVectors(StepTargets t, Neighbour next) {
  DrawState& s = St();
  bool moved = false;
  if (s.DrawWithPartition && MovesPartition(t) && CurrentPartition) {
    if (clu1* p = next(PartitionList, CurrentPartition)) {
      CurrentPartition = p;
      ShowPartition();
      moved = true;
    }
  }
  if (s.DrawWithVector && MovesVector(t) && CurrentVector) {
    if (vec* v = next(VectorList, CurrentVector)) {
      CurrentVector = v;
      ShowVector();
      moved = true;
    }
  }
  if (moved) DrawStep();
  return moved;
}

// One step of the network modes: the network moves, and the partition and vector drawn
// with it move along where Apply to says so and the neighbour fits the new network.
template <class Neighbour>
bool StepNetwork(StepTargets t, Neighbour next) {
  kaz N = CurrentNetwork ? next(NetworkList, CurrentNetwork) : nullptr;
  if (!N) return false;
  CurrentNetwork = N;
  ShowCurrent(MainSelectors().Relations, NetworkList, CurrentNetwork);
  DrawState& s = St();
  const int32_t n = N->dimen;
  if (s.DrawWithVector && MovesVector(t)) {
    vec* v = CurrentVector ? next(VectorList, CurrentVector) : nullptr;
    if (v && v->dimen == n) {
      CurrentVector = v;
      ShowVector();
    } else {
      s.DrawWithVector = false;
    }
  }
  if (s.DrawWithPartition && MovesPartition(t)) {
    clu1* p = CurrentPartition ? next(PartitionList, CurrentPartition) : nullptr;
    if (p && p->dimen == n) {
      CurrentPartition = p;
      ShowPartition();
    } else {
      s.DrawWithPartition = false;
    }
  }
  DropMisfits(n);
  DrawStep();
  return true;
}

template <class Neighbour>
bool Step(Neighbour next) {
  const StepTargets t = StepTargetsOption();
  return MovesNetwork(t) ? StepNetwork(t, next) : StepPartitionsAndVectors(t, next);
}

struct Following {
  template <class T>
  T* operator()(T*, T* current) const {
    return current->nasl;
  }
};
struct Preceding {
  template <class T>
  T* operator()(T* head, T* current) const {
    return Predecessor(head, current);
  }
};

// Steps forward: the successors of current in a row (of current's dimension when sized).
template <class T>
int32_t CountForward(const T* current, bool sized) {
  int32_t count = 0;
  for (const T* p = current ? current->nasl : nullptr; p; p = p->nasl, ++count)
    if (sized && p->dimen != current->dimen) break;
  return count;
}
// Steps back: the objects directly before current (of current's dimension when sized).
template <class T>
int32_t CountBackward(const T* head, const T* current, bool sized) {
  if (!current) return 0;
  int32_t count = 0;
  for (const T* p = head; p && p != current; p = p->nasl)
    count = sized && p->dimen != current->dimen ? 0 : count + 1;
  return count;
}

// A pause of the run (the picture shown first).
void Pause(double seconds) {
  if (seconds <= 0) return;
  if (DrawWindowHost* host = DrawHost()) host->ProcessEvents();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The layout of Optimize Layouts after a step.
void OptimizeAfterStep() {
  const DrawOptions& o = Opt();
  if (o.KamadaKawai1) RunEnergyLayout(EnergyLayout::SeparateComponents);
  else if (o.FruchtRein2D1) RunEnergyLayout(EnergyLayout::FruchtermanReingold2D);
  else if (o.FruchtRein3D1) RunEnergyLayout(EnergyLayout::FruchtermanReingold3D);
}

// The number after ": " of a caption (what follows it up to the end).
std::string AfterColon(const std::string& caption) {
  const size_t at = caption.find(": ");
  return at == std::string::npos ? std::string() : caption.substr(at + 2);
}

}  // namespace

StepTargets StepTargetsOption() {
  const DrawOptions& o = Opt();
  if (o.Partition3) return StepTargets::Partition;
  if (o.Vector3) return StepTargets::Vector;
  if (o.NetworkPartition1) return StepTargets::NetworkPartition;
  if (o.NetworkVector1) return StepTargets::NetworkVector;
  if (o.PartitionVector1) return StepTargets::PartitionVector;
  if (o.NetworkPartitionVector1) return StepTargets::NetworkPartitionVector;
  return StepTargets::Network;
}

bool StepDrawObjectsNext() { return Step(Following{}); }

bool StepDrawObjectsPrevious() {
  const StepTargets t = StepTargetsOption();
  if (!MovesNetwork(t)) return StepPartitionsAndVectors(t, Preceding{});
  // Back in the network modes: a partition or vector at the head of its list has nothing
  // before it to go with the previous network.
  if (!CurrentNetwork || !Predecessor(NetworkList, CurrentNetwork)) return false;
  DrawState& s = St();
  if (MovesPartition(t) && CurrentPartition == PartitionList) s.DrawWithPartition = false;
  if (MovesVector(t) && CurrentVector == VectorList) s.DrawWithVector = false;
  return StepNetwork(t, Preceding{});
}

int32_t AvailableDrawSteps(bool forward) {
  const StepTargets t = StepTargetsOption();
  const DrawState& s = St();
  int32_t steps = MissingValue;
  if (MovesNetwork(t)) {
    steps = forward ? CountForward(CurrentNetwork, false)
                    : CountBackward(NetworkList, CurrentNetwork, false);
    return steps;
  }
  if (s.DrawWithPartition && MovesPartition(t))
    steps = std::min(steps, forward ? CountForward(CurrentPartition, true)
                                    : CountBackward(PartitionList, CurrentPartition, true));
  if (s.DrawWithVector && MovesVector(t))
    steps = std::min(steps, forward ? CountForward(CurrentVector, true)
                                    : CountBackward(VectorList, CurrentVector, true));
  return steps;
}

int32_t StepDrawObjects(bool forward) {
  const int32_t k = std::min(StepMaxNumber(), AvailableDrawSteps(forward));
  const double seconds = StepSecondsToWait();
  if (k <= 0) {
    UI().Beep();
    return 0;
  }
  int32_t taken = 0;
  for (int32_t i = 1; i <= k; ++i) {
    if (k > 1) {
      gCountdown = IntStr(k - i + 1);
      NotifyMenusChanged();
    }
    if (forward ? StepDrawObjectsNext() : StepDrawObjectsPrevious()) ++taken;
    Pause(seconds / 2);
    OptimizeAfterStep();
    Pause(seconds / 2);
  }
  if (!gCountdown.empty()) {
    gCountdown.clear();
    NotifyMenusChanged();
  }
  return taken;
}

int32_t StepMaxNumber() { return std::max<int32_t>(1, Opt().MaxNumber); }

double StepSecondsToWait() {
  double s = 0;
  return TryValDouble(AfterColon(Opt().Wait1Caption), s) && s > 0 ? s : 0.0;
}

bool AskStepMaxNumber() {
  int32_t k = StepMaxNumber();
  if (!InputIntegerInRange("Maximum next/previous networks to show", "Input number of networks",
                           k, {1, MissingValue}))
    return false;
  Opt().MaxNumber = k;
  NotifyMenusChanged();
  return true;
}

bool AskStepSecondsToWait() {
  const double old = StepSecondsToWait();
  double s = old;
  do {
    if (!InputReal("Seconds to wait among layouts", "Input number of seconds", s, 2)) return false;
  } while (s < 0);
  Opt().Wait1Caption = "Seconds to wait: " + RealStr(s, 0, 2);
  NotifyMenusChanged();
  return true;
}

const std::string& StepCountdown() { return gCountdown; }

}  // namespace omrex
