// Generalized blockmodeling as the user meets it: the state of the two blockmodeling
// windows (one per mode) without the toolkit, their handlers, the run of a model on the
// current network (report, new partitions, log line BLOCKMODEL1M / BLOCKMODEL2M) and its
// replay. The Qt windows show this state and forward their events here.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "blockmodel/blockmodel_engine.h"
#include "model/replay/command_record.h"
#include "model/session/long_runs.h"

namespace omrex {

// Items of the model box.
enum BlockmodelChoice : int32_t {
  kStructuralEquivalence = 0, kRegularEquivalence, kUserDefined, kLoadModelFile
};
inline constexpr const char* kBlockmodelChoiceNames[] = {
    "Structural Equivalence", "Regular Equivalence", "User Defined", "Load MDL File"};

// One blockmodeling window (1-mode Form1m, 2-mode form2m).
struct BlockmodelWindowState {
  bool twoMode = false;
  BlockmodelModel model;
  bool visible = false;
  int32_t choice = kStructuralEquivalence;  // ComboBox1
  bool randomStart = true;                  // the flag of the last set-up
  int32_t RandomStartClusters = 2;          // 2-mode: row clusters
  int32_t clustersTag = 2;                  // Button4's tag
  int32_t kR = 2, kC = 2;                   // 2-mode counts (kC also Button1's hint)
  int32_t R = 0, C = 0;                     // 2-mode: row and column vertices at set-up
  int32_t ModelSize1M = 100;
  std::string ModelName = "Structural Equivalence";
  int32_t SearchReduction = 100;
  int32_t fastTag = 100;      // RUN - Fast's tag
  int32_t repetitions = 100;  // the repetitions button (BlockRepetitions1M / 2M)
  bool trace = false;         // CheckBox1
  // Shown controls.
  bool gridVisible = false, saveVisible = false, constraintsVisible = false, editorVisible = false;
  bool countsVisible = true, optionsVisible = false;
  int32_t gridRows = 0, gridCols = 0, columnWidth = 100;
  int32_t selRow = 0, selCol = 0;  // selected image cell, from 1
  std::vector<std::string> inModel;  // MConstraints items (the constraint texts)
  std::string inModelText, availableText;
  // Form1m.Width / Height: the window's size, applied when it is made and kept as the user
  // sizes it (0: the size its controls need).
  int32_t width = 0, height = 0;

  explicit BlockmodelWindowState(bool two = false);
};

BlockmodelWindowState& BlockmodelWindow(bool twoMode);
void ResetBlockmodelWindows();

// Captions and list items the window shows.
std::string ClustersCaption(const BlockmodelWindowState& w);      // "2 clusters" / "2 ROW clusters"
std::string ColClustersCaption(const BlockmodelWindowState& w);   // "2 COL clusters"
std::string RepetitionsCaption(const BlockmodelWindowState& w);   // "100 repetitions" / "100 rep."
std::string MinSizeCaption(const BlockmodelWindowState& w);       // "Min. dom/fun/reg size: 1"
std::vector<std::string> BlockTypeItems(const BlockmodelWindowState& w);  // ListBox3
std::vector<std::string> WeightItems(const BlockmodelWindowState& w);     // ListBox1
std::vector<std::string> PriorityItems(const BlockmodelWindowState& w);   // ListBox2
std::vector<std::string> AvailableItems(const BlockmodelWindowState& w);  // AConstraints
// The text of image cell (r, c): the short names of its admitted types, each and a blank.
std::string ImageCellText(const BlockmodelWindowState& w, int32_t r, int32_t c);
// The image grid's size in pixels: its cells (column width x 22) and lines of width 2.
int32_t BlockmodelGridWidth(const BlockmodelWindowState& w);
int32_t BlockmodelGridHeight(const BlockmodelWindowState& w);

// Set-up of a window (loadMode 0 none, 1 ask for a model file, 2 read fileName).
void OpenBlockmodelWindow(bool twoMode, bool randomStart, int loadMode,
                          const std::string& fileName = "");
// Handlers of the window's controls.
void BlockmodelChoiceChange(bool twoMode, int32_t choice);
void BlockmodelSelectCell(bool twoMode, int32_t row, int32_t col);
void BlockmodelSetCellTypes(bool twoMode, uint16_t allowed);
bool BlockmodelPenaltyClick(bool twoMode);
bool BlockmodelWeightDblClick(bool twoMode, int32_t type);
bool BlockmodelPriorityDblClick(bool twoMode, int32_t type);
void BlockmodelErrorTypeClick(bool twoMode, int32_t index);
void BlockmodelValuesClick(bool twoMode, int32_t index);
bool BlockmodelMinSizeClick(bool twoMode);
bool BlockmodelRepetitionsClick(bool twoMode);
bool BlockmodelClustersClick(bool twoMode);
bool BlockmodelColClustersClick(bool twoMode);
bool BlockmodelRunStandard(bool twoMode);
bool BlockmodelRunFast(bool twoMode);
bool BlockmodelSaveModel(bool twoMode);  // "Save as MDL File"
// A file dropped on the window: a name the session log could not quote is refused
// (FileNameAccepted), any other that does not end in "MDL" too; a model file is loaded.
bool BlockmodelDropFile(bool twoMode, const std::string& fileName);
bool BlockmodelAddConstraint(bool twoMode);     // AConstraints double-click
bool BlockmodelRemoveConstraint(bool twoMode);  // MConstraints double-click
// Writes the model to a file name as chosen (".mdl" appended when its fourth character
// from the end is not "."); false after "File not written!".
bool SaveBlockmodelFile(bool twoMode, const std::string& fileName);

// What a run uses; the windows fill it from their state, replay from the log line.
struct BlockmodelRunArgs {
  bool twoMode = false;
  int32_t searchReduction = -1;  // -1 Standard, 0..100 Fast
  int32_t repetitions = 100;
  int32_t kR = 2, kC = 2;  // clusters of random starts; kR = 0 starts from the current partition
  bool seeded = false;     // replay: the seed of the recorded run
  uint32_t seed = 0;
  bool trace = false;
  std::string modelName = "Structural Equivalence";
};
// Runs the model on the current network (and partition); the report, the new partitions
// and the log line. Refuses what it cannot run with a warning and makes nothing.
bool RunBlockmodel(const BlockmodelRunArgs& args, const BlockmodelModel& model);

// The model as one line of text for the log, and back. The reading refuses, before it
// writes a cell, counts outside the image and values outside what the window's dialogs
// accept (penalties and constraints as a model file may hold them); the refusal's message
// goes to refusal.
std::string BlockmodelModelText(const BlockmodelModel& model, int32_t kR, int32_t kC);
bool ParseBlockmodelModelText(const std::string& text, BlockmodelModel& model, int32_t kR, int32_t kC,
                              std::string* refusal = nullptr);

std::span<const CommandRecord> BlockmodelCommands();

}  // namespace omrex
