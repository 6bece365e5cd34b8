/*
 * Holds the single options object, built on first use, and its identity colour tables.
 */
#include "model/options.h"

namespace omrex {

void OptionsModel::InitColours() {
  for (int k = 0; k < 40; ++k) {
    PartitionColors[k] = PartitionColors2[k] = RelationColors[k] = static_cast<uint8_t>(k);
  }
}

OptionsModel& Options() {
  static OptionsModel model;
  return model;
}

}  // namespace omrex
