// The line reader of text files, the look at the text of a file about to be appended to,
// and the names of files. The writer is in text_writer.cpp and the write_*.cpp files.
#include "model/text/textfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "model/text/file_steps.h"
#include "model/text/text_routines.h"

namespace omrex {

using file_steps::kCheckBlock;
using file_steps::PreadRetried;
using file_steps::ReadAt;

namespace {

// Offset of the first byte above 127 in p[from, to), or to when there is none.
size_t FindHighByte(const char* p, size_t from, size_t to) {
  size_t i = from;
  while (i + 8 <= to) {
    uint64_t w;
    std::memcpy(&w, p + i, 8);
    if (w & 0x8080808080808080ull) break;
    i += 8;
  }
  while (i < to && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

// Checks text handed over in pieces for UTF-8: a sequence cut at the end of a piece is
// kept for the next one.
class Utf8Check {
 public:
  bool feed(const char* p, size_t n) {
    if (!valid_) return false;
    if (!carry_.empty()) {
      // The carried bytes begin a sequence: complete it from the piece.
      const size_t length = SequenceLength(static_cast<unsigned char>(carry_[0]));
      const size_t take = std::min(length - carry_.size(), n);
      carry_.append(p, take);
      p += take;
      n -= take;
      if (carry_.size() < length) return true;
      valid_ = IsValidUtf8(carry_);
      carry_.clear();
      if (!valid_) return false;
    }
    const size_t cut = SequenceCut(std::string_view(p, n));
    valid_ = IsValidUtf8(std::string_view(p, cut));
    carry_.assign(p + cut, n - cut);
    return valid_;
  }
  bool finish() { return valid_ && (carry_.empty() || IsValidUtf8(carry_)); }

 private:
  // Length of the sequence a byte starts (1 for ASCII and stray bytes, which the check
  // then refuses).
  static size_t SequenceLength(unsigned char b) {
    if (b >= 0xF0) return 4;
    if (b >= 0xE0) return 3;
    if (b >= 0xC0) return 2;
    return 1;
  }
  // Where the last sequence of s begins when s ends before it does; s.size() otherwise.
  static size_t SequenceCut(std::string_view s) {
    const size_t n = s.size();
    for (size_t back = 1; back <= 3 && back <= n; ++back) {
      const auto b = static_cast<unsigned char>(s[n - back]);
      if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
      return b >= 0xC0 && SequenceLength(b) > back ? n - back : n;
    }
    return n;
  }
  bool valid_ = true;
  std::string carry_;
};

}  // namespace

// ---------------------------------------------------------------- reader
TextFileReadError::TextFileReadError(const std::string& fileName, int error)
    : std::runtime_error("Cannot open file " + fileName + "\n" + file_steps::SystemReason(error)),
      error_(error) {}

TextFileReader::TextFileReader(size_t blockSize) : blockSize_(std::max<size_t>(blockSize, 1)) {}

TextFileReader::~TextFileReader() { close(); }

bool TextFileReader::open(const std::string& name, Load load) {
  close();
  name_ = name;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  try {
    // Files that report size 0 (empty, or generated like those under /proc) and pipes are
    // read whole, and so are a file smaller than a block and a file the caller wants apart
    // from later changes.
    if (load == Load::Whole || !S_ISREG(st.st_mode) || st.st_size == 0 ||
        static_cast<uint64_t>(st.st_size) < blockSize_) {
      try {
        readWhole(fd, S_ISREG(st.st_mode) ? static_cast<size_t>(st.st_size) : 0);
      } catch (...) {
        ::close(fd);
        throw;
      }
      ::close(fd);
      whole_ = atEnd_ = true;
      fileSize_ = static_cast<int64_t>(len_);
    } else {
      fd_ = fd;
      fileSize_ = static_cast<int64_t>(st.st_size);
      (void)::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
      while (len_ < 3 && readBlock()) {
      }
    }
    open_ = true;
    bom_ = len_ >= 3 && std::memcmp(buf_.get(), "\xEF\xBB\xBF", 3) == 0;
    start_ = bom_ ? 3 : 0;
    state_ = State::AsciiSoFar;
    restChecked_ = false;
    pos_ = lfFrom_ = start_;
    lfKnown_ = false;
    lineNumber_ = 0;
    noteNewBytes(start_);
  } catch (...) {
    close();
    throw;
  }
  return true;
}

void TextFileReader::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  buf_.reset();
  cap_ = len_ = 0;
  bufOffset_ = 0;
  fileSize_ = 0;
  atEnd_ = whole_ = false;
  start_ = pos_ = lfFrom_ = nextLf_ = 0;
  lfKnown_ = false;
  lineNumber_ = 0;
  bom_ = false;
  restChecked_ = false;
  open_ = false;
  state_ = State::AsciiSoFar;
  converted_.clear();
}

void TextFileReader::rewind() {
  if (!open_) return;
  if (!whole_) {
    len_ = 0;
    bufOffset_ = 0;
    atEnd_ = false;
    while (len_ < start_ && readBlock()) {
    }
  }
  pos_ = lfFrom_ = std::min(start_, len_);
  lfKnown_ = false;
  lineNumber_ = 0;
  if (!whole_) noteNewBytes(pos_);
}

// Reads everything fd gives into the buffer (sizeHint: the size the file reports).
void TextFileReader::readWhole(int fd, size_t sizeHint) {
  cap_ = sizeHint > 0 ? sizeHint + 1 : size_t(1) << 16;  // one byte more finds the end
  buf_.reset(new char[cap_]);
  len_ = 0;
  for (;;) {
    if (len_ == cap_) {
      const size_t want = cap_ * 2;
      std::unique_ptr<char[]> bigger(new char[want]);
      std::memcpy(bigger.get(), buf_.get(), len_);
      buf_ = std::move(bigger);
      cap_ = want;
    }
    const ssize_t got = ::read(fd, buf_.get() + len_, cap_ - len_);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw TextFileReadError(name_, errno);
    }
    if (got == 0) return;
    len_ += static_cast<size_t>(got);
  }
}

// Up to n bytes of the file at offset; 0 at its end. A read that fails throws.
size_t TextFileReader::readAt(char* to, size_t n, int64_t offset) const {
  const ssize_t got = PreadRetried(fd_, to, n, offset);
  if (got < 0) throw TextFileReadError(name_, errno);
  return static_cast<size_t>(got);
}

// Appends the next bytes of the file to the buffer, growing it when less than a block is
// free; false at the end of the file.
bool TextFileReader::readBlock() {
  if (atEnd_) return false;
  if (cap_ - len_ < blockSize_) {
    const size_t want = std::max(cap_ * 2, len_ + blockSize_);
    std::unique_ptr<char[]> bigger(new char[want]);
    if (len_ > 0) std::memcpy(bigger.get(), buf_.get(), len_);
    buf_ = std::move(bigger);
    cap_ = want;
  }
  const size_t got =
      readAt(buf_.get() + len_, cap_ - len_, bufOffset_ + static_cast<int64_t>(len_));
  if (got == 0) {
    atEnd_ = true;
    return false;
  }
  len_ += got;
  return true;
}

// Drops the lines already returned and reads the next block; false at the end of the file.
bool TextFileReader::fill() {
  if (atEnd_) return false;
  if (pos_ > 0) {
    std::memmove(buf_.get(), buf_.get() + pos_, len_ - pos_);
    len_ -= pos_;
    bufOffset_ += static_cast<int64_t>(pos_);
    lfFrom_ = lfFrom_ > pos_ ? lfFrom_ - pos_ : 0;
    if (lfKnown_) nextLf_ -= pos_;
    pos_ = 0;
  }
  const size_t from = len_;
  if (!readBlock()) return false;
  try {
    noteNewBytes(from);
  } catch (...) {
    len_ = from;  // read again by the next call, and looked through then
    throw;
  }
  return true;
}

// Looks for the first byte above 127 among the bytes the buffer received from index from.
void TextFileReader::noteNewBytes(size_t from) {
  if (state_ != State::AsciiSoFar || from >= len_) return;
  const size_t high = FindHighByte(buf_.get(), from, len_);
  if (high >= len_) return;
  if (validUtf8From(bufOffset_ + static_cast<int64_t>(high)))
    state_ = State::Utf8;
  else
    state_ = bom_ ? State::Utf8Repair : State::Cp1252;
}

// True when the file from offset to its end is valid UTF-8 (the part in the buffer as
// held there, the rest as the file holds it now).
bool TextFileReader::validUtf8From(int64_t offset) {
  Utf8Check check;
  const int64_t bufEnd = bufOffset_ + static_cast<int64_t>(len_);
  if (offset < bufEnd) {
    const auto i = static_cast<size_t>(offset - bufOffset_);
    if (!check.feed(buf_.get() + i, len_ - i)) return false;
    offset = bufEnd;
  }
  if (!atEnd_) {
    std::unique_ptr<char[]> block(new char[kCheckBlock]);
    for (;;) {
      const size_t got = readAt(block.get(), kCheckBlock, offset);
      if (got == 0) break;
      if (!check.feed(block.get(), got)) return false;
      offset += static_cast<int64_t>(got);
    }
  }
  return check.finish();
}

TextEncoding TextFileReader::encoding() {
  if (open_ && state_ == State::AsciiSoFar && !atEnd_ && !restChecked_) {
    // The buffer has been checked as it filled: look through the rest of the file.
    std::unique_ptr<char[]> block(new char[kCheckBlock]);
    int64_t offset = bufOffset_ + static_cast<int64_t>(len_);
    for (;;) {
      const size_t got = readAt(block.get(), kCheckBlock, offset);
      if (got == 0) break;
      const size_t high = FindHighByte(block.get(), 0, got);
      if (high < got) {
        if (validUtf8From(offset + static_cast<int64_t>(high)))
          state_ = State::Utf8;
        else
          state_ = bom_ ? State::Utf8Repair : State::Cp1252;
        break;
      }
      offset += static_cast<int64_t>(got);
    }
    restChecked_ = true;
  }
  return state_ == State::Cp1252 ? TextEncoding::Cp1252 : TextEncoding::Utf8;
}

bool TextFileReader::eof() {
  if (!open_) return true;
  if (pos_ < len_) return false;
  return !fill();
}

bool TextFileReader::getLine(std::string_view& line) {
  line = std::string_view();
  if (!open_) return false;
  size_t end = 0, next = 0;
  for (;;) {
    const char* data = buf_.get();
    if (!lfKnown_) {
      const size_t from = std::max(lfFrom_, pos_);
      const void* lf = from < len_ ? std::memchr(data + from, '\n', len_ - from) : nullptr;
      if (lf) {
        nextLf_ = static_cast<size_t>(static_cast<const char*>(lf) - data);
        lfKnown_ = true;
      } else {
        lfFrom_ = len_;
      }
    }
    const size_t limit = lfKnown_ ? nextLf_ : len_;
    const void* cr = limit > pos_ ? std::memchr(data + pos_, '\r', limit - pos_) : nullptr;
    if (cr) {
      end = static_cast<size_t>(static_cast<const char*>(cr) - data);
      // Whether an LF follows is known once the next byte is in the buffer.
      if (end + 1 < len_ || atEnd_) {
        next = end + 1;
        if (next < len_ && data[next] == '\n') ++next;
        break;
      }
    } else if (lfKnown_) {
      end = nextLf_;
      next = end + 1;
      break;
    } else if (atEnd_) {
      if (pos_ >= len_) return false;
      end = next = len_;
      break;
    }
    fill();
  }
  const char* data = buf_.get();
  std::string_view raw(data + pos_, end - pos_);
  pos_ = next;
  if (lfKnown_ && next > nextLf_) {
    lfKnown_ = false;
    lfFrom_ = next;
  }
  ++lineNumber_;
  switch (state_) {
    case State::AsciiSoFar:
    case State::Utf8:
      line = raw;
      break;
    case State::Cp1252:
      if (FindHighByte(raw.data(), 0, raw.size()) == raw.size()) {
        line = raw;
      } else {
        converted_.clear();
        AppendCp1252AsUtf8(converted_, raw);
        line = converted_;
      }
      break;
    case State::Utf8Repair:
      if (IsValidUtf8(raw)) {
        line = raw;
      } else {
        // A file with the mark but broken sequences: a stray byte reads as Windows-1252.
        converted_.clear();
        for (size_t i = 0; i < raw.size();) AppendUtf8(converted_, DecodeUtf8At(raw, i));
        line = converted_;
      }
      break;
  }
  return true;
}

bool TextFileReader::getLine(std::string& line) {
  std::string_view view;
  if (!getLine(view)) {
    line.clear();
    return false;
  }
  line.assign(view);
  return true;
}

ExistingText TextOfFileToAppend(const std::string& name) {
  // Opened without waiting, so that a pipe no one writes to is refused at once below.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ExistingText::Empty;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0) {
    ::close(fd);
    return ExistingText::Empty;
  }
  std::unique_ptr<char[]> block(new char[kCheckBlock]);
  Utf8Check check;
  bool bom = false;
  bool valid = true;
  for (int64_t offset = 0; valid && offset < st.st_size;) {
    const size_t want = static_cast<size_t>(std::min<int64_t>(st.st_size - offset, kCheckBlock));
    const size_t got = ReadAt(fd, block.get(), want, offset);
    if (got == 0) break;  // cut meanwhile
    if (offset == 0) {
      bom = got >= 3 && std::memcmp(block.get(), "\xEF\xBB\xBF", 3) == 0;
      if (bom) break;
    }
    valid = check.feed(block.get(), got);
    offset += static_cast<int64_t>(got);
  }
  ::close(fd);
  if (bom) return ExistingText::Utf8WithBom;
  return valid && check.finish() ? ExistingText::Utf8 : ExistingText::Other;
}

// ---------------------------------------------------------------- extensions
std::string WithDefaultExtension(std::string_view name, std::string_view ext, ExtensionRule rule) {
  // isDot[k]: whether the (k+1)-th last character is "."; a "." is always one byte.
  bool isDot[4] = {};
  int count = 0;
  size_t i = name.size();
  while (count < 4 && i > 0) {
    --i;
    while (i > 0 && (static_cast<unsigned char>(name[i]) & 0xC0) == 0x80) --i;
    isDot[count++] = name[i] == '.';
  }
  bool append;
  if (rule == ExtensionRule::NoShortExtension)
    append = !isDot[1] && !isDot[2] && !isDot[3];
  else
    append = !isDot[3];
  std::string out(name);
  if (append) out += ext;
  return out;
}

std::string DirectoryOf(const std::string& fileName) {
  return std::filesystem::path(fileName).parent_path().string();
}

}  // namespace omrex
