/*
 * Edits the node trees of hierarchies, keeps the row model behind the hierarchy window, and
 * converts between hierarchies and partitions or permutations. The window rows hold plain node
 * pointers, so the row handlers go through RowNode, which confirms that the node is still in the
 * tree. BuildRows writes each node's row number into vrstica, and reordering siblings makes those
 * numbers stale until the rows are built again. The conversions read a current object, add a new
 * object to its list and write a session log line. The replay functions change nodes by name,
 * without using the window rows.
 */
#include "model/commands/hierarchy.h"

#include <algorithm>
#include <new>
#include <unordered_set>

#include "model/commands/cluster_ops.h"
#include "model/commands/object_commands.h"
#include "model/commands/partition_logs.h"
#include "model/core/program_state.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "model/core/state_resets.h"

namespace omrex {

namespace {

const char* const kNoMemory = "Not enough memory!";

void EnsureLength(std::vector<int32_t>& a, int32_t n) {
  // Vertices are numbered from 1 and entry 0 is spare, hence n + 1 entries. The vector never
  // shrinks, and entries it already had keep their values.
  if (a.size() < static_cast<size_t>(n) + 1) a.resize(static_cast<size_t>(n) + 1, 0);
}

// Exchanges two adjacent siblings a and b (b = a->desno); the parent's links follow.
void SwapWithNextSibling(kaza a) {
  // The neighbours are all read before any link changes. Swapping 2 in the children 1 2 3 4 gives
  // 1 3 2 4. The parent's naprej changes only when a was the first child, and its lastChild only
  // when b was the last.
  kaza b = a->desno;
  kaza parent = a->nazaj;
  kaza before = a->levo;
  kaza after = b->desno;
  if (before)
    before->desno = b;
  else if (parent)
    parent->naprej = b;
  b->levo = before;
  b->desno = a;
  a->levo = b;
  a->desno = after;
  if (after)
    after->levo = a;
  else if (parent)
    parent->lastChild = a;
}

// The node of a row, when the row still shows a node of the hierarchy: the node is looked
// up in the tree by address before it is used, so rows left over from a disposed hierarchy
// are never followed. Linear in the number of nodes.
kaza RowNode(int32_t row) {
  HierarchyWindowModel& w = HierarchyWindow();
  if (!HierarchyRowsValid() || row < 0 || row >= static_cast<int32_t>(w.rows.size())) return nullptr;
  const vozel* wanted = w.rows[row].node;
  bool found = false;
  WalkHierarchy(
      w.shown->k,
      [&](kaza x, int32_t) {
        if (x == wanted) found = true;
        // Once the node is found, the walk descends into no further subtree.
        return !found;
      },
      [](kaza, int32_t) {});
  // wanted may point to freed memory, so it is read only after the walk has met that address in
  // the tree.
  return found && wanted->vrstica == row ? w.rows[row].node : nullptr;
}

// The rows of the tree of H in display order, with every node's vrstica set to its row.
void BuildRows(HierarchyWindowModel& w, hier* H) {
  w.rows.clear();
  w.childStart.clear();
  w.childRows.clear();
  w.shown = H;
  w.shownNumber = H->oznaka_tabele;
  std::vector<int32_t> path;        // rows of the nodes on the path to the current node
  std::vector<int32_t> childCount;  // children met so far, per row
  WalkHierarchy(
      H->k,
      [&](kaza x, int32_t depth) {
        const auto row = static_cast<int32_t>(w.rows.size());
        // The walk counts the root as depth 1, so cutting the path to depth - 1 entries leaves
        // just the ancestors, with the parent last. Say rows 0, 1, 2 are the root, its child and
        // its grandchild. A second child then comes at depth 2: the path is cut to {0}, and the
        // node gets row 3, parent 0 and index 1.
        path.resize(static_cast<size_t>(depth - 1));
        const int32_t parent = path.empty() ? -1 : path.back();
        const int32_t index = parent >= 0 ? childCount[parent]++ : 0;
        w.rows.push_back({x, depth - 1, parent, index});
        childCount.push_back(0);
        path.push_back(row);
        x->vrstica = row;
        return true;
      },
      NoLeave);
  const size_t n = w.rows.size();
  // childStart holds running sums of the child counts: counts 2, 1, 0, 0 give 0, 2, 3, 3, 3. Every
  // row but the root is someone's child, so childRows has n - 1 entries. For the tree of the
  // example above it becomes 1, 3, 2.
  w.childStart.assign(n + 1, 0);
  for (size_t r = 0; r < n; ++r) w.childStart[r + 1] = w.childStart[r] + childCount[r];
  w.childRows.assign(n > 0 ? n - 1 : 0, 0);
  for (size_t r = 1; r < n; ++r) {
    const HierTreeRow& row = w.rows[r];
    w.childRows[w.childStart[row.parent] + row.index] = static_cast<int32_t>(r);
  }
}

}  // namespace

// ---------------------------------------------------------------- node texts

std::string HierNodeText(const vozel* x) {
  static const char* const kTypeText[] = {"", " (Close)", " (Cut)", " (Border)"};
  // A larger type would index past the end of kTypeText.
  if (x->tip > 3) return IntStr(x->num);
  return x->imepov + " " + x->ime + " (" + IntStr(x->num) + ")" + kTypeText[x->tip];
}

std::string LogNodeName(const std::string& name) {
  std::string out;
  // EntityEscape runs first, so it never sees the references added here for the comma and the
  // bracket.
  for (char c : EntityEscape(name)) {
    if (c == ',')
      out += "&#44;";
    else if (c == ']')
      out += "&#93;";
    else
      out += c;
  }
  return out;
}

// ---------------------------------------------------------------- node operations

bool ReplayChangeType(kazhi H, const std::string& name, uint8_t type) {
  if (!H) return false;
  // The name arrives in its log-line form. The search needs the decoded text, and LogNodeName
  // escapes it again for the new log line.
  const std::string decoded = EntityUnescape(name);
  kaza x = nullptr;
  FindHierNodeByName(H->k, x, decoded);
  if (!x) return WarnAndFail("Node " + decoded + " not found!");
  x->tip = type;
  WriteSessionLog(NodeEditLog{"CHTYPE", H->oznaka_tabele, LogNodeName(decoded), IntStr(type), H->dimen}.Format());
  return true;
}

bool ReplayChangeName(kazhi H, const std::string& oldName, const std::string& newName) {
  if (!H) return false;
  const std::string oldDecoded = EntityUnescape(oldName);
  const std::string newDecoded = EntityUnescape(newName);
  kaza x = nullptr;
  FindHierNodeByName(H->k, x, oldDecoded);
  if (!x) return WarnAndFail("Node " + oldDecoded + " not found!");
  // From here on the node no longer holds its old name, so the log line takes it from oldDecoded.
  x->ime = newDecoded;
  WriteSessionLog(NodeEditLog{std::string(NodeEditLog::kNameKeyword), H->oznaka_tabele,
                              LogNodeName(oldDecoded), LogNodeName(newDecoded), H->dimen}
                      .Format());
  return true;
}

// Neither push renumbers vrstica or touches the window rows, so a caller that shows the tree must
// rebuild it, as PushAndRebuild does.
bool PushHierNodeUp(kaza x) {
  if (!x || !x->levo) return false;
  // Moving x up is the same exchange started from its previous sibling.
  SwapWithNextSibling(x->levo);
  return true;
}

bool PushHierNodeDown(kaza x) {
  if (!x || !x->desno) return false;
  SwapWithNextSibling(x);
  return true;
}

// ---------------------------------------------------------------- hierarchy window

HierarchyWindowModel& HierarchyWindow() {
  static HierarchyWindowModel w;
  return w;
}

void ResetHierarchyWindow() { HierarchyWindow() = HierarchyWindowModel(); }
namespace {
const StateReset kHierarchyWindowReset(ResetHierarchyWindow);
}  // namespace

bool HierarchyRowsValid() {
  const HierarchyWindowModel& w = HierarchyWindow();
  // The order of the tests matters: shown is dereferenced only after its address was found in the
  // list. The number then tells it from a newer hierarchy placed at the same address, and the last
  // test requires the first row to be the present root.
  return w.shown && ListContains(HierarchyList, w.shown) &&
         w.shown->oznaka_tabele == w.shownNumber && !w.rows.empty() &&
         w.rows[0].node == w.shown->k;
}

void FillHierarchyTree() {
  HierarchyWindowModel& w = HierarchyWindow();
  hier* H = CurrentHierarchy;
  if (!H || !H->k) return;
  const int64_t count = CountHierNodes(H->k);
  if (count > 1000 &&
      !AskYesNo("Hierarchy has " + Int64Str(count) +
                " nodes. It will take some time to build the tree. Do you still want to see it?"))
    return;
  // HierarchyWindowActivate compares the caption with this same text to decide whether to rebuild,
  // so the two must be built alike.
  w.caption = "Viewing Hierarchy: " + H->vsebina;
  w.visible = true;
  w.selected = -1;
  try {
    BuildRows(w, H);
  } catch (const std::bad_alloc&) {
    w.rows.clear();
    w.childStart.clear();
    w.childRows.clear();
    // Without a shown hierarchy HierarchyRowsValid is false, so rows from an interrupted build are
    // not used.
    w.shown = nullptr;
    ShowWarning(kNoMemory);
    return;
  }
  if (Options().AutoReport) HierarchyWindowToReport();
}

void HierarchyWindowActivate() {
  HierarchyWindowModel& w = HierarchyWindow();
  // Stale rows are dropped before the visibility test, so a hidden window does not keep them
  // either.
  if (!HierarchyRowsValid()) {
    w.rows.clear();
    w.childStart.clear();
    w.childRows.clear();
    w.shown = nullptr;
    w.selected = -1;
  }
  if (!w.visible || !CurrentHierarchy) return;
  if (w.caption != "Viewing Hierarchy: " + CurrentHierarchy->vsebina) FillHierarchyTree();
}

void HierarchyTreeDoubleClick(int32_t row) {
  kaza x = RowNode(row);
  if (!x) return;
  const std::string text = HierNodeText(x);
  if (!HierarchyWindow().showSubtree) {
    // This passes the node's own member list, which stays with the node and is not freed here.
    ListClusterVertices(x->cluster, text);
    return;
  }
  // The subtree's vertices, each once, in the order of the file's vertex lines.
  stacktype* list = nullptr;
  // Members are collected as the walk leaves a node, so those of the children come before the
  // parent's own. The set drops repeats: a child with 3, 5 under a parent with 5, 7 gives 3, 5, 7.
  // The temporary list belongs to this function and is freed on both ways out.
  try {
    std::unordered_set<int32_t> seen;
    WalkHierarchy(
        x, [](kaza, int32_t) { return true; },
        [&](kaza y, int32_t) {
          ForEachMember(y->cluster, [&](int32_t v) {
            if (seen.insert(v).second) AppendMember(list, v);
          });
        });
  } catch (const std::bad_alloc&) {
    FreeCircularList(list);
    ShowWarning(kNoMemory);
    return;
  }
  ListClusterVertices(list, "Subtree of " + text);
  FreeCircularList(list);
}

void HierarchyChangeName(int32_t row) {
  kaza x = RowNode(row);
  hier* H = HierarchyWindow().shown;
  // x is tested first: it is null when the rows are stale, and H must not be dereferenced then.
  if (!x || x == H->k) return;
  std::string value = x->ime;
  if (!InputQuery1Single("Editing Hierarchy " + H->vsebina, "Enter new label", value)) return;
  const std::string old = x->ime;
  x->ime = value;
  WriteSessionLog(NodeEditLog{std::string(NodeEditLog::kNameKeyword), H->oznaka_tabele,
                              LogNodeName(old), LogNodeName(value), H->dimen}
                      .Format());
}

void HierarchyChangeType(int32_t row) {
  kaza x = RowNode(row);
  hier* H = HierarchyWindow().shown;
  if (!x || x == H->k) return;
  // The type steps through 0, 1, 2, 3 and back to 0. A type outside that range also lands inside
  // it, as 5 becomes 2.
  x->tip = static_cast<uint8_t>((x->tip + 1) % 4);
  WriteSessionLog(NodeEditLog{"CHTYPE", H->oznaka_tabele, LogNodeName(x->ime), IntStr(x->tip), H->dimen}.Format());
}

namespace {
void PushAndRebuild(int32_t row, bool up) {
  kaza x = RowNode(row);
  HierarchyWindowModel& w = HierarchyWindow();
  if (!x || x == w.shown->k) return;
  if (!(up ? PushHierNodeUp(x) : PushHierNodeDown(x))) return;
  try {
    // All rows are rebuilt because the exchanged subtrees can differ in size, which shifts the
    // rows below them.
    BuildRows(w, w.shown);
  } catch (const std::bad_alloc&) {
    w.rows.clear();
    w.shown = nullptr;
    ShowWarning(kNoMemory);
    return;
  }
  // The exchange relinks nodes without recreating them, so x is still valid and now carries its
  // new row. If its previous sibling filled rows 1 to 4 and x stood at row 5, pushing it up gives
  // row 1.
  w.selected = x->vrstica;
}
}  // namespace

void HierarchyPushUp(int32_t row) { PushAndRebuild(row, true); }
void HierarchyPushDown(int32_t row) { PushAndRebuild(row, false); }

namespace {
bool SaveTree(const std::string& fileName) {
  const HierarchyWindowModel& w = HierarchyWindow();
  std::vector<TreeTextLine> lines;
  // With stale rows the text has no lines, but the call is still made with the window's caption.
  if (HierarchyRowsValid()) {
    lines.reserve(w.rows.size());
    for (const HierTreeRow& r : w.rows) lines.push_back({r.depth, HierNodeText(r.node)});
  }
  return SaveTreeViewOrToReport({HierarchyWindowName, w.caption}, lines, fileName);
}
}  // namespace

bool HierarchyWindowToReport() { return SaveTree(""); }
bool HierarchyWindowSaveAs(const std::string& fileName) { return SaveTree(fileName); }

// ---------------------------------------------------------------- conversions

bool HierarchyFromPartition(kazhi& current, const HierarchyFromPartitionOptions& options) {
  const clu1* C = CurrentPartition;
  if (!C || C->dimen < 0 || C->p.size() < static_cast<size_t>(C->dimen) + 1) return false;
  const int32_t n = C->dimen;
  BeginReport("Making Hierarchy");
  hier* H = NewHierarchy(HierarchyList, current);
  H->dimen = n;
  // The vertices of each class in ascending order, classes in ascending order.
  std::vector<int32_t> order;
  order.reserve(static_cast<size_t>(n));
  // Vertices with a negative or missing class value get no place in the hierarchy.
  for (int32_t i = 1; i <= n; ++i)
    if (C->p[i] >= 0 && C->p[i] <= MissingValue - 1) order.push_back(i);
  // A stable sort keeps the vertices of one class in ascending order. Classes 2, 1, 2 for vertices
  // 1 to 3 give the order 2, 1, 3 and the ranges [0, 1) and [1, 3).
  std::stable_sort(order.begin(), order.end(),
                   [&](int32_t a, int32_t b) { return C->p[a] < C->p[b]; });
  std::vector<std::pair<size_t, size_t>> classes;  // [first, last) ranges of order
  for (size_t k = 0; k < order.size();) {
    size_t e = k + 1;
    while (e < order.size() && C->p[order[e]] == C->p[order[k]]) ++e;
    classes.push_back({k, e});
    k = e;
  }
  // The first class in this list becomes the outermost node. Values 1, 2, 3 put 3 innermost when
  // left ascending, and 1 innermost after the reversal.
  if (options.nested && !options.higherInLower) std::reverse(classes.begin(), classes.end());

  // Ids run on from 2 in order of creation, so a class node is followed by its single-vertex nodes
  // before the next class.
  int32_t nextId = 2;
  kaza chain = H->k;
  int32_t j = 0;
  for (const auto& [first, last] : classes) {
    ++j;
    // Nested classes get heights 1, 2, 3 from the outside in, flat ones all get 1, and a
    // single-vertex node lies one above its class.
    const double height = options.nested ? j : 1;
    kaza parent = options.nested ? chain : H->k;
    kaza node = AddHierNode(parent, {IntStr(C->p[order[first]]), "", nextId++, height, 0, 0});
    for (size_t k = first; k < last; ++k) {
      const int32_t i = order[k];
      if (options.singleVertices) {
        kaza single = AddHierNode(node, {"v" + IntStr(i), "", nextId++, height + 1, 0, 0});
        AppendMember(single->cluster, i);
      } else {
        AppendMember(node->cluster, i);
      }
    }
    if (options.nested) chain = node;
  }
  // The counts are summed over subtrees, so this has to wait until all members are in place.
  AddSubtreeVertexCounts(H->k);
  const std::string number = IntStr(C->oznaka_tabele);
  const bool up = options.higherInLower;
  const std::string updown = up ? "UP" : "DN";
  H->vsebina =
      ObjectLabel(H->oznaka_tabele,
                  "From partition C" + number + (options.nested ? " (" + updown + ")" : ""), n);
  WriteSessionLog(
      HierarchyFromPartitionLog{std::string(!options.nested ? HierarchyFromPartitionLog::kKeyword
                                            : up            ? HierarchyFromPartitionLog::kUpKeyword
                                                 : HierarchyFromPartitionLog::kDownKeyword),
                                H->oznaka_tabele, C->oznaka_tabele, options.singleVertices, n}
          .Format());
  EndReport();
  return true;
}

bool NumberVerticesByHierarchy(const hier* H, std::vector<int32_t>& numbers,
                               std::vector<int32_t>& marks, int32_t n) {
  if (!H) return false;
  if (n < 0) n = 0;
  EnsureLength(numbers, n);
  EnsureLength(marks, n);
  bool ok = true;
  // A vertex out of range makes the result false without stopping the walk. A later write replaces
  // an earlier one, so a vertex held by several nodes keeps the number given last. Marks are only
  // set here, never cleared, so old ones in the caller's vector stay.
  auto put = [&](const vozel* x, int32_t number, bool mark) {
    ForEachMember(x->cluster, [&](int32_t v) {
      if (v < 1 || v > n) {
        ok = false;
        return;
      }
      numbers[v] = number;
      if (mark) marks[v] = 1;
    });
  };
  auto putSubtree = [&](kaza x, int32_t number, bool mark) {
    WalkHierarchy(
        x,
        [&](kaza y, int32_t) {
          put(y, number, mark);
          return true;
        },
        NoLeave);
  };
  // A node of a type outside 0..3 gives its whole subtree 0 and is then walked into; every
  // vertex entry below it is written again later in the walk, so giving its own vertices 0
  // leaves the same numbers.
  WalkHierarchy(
      H->k,
      [&](kaza x, int32_t) {
        switch (x->tip) {
          case 1:
            putSubtree(x, x->id, false);
            return false;
          case 2:
            // Counting down from MissingValue / 10 keeps these numbers apart from the Close ids
            // while all ids stay below half of that value.
            putSubtree(x, MissingValue / 10 - x->id, false);
            return false;
          case 3:
            putSubtree(x, 0, true);
            return false;
          default:
            put(x, 0, false);
            return true;
        }
      },
      NoLeave);
  return ok;
}

bool PartitionFromHierarchy() {
  const hier* H = CurrentHierarchy;
  if (!H) return false;
  const int32_t n = H->dimen;
  BeginReport("Creating Partition from Hierarchy");
  // The dimension is checked before it sizes the vector.
  bool ok = ValidDimension(n);
  std::vector<int32_t> numbers, marks;
  if (ok) {
    numbers.assign(static_cast<size_t>(n) + 1, 0);
    ok = NumberVerticesByHierarchy(H, numbers, marks, n);
  }
  if (ok) {
    // The partition is made only after the numbering succeeded, so an error leaves no empty object
    // in the list.
    clu1* C = NewPartition(PartitionList, CurrentPartition, n, true);
    // Node ids can have gaps and Cut numbers are large, so they are turned into consecutive
    // classes.
    CanonicalRenumber(numbers, C->p, n, false);
    C->vsebina = ObjectLabel(C->oznaka_tabele, "From Hierarchy " + IntStr(H->oznaka_tabele), n);
    WriteSessionLog(FromObjectLog{'C', std::string(FromObjectLog::kHierarchyPartitionKeyword),
                                  C->oznaka_tabele, H->oznaka_tabele, n}
                        .Format());
  }
  if (!ok) ShowMessage("Error in hierarchy!");
  EndReport();
  return ok;
}

bool PermutationFromHierarchy() {
  const hier* H = CurrentHierarchy;
  if (!H) return false;
  const int32_t n = H->dimen;
  std::vector<int32_t> items;
  bool defines = ValidDimension(n);
  if (defines) {
    items.assign(static_cast<size_t>(n) + 1, 0);
    int64_t count = 0;
    WalkHierarchy(
        H->k, [](kaza, int32_t) { return true; },
        [&](kaza x, int32_t) {
          ForEachMember(x->cluster, [&](int32_t v) {
            // Counting continues past n while writing stops there, so surplus entries are noticed
            // without overrunning items. With n = 3 and four entries, count ends at 4 and the test
            // below fails.
            if (++count <= n) items[count] = v;
          });
        });
    // The count alone would accept 1, 2, 2 for n = 3; IsPermutation rejects the repeat. All this
    // happens before the report begins and the object is made, so a refusal leaves nothing to
    // undo.
    defines = count == n && IsPermutation(items, n);
  }
  if (!defines) return WarnAndFail("Hierarchy does not define permutation!");
  BeginReport("Creating Permutation from Hierarchy");
  clu1* P = NewPartition(PermutationList, CurrentPermutation, n, false);
  // items already has the n + 1 entries a permutation of n needs, so it can take the place of the
  // new object's vector.
  P->p = std::move(items);
  P->vsebina = ObjectLabel(P->oznaka_tabele, "From Hierarchy " + IntStr(H->oznaka_tabele), n);
  WriteSessionLog(FromObjectLog{'P', std::string(FromObjectLog::kHierarchyPermutationKeyword),
                                P->oznaka_tabele, H->oznaka_tabele, n}
                      .Format());
  EndReport();
  return true;
}

}  // namespace omrex
