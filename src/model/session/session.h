// The program-wide state of one session and its one reset.
//
// The state keeps the names its readers know: the object lists, current objects, counters
// and run-time values of program_state.h, the options model (Options()), the command memory
// (CommandMemory()), the macro run (MacroRun()), the folders and the shell's entries
// (Shell()). ResetSession puts every part back to its start, so a test or a new session
// begins from the same state whatever ran before. Layers above the model add the reset of
// their own state with AddSessionReset.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

namespace omrex {

// Every part of the session back to its start: ResetGlobals (objects, counters, run-time
// values, options, report, selectors, windows' models, the object output file and
// UnicodeFile), the command memory, the folders and the session log name, the shell's
// entries, then the session resets that the parts of the session and the layers above
// added (the count of files not written, the macro run's), in the order they were added.
void ResetSession();

// Adds the reset of an upper layer's state to ResetSession (once per function).
void AddSessionReset(void (*reset)());

}  // namespace omrex
