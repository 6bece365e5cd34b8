// The blockmodeling windows without the toolkit: their set-up, the model box and model
// files, the image editor, weights, priorities and options, the counts, the run buttons and
// the constraint lists.
#include <algorithm>
#include <filesystem>
#include <string_view>

#include "blockmodel/blockmodel_commands.h"
#include "blockmodel/blockmodel_file.h"
#include "model/core/program_state.h"
#include "model/core/records.h"
#include "model/session/command_memory.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

const char* const kModelFilter = "Model data files (*.mdl)|*.mdl";
const std::string kDashes = "-------------------------------------";

// The state is a local static, built on the first call and kept for the rest of the run, so
// choices, counts and the image outlast an opening of the window. The other mode has its own copy
// in Window2.
BlockmodelWindowState& Window1() {
  static BlockmodelWindowState w(false);
  return w;
}
BlockmodelWindowState& Window2() {
  static BlockmodelWindowState w(true);
  return w;
}

// Without a network the size is 0, so callers that need a range to offer or a count to limit raise
// it to at least 1 themselves.
int32_t NetworkSize() { return CurrentNetwork ? CurrentNetwork->dimen : 0; }

// The largest value of the current partition (0 without one).
int32_t PartitionMax() {
  const clu1* C = CurrentPartition;
  if (C == nullptr) return 0;
  int32_t k = 0;
  // Vertices count from 1 and entry 0 is passed over. The second test stops at the end of the
  // vector when it holds fewer values than dimen promises. Negative values cannot win, since k
  // starts at 0.
  for (int32_t v = 1; v <= C->dimen && static_cast<size_t>(v) < C->p.size(); ++v)
    k = std::max(k, C->p[static_cast<size_t>(v)]);
  return k;
}

// A bare file name has no parent path and gives an empty string, which then becomes the folder the
// next dialog starts from.
std::string Directory(const std::string& file) {
  return std::filesystem::path(file).parent_path().string();
}

// Reads a model file into text, its lines ended by LF. False when it cannot be read, with
// the warning in why: "Cannot open the file" for a file that cannot be opened; for a read
// that fails on the way (an I/O error) the reader's own, "Cannot open file " + the name and
// the system's reason, since a file read in part is not the model it holds.
bool ReadWhole(const std::string& name, std::string& text, std::string& why) {
  TextFileReader in;
  text.clear();
  try {
    if (!in.open(name, TextFileReader::Load::Whole)) {
      why = "Cannot open the file";
      return false;
    }
    std::string_view line;
    while (in.getLine(line)) {
      text += line;
      text += '\n';
    }
  } catch (const TextFileReadError& e) {
    // The lines gathered before the error are dropped, so a caller cannot take the first part of a
    // file for a whole model.
    text.clear();
    why = e.what();
    return false;
  }
  return true;
}

// A count outside the range becomes the full capacity, not the nearest bound: 7 stays 7, but 1 and
// 0 both give kImageCapacity.
int32_t Clamp100(int32_t k) { return k >= 2 && k <= kImageCapacity ? k : kImageCapacity; }

// Whether the last model file read stopped at a line it could not read.
bool& LoadFailed() {
  // One flag serves both windows. ApplyModelFile sets it deep inside OpenBlockmodelWindow, which
  // returns nothing, so a caller that wants the outcome clears it before opening and reads it
  // right after.
  static bool failed = false;
  return failed;
}

// Reads a model file into the window: cells, counts, constraints and their report lines.
// A file the reading stops in shows "Error in line: " and the window goes on with "User
// Defined" and the cells read before that line (a file that is no model at all changes
// nothing).
void ApplyModelFile(BlockmodelWindowState& w, const std::string& text) {
  // The cells go straight into w.model, while the sizes, the constraints and the line that stopped
  // the reading come back in r and are applied step by step below.
  const BlockmodelFileRead r = ReadBlockmodelFile(text, w.twoMode, w.model);
  LoadFailed() = !r.errorLine.empty();
  // Without a size line there is nothing to lay out, so this returns before the constraints and
  // counts are touched.
  if (!r.empty && !r.sizeRead) {
    ShowWarning("Error in line: " + EchoedLine(r.errorLine));
    w.choice = kUserDefined;
    return;
  }
  // model.constraints and inModel are parallel lists, one shown line for one constraint at the
  // same position. They are cleared together because BlockmodelRemoveConstraint finds the
  // constraint by the position of its line.
  w.model.constraints.clear();
  w.inModel.clear();
  w.inModelText.clear();
  // An empty file is no error. A 1-mode window falls back to the full capacity, and the final
  // limits in OpenBlockmodelWindow bring the count down to the network; a 2-mode window keeps its
  // row count.
  if (r.empty) {
    if (!w.twoMode) {
      w.ModelSize1M = kImageCapacity;
      w.RandomStartClusters = kImageCapacity;
    } else {
      w.RandomStartClusters = w.kR;
    }
    return;
  }
  if (!w.twoMode) {
    // The count is stored in clustersTag as well, because opening the window for a given partition
    // sets RandomStartClusters to 0 and a later random start takes it back from the tag.
    w.RandomStartClusters = w.clustersTag = r.k;
    w.ModelSize1M = r.modelSize;
  } else {
    // The 2-mode counts are bounded here, since the limits at the end of OpenBlockmodelWindow
    // apply to 1-mode windows. kR must be set before the constraints are formatted below, as their
    // text depends on it.
    w.RandomStartClusters = w.clustersTag = w.kR = Clamp100(r.k);
    w.kC = Clamp100(r.kC);
  }
  for (int32_t line : r.skippedCells)
    ReportLine("Cell in line " + IntStr(line) + " lies outside the image: skipped.");
  if (r.constraintSection) {
    ReportLine("");
    ReportLine("Constraints found in Model file:");
    ReportLine(kDashes);
    for (const BlockConstraint& c : r.constraints) {
      w.model.constraints.push_back(c);
      w.inModel.push_back(FormatBlockConstraint(c, w.twoMode, w.R, w.kR));
      // The last constraint read ends up as the selected line, the same as after adding one by
      // hand.
      w.inModelText = w.inModel.back();
      ReportLine(w.inModelText);
    }
    if (r.constraintsCut) ReportLine("Only the first 1000 constraints were read.");
    ReportLine(kDashes);
  }
  // Here the size was read but a later line failed: the cells, counts and constraints gathered so
  // far stay, and the changed choice tells the caller that the load was not complete.
  if (!r.errorLine.empty()) {
    ShowWarning("Error in line: " + EchoedLine(r.errorLine));
    w.choice = kUserDefined;
  }
}

// The open dialog of the model box; false (model box back to Structural Equivalence) when
// cancelled or when the file cannot be read.
bool ChooseModelFile(BlockmodelWindowState& w, std::string& text) {
  const std::string name = UI().ChooseOpenFile("Open", kModelFilter, ModelDir);
  if (name.empty()) return false;
  // The name and folder are stored before the file is read. After a failed read
  // OpenBlockmodelWindow replaces the name, but the folder stays, so the next dialog opens where
  // the user was looking.
  w.ModelName = name;
  ModelDir = Directory(name);
  std::string why;
  return ReadWhole(name, text, why) || WarnAndFail(why);
}

// Load mode 0 keeps the reopening from showing a file dialog. The start kind is passed on
// unchanged, so the grid and limits are worked out again for the new counts.
void Rerun(bool twoMode) {
  OpenBlockmodelWindow(twoMode, BlockmodelWindow(twoMode).randomStart, 0);
}

bool RunInFrame(const BlockmodelRunArgs& a, const BlockmodelModel& model) {
  return InCommandFrame([&] { return RunBlockmodel(a, model); },
                        "Not enough memory for blockmodeling.");
}

// The search reduction is left to the two run functions, which set it after this.
BlockmodelRunArgs ArgsOf(const BlockmodelWindowState& w) {
  BlockmodelRunArgs a;
  a.twoMode = w.twoMode;
  a.repetitions = w.repetitions;
  // A cluster count of 0 marks a run from the given partition. For a random start the 2-mode row
  // count comes from kR and the 1-mode count from RandomStartClusters; in 1-mode the columns are
  // the same clusters, so kC copies kR.
  a.kR = w.randomStart ? (w.twoMode ? w.kR : w.RandomStartClusters) : 0;
  a.kC = w.twoMode ? w.kC : a.kR;
  a.trace = w.trace;
  a.modelName = w.ModelName;
  return a;
}

}  // namespace

BlockmodelWindowState::BlockmodelWindowState(bool two) : twoMode(two), model(two) {
  // This must match a line of AvailableItems letter for letter, because BlockmodelAddConstraint
  // finds the chosen kind by comparing texts.
  availableText = "Vertex belongs to selected cluster";
}

BlockmodelWindowState& BlockmodelWindow(bool twoMode) { return twoMode ? Window2() : Window1(); }

// The states are overwritten in place, so a reference taken earlier from BlockmodelWindow stays
// valid and sees the fresh values.
void ResetBlockmodelWindows() {
  Window1() = BlockmodelWindowState(false);
  Window2() = BlockmodelWindowState(true);
}

// ---------------------------------------------------------------- captions and lists
std::string ClustersCaption(const BlockmodelWindowState& w) {
  return w.twoMode ? IntStr(w.RandomStartClusters) + " ROW clusters" : IntStr(w.RandomStartClusters) + " clusters";
}
std::string ColClustersCaption(const BlockmodelWindowState& w) { return IntStr(w.kC) + " COL clusters"; }
std::string RepetitionsCaption(const BlockmodelWindowState& w) {
  return IntStr(w.repetitions) + (w.twoMode ? " rep." : " repetitions");
}
std::string MinSizeCaption(const BlockmodelWindowState& w) {
  return "Min. dom/fun/reg size: " + IntStr(w.model.MinSize);
}

// The items follow the type numbers from 0 to LastType(), so a position in this list, the weights
// or the priorities is the type number that the double-click functions take.
std::vector<std::string> BlockTypeItems(const BlockmodelWindowState& w) {
  std::vector<std::string> items;
  for (int32_t t = 0; t <= w.model.LastType(); ++t)
    items.push_back(std::string(t <= 9 ? "  " : "") + IntStr(t) + "." + std::string(BlockTypeLongName(t)));
  return items;
}

std::vector<std::string> WeightItems(const BlockmodelWindowState& w) {
  std::vector<std::string> items;
  for (int32_t t = 0; t <= w.model.LastType(); ++t) {
    std::string s = RealStr(w.model.Weight[static_cast<size_t>(t)], 6, 3) + " " + std::string(BlockTypeLongName(t));
    // The density type also shows its densities. A 1-mode image has a diagonal with a density of
    // its own, shown first; a 2-mode image has none, so one number is enough.
    if (t == kBlockDen)
      s += w.twoMode ? " [" + RealStr(w.model.OutDensity, 0, 2) + "]"
                     : " [" + RealStr(w.model.DiaDensity, 0, 2) + " " + RealStr(w.model.OutDensity, 0, 2) + "]";
    items.push_back(s);
  }
  return items;
}

std::vector<std::string> PriorityItems(const BlockmodelWindowState& w) {
  std::vector<std::string> items;
  for (int32_t t = 0; t <= w.model.LastType(); ++t) {
    const int32_t p = w.model.Priority[static_cast<size_t>(t)];
    items.push_back((p < 10 ? "  " : "") + IntStr(p));
  }
  return items;
}

// The order is a contract: BlockmodelAddConstraint turns the position into the constraint kind and
// the dialog caption. In 2-mode both minimum sizes (4 and 5) come before both maximum sizes (6 and
// 7), so a reordering here must be made there too.
std::vector<std::string> AvailableItems(const BlockmodelWindowState& w) {
  std::vector<std::string> items = {"Vertex belongs to selected cluster", "Vertex does not belong to selected cluster",
                                    "Two vertices in the same cluster", "Two vertices in different clusters"};
  if (!w.twoMode) {
    items.push_back("Minimum size of selected cluster");
    items.push_back("Maximum size of selected cluster");
  } else {
    for (const char* s : {"Minimum size of selected ROW cluster", "Minimum size of selected COL cluster",
                          "Maximum size of selected ROW cluster", "Maximum size of selected COL cluster"})
      items.push_back(s);
  }
  return items;
}

std::string ImageCellText(const BlockmodelWindowState& w, int32_t r, int32_t c) {
  std::string s;
  // Bit t of the set allows block type t: a set of 5 has bits 0 and 2 and gives the short names of
  // types 0 and 2. A space follows each name, so a text that is not empty ends in one.
  const uint16_t set = w.model.Allowed(r, c);
  for (int32_t t = 0; t < kBlockTypeCount; ++t)
    if ((set >> t) & 1u) s += std::string(BlockTypeShortName(t)) + " ";
  return s;
}

// Cells are separated and framed by gaps of 2, one more gap than there are columns: 3 columns of
// width 100 give 4 * 2 + 300 = 308.
int32_t BlockmodelGridWidth(const BlockmodelWindowState& w) {
  return (w.gridCols + 1) * 2 + w.gridCols * w.columnWidth;
}
// The same sum with a fixed row height of 22: 3 rows give 8 + 66 = 74.
int32_t BlockmodelGridHeight(const BlockmodelWindowState& w) { return (w.gridRows + 1) * 2 + w.gridRows * 22; }

// ---------------------------------------------------------------- set-up
void OpenBlockmodelWindow(bool twoMode, bool randomStart, int loadMode, const std::string& fileName) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  const int32_t n = NetworkSize();
  if (twoMode) {
    // Row vertices are numbered 1 to R and column vertices follow from R + 1 to n, an order the
    // partition scan below and the constraint checks rely on.
    w.R = CurrentNetwork ? CurrentNetwork->dimen2 : 0;
    w.C = n - w.R;
  }
  // These parts start hidden. The User Defined case shows the grid, saving and constraints again,
  // and the cell editor waits for BlockmodelSelectCell.
  w.gridVisible = w.saveVisible = w.editorVisible = w.constraintsVisible = false;
  w.countsVisible = randomStart;
  w.optionsVisible = !CommandMemory().Checked("Simple1");
  w.visible = true;
  w.randomStart = randomStart;
  if (randomStart) {
    if (w.RandomStartClusters == 0) w.RandomStartClusters = w.clustersTag;
    if (twoMode) {
      w.kR = w.RandomStartClusters;
      if (w.kC == 0) w.kC = 2;
    }
  } else {
    // With a given partition the count is not the user's to choose. The last chosen one survives
    // in clustersTag.
    w.RandomStartClusters = 0;
    if (twoMode && CurrentPartition != nullptr) {
      const clu1* C = CurrentPartition;
      // Column clusters are numbered on from the row clusters, so the row maximum must be known
      // first: rows with values up to 3 and columns up to 5 give kR = 3 and kC = 5 - 3 = 2.
      w.kR = 0;
      for (int32_t v = 1; v <= w.R && static_cast<size_t>(v) < C->p.size(); ++v)
        w.kR = std::max(w.kR, C->p[static_cast<size_t>(v)]);
      w.kC = 0;
      for (int32_t v = w.R + 1; v <= n && static_cast<size_t>(v) < C->p.size(); ++v)
        w.kC = std::max(w.kC, C->p[static_cast<size_t>(v)] - w.kR);
    }
  }
  // The constraint lines survive under User Defined, which is what keeps them in view when Rerun
  // reopens the window or when a loaded file is shown as User Defined.
  if (w.choice != kUserDefined) {
    w.inModel.clear();
    w.inModelText.clear();
  }
  // For a model file this name holds the place until the file's own name replaces it.
  w.ModelName = kBlockmodelChoiceNames[w.choice == kLoadModelFile ? kUserDefined : w.choice];
  std::string text;
  bool load = false;
  if (w.choice == kLoadModelFile) {
    if (loadMode == 1) {
      load = ChooseModelFile(w, text);
    } else if (loadMode == 2) {
      w.ModelName = fileName;
      std::string why;
      load = ReadWhole(fileName, text, why) || WarnAndFail(why);
    }
    // This covers a cancelled dialog, a file that cannot be read, and load mode 0, where no file
    // was asked for. The choice must change before the switch, or ApplyModelFile would take the
    // empty text for an empty model.
    if (!load) {
      w.choice = kStructuralEquivalence;
      w.ModelName = kBlockmodelChoiceNames[kStructuralEquivalence];
    }
  }
  switch (w.choice) {
    case kStructuralEquivalence:
    case kRegularEquivalence:
      w.model.constraints.clear();
      // These two models fill the whole image and set no size of their own, so the cluster count
      // is limited by the capacity and the network alone.
      w.ModelSize1M = kImageCapacity;
      w.model.FillImage(w.choice == kStructuralEquivalence ? kStructuralSet : kRegularSet, 1);
      break;
    case kUserDefined: {
      w.ModelSize1M = kImageCapacity;
      // A 1-mode image is square, with as many rows as the random start has clusters or as the
      // partition's largest value. The clamp keeps it within the image's storage.
      const int32_t s = std::clamp(randomStart ? w.RandomStartClusters : PartitionMax(), 0, kImageCapacity);
      w.gridRows = twoMode ? w.kR : s;
      w.gridCols = twoMode ? w.kC : s;
      const int32_t sized = twoMode ? w.kC : s;
      // More columns get narrower cells: 5 columns are 100 wide, 8 are 80, 11 are 60, 16 are 40,
      // and from 17 on 30.
      w.columnWidth = sized < 6 ? 100 : sized < 9 ? 80 : sized < 12 ? 60 : sized < 17 ? 40 : 30;
      w.gridVisible = w.saveVisible = w.constraintsVisible = true;
      const std::vector<std::string> items = AvailableItems(w);
      if (std::find(items.begin(), items.end(), w.availableText) == items.end() && w.availableText.size() < 30)
        w.availableText = items.front();
      break;
    }
    case kLoadModelFile:
      ApplyModelFile(w, text);
      break;
    default: break;
  }
  if (!twoMode) {
    // The count may exceed neither the loaded image nor the network: a count of 100 with 12
    // vertices becomes 12. Without a network the bound is 1, not 0.
    w.RandomStartClusters = std::min({w.RandomStartClusters, w.ModelSize1M, std::max(n, 1)});
    // A random start needs two clusters to move vertices between, except where the network has
    // fewer than two vertices, which leaves 1.
    if (randomStart && w.RandomStartClusters < 2) w.RandomStartClusters = std::min(2, std::max(n, 1));
  }
}

// A model file takes two openings: the first reads it under the choice of a model file, the second
// shows the result as User Defined with its grid and constraints.
void BlockmodelChoiceChange(bool twoMode, int32_t choice) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  w.choice = std::clamp(choice, 0, 3);
  // Noted now because the opening changes w.choice itself, to User Defined after a bad line and to
  // Structural Equivalence when no file was read.
  const bool loading = w.choice == kLoadModelFile;
  LoadFailed() = false;
  OpenBlockmodelWindow(twoMode, w.randomStart, 1);
  // A file read only in part shows the cells it gave, and no word of success.
  if (loading && LoadFailed()) {
    w.choice = kUserDefined;
    OpenBlockmodelWindow(twoMode, w.randomStart, 0);
    return;
  }
  // The choice still stands here just after a complete load; a cancelled dialog has already turned
  // it into Structural Equivalence.
  if (w.choice != kLoadModelFile) return;
  // Copied because the second opening puts the name of the choice into ModelName, and the message
  // needs the file's.
  const std::string name = w.ModelName;
  w.choice = kUserDefined;
  // With the choice now User Defined the load mode has no effect, so no second dialog appears.
  OpenBlockmodelWindow(twoMode, w.randomStart, 1);
  ShowMessage(name + " successfully loaded.");
}

bool BlockmodelDropFile(bool twoMode, const std::string& fileName) {
  if (!FileNameAccepted(fileName)) return false;
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  // The last three characters are compared in upper case, so "net.mdl" and "NET.MDL" are both
  // taken.
  std::string upper = fileName.size() >= 3 ? fileName.substr(fileName.size() - 3) : fileName;
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  if (upper != "MDL") {
    return WarnAndFail(fileName +
                       " not accepted.\nFile extension not recognized as blockmodeling MDL file.");
  }
  ModelDir = Directory(fileName);
  std::string text, why;
  // This first read tests the file, so that a failure leaves the window as it is apart from the
  // choice and its name. The opening below reads the file again and applies it.
  if (!ReadWhole(fileName, text, why)) {
    ShowWarning(why);
    w.choice = kStructuralEquivalence;
    w.ModelName = kBlockmodelChoiceNames[kStructuralEquivalence];
    return false;
  }
  w.choice = kLoadModelFile;
  LoadFailed() = false;
  OpenBlockmodelWindow(twoMode, w.randomStart, 2, fileName);
  // Structural Equivalence at this point means that the second read failed and the opening fell
  // back; the warning has been shown.
  if (w.choice == kStructuralEquivalence) return false;
  w.choice = kUserDefined;
  OpenBlockmodelWindow(twoMode, w.randomStart, 0);
  // Loaded only when every line was read.
  if (LoadFailed()) return false;
  ShowMessage(fileName + " successfully loaded.");
  return true;
}

// ---------------------------------------------------------------- image, weights, options
void BlockmodelSelectCell(bool twoMode, int32_t row, int32_t col) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  // A cell outside the storage is ignored and the former selection stays. The two functions below
  // work on the selected cell and do nothing while its row or column is below 1.
  if (row < 1 || col < 1 || row > kImageCapacity || col > kImageCapacity) return;
  w.selRow = row;
  w.selCol = col;
  w.editorVisible = true;
}

void BlockmodelSetCellTypes(bool twoMode, uint16_t allowed) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  if (w.selRow < 1 || w.selCol < 1) return;
  w.model.ImageAllowed[BlockmodelModel::Cell(w.selRow, w.selCol)] = allowed;
}

bool BlockmodelPenaltyClick(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  if (w.selRow < 1 || w.selCol < 1) return false;
  // The dialog works on a copy that starts from the present penalty, so the model changes just
  // when the number is accepted.
  int32_t p = w.model.Penalty(w.selRow, w.selCol);
  if (!InputIntegerInRange("Input Penalty", "Number between 1 and 1000000", p,
                           {kLeastCellPenalty, kMostCellPenalty})) return false;
  w.model.ImagePenalty[BlockmodelModel::Cell(w.selRow, w.selCol)] = p;
  return true;
}

bool BlockmodelWeightDblClick(bool twoMode, int32_t type) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  if (type < 0 || type > w.model.LastType()) return false;
  double weight = w.model.Weight[static_cast<size_t>(type)];
  // Refusing the new weight does not end the call: for the density type the density questions
  // still follow. The result is true for a valid type whether or not a number changed.
  if (InputRealInRange("Weight", "New weight ", weight, {0.0, 999999.0}))
    w.model.Weight[static_cast<size_t>(type)] = weight;
  if (type == kBlockDen) {
    if (!twoMode) {
      InputRealInRange("Density", "Dia-density", w.model.DiaDensity, {0.00001, 1.0});
      InputRealInRange("Density", "Out-density", w.model.OutDensity, {0.00001, 1.0});
    } else {
      InputRealInRange("Density", "Density", w.model.OutDensity, {0.00001, 1.0});
    }
  }
  return true;
}

bool BlockmodelPriorityDblClick(bool twoMode, int32_t type) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  if (type < 0 || type > w.model.LastType()) return false;
  int32_t p = w.model.Priority[static_cast<size_t>(type)];
  const int32_t count = w.model.LastType() + 1;
  if (!InputIntegerInRange("Priority", "Number between 1 and " + IntStr(count), p, {1, count})) return false;
  w.model.SetPriority(type, p);
  // A 99 in the order means that the priorities do not make a proper sequence. The new priority is
  // kept all the same, so that the user can go on and change the others one by one.
  const std::vector<int32_t> order = w.model.Order();
  if (std::find(order.begin(), order.end(), 99) != order.end()) ShowMessage("Priorities are not OK!");
  return true;
}

void BlockmodelErrorTypeClick(bool twoMode, int32_t index) {
  // The list counts from 0 and ErrorType from 1: index 1 gives 2, and another index gives 1.
  BlockmodelWindow(twoMode).model.ErrorType = index == 1 ? 2 : 1;
}
void BlockmodelValuesClick(bool twoMode, int32_t index) {
  BlockmodelWindow(twoMode).model.ValuesMode = index == 1 ? 1 : 0;
}

bool BlockmodelMinSizeClick(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  // In 2-mode the larger mode sets the bound, as one size serves rows and columns: 5 rows and 12
  // columns allow up to 12. Without a network the range is still 1 to 1.
  const int32_t most = std::max(1, twoMode ? std::max(w.R, w.C) : NetworkSize());
  int32_t m = w.model.MinSize;
  if (!InputIntegerInRange("Min. dom/fun/reg size", "Input number between 1 and " + IntStr(most), m, {1, most}))
    return false;
  w.model.MinSize = m;
  return true;
}

bool BlockmodelRepetitionsClick(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  int32_t r = w.repetitions;
  if (!InputInteger(twoMode ? "Repetitions " : "Repetitions", "Input number of repetitions", r)) return false;
  w.repetitions = r;
  return true;
}

bool BlockmodelClustersClick(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  // The smallest limit wins: a loaded 1-mode image of 5 clusters on a network of 40 vertices
  // allows 2 to 5.
  const int32_t most = twoMode ? std::min(kImageCapacity, w.R)
                               : std::min({w.ModelSize1M, kImageCapacity, NetworkSize()});
  int32_t k = w.RandomStartClusters;
  if (!InputIntegerInRange(twoMode ? "Number of ROW clusters" : "Number of clusters",
                           "Number between 2 and " + IntStr(most), k, {2, most}))
    return false;
  // The tag must follow, or a switch to a given partition and back would bring the old count back.
  // The window is then reopened to resize the grid.
  w.RandomStartClusters = w.clustersTag = k;
  if (twoMode) w.kR = k;
  Rerun(twoMode);
  return true;
}

bool BlockmodelColClustersClick(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  if (!twoMode) return false;
  const int32_t most = std::min(kImageCapacity, w.C);
  int32_t k = w.kC;
  if (!InputIntegerInRange("Number of COL clusters", "Number between 2 and " + IntStr(most), k, {2, most}))
    return false;
  w.kC = k;
  Rerun(twoMode);
  return true;
}

// ---------------------------------------------------------------- runs and files
bool BlockmodelRunStandard(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  // -1 lies outside the 0 to 100 that the fast run accepts, which tells a standard run from a fast
  // run with no reduction.
  w.SearchReduction = -1;
  BlockmodelRunArgs a = ArgsOf(w);
  a.searchReduction = -1;
  return RunInFrame(a, w.model);
}

bool BlockmodelRunFast(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  // A run from the given partition needs one of the network's size before anything is asked.
  if (!w.randomStart && (CurrentNetwork == nullptr || CurrentPartition == nullptr ||
                         CurrentPartition->dimen != CurrentNetwork->dimen)) {
    return WarnAndFail("Network and Partition of equal size needed!");
  }
  int32_t reduction = w.fastTag;
  if (!InputIntegerInRange("Input Search Reduction Factor",
                           "Input integer in range [0..100]\n0-No reduction; 100-Maximum reduction", reduction,
                           {0, 100}))
    return false;
  w.SearchReduction = reduction;
  BlockmodelRunArgs a = ArgsOf(w);
  a.searchReduction = reduction;
  const bool ok = RunInFrame(a, w.model);
  // The factor is offered again at the next fast run, whether or not this run succeeded.
  w.fastTag = reduction;
  return ok;
}

bool SaveBlockmodelFile(bool twoMode, const std::string& chosen) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  std::string name = chosen;
  // A dot four places from the end counts as an extension: "a.net" stays as it is, "model" becomes
  // "model.mdl", and the short "a.b" becomes "a.b.mdl".
  if (name.size() < 4 || name[name.size() - 4] != '.') name += ".mdl";
  ModelDir = Directory(name);
  // The saved size is the grid's, or 2 when no grid has been laid out yet. A 1-mode image is
  // square, so its columns follow the rows.
  const int32_t kR = w.gridRows > 0 ? std::min(w.gridRows, kImageCapacity) : 2;
  const int32_t kC = twoMode ? (w.gridCols > 0 ? std::min(w.gridCols, kImageCapacity) : 2) : kR;
  TextFileWriter out;
  WriteResult written = out.open(name, WriteEncoding::Utf8);
  if (written) {
    out.write(BlockmodelFileText(w.model, kR, kC));
    // The result of closing replaces that of opening, so a failure that shows up while the text is
    // written out is reported too.
    written = out.close();
  }
  if (written) return true;
  return WarnAndFail(CountNotWritten(WithReason("File not written!", written), written));
}

bool BlockmodelSaveModel(bool twoMode) {
  const std::string name = UI().ChooseSaveFile("Save", kModelFilter, ModelDir, "");
  return !name.empty() && SaveBlockmodelFile(twoMode, name);
}

// ---------------------------------------------------------------- constraints
namespace {

struct ConstraintDialog {
  int32_t kind;
  const char* caption;
  std::vector<std::string> prompts;
};

}  // namespace

// Asks for one constraint of the kind selected in the available list and repeats the question
// until the input is valid or cancelled. The model is changed at the very end, in both parallel
// lists at once.
bool BlockmodelAddConstraint(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  const std::vector<std::string> items = AvailableItems(w);
  const auto at = std::find(items.begin(), items.end(), w.availableText);
  if (w.availableText.empty() || at == items.end()) {
    w.inModelText = w.inModel.empty() ? "" : w.inModel.back();
    return false;
  }
  if (w.model.constraints.size() >= static_cast<size_t>(kMaxBlockConstraints)) {
    return WarnAndFail("No more than 1000 constraints.");
  }
  const int item = static_cast<int>(at - items.begin());
  const std::vector<std::string> one = {"Vertex", "Cluster", "Penalty"};
  const std::vector<std::string> pair = {"First Vertex", "Second Vertex", "Penalty"};
  static const char* const kCaptions1[] = {"Vertex in Selected Cluster", "Vertex not in Cluster",
                                           "Two Vertices in the same Cluster", "Two Vertices in different Clusters",
                                           "Minimum Size of Selected Cluster", "Maximum Size of Selected Cluster"};
  static const char* const kCaptions2[] = {"Vertex in Selected Cluster", "Vertex not in Cluster",
                                           "Two Vertices in the same Cluster", "Two Vertices in different Clusters",
                                           "Minimum Size of Row Cluster", "Minimum Size of Col Cluster",
                                           "Maximum Size of Row Cluster", "Maximum Size of Col Cluster"};
  const int32_t n = NetworkSize();
  const int32_t R = w.R, C = n - w.R;
  // Kinds 1 to 4 are the first four items in both modes. A 1-mode window goes on with 5 for a
  // minimum and 6 for a maximum size; a 2-mode window has two items for each, so items 4 and 5
  // give kind 5 and items 6 and 7 give kind 6.
  const int32_t kind = item < 4 ? item + 1 : twoMode ? (item < 6 ? 5 : 6) : item + 1;
  const bool colCluster = twoMode && (item == 5 || item == 7);
  const bool minimum = kind == 5;
  std::vector<std::string> prompts = kind <= 2 ? one : kind <= 4 ? pair : std::vector<std::string>();
  if (kind >= 5) {
    const std::string cl = !twoMode ? "Cluster" : colCluster ? "Col Cluster" : "Row Cluster";
    prompts = {cl, minimum ? "Minimum Number of Vertices" : "Maximum Number of Vertices", "Penalty"};
  }
  // The 1-mode cluster bound: the random-start clusters, or the grid of a given partition.
  const int32_t c1 = w.randomStart ? w.RandomStartClusters : w.gridRows;
  // Declared outside the loop, so after a warning the dialog comes back with what the user typed
  // and not with the defaults.
  std::vector<std::string> values = {"1", "1", "100"};
  for (;;) {
    if (!InputQuery1(twoMode ? kCaptions2[item] : kCaptions1[item], prompts, values)) return false;
    int32_t a = 0, b = 0, p = 0;
    std::string warning;
    if (kind <= 2) {
      const bool aOk = IntegerBetween(values[0], 1, n, a);
      if (!aOk)
        warning = twoMode ? "Input Vertex [1.." + IntStr(R) + "] or [" + IntStr(R + 1) + ".." + IntStr(n) + "]."
                          : "Input Vertex [1.." + IntStr(n) + "].";
      // In 2-mode the vertex decides which clusters are offered: with R = 5, vertex 3 is checked
      // against kR and vertex 7 against kC. A bad vertex leaves its warning set, and the cluster
      // is then not checked.
      const int32_t bound = !twoMode ? c1 : a <= R ? w.kR : w.kC;
      if (warning.empty() && !IntegerBetween(values[1], 1, bound, b))
        warning = "Input Cluster [1.." + IntStr(bound) + "].";
    } else if (kind <= 4) {
      if (!IntegerBetween(values[0], 1, n, a)) warning = "Input First Vertex [1.." + IntStr(n) + "].";
      else if (!twoMode && !IntegerBetween(values[1], 1, n, b)) warning = "Input Second Vertex [1.." + IntStr(n) + "].";
      else if (twoMode && (!IntegerBetween(values[1], 1, n, b) || ((a <= R) != (b <= R))))
        warning = "Two Vertices from the Same Mode Must be Selected.";
    } else {
      const int32_t kBound = !twoMode ? c1 : colCluster ? w.kC : w.kR;
      const int32_t sizeBound = !twoMode ? n : colCluster ? C : R;
      const std::string which = !twoMode ? "Cluster" : colCluster ? "Col Cluster" : "Row Cluster";
      if (!IntegerBetween(values[0], 1, kBound, a)) warning = "Input " + which + " [1.." + IntStr(kBound) + "].";
      else if (!IntegerBetween(values[1], 1, sizeBound, b))
        warning = std::string("Input ") + (minimum ? "Minimum" : "Maximum") + " Number of Vertices [1.." +
                  IntStr(sizeBound) + "].";
    }
    // The penalty is read just when nothing else failed, so the first mistake is the one shown. A
    // penalty of 0 is accepted.
    if (warning.empty() && !IntegerBetween(values[2], 0, 2147483647, p)) warning = "Input Penalty (>=0).";
    if (!warning.empty()) {
      ShowWarning(warning);
      continue;
    }
    BlockConstraint c{kind, p, a, b};
    // A size constraint stores the size first and the cluster second, the reverse of the dialog. A
    // column cluster is numbered on after the row clusters: with kR = 3, column cluster 2 is
    // stored as 5.
    if (kind >= 5) c = {kind, p, b, colCluster ? w.kR + a : a};
    w.model.constraints.push_back(c);
    w.inModel.push_back(FormatBlockConstraint(c, twoMode, R, w.kR));
    w.inModelText = w.inModel.back();
    return true;
  }
}

bool BlockmodelRemoveConstraint(bool twoMode) {
  BlockmodelWindowState& w = BlockmodelWindow(twoMode);
  if (w.inModel.empty() || w.inModelText.empty()) return false;
  const auto at = std::find(w.inModel.begin(), w.inModel.end(), w.inModelText);
  if (at == w.inModel.end()) return false;
  // Taken before the line is erased, since erasing makes the iterator unusable and the same
  // position is needed for the constraint. Of several equal lines the first is the one removed.
  const size_t i = static_cast<size_t>(at - w.inModel.begin());
  // The question leaves out the first 8 characters of the shown line.
  const std::string shown = w.inModelText.size() > 8 ? w.inModelText.substr(8, 200) : "";
  if (!AskYesNo("Remove constraint\r" + shown)) return false;
  w.inModel.erase(at);
  if (i < w.model.constraints.size()) w.model.constraints.erase(w.model.constraints.begin() + static_cast<long>(i));
  // The selection passes to the line that moved up into the gap and is empty after the last line
  // went, so repeated removal works down the list.
  w.inModelText = i < w.inModel.size() ? w.inModel[i] : "";
  return true;
}

}  // namespace omrex
