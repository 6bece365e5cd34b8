// The log lines of the permutation, cluster and hierarchy commands: Format writes them,
// Parse reads the tokens after the keyword back as replay always has.
#include "model/replay/log_fields.h"
#include "model/commands/object_commands.h"
#include "model/replay/replay_frame.h"
#include "model/text/text_routines.h"
#include "model/replay/object_keywords.h"

namespace omrex {
namespace {

// The leading blank belongs to the result: HierarchyClusterLog::Parse looks for " (" to find where
// the name ends, so lines written with Dim must keep it.
std::string Dim(int32_t n) { return " (" + IntStr(n) + ")"; }
std::string Number(int32_t x) { return " " + IntStr(x); }
std::string Head(char letter, int32_t number, const std::string& keyword) {
  return std::string(1, letter) + " " + IntStr(number) + " " + keyword;
}

// The number in the last "(...)" of the line at or after from, read strictly as every
// number of a line is (MacroLine::IntOf); 0 when there is none.
int32_t TrailingNumber(const MacroLine& line, size_t from) {
  // The last "(" of the whole line is taken, then the first ")" after it; when the ")" is missing,
  // the rest of the line is the number.
  const std::string& text = line.Text();
  const size_t open = text.rfind('(');
  // A "(" before from belongs to a name, not to the size, so the callers pass the position of the
  // closing "]".
  if (open == std::string::npos || open < from) return 0;
  const size_t close = text.find(')', open);
  std::string_view number(text);
  number = number.substr(open + 1, close == std::string::npos ? std::string_view::npos
                                                              : close - open - 1);
  // Blanks and tabs are stripped on both sides before the strict reading, so "( 6 )" hands "6" to
  // IntOf.
  while (!number.empty() && (number.front() == ' ' || number.front() == '\t'))
    number.remove_prefix(1);
  while (!number.empty() && (number.back() == ' ' || number.back() == '\t'))
    number.remove_suffix(1);
  return line.IntOf(number);
}

}  // namespace

// ---------------------------------------------------------------- files and editing

std::string PermutationPutLog::Format() const { return FormatLogFields(*this, kFields); }

bool PermutationPutLog::Parse(MacroLine& line, PermutationPutLog& out) {
  out.permutation = line.RecordedNumber();
  // The order of the two Field calls is the order of the tokens on the line. When the vertex is
  // refused, && stops there and the value token is not read.
  return TryValInt(line.Field(), out.vertex) && TryValInt(line.Field(), out.value);
}

std::vector<PermutationPutLog> PermutationPutLog::Samples() { return {{1, 2, 5}, {4, 100, -12}}; }

std::vector<PermutationSelectLog> PermutationSelectLog::Samples() {
  // The initializers follow the order of the members, keyword first, although the line has the
  // number first; reordering the members of a log struct means reordering its samples too.
  return {{"SELECT", 1}, {"SELECT2", 3}};
}

// ---------------------------------------------------------------- permutations

std::vector<IdentityPermutationLog> IdentityPermutationLog::Samples() {
  return {{1, 1, "6"}, {2, 5, "N"}};
}

std::vector<RandomPermutationLog> RandomPermutationLog::Samples() { return {{1, "6"}, {3, "C"}}; }

std::vector<RandomTwoModePermutationLog> RandomTwoModePermutationLog::Samples() {
  return {{1, "4", "10"}, {2, "N", "N"}};
}

std::vector<SelectedClassesLog> SelectedClassesLog::Samples() {
  // The list keeps its brackets inside the string, unlike the name in HierarchyClusterLog, which
  // is stored without them.
  return {{'S', "MCLS", 1, 2, "[1-3,6]", 4}, {'P', "MKPERQVL", 3, 1, "[?]", 0}};
}

std::vector<SubVertexIdsLog> SubVertexIdsLog::Samples() { return {{3, 1, 2, "[1,3-4]", 5}}; }

// ---------------------------------------------------------------- clusters

std::vector<ClusterOfSizeLog> ClusterOfSizeLog::Samples() {
  return {{"EMPTYCLS", 1, "0"}, {"COMCLS", 2, "6"}, {"COMCLS", 3, "N"}};
}

std::vector<RandomClusterLog> RandomClusterLog::Samples() { return {{1, "100", 10}, {2, "N", 3}}; }

// The name goes out as it is, without character references; Parse copes with that by searching
// from the end of the line. The first sample gives "S 1 HIECLS 1 [3] (4)".
std::string HierarchyClusterLog::Format() const {
  return Head('S', result, std::string(kKeyword)) + Number(hierarchy) + " [" + name + "]" +
         Dim(size);
}

bool HierarchyClusterLog::Parse(MacroLine& line, HierarchyClusterLog& out) {
  out.result = line.RecordedNumber();
  out.hierarchy = line.Int();
  const std::string& text = line.Text();
  // The search starts where reading the hierarchy number stopped, so the fields before it must
  // have been read first.
  const size_t open = text.find('[', line.Position() - 1);
  size_t end = text.rfind(" (");
  // Without a size after the "[", the whole rest of the line is searched for the closing bracket.
  if (end == std::string::npos || end < open) end = text.size();
  // In "S 2 HIECLS 1 [a [b] (c), d] (0)" the last " (" is the one before 0, so the last "]" before
  // it is the one after d, and the name is "a [b] (c), d".
  const size_t close = open == std::string::npos ? std::string::npos : text.rfind(']', end);
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  out.name = text.substr(open + 1, close - open - 1);
  out.size = TrailingNumber(line, close);
  return true;
}

std::vector<HierarchyClusterLog> HierarchyClusterLog::Samples() {
  return {{1, 1, "3", 4}, {2, 1, "a [b] (c), d", 0}};
}

std::vector<ClusterMemberLog> ClusterMemberLog::Samples() {
  return {{"ADDCLS", 1, 7}, {"DELCLS", 2, 3}};
}

// ---------------------------------------------------------------- hierarchies

std::vector<HierarchyFromPartitionLog> HierarchyFromPartitionLog::Samples() {
  return {{"MHIE", 1, 2, true, 6}, {"MHIEUP", 2, 1, false, 6}, {"MHIEDN", 3, 1, true, 1}};
}

std::string NodeEditLog::Format() const {
  // first and second must arrive with "," and "]" already written as character references, because
  // Parse splits at the plain characters.
  return Head('H', hierarchy, keyword) + " [" + first + "," + second + "]" + Dim(dimension);
}

bool NodeEditLog::Parse(MacroLine& line, NodeEditLog& out) {
  out.keyword = line.Keyword();
  out.hierarchy = line.RecordedNumber();
  const std::string& text = line.Text();
  const size_t open = text.find('[', line.Position() - 1);
  if (open == std::string::npos) return false;
  // "[a&#44;b,2] (6)" splits at the plain comma into "a&#44;b" and "2"; the parts stay escaped, so
  // decoding is left to the caller.
  const size_t comma = text.find(',', open + 1);
  if (comma == std::string::npos) return false;
  const size_t close = text.find(']', comma + 1);
  if (close == std::string::npos) return false;
  out.first = text.substr(open + 1, comma - open - 1);
  out.second = text.substr(comma + 1, close - comma - 1);
  out.dimension = TrailingNumber(line, close);
  return true;
}

std::vector<NodeEditLog> NodeEditLog::Samples() {
  return {{"CHTYPE", 1, "a&#44;b", "2", 6}, {"CHNAME", 2, "x y", "z &#93; w", 10}};
}

std::vector<DendrogramLog> DendrogramLog::Samples() {
  return {{1, 1, "tree.eps", 1, 6}, {2, 3, "?", 2, 10}};
}

std::vector<InfoHierarchyLog> InfoHierarchyLog::Samples() { return {{1, 1, 2, 6}, {3, 3, 0, 10}}; }

}  // namespace omrex
