// The program's state: the list and the current object of every kind with its number
// counter, the interned line labels, and the run-time values the commands share.
// Algorithms (built with OMREX_ALGORITHM) see none of it: they take their objects and
// values as parameters.
#pragma once

#ifdef OMREX_ALGORITHM
#error "an algorithm takes its inputs as parameters: no session state, report, log or dialog"
#endif

#include <array>
#include <cstdint>
#include <string>

#include "model/core/records.h"

namespace omrex {

extern kaz NetworkList, CurrentNetwork;
extern kazclu PartitionList, CurrentPartition, CurrentSecondPartition, CurrentThirdPartition;
extern kazclu PermutationList, CurrentPermutation;
extern kazvec VectorList, CurrentVector, CurrentSecondVector;
extern kazsku ClusterList, CurrentCluster;
extern kazhi HierarchyList, CurrentHierarchy;
extern int32_t NextNetworkNumber, NextPartitionNumber, NextPermutationNumber, NextClusterNumber,
    NextHierarchyNumber, NextVectorNumber;
extern kazlinelab LineLabelList;

// ---------------------------------------------------------------- run-time state
// The direction last chosen in an Input/Output/All submenu (0 in, 1 out, other all), as the
// handlers record it. Nothing reads it to learn a direction: commands and algorithms take
// their direction as a parameter.
extern uint8_t LineDirection;
extern double LastProgressTime;        // seconds since the epoch
extern double ReportStartTime;
extern bool DrawWindowOff;
extern bool MacroRecording;
extern bool PlayingMacro;
extern bool LineEditorFromDraw;
extern std::string ReportFileName;
extern double MemoryAtLastCall, MemoryAtStart;
extern std::array<double, 17> ReportedConstants;  // [1..16]
extern std::array<std::string, 8> QueryValues;    // [1..7]
extern std::string WorkDir, NetDir, ExportDir, MacroDir, ModelDir;
// ExportDir moved to the folder of a file chosen for an export (a name without a folder
// leaves it).
void NoteExportDirectory(const std::string& file);
extern std::string SessionLogFileName;             // the session log (log<N>.log)

// Resets every list, counter and run-time value to its start state (also the options
// model) and frees every object. Used at start-up and between tests.
void ResetGlobals();

// Frees a whole list of each kind (no report, no log); used by ResetGlobals and tests.
void FreeAllObjects();

}  // namespace omrex
