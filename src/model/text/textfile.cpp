#include "model/text/textfile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "model/session/options.h"
#include "model/text/text_routines.h"

namespace omrex {

namespace {

constexpr size_t kWriteBuffer = size_t(1) << 20;
// A file without a mark is checked for bytes above 127 in steps of at least this size.
constexpr size_t kAsciiStep = size_t(1) << 16;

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

bool ReadAll(int fd, std::string& out) {
  char block[65536];
  for (;;) {
    ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (got == 0) return true;
    out.append(block, static_cast<size_t>(got));
  }
}

}  // namespace

// ---------------------------------------------------------------- reader
TextFileReader::~TextFileReader() { close(); }

bool TextFileReader::open(const std::string& name) {
  close();
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return false;
  }
  bool loaded = false;
  // Files that report size 0 (empty, or generated like those under /proc) are read whole.
  if (S_ISREG(st.st_mode) && st.st_size > 0) {
    void* m = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (m != MAP_FAILED) {
      map_ = m;
      mapSize_ = static_cast<size_t>(st.st_size);
      data_ = static_cast<const char*>(m);
      size_ = mapSize_;
      loaded = true;
    }
  }
  if (!loaded) {
    if (!ReadAll(fd, owned_)) {
      owned_.clear();
      ::close(fd);
      return false;
    }
    data_ = owned_.data();
    size_ = owned_.size();
  }
  ::close(fd);
  name_ = name;
  open_ = true;
  bom_ = size_ >= 3 && std::memcmp(data_, "\xEF\xBB\xBF", 3) == 0;
  start_ = bom_ ? 3 : 0;
  state_ = State::AsciiSoFar;
  checked_ = start_;
  rewind();
  return true;
}

void TextFileReader::close() {
  if (map_) ::munmap(map_, mapSize_);
  map_ = nullptr;
  mapSize_ = 0;
  owned_.clear();
  owned_.shrink_to_fit();
  data_ = nullptr;
  size_ = start_ = pos_ = checked_ = 0;
  lfKnown_ = false;
  lineNumber_ = 0;
  bom_ = false;
  open_ = false;
  state_ = State::AsciiSoFar;
  converted_.clear();
}

void TextFileReader::rewind() {
  pos_ = start_;
  lfKnown_ = false;
  lineNumber_ = 0;
}

void TextFileReader::decide(size_t firstNonAscii) {
  if (IsValidUtf8(std::string_view(data_ + firstNonAscii, size_ - firstNonAscii)))
    state_ = State::Utf8;
  else
    state_ = bom_ ? State::Utf8Repair : State::Cp1252;
}

void TextFileReader::checkAsciiUpTo(size_t end) {
  const size_t limit = std::min(size_, std::max(end, checked_ + kAsciiStep));
  const size_t high = FindHighByte(data_, checked_, limit);
  if (high < limit)
    decide(high);
  else
    checked_ = limit;
}

TextEncoding TextFileReader::encoding() {
  if (open_ && state_ == State::AsciiSoFar) checkAsciiUpTo(size_);
  return state_ == State::Cp1252 ? TextEncoding::Cp1252 : TextEncoding::Utf8;
}

bool TextFileReader::getLine(std::string_view& line) {
  if (!open_ || pos_ >= size_) {
    line = std::string_view();
    return false;
  }
  if (!lfKnown_ || nextLf_ < pos_) {
    const void* lf = std::memchr(data_ + pos_, '\n', size_ - pos_);
    nextLf_ = lf ? static_cast<size_t>(static_cast<const char*>(lf) - data_) : size_;
    lfKnown_ = true;
  }
  size_t end = nextLf_;
  size_t next;
  const void* cr = std::memchr(data_ + pos_, '\r', nextLf_ - pos_);
  if (cr) {
    end = static_cast<size_t>(static_cast<const char*>(cr) - data_);
    next = end + 1;
    if (next < size_ && data_[next] == '\n') ++next;
  } else {
    next = end < size_ ? end + 1 : size_;
  }
  if (state_ == State::AsciiSoFar && end > checked_) checkAsciiUpTo(end);
  std::string_view raw(data_ + pos_, end - pos_);
  pos_ = next;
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

// ---------------------------------------------------------------- writer
WriteEncoding ChosenWriteEncoding() {
  int e = Options().WriteEncoding;
  return e >= 0 && e <= 2 ? static_cast<WriteEncoding>(e) : WriteEncoding::Utf8WithBom;
}

namespace {

// Bytes the writers may still write before the simulated full disk (negative: no limit).
std::atomic<int64_t> diskRoom{-1};

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

}  // namespace

void SimulateFullDiskAfter(int64_t bytes) { diskRoom = bytes < 0 ? -1 : bytes; }

TextFileWriter::~TextFileWriter() {
  if (fd_ < 0) return;
  if (!tempName_.empty())
    discard();
  else
    close();
}

bool TextFileWriter::openDirect(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  return fd_ >= 0;
}

bool TextFileWriter::openReplace(const std::string& name) {
  target_ = name;
  struct stat st;
  if (::lstat(name.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char* real = ::realpath(name.c_str(), nullptr);
    if (!real) return openDirect(name);  // a dangling link: create the file it names
    target_ = real;
    std::free(real);
  }
  const bool exists = ::stat(target_.c_str(), &st) == 0;
  // A device or a pipe cannot be replaced by a rename (and holds nothing to lose).
  if (exists && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) return openDirect(target_);

  // The temporary: the file's name with ".tmp", the process and a counter, or a short name
  // in the same folder when that would be too long a name.
  static std::atomic<unsigned> counter{0};
  const std::string folder = FolderOf(target_);
  const bool shortName = target_.size() - folder.size() + 32 > NAME_MAX;
  int error = 0;
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    const std::string tag = std::to_string(::getpid()) + "-" + std::to_string(counter++);
    tempName_ = shortName ? folder + ".omrex" + tag + ".tmp" : target_ + ".tmp" + tag;
    fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = errno;
    if (fd_ < 0 && error != EEXIST) break;
  }
  if (fd_ < 0) {
    tempName_.clear();
    // A folder that takes no new file: a file that may be written is written in place.
    if ((error == EACCES || error == EPERM) && exists && S_ISREG(st.st_mode))
      return openDirect(target_);
    return false;
  }
  if (exists && S_ISREG(st.st_mode))
    (void)::fchmod(fd_, st.st_mode & 07777);  // the new file keeps the old one's mode
  return true;
}

bool TextFileWriter::open(const std::string& name, WriteEncoding encoding, Mode mode) {
  if (fd_ >= 0) {
    if (!tempName_.empty())
      discard();
    else
      close();
  }
  name_ = name;
  target_.clear();
  tempName_.clear();
  appendStart_ = -1;
  encoding_ = encoding;
  failed_ = false;
  buffer_.clear();
  bool empty = true;
  if (mode == Mode::Append) {
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
      empty = st.st_size == 0;
      if (S_ISREG(st.st_mode)) appendStart_ = st.st_size;
    }
  } else if (!openReplace(name)) {
    fd_ = -1;
  }
  if (fd_ < 0) return false;
  if (mode == Mode::Replace) buffer_.reserve(kWriteBuffer + 4096);  // appends are short
  if (encoding_ == WriteEncoding::Utf8WithBom && empty) buffer_ = "\xEF\xBB\xBF";
  return true;
}

void TextFileWriter::write(std::string_view text) {
  if (fd_ < 0 || failed_) return;
  if (encoding_ == WriteEncoding::CodePage)
    AppendUtf8AsCp1252(buffer_, text);
  else
    buffer_.append(text);
  if (buffer_.size() >= kWriteBuffer) flush();
}

void TextFileWriter::writeLine(std::string_view text) {
  write(text);
  if (fd_ < 0 || failed_) return;
  buffer_ += '\n';
  if (buffer_.size() >= kWriteBuffer) flush();
}

void TextFileWriter::flush() {
  size_t done = 0;
  while (!failed_ && done < buffer_.size()) {
    size_t chunk = buffer_.size() - done;
    const int64_t room = diskRoom.load();
    if (room >= 0 && static_cast<uint64_t>(room) < chunk) {
      if (room == 0) {
        errno = ENOSPC;
        failed_ = true;
        break;
      }
      chunk = static_cast<size_t>(room);
    }
    ssize_t n = ::write(fd_, buffer_.data() + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
    } else {
      done += static_cast<size_t>(n);
      if (room >= 0) diskRoom -= n;
    }
  }
  buffer_.clear();
}

bool TextFileWriter::close() {
  if (fd_ < 0) return false;
  flush();
  if (!tempName_.empty() && !failed_ && ::fsync(fd_) != 0) failed_ = true;
  if (failed_ && appendStart_ >= 0) (void)::ftruncate(fd_, appendStart_);
  if (::close(fd_) != 0) failed_ = true;
  fd_ = -1;
  if (!tempName_.empty()) {
    if (!failed_ && ::rename(tempName_.c_str(), target_.c_str()) != 0) failed_ = true;
    if (failed_) ::unlink(tempName_.c_str());
    tempName_.clear();
  }
  buffer_.clear();
  buffer_.shrink_to_fit();
  return !failed_;
}

void TextFileWriter::discard() {
  if (fd_ >= 0) {
    if (appendStart_ >= 0) (void)::ftruncate(fd_, appendStart_);
    ::close(fd_);
  }
  fd_ = -1;
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
  tempName_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  failed_ = true;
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

}  // namespace omrex
