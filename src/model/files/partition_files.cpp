#include "model/files/partition_files.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>

#include "model/core/constants.h"
#include "model/core/program_state.h"
#include "model/files/object_disposal.h"
#include "model/files/object_output.h"
#include "model/session/dialogs.h"
#include "model/session/frontend.h"
#include "model/session/options.h"
#include "model/core/objects.h"
#include "model/files/network_reader.h"
#include "model/session/report.h"
#include "model/core/sorting.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/replay/object_keywords.h"
#include "model/files/object_file_logs.h"

namespace omrex {

namespace {

const char* const kHeaderKeyword = "*VERTICES";
constexpr int kCommentLength = 200;

inline bool IsDelimiter(char c) {
  switch (c) {
    case ' ': case '\t': case '(': case ')': case ',': case '-': case '/': case '[': case ']':
    case '|':
      return true;
    default:
      return false;
  }
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The next value token of a data line from pos (0-based), or an empty view at the end.
// Delimiters as in NextTokenPunct; a "-" at the start of the line or after a blank or tab
// and followed by a digit starts a negative number instead of separating.
std::string_view NextValueToken(std::string_view line, size_t& pos) {
  const size_t n = line.size();
  while (pos < n) {
    const char c = line[pos];
    if (c == '-' && pos + 1 < n && IsDigit(line[pos + 1]) &&
        (pos == 0 || line[pos - 1] == ' ' || line[pos - 1] == '\t'))
      break;
    if (!IsDelimiter(c)) break;
    ++pos;
  }
  const size_t start = pos;
  if (pos < n && line[pos] == '-') ++pos;  // the sign found above
  while (pos < n && !IsDelimiter(line[pos])) ++pos;
  return line.substr(start, pos - start);
}

// A value as stored: above MissingValue it is MissingValue; below the smallest integer it
// is that integer.
inline int32_t StoredValue(int64_t v) {
  if (v > MissingValue) return MissingValue;
  if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(v);
}

std::string KindWord(bool partition) { return partition ? "Partition" : "Permutation"; }
std::string KindDisposal(bool partition) { return partition ? "partition " : "permutation "; }

std::string ObjectFileName(const std::string& fileName, bool partition) {
  return WithDefaultExtension(fileName, partition ? ".clu" : ".per",
                              ExtensionRule::FourthLastNotDot);
}

kazclu& ListOf(bool partition) { return partition ? PartitionList : PermutationList; }
kazclu& CurrentOf(bool partition) { return partition ? CurrentPartition : CurrentPermutation; }

// Where the values come from and how the read ends.
struct ReadSource {
  TextFileReader& in;
  std::string name;      // the file name as given (title, label), or the section title
  bool section;
  ObjectFileRead* file = nullptr;  // a file of its own: the name to open, what was opened
};

// Closes the file of a standalone read; a project's file stays with the project reader.
void CloseSource(const ReadSource& src) {
  if (!src.section) src.in.close();
}

// The failure of a read after its report block was opened: the warning, the file closed,
// the block ended, then the offending line in a plain message box.
void FailOnLine(const ReadSource& src, std::string_view line) {
  const std::string echo = EchoedLine(line);
  ShowWarning("Error reading file!");
  CloseSource(src);
  EndInfoReport();
  ShowMessage("Error in line: " + echo);
}

// Gives up a partly read object: disposed, its number given back, the previous current
// object restored.
void DropObject(kazclu& head, kazclu obj, kazclu& current, kazclu previous, bool partition) {
  DisposePartition(head, obj, KindDisposal(partition), DisposeReport::No, GiveBack::Yes);
  current = ListContains(head, previous) ? previous : nullptr;
}

// The read proper; made receives the object as soon as it exists.
bool ReadValuesBody(kazclu& head, const ReadSource& src, kazclu& current, bool partition,
                    kazclu& made, std::string& endLine) {
  const std::string title = "Reading " + KindWord(partition) + "   ---    " + src.name;
  if (PlayingMacro)
    ReportLine(title);
  else
    BeginReport(title);

  TextFileReader& in = src.in;
  if (!src.section) {
    if (!in.open(src.file->openName)) return FailWithWarning("Cannot open file " + src.file->openName);
    src.file->opened = true;
    src.file->unicodeFile = in.hasBom();
  }

  const PartitionFileScan scan = ScanPartitionFile(in, src.section);
  if (!scan.ok) {
    FailOnLine(src, scan.stopLine);
    return false;
  }
  if (scan.dimension == 0) {
    endLine = scan.stopLine;
    CloseSource(src);
    EndReport();
    return false;
  }
  // The values of n vertices must fit into the memory available, as a network's vertices
  // must; the scan stopped at the header that asked for them.
  if (const std::string header = scan.noHeader ? std::string() : EchoedLine(scan.stopLine);
      !CheckVerticesFitInMemory(scan.dimension)) {
    CloseSource(src);
    EndInfoReport();
    if (!header.empty()) ShowMessage("Error in line: " + header);
    return false;
  }
  const auto n = static_cast<int32_t>(scan.dimension);
  if (!src.section && scan.noHeader) in.rewind();

  const kazclu previous = current;
  kazclu c = nullptr;
  try {
    c = made = NewPartition(head, current, n, partition);
  } catch (const std::bad_alloc&) {
    current = previous;
    ShowWarning("Not enough memory for " + Int64Str(n) + " vertices.");
    CloseSource(src);
    EndInfoReport();
    return false;
  }

  int32_t* values = c->p.data();
  int64_t v = 1;
  std::string_view line;
  while (in.getLine(line)) {
    if (IsBlockEnd(line)) break;
    size_t pos = 0;
    for (;;) {
      const std::string_view token = NextValueToken(line, pos);
      if (token.empty()) break;
      int64_t x;
      if (!TryValInt64(token, x)) {
        const std::string bad = EchoedLine(line);
        made = nullptr;
        DropObject(head, c, current, previous, partition);
        FailOnLine(src, bad);
        return false;
      }
      if (v <= n) values[v] = StoredValue(x);
      ++v;
    }
  }
  // The line that ended the values (empty at the end of the file) is left for the project
  // reader.
  endLine.assign(line);

  c->vsebina = ObjectLabel(c->oznaka_tabele, src.name, n);
  if (!src.section) {
    in.close();
    if (!partition && !IsPermutation(c->p, n)) ReportLine(" Note: This is not a valid permutation.");
  }
  EndReport();
  return true;
}

// A read that runs out of memory (a line too long to hold, say), or whose read of the file
// fails, leaves no object.
bool ReadValues(kazclu& head, const ReadSource& src, kazclu& current, bool partition,
                std::string& endLine) {
  const kazclu previous = current;
  kazclu made = nullptr;
  std::string readFailure;
  try {
    return ReadValuesBody(head, src, current, partition, made, endLine);
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  } catch (const TextFileReadError& e) {
    readFailure = e.what();
  }
  if (made) DropObject(head, made, current, previous, partition);
  ShowWarning(readFailure.empty() ? "Not enough memory." : readFailure);
  CloseSource(src);
  EndInfoReport();
  return false;
}

// Writes the header and the values through a local buffer (one write per 64 KiB).
void WriteValues(const clu1& c, TextFileWriter& out) {
  out.writeLine("*Vertices " + IntStr(c.dimen));
  std::string chunk;
  chunk.reserve(size_t(1) << 16);
  char digits[16];
  const int64_t n = std::min<int64_t>(c.dimen, static_cast<int64_t>(c.p.size()) - 1);
  for (int64_t v = 1; v <= n; ++v) {
    const auto r = std::to_chars(digits, digits + sizeof digits, c.p[static_cast<size_t>(v)]);
    chunk.append(digits, r.ptr);
    chunk.push_back('\n');
    if (chunk.size() >= (size_t(1) << 16) - 32) {
      out.write(chunk);
      chunk.clear();
    }
  }
  out.write(chunk);
}

}  // namespace

PartitionFileScan ScanPartitionFile(TextFileReader& in, bool section) {
  PartitionFileScan scan;
  const bool unescape = !in.hasBom();
  int64_t count = 0;
  bool atEnd = true;
  std::string_view line;
  while (in.getLine(line)) {
    if (!line.empty()) ++count;
    ReportFileComment(line, unescape, kCommentLength);
    if (StartsWithUpper(line, kHeaderKeyword)) {
      scan.stopLine.assign(line);
      scan.noHeader = false;
      size_t pos = 10;
      std::string_view token;
      NextTokenPunct(line, pos, token);
      int64_t n = 0;
      if (TryValInt64(token, n)) scan.dimension = n;
      atEnd = false;
      break;
    }
    if (section && IsBlockEnd(line)) {
      scan.stopLine.assign(line);
      atEnd = false;
      break;
    }
  }
  if (atEnd && !section) scan.dimension = count;
  // A header may not ask for more values than the file has bytes (or the network reader's
  // free dimension), so a few bytes cannot claim gigabytes.
  if (scan.dimension != 0 &&
      (!ValidDimension(scan.dimension) ||
       (!scan.noHeader && scan.dimension > std::max(ReadLimits().freeDimension, in.size()))))
    scan.ok = false;
  if (!scan.ok) scan.dimension = 0;
  return scan;
}

ObjectFileRead ReadPartition(const std::string& fileName, bool partition) {
  TextFileReader in;
  std::string endLine;
  ObjectFileRead read;
  read.openName = ObjectFileName(fileName, partition);
  read.ok = ReadValues(ListOf(partition), ReadSource{in, fileName, false, &read},
                       CurrentOf(partition), partition, endLine);
  return read;
}

SectionRead ReadPartitionSection(TextFileReader& in, const std::string& title, bool partition) {
  SectionRead read;
  read.ok = ReadValues(ListOf(partition), ReadSource{in, title, true}, CurrentOf(partition),
                       partition, read.endLine);
  return read;
}

bool WritePartitionFile(const clu1* object, const std::string& fileName, bool partition) {
  if (!object) return false;
  const std::string name = ObjectFileName(fileName, partition);
  const WriteEncoding encoding = ChosenWriteEncoding();
  UnicodeFile = encoding != WriteEncoding::CodePage;
  TextFileWriter out;
  const WriteResult opened = OpenRetried(out, name, encoding);
  if (!opened) return FailNotWritten(name, opened);
  BeginReport(std::string(partition ? "Saving partition" : "Saving permutation") +
              " to file   ---    " + name);
  WriteValues(*object, out);
  if (const WriteResult closed = out.close(); !closed) return FailNotWritten(name, closed);
  WriteSessionLog(
      ObjectFileLog{partition ? 'C' : 'P',
                    std::string(partition ? kPartitionKeywords.write : kPermutationKeywords.write),
                    object->oznaka_tabele, LogFileName(name), object->dimen}
          .Format());
  EndReport();
  return true;
}

bool WritePartitionSection(const clu1* object, TextFileWriter& out, bool partition) {
  if (!object) return false;
  const std::string title = ListEntryTitle(object->vsebina);
  out.writeLine(std::string(partition ? "*Partition " : "*Permutation ") +
                (out.encoding() == WriteEncoding::CodePage ? EntityEscape(title) : title));
  BeginReport(std::string(partition ? "Saving partition" : "Saving permutation") +
              " to file   ---    " + out.fileName());
  WriteValues(*object, out);
  EndReport();
  return out.ok();
}

}  // namespace omrex
