// Operations > Network + Partition > Extract > to GEDCOM: a copy of the GEDCOM file a
// network was read from, keeping the individuals of the selected clusters, the families
// they name and every other record.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/layers_commands.h"
#include "model/core/constants.h"
#include "model/core/intervals.h"
#include "model/core/program_state.h"
#include "model/formats/format_gedcom.h"
#include "model/session/dialogs.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {
namespace {

constexpr int64_t kLargestFamily = MissingValue;

// Reads a file line by line, the bytes as they are (the copy keeps the file's own encoding);
// lines end in LF, CRLF or CR. A read that fails (an I/O error; an interrupted read is tried
// again) ends the lines, and its error is kept for the warning.
class RawLines {
 public:
  RawLines() = default;
  RawLines(const RawLines&) = delete;
  RawLines& operator=(const RawLines&) = delete;
  ~RawLines() {
    if (fd_ >= 0) ::close(fd_);
  }
  // False when the file cannot be opened or is a directory.
  bool Open(const std::string& name) {
    fd_ = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) return false;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
      ::close(fd_);
      fd_ = -1;
      return false;
    }
    return true;
  }
  bool Next(std::string& line) {
    line.clear();
    int c = Get();
    if (c < 0) return false;
    while (c >= 0 && c != '\n' && c != '\r') {
      line.push_back(static_cast<char>(c));
      c = Get();
    }
    if (c == '\r' && Peek() == '\n') Get();
    if (error_ != 0) line.clear();
    return error_ == 0;
  }
  // The errno of a read that failed; 0 when every read went through.
  int Error() const { return error_; }

 private:
  // The next byte, or -1 at the end of the file or after a failed read.
  int Get() {
    const int c = Peek();
    if (c >= 0) ++pos_;
    return c;
  }
  int Peek() {
    if (pos_ == len_ && !Fill()) return -1;
    return static_cast<unsigned char>(buf_[pos_]);
  }
  bool Fill() {
    if (fd_ < 0 || error_ != 0) return false;
    for (;;) {
      const ssize_t got = ::read(fd_, buf_.data(), buf_.size());
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) error_ = errno;
      if (got <= 0) return false;
      pos_ = 0;
      len_ = static_cast<size_t>(got);
      return true;
    }
  }

  int fd_ = -1;
  int error_ = 0;
  std::vector<char> buf_ = std::vector<char>(size_t(1) << 16);
  size_t pos_ = 0, len_ = 0;
};

// The blank-separated tokens of a GEDCOM line that the copy looks at.
std::string_view TokenAt(std::string_view line, int index) {
  size_t pos = 0;
  for (int k = 0;; ++k) {
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
    const size_t start = pos;
    while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
    if (k == index || start == pos) return line.substr(start, pos - start);
  }
}

// A record header: its second token is a cross-reference identifier ("@...").
bool IsRecordHeader(std::string_view line) { return TokenAt(line, 1).starts_with("@"); }
std::string_view RecordType(std::string_view line) { return TokenAt(line, 2); }

// The line without a leading byte-order mark.
std::string_view WithoutMark(std::string_view line) {
  return line.starts_with("\xEF\xBB\xBF") ? line.substr(3) : line;
}

}  // namespace

bool ExtractGedcomByPartition(const std::string& source, const std::string& target,
                              const std::string& list) {
  const clu1* C = CurrentPartition;
  const IntervalList selection(list);
  BeginReport("Saving to GEDCOM file");
  auto fail = [](const std::string& text) {
    ShowWarning(text);
    EndReport();
    return false;
  };
  auto notWritten = [&target](const WriteResult& failed) {
    WarnNotWritten(target, failed);
    EndReport();
    return false;
  };
  RawLines in;
  if (!in.Open(source)) return fail("Cannot open file " + source);
  TextFileWriter out;
  if (const WriteResult opened = out.open(target, WriteEncoding::Utf8); !opened)
    return notWritten(opened);

  // The lines with one held back: the last line of the file is the trailer "0 TRLR", which
  // the copy writes afresh; any other last line is copied like the others.
  std::string line, ahead;
  bool haveLine = in.Next(line);
  bool haveAhead = haveLine && in.Next(ahead);
  int64_t count = haveLine ? 1 : 0;
  auto advance = [&]() -> bool {
    if (!haveAhead) {
      haveLine = false;
      return false;
    }
    line = std::move(ahead);
    ++count;
    haveAhead = in.Next(ahead);
    if (!haveAhead && line == "0 TRLR") haveLine = false;
    return haveLine;
  };
  if (haveLine && !haveAhead && line == "0 TRLR") haveLine = false;
  // A source that is no GEDCOM file is copied no further.
  const bool gedcom = haveLine && WithoutMark(line).starts_with("0 HEAD");
  auto progress = [&] {
    if (count % 20000 == 0) ReportLine("    " + Int64Str(count) + " lines read ... ");
  };
  auto tooBig = [&](int64_t number) {
    if (number <= kLargestFamily) return false;
    ShowWarning("Error, value too big!");
    ShowMessage("Error in line: " + EchoedLine(line));
    return true;
  };

  bool failed = false;
  if (gedcom) {
    // Everything before the first individual record as it is.
    do {
      out.writeLine(line);
    } while (advance() && !(IsRecordHeader(line) && RecordType(line) == "INDI"));

    // The families named by the individuals kept; a family record is written when it is
    // named before it comes.
    std::set<int64_t> families;
    int32_t individual = 0;
    const int32_t n = C ? C->dimen : 0;
    while (haveLine && !failed) {
      const std::string_view type = RecordType(line);
      if (type == "INDI") {
        ++individual;
        const bool keep = individual <= n && selection.Contains(C->p[individual]);
        do {
          if (keep) {
            const std::string_view tag = TokenAt(line, 1);
            if (tag == "FAMS" || tag == "FAMC") {
              const std::string_view rest(line);
              const int64_t f = GedcomNumber(rest.substr(rest.find(tag) + tag.size()), 0);
              if ((failed = tooBig(f))) break;
              if (f > 0) families.insert(f);
            }
            out.writeLine(line);
          }
          progress();
        } while (advance() && !IsRecordHeader(line));
      } else if (type == "FAM") {
        const std::string_view first = TokenAt(line, 0);
        const std::string_view rest(line);
        const int64_t f = GedcomNumber(rest.substr(rest.find(first) + first.size()), 0);
        if ((failed = tooBig(f))) break;
        const bool keep = families.erase(f) > 0;
        do {
          if (keep) out.writeLine(line);
          progress();
        } while (advance() && !IsRecordHeader(line));
      } else {
        do {
          out.writeLine(line);
        } while (advance() && !IsRecordHeader(line));
      }
    }
    if (!failed) {
      out.writeLine("0 TRLR");
      ReportLine("    " + Int64Str(count) + " lines read ... ");
    }
  }
  if (failed) {
    out.discard();
    EndReport();
    return false;
  }
  // A source that cannot be read to its end, wherever its read fails, or is no GEDCOM file
  // leaves the chosen file as it was.
  if (in.Error() != 0) {
    out.discard();
    return fail(TextFileReadError(source, in.Error()).what());
  }
  if (!gedcom) {
    out.discard();
    return fail("First line in GEDCOM file must be: 0 HEAD!");
  }
  if (const WriteResult closed = out.close(); !closed) return notWritten(closed);
  EndReport();
  return true;
}

}  // namespace omrex
