#include "model/files/vector_files.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <span>
#include <stdexcept>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/core/memory_status.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/replay/object_keywords.h"
#include "model/files/object_file_logs.h"

namespace omrex {

namespace {

const char* const kHeaderKeyword = "*VERTICES";
constexpr int kCommentLength = 199;
constexpr int kRTitleLength = 200;
// Largest number of values (vectors times dimension) a file may ask us to hold.
constexpr int64_t kMaxFileValues = int64_t(1) << 31;
constexpr size_t kChunk = size_t(1) << 16;

// A value field of a data line: a number, or one of the words the writer uses for values
// that have no number form.
bool ParseValue(std::string_view field, double& x) {
  if (TryValDouble(field, x)) return true;
  if (field == "NaN" || field == "Nan") {
    x = std::nan("");
    return true;
  }
  if (field == "Inf" || field == "+Inf") {
    x = HUGE_VAL;
    return true;
  }
  if (field == "-Inf") {
    x = -HUGE_VAL;
    return true;
  }
  return false;
}

// The most values a header may ask for: as many as the file has bytes, or the network
// reader's free dimension, whichever is larger; so a few bytes cannot claim gigabytes.
int64_t FileCanBack(const TextFileReader& in) {
  return std::max(ReadLimits().freeDimension, in.size());
}

// Where the rows come from and how the read ends.
struct ReadSource {
  TextFileReader& in;
  std::string name;      // the file name as given (title, label), or the section title
  bool section;
  ObjectFileRead* file = nullptr;  // a file of its own: the name to open, what was opened
};

// The report block of a read: none while a macro is played (the title is a report line).
struct ReadBlock {
  bool opened = false;
  void Begin(const std::string& title) {
    opened = !PlayingMacro;
    if (opened)
      BeginReport(title);
    else
      ReportLine(title);
  }
  void End() {
    if (opened) EndReport();
  }
  void EndInfo() {
    if (opened) EndInfoReport();
  }
};

void CloseSource(const ReadSource& src) {
  if (!src.section) src.in.close();
}

// Gives up the vectors of a failed read: disposed newest first, so that every number goes
// back, and the previous current vector restored.
void DropVectors(kazvec& head, std::vector<kazvec>& made, kazvec& current, kazvec previous) {
  // They were appended one after the other, so they end the list.
  if (!made.empty())
    DisposeVectorsFrom(head, made.front(), GiveBack::Yes, {&CurrentVector, &CurrentSecondVector});
  made.clear();
  current = ListContains(head, previous) ? previous : nullptr;
}

// Reads the rows from first on into the columns: the t-th value of row s is component s of
// the t-th vector. Values beyond the columns and rows beyond the dimension are ignored;
// short rows leave zeros. The rows end at a line that ends the block, given in endLine, or
// at the end of the file (endLine empty). False at a value that is no number, whose line
// bad receives as a message shows it.
bool ReadVectorRows(TextFileReader& in, std::string_view first, int64_t dimension,
                    std::span<double* const> columns, std::string& endLine, std::string& bad) {
  std::string_view row = first;
  int64_t s = 1;
  for (;;) {
    if (s <= dimension) {
      size_t pos = 1;
      std::string_view field;
      for (double* column : columns) {
        NextFieldNum(row, pos, field);
        if (field.empty()) break;
        double x;
        if (!ParseValue(field, x)) {
          bad = EchoedLine(row);
          return false;
        }
        column[s] = x;
      }
    }
    ++s;
    if (!in.getLine(row)) {
      endLine.clear();
      return true;
    }
    if (IsBlockEnd(row)) {
      endLine.assign(row);
      return true;
    }
  }
}

// The read proper, in the report block opened by the caller; made holds the vectors as
// soon as they exist.
bool ReadVectorsBody(kazvec& head, const ReadSource& src, kazvec& current, ReadBlock& block,
                     std::vector<kazvec>& made, std::string& endLine) {
  TextFileReader& in = src.in;
  if (!src.section) {
    if (!in.open(src.file->openName)) {
      ShowWarning("Cannot open file " + src.file->openName);
      block.EndInfo();
      return false;
    }
    src.file->opened = true;
    src.file->unicodeFile = in.hasBom();
  }
  auto failQuietly = [&] {
    CloseSource(src);
    block.End();
    return false;
  };
  auto fail = [&](std::string_view line, bool showLine) {
    const std::string echo = showLine ? EchoedLine(line) : std::string();
    ShowWarning("Error reading file!");
    CloseSource(src);
    block.EndInfo();
    if (showLine) ShowMessage("Error in line: " + echo);
    return false;
  };

  // Up to the header: comments to the report, non-empty lines counted for a file without
  // a header.
  const bool unescape = !in.hasBom();
  bool noHeader = true;
  std::string header;  // the header line as a message shows it
  int64_t dimension = 0, count = 0;
  std::string_view line;
  while (in.getLine(line)) {
    if (!line.empty()) ++count;
    ReportFileComment(line, unescape, kCommentLength);
    if (StartsWithUpper(line, kHeaderKeyword)) {
      noHeader = false;
      size_t pos = 10;
      std::string_view token;
      NextTokenPunct(line, pos, token);
      int64_t n = 0;
      if (TryValInt64(token, n) && n != 0) {
        if (!ValidDimension(n) || n > FileCanBack(in)) return fail(line, true);
        header = EchoedLine(line);
        dimension = n;
      }
      break;
    }
    if (src.section && IsBlockEnd(line)) {
      endLine.assign(line);
      break;
    }
  }
  if (noHeader && !src.section) dimension = count;
  if (dimension == 0) return failQuietly();
  // The vertices must fit into the memory available, as a network's must.
  if (!CheckVerticesFitInMemory(dimension)) {
    CloseSource(src);
    block.EndInfo();
    if (!header.empty()) ShowMessage("Error in line: " + header);
    return false;
  }
  if (noHeader) in.rewind();

  // The first data line tells how many vectors the file holds.
  std::string first;
  if (in.getLine(line)) first.assign(line);
  if (IsBlockEnd(first)) {
    endLine = first;
    return failQuietly();
  }
  int64_t k = 0;
  {
    size_t pos = 1;
    std::string_view field;
    for (;;) {
      NextFieldNum(first, pos, field);
      if (field.empty()) break;
      double x;
      if (!ParseValue(field, x)) return fail(first, false);
      ++k;
    }
  }
  if (k == 0) return failQuietly();
  // k vectors of the header's dimension must be backed by the file as well.
  if (!noHeader && k > FileCanBack(in) / dimension) return fail(header, true);

  const auto n = static_cast<int32_t>(dimension);
  const kazvec previous = current;
  try {
    // So must the k vectors of n values each.
    const int64_t fit = CountThatFits(AvailableMemory(), (dimension + 1) * int64_t{sizeof(double)});
    if (k > kMaxFileValues / dimension || (fit >= 0 && k > fit)) throw std::bad_alloc();
    made.reserve(static_cast<size_t>(k));
    for (int64_t t = 0; t < k; ++t) made.push_back(NewVector(head, current, n));
  } catch (const std::bad_alloc&) {
    DropVectors(head, made, current, previous);
    ShowWarning("Not enough memory for " + IntStr(n) + " vertices.");
    CloseSource(src);
    block.EndInfo();
    return false;
  }
  for (int64_t t = 0; t < k; ++t) {
    vec* v = made[static_cast<size_t>(t)];
    v->vsebina = ObjectLabel(v->oznaka_tabele,
                             src.name + (k == 1 ? std::string() : " : " + Int64Str(t + 1)), n);
  }

  std::vector<double*> columns;
  columns.reserve(made.size());
  for (vec* v : made) columns.push_back(v->p.data());
  if (std::string bad; !ReadVectorRows(in, first, dimension, columns, endLine, bad)) {
    DropVectors(head, made, current, previous);
    return fail(bad, true);
  }

  current = made.front();
  CloseSource(src);
  block.End();
  return true;
}

// A read that runs out of memory (a line too long to hold, say), or whose read of the file
// fails, leaves no vector.
bool ReadVectorSource(kazvec& head, const ReadSource& src, kazvec& current,
                      std::string& endLine) {
  ReadBlock block;
  block.Begin("Reading Vector   ---    " + src.name);
  const kazvec previous = current;
  std::vector<kazvec> made;
  std::string readFailure;
  try {
    return ReadVectorsBody(head, src, current, block, made, endLine);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  } catch (const TextFileReadError& e) {
    readFailure = e.what();
  }
  DropVectors(head, made, current, previous);
  ShowWarning(readFailure.empty() ? "Not enough memory." : readFailure);
  CloseSource(src);
  block.EndInfo();
  return false;
}

// The vectors written side by side: those of the list whose numbers are members of the
// current cluster, in list order.
std::vector<const vec*> VectorsOfCluster() {
  std::vector<const vec*> out;
  if (!CurrentCluster) return out;
  std::unordered_set<int32_t> members;
  ForEachMember(CurrentCluster->k, [&](int32_t id) { members.insert(id); });
  for (const vec* v = VectorList; v; v = v->nasl)
    if (members.count(v->oznaka_tabele)) out.push_back(v);
  return out;
}

// The vectors of the cluster when they are all of dimension rows; none otherwise. No
// vector of that dimension selected (a replayed line without its cluster) writes nothing
// rather than empty lines.
std::vector<const vec*> ClusterVectorsOfRows(int32_t rows) {
  std::vector<const vec*> which = VectorsOfCluster();
  for (const vec* v : which)
    if (v->dimen != rows || static_cast<int64_t>(v->p.size()) <= rows) return {};
  return which;
}

// Checks what is to be written: the current vector, or with rows > 0 the vectors of the
// cluster, all of dimension rows.
bool SelectForWriting(const vec* current, int32_t rows, std::vector<const vec*>& which) {
  if (!current || rows < 0) return false;
  if (rows == 0) {
    which.assign(1, current);
    return true;
  }
  which = ClusterVectorsOfRows(rows);
  if (which.empty()) return WarnAndFail(kVectorsOfOneDimension);
  return true;
}

void WriteBody(const std::vector<const vec*>& which, int32_t rows, TextFileWriter& out) {
  std::string chunk;
  chunk.reserve(kChunk);
  if (rows == 0) {
    const vec& v = *which.front();
    const int32_t n = static_cast<int32_t>(
        std::min<int64_t>(v.dimen, static_cast<int64_t>(v.p.size()) - 1));
    out.writeLine("*Vertices " + IntStr(v.dimen));
    for (int32_t i = 1; i <= n; ++i) {
      chunk += VectorNumberText(v.p[static_cast<size_t>(i)]);
      chunk += '\n';
      if (chunk.size() >= kChunk - 64) {
        out.write(chunk);
        chunk.clear();
      }
    }
  } else {
    std::string header = "*Vertices " + IntStr(rows);
    for (const vec* v : which) header += " " + IntStr(v->oznaka_tabele);
    out.writeLine(header);
    for (int32_t i = 1; i <= rows; ++i) {
      for (const vec* v : which) {
        chunk += ' ';
        chunk += VectorNumberText(v->p[static_cast<size_t>(i)]);
      }
      chunk += '\n';
      if (chunk.size() >= kChunk - 64) {
        out.write(chunk);
        chunk.clear();
      }
    }
  }
  out.write(chunk);
}

// An R string literal's contents: the label's title cut to kRTitleLength characters.
std::string RTitle(const std::string& label) {
  const size_t blank = label.find(' ');
  const std::string rest = blank == std::string::npos ? label : label.substr(blank + 1);
  return RTitleText(CodePointPrefix(rest, kRTitleLength));
}

}  // namespace

std::string VectorNumberText(double x) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x > 0 ? "Inf" : "-Inf";
  if (x == 0) return "0";
  const double a = std::fabs(x);
  if (a >= 0.001 && a <= 1e15) {
    if (std::fabs(x - std::trunc(x)) < 1e-14) return RealStr(x, 0, 0);
    return RealStr(x, 0, 9);
  }
  return ExponentText(x, 14, 1);
}

std::string VectorFileName(const std::string& name) {
  return WithDefaultExtension(name, ".vec", ExtensionRule::FourthLastNotDot);
}

ObjectFileRead ReadVectors(const std::string& fileName) {
  TextFileReader in;
  std::string endLine;
  ObjectFileRead read;
  read.openName = VectorFileName(fileName);
  read.ok = ReadVectorSource(VectorList, ReadSource{in, fileName, false, &read}, CurrentVector,
                             endLine);
  return read;
}

SectionRead ReadVectorSection(TextFileReader& in, const std::string& title) {
  SectionRead read;
  read.ok = ReadVectorSource(VectorList, ReadSource{in, title, true}, CurrentVector, read.endLine);
  return read;
}

bool VectorsToWriteFit(int32_t rows) { return rows == 0 || !ClusterVectorsOfRows(rows).empty(); }

bool WriteVectorFile(kazvec& current, const std::string& fileName, int32_t rows) {
  std::vector<const vec*> which;
  if (!SelectForWriting(current, rows, which)) return false;
  const std::string name = VectorFileName(fileName);
  const WriteEncoding encoding = ChosenWriteEncoding();
  UnicodeFile = encoding != WriteEncoding::CodePage;
  TextFileWriter out;
  const WriteResult opened = OpenRetried(out, name, encoding);
  if (!opened) return WarnNotWritten(name, opened);
  BeginReport("Saving vector to file   ---    " + name);
  WriteBody(which, rows, out);
  if (const WriteResult closed = out.close(); !closed) return FailNotWritten(name, closed);
  WriteSessionLog(
      VectorWriteLog{current->oznaka_tabele, LogFileName(name), rows, current->dimen}.Format());
  EndReport();
  return true;
}

bool WriteVectorFile(kazvec& current, int32_t rows, TextFileWriter& out) {
  std::vector<const vec*> which;
  if (!SelectForWriting(current, rows, which)) return false;
  const std::string title = ListEntryTitle(current->vsebina);
  out.writeLine("*Vector " +
                (out.encoding() == WriteEncoding::CodePage ? EntityEscape(title) : title));
  BeginReport("Saving vector to file   ---    " + out.fileName());
  WriteBody(which, rows, out);
  EndReport();
  return out.ok();
}

void WriteVectorsForR(TextFileWriter& out, const vec* given, RVectorSelection which) {
  std::vector<const vec*> list;
  switch (which) {
    case RVectorSelection::Given:
      if (given) list.push_back(given);
      break;
    case RVectorSelection::ByCluster:
      list = VectorsOfCluster();
      break;
    default:
      for (const vec* v = VectorList; v; v = v->nasl) list.push_back(v);
      break;
  }
  const bool ignoreMissing = Options().IgnoreMissing;
  out.writeLine("cat(\" The following vectors read:\",sep=\"\\n\")");
  for (const vec* v : list) {
    const std::string name = "v" + IntStr(v->oznaka_tabele);
    const std::string title = RTitle(v->vsebina);
    const int32_t n = static_cast<int32_t>(
        std::min<int64_t>(v->dimen, static_cast<int64_t>(v->p.size()) - 1));
    std::string line = name + "<-c(";
    for (int32_t i = 1; i <= n; ++i) {
      if (i > 1) line += ',';
      const double x = v->p[static_cast<size_t>(i)];
      if (!ignoreMissing && x >= MissingValue - 1)
        line += "NA";
      else
        line += VectorNumberText(x);
    }
    line += ')';
    out.writeLine(line);
    out.writeLine("comment(" + name + ")<-\"" + title + "\"");
    out.writeLine("cat(\" " + name + "  :  " + title + "\",sep=\"\\n\")");
  }
  out.writeLine("cat(\"\",sep=\"\\n\")");
}

}  // namespace omrex
