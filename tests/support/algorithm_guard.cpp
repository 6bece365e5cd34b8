// Compiled with OMREX_ALGORITHM by the algorithm_guard tests, which expect the compiler to
// refuse it: an algorithm file sees neither the program's state nor the session headers. It
// takes the records, the constants and the list routines, which hold no state.
#ifdef GUARD_SESSION_HEADER
#include "model/session/report.h"
#endif
#ifdef GUARD_PROGRAM_STATE
#include "model/core/program_state.h"
#endif
#include "model/core/constants.h"
#include "model/core/object_lists.h"
#include "model/core/random.h"
#include "model/core/records.h"

namespace omrex {

int32_t AlgorithmGuardProbe() {
#ifdef GUARD_CURRENT_OBJECT
  return CurrentNetwork ? CurrentNetwork->dimen : 0;
#elif defined(GUARD_PROGRAM_RANDOM)
  return RandomInt(10);
#else
  return 0;
#endif
}

}  // namespace omrex
