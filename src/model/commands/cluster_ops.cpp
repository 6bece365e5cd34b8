/*
 * Makes clusters from a range, a random draw, a partition, a hierarchy or a vector, and keeps the
 * cluster window's model in step with the current cluster. A cluster is a ring of vertex numbers
 * with a separately kept count, dimen, and a label that repeats the count, so code that changes
 * the ring must update all three. The makers test their input before they open the report block,
 * because an early return after that point would leave the block open and a half-made cluster in
 * the list. The editor works on CurrentCluster directly and recognises by its caption which
 * cluster it shows.
 */
#include "model/commands/cluster_ops.h"

#include <algorithm>
#include <charconv>

#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/commands/object_commands.h"
#include "model/core/hierarchy_walks.h"
#include "model/commands/vector_logs.h"
#include "model/core/intervals.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/session/fill_progress.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/window_listing.h"
#include "model/session/selectors.h"
#include "model/core/sorting.h"
#include "model/core/random.h"
#include "model/core/stacks.h"
#include "model/text/text_routines.h"
#include "model/core/state_resets.h"

namespace omrex {

namespace {

// This row stands after the members, so its index from 0 equals dimen; ClusterEditorDoubleClick
// tells it apart by position, not by text.
const char* const kAddItem = "  Add new vertex";

// A real for a log line: the label's form when it reads back to the same value, else the
// shortest fixed-point text that does.
std::string LogReal(double x) {
  std::string text = FormatReal(0, 4, 8, x, EpsilonE4);
  if (ValDouble(text) == x) return text;
  // Fixed notation of the largest double has 309 digits before the point, and the tiniest values
  // need fewer than 350 characters, so 400 is enough. Should the conversion fail, the label's form
  // is returned.
  char buf[400];
  auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
  if (r.ec != std::errc()) return text;
  return std::string(buf, r.ptr);
}

// " - " + label of v when v is a vertex of CurrentNetwork.
std::string VertexLabelSuffix(int32_t v) {
  const net1* N = CurrentNetwork;
  // A cluster is not tied to a network, so its vertices may lie outside the current one. The range
  // is tested before the cast and the indexing, as a negative number would turn into a huge index.
  if (!N || N->dimen < 1 || v < 1 || v > N->dimen) return {};
  if (static_cast<size_t>(v) >= N->vd.size() || !N->vd[v]) return {};
  return " - " + N->vd[v]->id;
}

std::string EditorItem(int32_t i, int32_t v) {
  // The layout is read back: the delete branch of the editor takes the vertex from position 11, 10
  // characters long, which fits two numbers of width 10 with a point between them. A change of
  // width or separator must be made there too.
  return IntStrW(i, NumberWidth) + "." + IntStrW(v, NumberWidth) + VertexLabelSuffix(v);
}

}  // namespace

// ---------------------------------------------------------------- commands

void EmptyCluster() {
  BeginReport("Creating Empty Cluster");
  skupina* s = NewCluster(ClusterList, CurrentCluster);
  s->vsebina = ObjectLabel(s->oznaka_tabele, "Empty Cluster", 0);
  WriteSessionLog(
      ClusterOfSizeLog{std::string(ClusterOfSizeLog::kEmptyKeyword), s->oznaka_tabele, "0"}
          .Format());
  EndReport();
}

bool CompleteCluster(int32_t n) {
  // Zero is accepted: the loop below then adds nothing and the cluster is complete but empty.
  if (n < 0 || n > MissingValue - 2) return WarnAndFail("Wrong dimension of cluster: " + IntStr(n));
  BeginReport("Creating Complete Cluster");
  skupina* s = NewCluster(ClusterList, CurrentCluster);
  for (int32_t v = 1; v <= n; ++v) AppendMember(s->k, v);
  s->dimen = n;
  s->vsebina = ObjectLabel(s->oznaka_tabele, "Complete Cluster", n);
  WriteSessionLog(
      ClusterOfSizeLog{std::string(ClusterOfSizeLog::kCompleteKeyword), s->oznaka_tabele, IntStr(n)}
          .Format());
  EndReport();
  return true;
}

bool RandomCluster(RandomClusterSize size) {
  const int32_t n = size.maximum, k = size.count;
  if (n > MissingValue - 2 || k < 1 || k > n) {
    return WarnAndFail("Number of random vertices must be between 1 and " + IntStr(n) + "!");
  }
  // The random order of all n vertices, and a member record of each of the k drawn.
  if (!CheckVerticesFitInMemory(n, sizeof(int32_t)) ||
      !CheckVerticesFitInMemory(k, sizeof(int32_t) + sizeof(stacktype) * 2))
    return false;
  BeginReport("Creating Random Cluster");
  skupina* s = NewCluster(ClusterList, CurrentCluster);
  std::vector<int32_t> order;
  Randomize();
  RandomPermutation(order, n, FillProgressLines());
  // The permutation starts at index 1, hence the shifted bounds, and only the drawn part is
  // sorted. For n = 5, k = 3 and the order 4 1 5 2 3, the members become 1 4 5.
  std::sort(order.begin() + 1, order.begin() + 1 + k);
  for (int32_t i = 1; i <= k; ++i) AppendMember(s->k, order[i]);
  s->dimen = k;
  s->vsebina = ObjectLabel(s->oznaka_tabele, "Random Cluster [" + IntStr(n) + "]", k);
  WriteSessionLog(RandomClusterLog{s->oznaka_tabele, IntStr(n), k}.Format());
  EndReport();
  return true;
}

bool ClusterFromPartition(kazsku& current, kazclu C, const std::string& listText) {
  // Classes are stored from index 1, so a partition of n vertices needs n + 1 entries. A missing
  // or short partition fails without a warning.
  if (!C || C->dimen < 0 || C->p.size() < static_cast<size_t>(C->dimen) + 1) return false;
  const IntervalList list(listText);
  BeginReport("Making Cluster");
  skupina* s = NewCluster(ClusterList, current);
  int32_t size = 0;
  for (int32_t i = 1; i <= C->dimen; ++i)
    if (list.Contains(C->p[i])) {
      AppendMember(s->k, i);
      ++size;
    }
  s->dimen = size;
  s->vsebina = ObjectLabel(s->oznaka_tabele,
                           "From Partition C" + IntStr(C->oznaka_tabele) + " " + listText, size);
  WriteSessionLog(SelectedClassesLog{'S', std::string(SelectedClassesLog::kClusterKeyword),
                                     s->oznaka_tabele, C->oznaka_tabele, listText, size}
                      .Format());
  EndReport();
  return true;
}

bool AskClusterFromPartition(kazsku& current, const std::string& defaultText) {
  // Works on a copy, so the caller's suggestion stays unchanged whatever is typed or cancelled.
  std::string text = defaultText;
  if (!AskClusterList("Select clusters", "Example: 1-3,6,10-15", text)) return false;
  return ClusterFromPartition(current, CurrentPartition, "[" + text + "]");
}

bool ClusterFromHierarchy(const std::string& name) {
  hier* H = CurrentHierarchy;
  kaza start = nullptr;
  if (H) FindHierNodeByName(H->k, start, name);
  // One test covers both a missing hierarchy and an unknown name, since start is null in either
  // case. Past this line H is known to be set.
  if (!start) return WarnAndFail("Cluster " + name + " not found!");
  BeginReport("Extracting Cluster from Hierarchy");
  skupina* s = NewCluster(ClusterList, CurrentCluster);
  int32_t size = 0;
  auto takes = [](const vozel* x) { return x->tip == 0 || x->tip == 3; };
  WalkHierarchy(
      start,
      [&](kaza x, int32_t) {
        // The start node is exempt from this test, so its children are visited even when its own
        // type is not taken; a refused node below it is cut off here.
        if (x != start && !takes(x)) return false;
        // The type is tested again because the start node may get here without having passed it.
        if (takes(x))
          ForEachMember(x->cluster, [&](int32_t v) {
            AppendMember(s->k, v);
            // Counts records and not different vertices: a node with 4 and 7 and a child with 7
            // give the members 4 7 7 and the size 3.
            ++size;
          });
        return true;
      },
      [](kaza, int32_t) {});
  s->dimen = size;
  s->vsebina = ObjectLabel(s->oznaka_tabele,
                           "From hierarchy " + IntStr(H->oznaka_tabele) + " [" + name + "]", size);
  WriteSessionLog(HierarchyClusterLog{s->oznaka_tabele, H->oznaka_tabele, name, size}.Format());
  EndReport();
  return true;
}

bool ClusterFromVector(VectorSide side, double x) {
  const vec* V = CurrentVector;
  if (!V || V->dimen < 0 || V->p.size() < static_cast<size_t>(V->dimen) + 1) return false;
  const bool lower = side == VectorSide::Lower;
  BeginReport("Making Cluster from Vector");
  skupina* s = NewCluster(ClusterList, CurrentCluster);
  int32_t size = 0;
  for (int32_t i = 1; i <= V->dimen; ++i)
    if (lower ? V->p[i] < x : V->p[i] > x) {
      AppendMember(s->k, i);
      ++size;
    }
  s->dimen = size;
  s->vsebina = ObjectLabel(s->oznaka_tabele,
                           "From Vector V" + IntStr(V->oznaka_tabele) + " [" + (lower ? "<" : ">") +
                               FormatReal(0, 4, 8, x, EpsilonE4) + "]",
                           size);
  WriteSessionLog(
      VectorClusterLog{lower, s->oznaka_tabele, V->oznaka_tabele, LogReal(x), size}.Format());
  EndReport();
  return true;
}

// ---------------------------------------------------------------- cluster window

ClusterWindowModel& ClusterWindow() {
  // Created on first use, so the model exists even when another static object asks for it during
  // program start.
  static ClusterWindowModel w;
  return w;
}

void ResetClusterWindow() { ClusterWindow() = ClusterWindowModel(); }
namespace {
const StateReset kClusterWindowReset(ResetClusterWindow);
}  // namespace

void ListClusterVertices(const stacktype* members, const std::string& title) {
  ClusterWindowModel& w = ClusterWindow();
  w.memo.clear();
  w.fileMenuVisible = true;
  w.redisplayVisible = false;
  w.listBoxVisible = false;
  w.caption = "Viewing Cluster   ---    " + title;
  w.visible = true;
  // The window is already set up at this point, so an empty cluster shows an empty listing instead
  // of the previous one.
  if (!members) return;
  int32_t i = 0;
  // The pointer given is the last node of the ring, so its successor is the first member.
  const stacktype* p = members->nasl;
  while (true) {
    ++i;
    // A refusal keeps the 1000 or 10000 lines already listed and skips the automatic report.
    if ((i == 1001 || i == 10001) && !AskYesNo("Still want to continue?")) return;
    w.memo.push_back(IntStrW(i, NumberWidth) + ". " + IntStrW(p->id, NumberWidth) +
                     VertexLabelSuffix(p->id));
    // The end is tested after the line is added; a test at the top would stop a ring of one member
    // before it was listed.
    if (p == members) break;
    p = p->nasl;
  }
  if (Options().AutoReport) ClusterWindowToReport();
}

void ViewCluster(kazsku cluster) {
  if (cluster) ListClusterVertices(cluster->k, cluster->vsebina);
}

void FillClusterEditor() {
  ClusterWindowModel& w = ClusterWindow();
  const skupina* s = CurrentCluster;
  if (!s) {
    w.visible = false;
    return;
  }
  // The limit is tested before the rows are touched; a refused cluster hides the window.
  if (s->dimen > 10000) {
    ShowMessage("Does not work (too slow) for dimensions larger than 10000.");
    w.visible = false;
    return;
  }
  w.caption = "Editing Cluster: " + s->vsebina;
  w.fileMenuVisible = false;
  w.redisplayVisible = true;
  w.memo.clear();
  w.listBoxVisible = true;
  w.visible = true;
  w.items.clear();
  int32_t i = 0;
  // Row i - 1 holds member i in ring order, which lets the editor turn a row index into a member
  // number.
  ForEachMember(s->k, [&](int32_t v) { w.items.push_back(EditorItem(++i, v)); });
  w.items.push_back(kAddItem);
  w.itemIndex = -1;
}

void ClusterEditorDoubleClick(int index) {
  ClusterWindowModel& w = ClusterWindow();
  skupina* s = CurrentCluster;
  if (!s || !w.listBoxVisible || index < 0 || index >= static_cast<int>(w.items.size())) return;
  // Copied before the label changes, as the selector's row can only be found by its old text.
  const std::string oldLabel = s->vsebina;
  // With 3 members the rows 0 to 2 are members and row 3 adds: 3 + 1 > 3.
  if (index + 1 > s->dimen) {
    int32_t v = 0;
    // Cancelling, a number below 1 or a vertex already present stops this chain before the count,
    // the rows or the log change.
    if (InputInteger("Adding new vertex", "Input vertex number", v) && v > 0 &&
        IntRingAddUnique(s->k, v)) {
      // The count is raised first because the new row shows it as its number. That row replaces
      // the adding row, which is then appended again.
      ++s->dimen;
      w.items[index] = EditorItem(s->dimen, v);
      w.items.push_back(kAddItem);
      w.itemIndex = s->dimen - 1;
      WriteSessionLog(
          ClusterMemberLog{std::string(ClusterMemberLog::kAddKeyword), s->oznaka_tabele, v}
              .Format());
    }
  } else {
    const std::string& item = w.items[index];
    const int32_t v = item.size() > 11 ? ValInt(std::string_view(item).substr(11, 10)) : 0;
    if (AskYesNo("Delete vertex " + IntStr(v) + "?")) {
      w.items.erase(w.items.begin() + index);
      // dimen still holds the old size here. Deleting row 1 of 4 members leaves members in rows 0
      // to 2, so rows 1 and 2 are renumbered to 2 and 3, and the adding row is not touched.
      for (int32_t k = index; k <= s->dimen - 2 && k < static_cast<int32_t>(w.items.size()); ++k) {
        std::string rest = w.items[k].size() > 11 ? w.items[k].substr(11) : std::string();
        w.items[k] = IntStrW(k + 1, NumberWidth) + "." + rest;
      }
      w.itemIndex = index;
      IntRingDelete(s->k, v);
      --s->dimen;
      WriteSessionLog(
          ClusterMemberLog{std::string(ClusterMemberLog::kDeleteKeyword), s->oznaka_tabele, v}
              .Format());
    }
  }
  const size_t open = s->vsebina.rfind('(');
  if (open != std::string::npos) s->vsebina = s->vsebina.substr(0, open + 1) + IntStr(s->dimen) + ")";
  SelectorModel& box = MainSelectors().Cluster;
  // Labels can repeat, so the search stops at the first match and renames a single row.
  for (std::string& item : box.items)
    if (item == oldLabel) {
      item = s->vsebina;
      break;
    }
  box.text = s->vsebina;
  SelectRowShowing(box, RowInList(ClusterList, s));
  UI().RefreshSelector(ObjectKind::Cluster);
  // Must follow the relabelling: with the old caption ClusterWindowActivate would take this for
  // another cluster and refill the editor, losing the selected row.
  w.caption = "Editing Cluster: " + s->vsebina;
}

void ClusterWindowActivate() {
  const ClusterWindowModel& w = ClusterWindow();
  if (!w.listBoxVisible || !w.visible) return;
  // The caption contains the label with its number and size, so a cluster that was relabelled or
  // resized elsewhere also causes a refill.
  if (!CurrentCluster || w.caption != "Editing Cluster: " + CurrentCluster->vsebina)
    FillClusterEditor();
}

bool ClusterWindowToReport() { return ClusterWindowSaveAs(""); }

bool ClusterWindowSaveAs(const std::string& fileName) {
  return SaveWindowListing(ClusterWindowName, ClusterWindow(), fileName);
}

}  // namespace omrex
