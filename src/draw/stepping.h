// Previous and Next of the Draw window: the drawing moves to the previous or next network,
// partition and/or vector of their lists (Options > Previous/Next > Apply to) and is drawn
// again, one step or up to "Max. number" steps with a pause and a layout after each.
//
// StepDrawObjectsNext is also the step of the picture series that export the current and
// every following object: call it until it reports that nothing moved.
#pragma once

#include <cstdint>
#include <string>

namespace omrex {

// What Previous and Next move (the radio group Apply to).
enum class StepTargets : uint8_t {
  Network,
  Partition,
  Vector,
  NetworkPartition,
  NetworkVector,
  PartitionVector,
  NetworkPartitionVector,
};
// The checked item of Apply to.
StepTargets StepTargetsOption();

// One step forward or back, as Apply to says: the objects drawn become the next (previous)
// ones of their lists, a partition or vector that does not fit the new network is dropped
// from the drawing, the window takes the new proportions and the picture is drawn again
// (not with the window off). True when any object moved; false when there is none to move
// to (nothing changes then).
bool StepDrawObjectsNext();
bool StepDrawObjectsPrevious();

// How many steps forward (backward) the objects Apply to names can take: networks without a
// condition, partitions and vectors only while they keep the current one's dimension.
// MissingValue when none of them limits it (nothing drawn that Apply to moves).
int32_t AvailableDrawSteps(bool forward);

// Previous / Next: up to "Max. number" steps, each followed by half the seconds to wait, the
// layout of Optimize Layouts and the other half; a beep and nothing else when no step can
// be taken. Returns the number of steps taken.
int32_t StepDrawObjects(bool forward);

// The stored numbers: "Max. number: k" and "Seconds to wait: s" read after their ": ".
int32_t StepMaxNumber();
double StepSecondsToWait();
// "Max. number" and "Seconds to wait" dialogs; false on Cancel.
bool AskStepMaxNumber();
bool AskStepSecondsToWait();

// The countdown of the steps still to come while a run of several steps lasts (the menu bar
// item Wait2 shows it); empty otherwise.
const std::string& StepCountdown();

}  // namespace omrex
