/*
 * Runs a logged command line through its record and maps the object numbers it recorded onto
 * objects of the running session. ReplayLineOfRecord frames the call and decides whether the run
 * goes on; MapLoggedObject picks the slot offset from the role first and the kind letter second.
 */
#include "model/replay/replay_record.h"

namespace omrex {

bool ReplayLineOfRecord(const CommandRecord& record, MacroLine& line,
                        const MacroSlotOffsets& offsets) {
  BeginReplayLine();
  const auto replay = [&] {
    try {
      return record.replay(line, offsets);
    } catch (const UnfitLineValue& e) {
      return RefuseLineValue(line, e.Why());
    } catch (...) {
      // The line is marked as ending the run before the exception leaves, so the ReplayLineEnds
      // test below stops even a record that would go on after a failure.
      EndLine();
      throw;
    }
  };
  if (InCommandFrame(replay, "Not enough memory.")) return true;
  if (record.onFailure == ReplayFailure::Ends || ReplayLineEnds()) return false;
  KeepMappedObjectsCurrent();
  return true;
}

bool MapLoggedObject(char kind, int32_t recorded, ObjectRole role, const MacroSlotOffsets& o) {
  switch (role) {
    case ObjectRole::CurrentIfAny:
      // Tested before the kind, so a recorded 0 succeeds even with a letter that the switch below
      // rejects.
      if (recorded == 0) return true;
      [[fallthrough]];
    case ObjectRole::Current: {
      int32_t offset = 0;
      switch (kind) {
        case 'N': offset = o.firstNetwork; break;
        case 'C': offset = o.firstPartition; break;
        case 'P': offset = o.permutation; break;
        case 'V': offset = o.firstVector; break;
        case 'S': offset = o.cluster; break;
        case 'H': offset = o.hierarchy; break;
        default: return false;
      }
      return MapObject(kind, recorded, offset);
    }
    case ObjectRole::Second:
    case ObjectRole::SecondIfAny: {
      const bool optional = role == ObjectRole::SecondIfAny;
      if (kind == 'V')
        return MapFurther(recorded, FurtherObject::SecondVector, o.secondVector, optional);
      if (kind == 'C')
        return MapFurther(recorded, FurtherObject::SecondPartition, o.secondPartition, optional);
      return false;
    }
    case ObjectRole::Third:
    case ObjectRole::ThirdIfAny:
      if (kind != 'C') return false;
      return MapFurther(recorded, FurtherObject::ThirdPartition, o.thirdPartition,
                        role == ObjectRole::ThirdIfAny);
  }
  return false;
}

}  // namespace omrex
