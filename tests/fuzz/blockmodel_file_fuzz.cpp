// libFuzzer target: every input is read as a blockmodel model file (.mdl), headlessly, by
// both blockmodeling windows, and the model read is run. No reading or run may crash, hang,
// leak or index outside the image.
// - A reading that ends without an error line writes back to a file that reads as the same
//   cells (within the size written) and the same constraints.
// - Dropped on a window, the file is loaded ("successfully loaded") exactly when the reading
//   had no error line; the window then runs its model on a small network of its mode, and a
//   run that is not refused makes partitions whose classes lie within its clusters.
#include <algorithm>
#include <cstdint>
#include <string>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/blockmodel_file.h"
#include "fuzz_objects.h"
#include "fuzz_support.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/core/random.h"
#include "model/core/program_state.h"
#include "model/session/command_memory.h"
#include "model/session/frontend.h"
#include "model/session/report.h"

namespace {

using namespace omrex;
using omrex_fuzz::Check;

// The reading of one mode, written back and read again.
void RoundTrip(const std::string& text, bool twoMode) {
  BlockmodelModel m(twoMode);
  const BlockmodelFileRead r = ReadBlockmodelFile(text, twoMode, m);
  Check(r.constraints.size() <= static_cast<size_t>(kMaxBlockConstraints));
  if (r.empty || !r.sizeRead || !r.errorLine.empty()) return;
  const int32_t kR = std::clamp(r.k, 1, kImageCapacity);
  const int32_t kC = twoMode ? std::clamp(r.kC, 1, kImageCapacity) : kR;
  m.constraints = r.constraints;
  const std::string written = BlockmodelFileText(m, kR, kC);
  BlockmodelModel back(twoMode);
  const BlockmodelFileRead again = ReadBlockmodelFile(written, twoMode, back);
  Check(again.errorLine.empty() && again.sizeRead && again.skippedCells.empty());
  Check(again.k == kR && (!twoMode || again.kC == kC));
  Check(again.constraints == r.constraints);
  for (int32_t a = 1; a <= kR; ++a)
    for (int32_t b = 1; b <= kC; ++b)
      Check(back.Allowed(a, b) == m.Allowed(a, b) && back.Penalty(a, b) == m.Penalty(a, b));
}

// A network of six vertices (2-mode: three rows and three columns) with a few lines.
void MakeNetwork(bool twoMode) {
  CreateNetwork(CurrentNetwork, 6, twoMode ? 3 : 0);
  for (int32_t v = 1; v <= 3; ++v) {
    AddLine(CurrentNetwork, {.from = v, .to = v + 3, .value = 1});
    if (!twoMode) AddLine(CurrentNetwork, {.from = v, .to = v % 3 + 1, .value = 1});
  }
}


}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  omrex_fuzz::StartFuzzTarget(argc, argv, omrex_fuzz::kAvailableMemory);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string name = omrex_fuzz::ScratchPath("input.mdl");
  if (!omrex_fuzz::WriteInput(name, data, size)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  RoundTrip(text, false);
  RoundTrip(text, true);

  static HeadlessFrontend ui;
  for (bool twoMode : {false, true}) {
    ResetGlobals();
    ResetBlockmodelWindows();
    ui.Clear();
    InstallFrontend(&ui);
    WorkDir = ModelDir = omrex_fuzz::ScratchFolder();
    SessionLogFileName.clear();
    SetTestSeeds({1, 2, 3, 4, 5, 6, 7, 8});
    MakeNetwork(twoMode);
    OpenBlockmodelWindow(twoMode, true, 0);
    BlockmodelWindowState& w = BlockmodelWindow(twoMode);
    w.repetitions = 2;
    BlockmodelModel copy(twoMode);
    const BlockmodelFileRead r = ReadBlockmodelFile(text, twoMode, copy);
    const bool loaded = BlockmodelDropFile(twoMode, name);
    Check(loaded == (r.errorLine.empty() && (r.empty || r.sizeRead)));
    Check(loaded == (std::count(ui.messages.begin(), ui.messages.end(), name + " successfully loaded.") == 1));
    Check(w.model.constraints.size() <= static_cast<size_t>(kMaxBlockConstraints));
    const int32_t before = NextPartitionNumber;
    w.repetitions = 2;
    if (BlockmodelRunStandard(twoMode)) {
      Check(NextPartitionNumber > before && CurrentPartition != nullptr);
      for (int32_t v = 1; v <= CurrentPartition->dimen; ++v)
        Check(CurrentPartition->p[static_cast<size_t>(v)] >= 1 &&
              CurrentPartition->p[static_cast<size_t>(v)] <= 2 * kImageCapacity);
    } else {
      Check(NextPartitionNumber == before);
    }
    omrex_fuzz::CheckObjects();
    InstallFrontend(nullptr);
  }
  ResetGlobals();
  ResetBlockmodelWindows();
  return 0;
}
