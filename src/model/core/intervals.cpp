#include "model/core/intervals.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string_view>
#include <utility>

#include "model/commands/command_record.h"
#include "model/core/clock.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/core/reldecl.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"

namespace omrex {

// ---------------------------------------------------------------- interval lists

namespace {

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
  if (before.substr(0, 4) == "from") {
    node->lo = ValInt(after);
    node->hi = MissingValue;
  }
  return node;
}

}  // namespace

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

bool AskClusterList(const std::string& caption, const std::string& prompt, std::string& text) {
  const bool ok = InputQuery1Single(caption, prompt, text);
  SpacesToCommas(text);
  return ok;
}

void AskNewName(const std::string& label, std::string& title) {
  const std::string old = ListEntryTitle(label);
  std::string answer = old;
  title = InputQuery1Single("Change name", "Enter new name", answer) ? answer : old;
}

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

// ---------------------------------------------------------------- the object output file

bool UnicodeFile = false;

TextFileWriter& OutputWriter() {
  static TextFileWriter file;
  return file;
}

void ResetObjectOutput() {
  TextFileWriter& f = OutputWriter();
  if (f.isOpen()) f.close();
  UnicodeFile = false;
}

void WriteOutputLine(std::string_view text) { OutputWriter().writeLine(text); }

void WriteOutputText(std::string_view text) { OutputWriter().write(text); }

bool FileHasUTF8BOM(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in.is_open()) return false;
  char b[3] = {0, 0, 0};
  in.read(b, 3);
  return in.gcount() == 3 && static_cast<unsigned char>(b[0]) == 0xEF &&
         static_cast<unsigned char>(b[1]) == 0xBB && static_cast<unsigned char>(b[2]) == 0xBF;
}

// ---------------------------------------------------------------- relations and symbols

std::string RelationLabel(int32_t k, const RelationLabelMap& relationLabels) {
  const auto it = relationLabels.find(k);
  if (it == relationLabels.end()) return {};
  return "\"" + it->second + "\"";
}

namespace {

struct RelationCounts {
  int64_t arcs = 0;
  int64_t edges = 0;
};

}  // namespace

bool MultipleRelationsInfo(int32_t minimum) {
  kaz N = CurrentNetwork;
  if (!N) return false;
  if (minimum < 0) {
    int32_t answer = 1;
    if (!InputInteger("Info Multiple Relations Network: Minimum number of lines",
                      "Select minimum total number of lines in Relation to display", answer))
      return false;
    minimum = answer;
  }

  // Counted per relation number in an ordered map: relation numbers reach 2147483646.
  std::map<int32_t, RelationCounts> counts;
  if (N->l) {
    linesp last = N->l;
    linesp p = last;
    do {
      p = p->nextl;
      RelationCounts& c = counts[p->nnum];
      if (p->edge)
        ++c.edges;
      else
        ++c.arcs;
    } while (p != last);
  }
  const RelationLabelMap& labels = N->mulnet;

  BeginInfoReport("Info on Multiple Relations Network " + N->vsebina);
  ReportLine(" Relation No.         Arcs        Edges          Total   Label");
  ReportLine(Dashes(63));

  bool result = true;
  int64_t rows = 0;
  auto row = [&](int32_t r, const RelationCounts& c) -> bool {
    const int64_t total = c.arcs + c.edges;
    if (total < minimum) return true;
    auto label = labels.find(r);
    ReportLine(IntStrW(r, 13) + Int64StrW(c.arcs, 13) + Int64StrW(c.edges, 13) +
               Int64StrW(total, 15) + "   " + (label == labels.end() ? "" : label->second));
    ++rows;
    if (rows == 100 || rows == 1000 || rows == 10000) {
      if (!UI().AskYesNo("Still want to continue?")) return false;
    }
    return true;
  };
  if (!counts.empty()) {
    if (minimum > 0) {
      // Numbers without lines have total 0 and no row.
      for (const auto& [r, c] : counts)
        if (!row(r, c)) {
          result = false;
          break;
        }
    } else {
      const int64_t first = counts.begin()->first, lastNumber = counts.rbegin()->first;
      auto it = counts.begin();
      const RelationCounts none;
      for (int64_t r = first; r <= lastNumber; ++r) {
        const bool used = it != counts.end() && it->first == r;
        if (!row(static_cast<int32_t>(r), used ? it->second : none)) {
          result = false;
          break;
        }
        if (used) ++it;
      }
    }
  }
  ReportLine(Dashes(63));
  ReportedConstants[1] = static_cast<double>(rows);
  if (result)
    WriteSessionLog(NetworkInfoLog{std::string(kMultipleRelationsInfoKeyword), N->oznaka_tabele, N->oznaka_tabele, {minimum},
                                   N->dimen}
                        .Format());
  EndInfoReport();
  return result;
}

void InitShapeSymbols() {
  Options().PartitionSymbols =
      "\u25A0\u25CF\u25C6\u2605\u273E\u263A\u2749\u263C\u2640\u2642";
}

}  // namespace omrex
