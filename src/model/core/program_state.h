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
#include <initializer_list>
#include <string>

#include "model/core/object_lists.h"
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

// ---------------------------------------------------------------- the program's new objects
// Each joins the program's list of its kind, numbered from the kind's counter: the core's
// constructors (network.h, objects.h) with the program's rolls.
inline NetworkRoll ProgramNetworks() { return {NetworkList, NextNetworkNumber}; }
void NewNetwork(kaz& N, int32_t n, int32_t dimen2);
// With default vertex data (CreateNetwork(CurrentNetwork, ...) makes it current).
void CreateNetwork(kaz& N, int32_t n, int32_t dimen2);
// N replaced by a network of N.dimen + n vertices sharing its vertex data (and, when
// copyLines, holding copies of its lines). ExtendNetwork(N, 0, true) is the standard copy.
void ExtendNetwork(kaz& N, int32_t n, bool copyLines);
// A partition (partition = true: numbered from NextPartitionNumber) or a permutation,
// appended to head. Values are zero.
kazclu NewPartition(kazclu& head, kazclu& current, int32_t n, bool partition);
kazvec NewVector(kazvec& head, kazvec& current, int32_t n);
// DisposeVectorsIn (objects.h) on head, the numbers going back to the program's counter.
void DisposeVectorsFrom(kazvec& head, kazvec first, GiveBack giveBack,
                        std::initializer_list<kazvec*> currents);
kazsku NewCluster(kazsku& head, kazsku& current);
// A hierarchy with its root node "Root" (id 1).
kazhi NewHierarchy(kazhi& head, kazhi& current);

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
