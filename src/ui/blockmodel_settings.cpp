/*
 * Describes how the sizes and engine values of the one-mode and two-mode blockmodeling windows are
 * written to and read from the settings file. Small factories turn a key name and a field into a
 * record with write and read callbacks. The callbacks look the window up through BlockmodelWindow
 * when they run, so no record holds a pointer into a window's state. Unreadable or out-of-range
 * numbers are replaced or clamped on reading, so they do not reach the windows.
 */
#include "ui/blockmodel_settings.h"

#include <algorithm>

#include "blockmodel/blockmodel_commands.h"
#include "model/text/text_routines.h"

namespace omrex {
namespace {

// A real value written with ten decimals; a value outside lo..hi or not a number reads as
// the start value.
SettingsKey RealValueKey(std::string key, double* (*field)(), double lo, double hi, double start) {
  SettingsKey k;
  k.key = key;
  k.write = [key, field](SettingsOutput& out) { out.Value(key, RealStr(*field(), 0, 10)); };
  k.read = [field, lo, hi, start](const SettingsLine& line, SettingsInput&) {
    // Both comparisons are false for a NaN, so it takes the start value too. A stored
    // BlockOutDensity1M of 0 lies below 0.00001 and becomes 0.5.
    double x = 0.0;
    *field() = line.Real(x) && x >= lo && x <= hi ? x : start;
  };
  return k;
}

// Unlike the real values, a whole number out of range goes to the nearer limit: 2000 for
// BlockMinDomFunReg1M becomes 1000, and only unreadable text gives the start value.
SettingsKey IntValueKey(std::string key, int32_t* (*field)(), int32_t lo, int32_t hi, int32_t start) {
  SettingsKey k;
  k.key = key;
  k.write = [key, field](SettingsOutput& out) { out.Int(key, *field()); };
  k.read = [field, lo, hi, start](const SettingsLine& line, SettingsInput&) {
    int32_t v = 0;
    *field() = line.Int(v) ? std::clamp(v, lo, hi) : start;
  };
  return k;
}

SettingsKey SizeKey(bool twoMode, bool width) {
  std::string key = std::string(twoMode ? "Form2m" : "Form1m") + (width ? ".Width" : ".Height");
  SettingsKey k;
  k.key = key;
  k.write = [key, twoMode, width](SettingsOutput& out) {
    const BlockmodelWindowState& w = BlockmodelWindow(twoMode);
    out.Int(key, width ? w.width : w.height);
  };
  k.read = [twoMode, width](const SettingsLine& line, SettingsInput&) {
    int32_t v = 0;
    // A size that is unreadable, negative or above 100000 is stored as 0, not clamped.
    if (!line.Int(v) || v < 0 || v > 100000) v = 0;
    (width ? BlockmodelWindow(twoMode).width : BlockmodelWindow(twoMode).height) = v;
  };
  return k;
}

}  // namespace

std::vector<SettingsBlock> BlockmodelSettingsBlocks() {
  std::vector<SettingsBlock> blocks;
  blocks.push_back({4, "Form1m", {SizeKey(false, true)}});
  blocks.push_back({4, "Form2m", {SizeKey(true, true)}});
  blocks.push_back({4, "Form1m", {SizeKey(false, false)}});
  SettingsKey ignore;
  ignore.key = "Form2m.IgnoreDiagonal";
  ignore.write = [](SettingsOutput& out) {
    if (BlockmodelWindow(true).model.IgnoreDiagonal) out.Flag("Form2m.IgnoreDiagonal");
  };
  ignore.read = [](const SettingsLine&, SettingsInput&) { BlockmodelWindow(true).model.IgnoreDiagonal = true; };
  // The flag has a line only while the box is checked, so without this reset a missing line would
  // leave an earlier true in place.
  ignore.reset = [] { BlockmodelWindow(true).model.IgnoreDiagonal = false; };
  blocks.push_back({4, "Form2m", {SizeKey(true, false), ignore}});
  SettingsBlock values{15, "Form1", {}};
  values.keys.push_back(RealValueKey("BlockOutDensity1M", [] { return &BlockmodelWindow(false).model.OutDensity; },
                                     0.00001, 1.0, 0.5));
  values.keys.push_back(RealValueKey("BlockDiaDensity1M", [] { return &BlockmodelWindow(false).model.DiaDensity; },
                                     0.00001, 1.0, 0.75));
  // The two-mode outer density starts at 0.75, the one-mode one at 0.5.
  values.keys.push_back(RealValueKey("BlockOutDensity2M", [] { return &BlockmodelWindow(true).model.OutDensity; },
                                     0.00001, 1.0, 0.75));
  values.keys.push_back(IntValueKey("BlockMinDomFunReg1M", [] { return &BlockmodelWindow(false).model.MinSize; }, 1,
                                    1000, 1));
  values.keys.push_back(IntValueKey("BlockMinDomFunReg2M", [] { return &BlockmodelWindow(true).model.MinSize; }, 1,
                                    1000, 1));
  // A stored count below 100 reads as 100.
  values.keys.push_back(IntValueKey("BlockRepetitions1M", [] { return &BlockmodelWindow(false).repetitions; }, 100,
                                    1000000000, 100));
  values.keys.push_back(IntValueKey("BlockRepetitions2M", [] { return &BlockmodelWindow(true).repetitions; }, 100,
                                    1000000000, 100));
  blocks.push_back(std::move(values));
  return blocks;
}

std::vector<SettingsReader> BlockmodelSettingsReaders() {
  return {SettingsReader{"Form1m", 6, nullptr, nullptr}, SettingsReader{"Form2m", 7, nullptr, nullptr}};
}

}  // namespace omrex
