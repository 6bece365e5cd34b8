/*
 * Reads bracketed text such as [1-3,5] into a linked list of inclusive ranges, tests numbers
 * against it and frees it; beside that it probes whether a directory can be written and quotes
 * relation labels. IntervalListReads says whether the items are well formed and builds nothing,
 * while ParseClusterList builds the list and reports no error. Both cut the text the same way, so
 * a change to the cutting must be made in both.
 */
#include "model/core/intervals.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <utility>

#include "model/core/clock.h"
#include "model/core/constants.h"
#include "model/core/records.h"
#include "model/text/text_routines.h"

namespace omrex {

// ---------------------------------------------------------------- interval lists

namespace {

// The first dash splits the item, so 3-7 gives 3 to 7, a lone 5 gives 5 to 5, and -5 gives 0 to 5
// and not a negative number. A star after the dash leaves the range open, with MissingValue as its
// upper end.
IntervalNode* ParseItem(std::string_view item) {
  auto* node = new IntervalNode;
  const size_t dash = item.find('-');
  if (dash == std::string_view::npos) {
    node->lo = node->hi = ValInt(item);
    return node;
  }
  const std::string_view before = item.substr(0, dash);
  const std::string_view after = item.substr(dash + 1);
  node->lo = ValInt(before);
  node->hi = ValInt(after);
  if (after.find('*') != std::string_view::npos) node->hi = MissingValue;
  // In from-5 the number stands after the dash, so it was read as hi above and becomes lo here.
  if (before.substr(0, 4) == "from") {
    node->lo = ValInt(after);
    node->hi = MissingValue;
  }
  return node;
}

// An end of an interval as ParseItem reads it: empty (0) or an integer.
bool EndReads(std::string_view end) {
  int32_t value = 0;
  return end.empty() || TryValInt(end, value);
}

bool ItemReads(std::string_view item) {
  // An item still to be asked: an interactive replay asks the whole list again, an exact
  // one hands it over as it stands.
  if (item.find('?') != std::string_view::npos) return true;
  const size_t dash = item.find('-');
  if (dash == std::string_view::npos) return EndReads(item);
  const std::string_view before = item.substr(0, dash);
  const std::string_view after = item.substr(dash + 1);
  return (before == "from" || EndReads(before)) && (after == "*" || EndReads(after));
}

}  // namespace

// Text without an opening bracket passes, as ParseClusterList adds nothing for it; [] passes too,
// as one empty item.
bool IntervalListReads(std::string_view text) {
  const size_t open = text.find('[');
  if (open == std::string_view::npos) return true;
  size_t end = text.find(']', open + 1);
  if (end == std::string_view::npos) end = text.size();
  std::string body;
  for (size_t i = open + 1; i < end; ++i)
    if (text[i] != ' ' && text[i] != '\t') body += text[i];
  size_t start = 0;
  while (true) {
    const size_t sep = body.find_first_of(",/", start);
    const std::string_view item = std::string_view(body).substr(
        start, sep == std::string::npos ? std::string::npos : sep - start);
    if (!ItemReads(item)) return false;
    if (sep == std::string::npos) return true;
    start = sep + 1;
  }
}

// Appends to whatever the list already holds; the nodes are the caller's to release with
// FreeIntervalList. Blanks go before the cut, so 1 - 3 is one range, but 1 3 becomes 13.
void ParseClusterList(const std::string& text, IntervalNode*& list) {
  const size_t open = text.find('[');
  if (open == std::string::npos) return;
  size_t end = text.find(']', open + 1);
  if (end == std::string::npos) end = text.size();

  std::string body;
  for (size_t i = open + 1; i < end; ++i)
    if (text[i] != ' ' && text[i] != '\t') body += text[i];

  IntervalNode** tail = &list;
  while (*tail) tail = &(*tail)->next;
  size_t start = 0;
  while (true) {
    const size_t sep = body.find_first_of(",/", start);
    const std::string_view item =
        std::string_view(body).substr(start, sep == std::string::npos ? std::string::npos
                                                                        : sep - start);
    *tail = ParseItem(item);
    tail = &(*tail)->next;
    if (sep == std::string::npos) break;
    start = sep + 1;
  }
}

// Both ends count as inside; a reversed range such as 7-3 holds no number.
bool InIntervalList(int32_t v, const IntervalNode* list) {
  for (const IntervalNode* p = list; p; p = p->next)
    if (p->lo <= v && v <= p->hi) return true;
  return false;
}

void FreeIntervalList(IntervalNode*& list) {
  while (list) {
    IntervalNode* p = list;
    list = p->next;
    delete p;
  }
}

void SpacesToCommas(std::string& text) {
  for (char& c : text)
    if (c == ' ') c = ',';
}

// Finds out by making a file and deleting it; a file that can be made but not deleted also counts
// as protected, as does finding all 100 names taken.
bool IsDirectoryWriteProtected(const std::string& directory) {
  namespace fs = std::filesystem;
  const fs::path dir = directory.empty() ? fs::path(".") : fs::path(directory);
  // Like a system temporary-file name: the prefix and a number not yet taken. "x" makes
  // the open fail on an existing file, so nothing of the user's is ever touched.
  static unsigned counter = 0;
  const auto stamp = static_cast<unsigned>(
      SteadyNow().time_since_epoch().count() & 0xFFFF);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[32];
    // The counter runs on across attempts and calls, so each try moves to another number, and the
    // mask wraps FFFF round to 0000.
    std::snprintf(name, sizeof name, "rwro%04X.tmp", (stamp + counter++) & 0xFFFF);
    const fs::path file = dir / name;
    std::error_code ec;
    if (fs::exists(file, ec)) continue;
    std::FILE* f = std::fopen(file.string().c_str(), "wbx");
    if (!f) return true;
    std::fclose(f);
    return !fs::remove(file, ec) || ec;
  }
  return true;
}

// ---------------------------------------------------------------- relations and symbols

std::string RelationLabel(int32_t k, const RelationLabelMap& relationLabels) {
  const auto it = relationLabels.find(k);
  if (it == relationLabels.end()) return {};
  return "\"" + it->second + "\"";
}

}  // namespace omrex
