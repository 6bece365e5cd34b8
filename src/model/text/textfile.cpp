#include "model/text/textfile.h"

#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <csignal>
#include <cstring>
#include <new>
#include <system_error>

#include "model/text/text_routines.h"

namespace omrex {

namespace {

constexpr size_t kWriteBuffer = size_t(1) << 20;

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

// Up to n bytes of the file at offset, an interrupted read tried again; 0 at its end, -1
// (with errno) when the read fails.
ssize_t PreadRetried(int fd, char* to, size_t n, int64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, to, n, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Up to n bytes of the file at offset; 0 at its end (or on a read error, which the
// writers' callers find by the length).
size_t ReadAt(int fd, char* to, size_t n, int64_t offset) {
  const ssize_t got = PreadRetried(fd, to, n, offset);
  return got > 0 ? static_cast<size_t>(got) : 0;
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

constexpr size_t kCheckBlock = size_t(1) << 18;

}  // namespace

// ---------------------------------------------------------------- reader
TextFileReadError::TextFileReadError(const std::string& fileName, int error)
    : std::runtime_error("Cannot open file " + fileName + "\n" +
                         std::system_category().message(error)),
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

// ---------------------------------------------------------------- writer
namespace {

// Bytes the writers may still write before the simulated full disk (negative: no limit),
// and the room set aside for the file being updated in place, which its writes use first.
std::atomic<int64_t> diskRoom{-1};
std::atomic<int64_t> reservedRoom{0};
// The simulated failure of a write into a file updated in place: the write of that number
// (0: none) and how it fails; the writes of the current update counted so far.
std::atomic<int> faultAt{0};
std::atomic<WriteFault> faultKind{WriteFault::Io};
std::atomic<int> targetWrites{0};
// The same for the writes appended in place, counted from the setting of the failure.
std::atomic<int> endFaultAt{0};
std::atomic<WriteFault> endFaultKind{WriteFault::Io};
std::atomic<int> endWrites{0};
// The simulated failure of every sync of a folder.
std::atomic<bool> folderSyncFault{false};

// Where a write goes: into new room (a temporary), into the temporary of an append, into
// the end of a file appended to in place, into the file updated in place, over room taken
// for it beforehand, or into a file written directly (a device, a pipe, the file a dangling
// link names), which holds what it is given as it comes.
enum class Into { NewRoom, Appended, EndInPlace, Target, Direct };

// Whether the simulated failure of a write meets this one, a write into: then errno says
// how it failed. A simulated kill does not return.
bool SimulatedFault(Into into) {
  WriteFault kind;
  if (into == Into::EndInPlace) {
    if (endFaultAt.load() <= 0 || ++endWrites != endFaultAt.load()) return false;
    kind = endFaultKind.load();
  } else {
    if (into == Into::NewRoom || faultAt.load() <= 0 || ++targetWrites != faultAt.load())
      return false;
    kind = faultKind.load();
  }
  if (kind == WriteFault::Killed) ::raise(SIGKILL);
  errno = kind == WriteFault::NoSpace ? ENOSPC : EIO;
  return true;
}

// Writes size bytes of data to fd, through a write interrupted or cut short; false (with
// errno) on a failure. Every byte counts against the simulated full disk; a write in place
// uses the room reserved for it first.
bool WriteAll(int fd, const char* data, size_t size, Into into) {
  size_t done = 0;
  while (done < size) {
    if (SimulatedFault(into)) return false;
    size_t chunk = size - done;
    const int64_t disk = diskRoom.load();
    const int64_t reserved = into == Into::Target ? reservedRoom.load() : 0;
    const int64_t room = disk < 0 ? -1 : disk + reserved;
    if (room >= 0 && static_cast<uint64_t>(room) < chunk) {
      if (room == 0) {
        errno = ENOSPC;
        return false;
      }
      chunk = static_cast<size_t>(room);
    }
    const ssize_t n = ::write(fd, data + done, chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<size_t>(n);
    if (disk >= 0) {
      const int64_t fromReserved = std::min<int64_t>(reserved, n);
      reservedRoom -= fromReserved;
      diskRoom -= n - fromReserved;
    }
  }
  return true;
}

// Takes the room on the disk for the first length bytes of a regular file, holes
// included, before any of them is written and without changing its length: false (errno
// ENOSPC) when the disk has not that much. old is the file as it is. A file system that
// cannot set room aside says nothing in advance.
bool ReserveRoom(int fd, int64_t length, const struct stat& old) {
  if (length <= 0) return true;
  const int64_t disk = diskRoom.load();
  if (disk >= 0) {
    // The simulated disk holds the old bytes up to the blocks the file takes.
    const int64_t held = std::min({length, static_cast<int64_t>(old.st_size),
                                   static_cast<int64_t>(old.st_blocks) * 512});
    if (disk < length - held) {
      errno = ENOSPC;
      return false;
    }
    diskRoom -= length - held;
    reservedRoom = length;
  }
  while (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(length)) != 0) {
    if (errno == EINTR) continue;
    return errno == EOPNOTSUPP || errno == ENOSYS;
  }
  return true;
}

// Opens a file to write (flags: how to create it). A pipe that no one reads fails at once
// (ENXIO) in place of waiting for a reader that may never come; writes then wait as usual.
int OpenToWrite(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd >= 0) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

// The error that refuses a write into the regular file at path (st: its status), found
// without opening it: EACCES for a file with no write bit for anyone, which is kept whoever
// runs the program (root too, whom the mode does not bind); else the system's answer to
// whether the process may write it (EACCES, EROFS, ...); 0 when it may. A check that opened
// the file would tell the programs watching it of a write that never came, and would fail
// on a file another program holds a lease on.
int WriteRefusal(const std::string& path, const struct stat& st) {
  if ((st.st_mode & 0222) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

// The same for whatever path names now: the refusal of a regular file, 0 for anything else
// (no file yet, a device, a pipe).
int WriteRefusalOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return WriteRefusal(path, st);
}

// Makes the bytes of a file last (fsync), an interrupted sync tried again; false (with
// errno) when it fails.
bool SyncFile(int fd) {
  while (::fsync(fd) != 0)
    if (errno != EINTR) return false;
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

// The folder of a file, opened to be synced; -1 (with errno) when it cannot be opened.
int OpenFolderOf(const std::string& path) {
  const std::string folder = FolderOf(path);
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Makes the names in an open folder last (a file just made or renamed there keeps its name
// after a crash), and closes it; false (with errno) when the sync failed. A file system
// that syncs no folder (EINVAL) keeps its names as it does, which is all there is.
bool SyncFolder(int fd) {
  int error = 0;
  if (folderSyncFault.load()) {
    error = EIO;
  } else {
    while (::fsync(fd) != 0) {
      if (errno == EINTR) continue;
      if (errno != EINVAL) error = errno;
      break;
    }
  }
  ::close(fd);
  errno = error;
  return error == 0;
}

// A folder that the process may write but not open (a drop folder, of mode 333): it cannot
// sync its names, which are then left to the file system, and a save goes on without.
bool FolderCannotBeOpened(int error) { return error == EACCES; }

// Syncs the folder of a file; false (with errno) when it cannot be opened, other than for
// want of the right to read it, or synced.
bool SyncFolderOf(const std::string& path) {
  const int fd = OpenFolderOf(path);
  if (fd < 0) return FolderCannotBeOpened(errno);
  return SyncFolder(fd);
}

// Renames a finished temporary over the file of its folder and makes the new name last.
// The folder is opened first, so that one that cannot be synced fails the save with the
// old file in place. renamed says whether the temporary's name is gone; false with errno.
bool RenameOver(const std::string& temporary, const std::string& target, bool& renamed) {
  renamed = false;
  const int folder = OpenFolderOf(target);
  if (folder < 0 && !FolderCannotBeOpened(errno)) return false;
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    if (folder >= 0) ::close(folder);
    errno = error;
    return false;
  }
  renamed = true;
  return folder < 0 || SyncFolder(folder);
}

// Makes the temporary of a file in folder (the file's folder, or the system's temporary
// folder; with its "/", or empty for the working folder): the file's name with ".tmp", the
// process and a counter, or a short name when that would be too long a name. Readable too,
// for a file updated in place, which is copied from it at the close. Its descriptor and,
// in name, its name; -1 (with errno) when none can be made.
int MakeTemporary(const std::string& folder, const std::string& file, mode_t mode,
                  std::string& name) {
  static std::atomic<unsigned> counter{0};
  const std::string base = file.substr(FolderOf(file).size());
  const bool shortName = base.size() + 32 > NAME_MAX;
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Of a fixed width, so that every run builds names of the same length.
    char tag[32];
    std::snprintf(tag, sizeof tag, "%08x-%u", static_cast<unsigned>(::getpid()), counter++);
    name = shortName ? folder + ".omrex" + tag + ".tmp" : folder + base + ".tmp" + tag;
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  name.clear();
  errno = error;
  return -1;
}

// Makes the temporary of a file whose own folder takes no new file, readable by its owner
// only, in the system's temporary folder: TMPDIR, or /tmp where TMPDIR is not set or takes
// no new file (it does not exist, is no folder or may not be written). As MakeTemporary.
int MakeSystemTemporary(const std::string& file, std::string& name) {
  std::string folders[2] = {{}, "/tmp/"};
  if (const char* tmpdir = std::getenv("TMPDIR"); tmpdir && *tmpdir) folders[0] = tmpdir;
  int fd = -1;
  for (std::string& folder : folders) {
    if (folder.empty()) continue;
    if (folder.back() != '/') folder += '/';
    fd = MakeTemporary(folder, file, 0600, name);
    if (fd >= 0) break;
  }
  return fd;
}

}  // namespace

std::string WriteResult::reason() const {
  return error_ == 0 ? std::string() : std::strerror(error_);
}

void SimulateFullDiskAfter(int64_t bytes) {
  diskRoom = bytes < 0 ? -1 : bytes;
  reservedRoom = 0;
}

void SimulateWriteFault(int nth, WriteFault fault) {
  faultKind = fault;
  faultAt = std::max(nth, 0);
}

void SimulateInPlaceAppendFault(int nth, WriteFault fault) {
  endFaultKind = fault;
  endFaultAt = std::max(nth, 0);
  endWrites = 0;
}

void SimulateFolderSyncFault(bool fails) { folderSyncFault = fails; }

TextFileWriter::~TextFileWriter() {
  if (fd_ < 0) return;
  if (!tempName_.empty())
    discard();
  else
    (void)close();
}

bool TextFileWriter::openDirect(const std::string& path) {
  fd_ = OpenToWrite(path, O_CREAT | O_TRUNC);
  direct_ = fd_ >= 0;
  targetWrites = 0;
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
  if (exists && S_ISREG(st.st_mode)) {
    // A file the process may not write is the user's to protect: it is never replaced,
    // though its folder would take the rename.
    if (const int refusal = WriteRefusal(target_, st)) {
      errno = refusal;
      return false;
    }
  }

  fd_ = MakeTemporary(FolderOf(target_), target_, 0666, tempName_);
  if (fd_ < 0) {
    // A folder that takes no new file: a file that may be written is updated in place, from
    // a temporary in the system's temporary folder, which only its owner may read. Where
    // none can be made there either, the file stays as it is, and the folder's error is
    // the reason.
    const int error = errno;
    if ((error != EACCES && error != EPERM) || !exists || !S_ISREG(st.st_mode)) return false;
    fd_ = MakeSystemTemporary(target_, tempName_);
    inPlace_ = fd_ >= 0;
    errno = error;
    return fd_ >= 0;
  }
  if (exists && S_ISREG(st.st_mode)) {
    // The new file keeps the old one's owner and group, where the process may give them
    // (root may; another user only its own name with a group of its own), and its mode,
    // set after them, as a change of owner clears the set-user-ID and set-group-ID bits.
    const bool owners = ::fchown(fd_, st.st_uid, st.st_gid) == 0;
    (void)::fchmod(fd_, st.st_mode & 07777);
    // A rename would give the other names of the file the old bytes still, or the file
    // another owner or group: the file itself is updated, from the temporary, at the close.
    inPlace_ = st.st_nlink > 1 || !owners;
  }
  return true;
}

TextFileWriter::Update TextFileWriter::copyIntoTarget(int& error) {
  // The temporary goes on the disk, under its name, before the file is touched: from here
  // on one of the two holds a whole text, whatever becomes of the process.
  struct stat written;
  if (!SyncFile(fd_) || ::fstat(fd_, &written) != 0 || !SyncFolderOf(tempName_)) {
    error = errno;
    return Update::Untouched;
  }
  // Made read-only meanwhile: kept as it is.
  if (const int refusal = WriteRefusalOf(target_)) {
    error = refusal;
    return Update::Untouched;
  }
  const int out = OpenToWrite(target_, 0);
  if (out < 0) {
    error = errno;
    return Update::Untouched;
  }
  // The room for the whole new text, the old file's holes too, is taken first: a full disk
  // fails the update before any of the old bytes is overwritten.
  struct stat old;
  bool ok = ::fstat(out, &old) == 0;
  if (ok && !S_ISREG(old.st_mode)) {
    ok = false;
    errno = EINVAL;  // no longer the regular file it was
  }
  ok = ok && ReserveRoom(out, written.st_size, old);
  try {
    if (ok) buffer_.resize(std::min<size_t>(kWriteBuffer, static_cast<size_t>(written.st_size)));
  } catch (const std::bad_alloc&) {
    ok = false;
    errno = ENOMEM;
  }
  if (!ok) {
    error = errno;
    reservedRoom = 0;
    ::close(out);
    buffer_.clear();
    return Update::Untouched;
  }
  targetWrites = 0;
  int64_t copied = 0;
  while (ok && copied < written.st_size) {
    const size_t want =
        static_cast<size_t>(std::min<int64_t>(written.st_size - copied, buffer_.size()));
    errno = EIO;  // a temporary that ends before its length
    const size_t got = ReadAt(fd_, buffer_.data(), want, copied);
    ok = got > 0 && WriteAll(out, buffer_.data(), got, Into::Target);
    if (ok) copied += static_cast<int64_t>(got);
  }
  if (!ok) error = errno;
  buffer_.clear();
  reservedRoom = 0;
  // Cut to the new length and on the disk; then the file, as every name shows it, and the
  // temporary must both be as long as the bytes copied.
  if (ok) {
    struct stat now, temporary;
    ok = ::ftruncate(out, written.st_size) == 0 && SyncFile(out) && ::fstat(out, &now) == 0 &&
         ::fstat(fd_, &temporary) == 0;
    if (ok && (now.st_size != copied || temporary.st_size != copied)) {
      ok = false;
      errno = EIO;  // changed by another meanwhile
    }
    if (!ok) error = errno;
  }
  if (::close(out) != 0 && ok) {
    ok = false;
    error = errno;
  }
  return ok ? Update::Written : Update::Changed;
}

bool TextFileWriter::openInPlace(const std::string& name, bool& empty) {
  if (const int refusal = WriteRefusalOf(name)) {
    fd_ = -1;
    errno = refusal;
    return false;
  }
  fd_ = OpenToWrite(name, O_CREAT | O_APPEND);
  struct stat st;
  if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
    empty = st.st_size == 0;
    if (S_ISREG(st.st_mode)) appendStart_ = st.st_size;
  }
  return fd_ >= 0;
}

// Copies the text of the file an append replaces (name: the file; target_: the file it
// names) into the temporary, through the buffer, a block at a time; empty says whether
// there was none. A file that cannot be opened to be read is appended to in place instead.
// A failed status, read or write marks the write failed (a failed read is never the end of
// the old text), and the open then fails, the file untouched. The error (errno) of a file
// that can be neither read nor written in place; 0 when the append goes on.
int TextFileWriter::copyOldText(const std::string& name, bool& empty) {
  const int in = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    const int error = errno;
    if (error == ENOENT) return 0;  // a new file
    ::close(fd_);
    fd_ = -1;
    ::unlink(tempName_.c_str());
    tempName_.clear();
    inPlace_ = false;
    if (error != EACCES && error != EPERM) return error;
    return openInPlace(name, empty) ? 0 : errno;
  }
  struct stat st;
  if (::fstat(in, &st) != 0) {
    // Not known to be the file it was: nothing of it could be copied, and the file stays.
    fail(errno);
  } else if (S_ISREG(st.st_mode)) {
    try {
      for (int64_t offset = 0;;) {
        const size_t at = buffer_.size();
        buffer_.resize(at + kCheckBlock);
        const ssize_t got = PreadRetried(in, buffer_.data() + at, kCheckBlock, offset);
        const int error = errno;
        buffer_.resize(at + static_cast<size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0) fail(error);
        if (got <= 0) break;
        offset += got;
        empty = false;
        if (buffer_.size() >= kWriteBuffer) flush();
        if (failed_) break;
      }
    } catch (const std::bad_alloc&) {
      fail(ENOMEM);
    }
  }
  ::close(in);
  return 0;
}

WriteResult TextFileWriter::open(const std::string& name, WriteEncoding encoding, Mode mode) {
  if (fd_ >= 0) {
    if (!tempName_.empty())
      discard();
    else
      (void)close();
  }
  name_ = name;
  target_.clear();
  tempName_.clear();
  inPlace_ = false;
  direct_ = false;
  appending_ = mode == Mode::Append || mode == Mode::AppendInPlace;
  appendStart_ = -1;
  encoding_ = encoding;
  failed_ = false;
  error_ = 0;
  cutBackError_ = 0;
  buffer_.clear();
  bool empty = true;
  if (mode == Mode::New) {
    fd_ = OpenToWrite(name, O_CREAT | O_EXCL);
  } else if (mode == Mode::AppendInPlace) {
    openInPlace(name, empty);
  } else if (!openReplace(name)) {
    fd_ = -1;
  }
  if (fd_ < 0) return WriteResult::Failed(errno);
  // Room for a whole buffer at once (lines appended in place are short); without the memory
  // for it the buffer grows as it fills.
  if (mode == Mode::Replace || mode == Mode::Append) {
    try {
      buffer_.reserve(kWriteBuffer + 4096);
    } catch (const std::bad_alloc&) {
    }
  }
  if (mode == Mode::Append && !direct_) {
    targetWrites = 0;
    const int error = copyOldText(name, empty);
    if (fd_ < 0) return WriteResult::Failed(error);
    if (failed_) {
      const int copyError = error_;
      discard();
      return WriteResult::Failed(copyError);
    }
  }
  if (encoding_ == WriteEncoding::Utf8WithBom && empty) buffer_ = "\xEF\xBB\xBF";
  return WriteResult::Written();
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
  Into into = Into::NewRoom;
  if (direct_)
    into = Into::Direct;
  else if (appending_)
    into = tempName_.empty() ? Into::EndInPlace : Into::Appended;
  if (!failed_ && !WriteAll(fd_, buffer_.data(), buffer_.size(), into)) fail(errno);
  buffer_.clear();
}

void TextFileWriter::fail(int error) {
  if (!failed_) error_ = error;
  failed_ = true;
}

WriteResult TextFileWriter::close() {
  if (fd_ < 0) return WriteResult::Failed(failed_ ? error_ : EBADF);
  flush();
  Update update = Update::Untouched;
  if (!tempName_.empty() && !failed_) {
    if (inPlace_) {
      int error = 0;
      update = copyIntoTarget(error);
      if (update != Update::Written) fail(error);
    } else if (!SyncFile(fd_)) {
      fail(errno);
    } else if (const int refusal = WriteRefusalOf(target_)) {
      fail(refusal);  // made read-only meanwhile: kept as it is
    }
  }
  if (failed_) cutBack();
  if (::close(fd_) != 0) fail(errno);
  fd_ = -1;
  std::string kept;
  if (!tempName_.empty()) {
    bool renamed = false;
    // A name that may not outlast a crash is no save: the rename is reported failed when
    // the folder cannot be synced after it, though the file holds the new text whole.
    if (!failed_ && !inPlace_ && !RenameOver(tempName_, target_, renamed)) fail(errno);
    if (update == Update::Changed) {
      // The file holds part of the new text: the temporary, whole, is kept for the user.
      kept = tempName_;
    } else if (!renamed && (failed_ || inPlace_)) {
      ::unlink(tempName_.c_str());
    }
    tempName_.clear();
  }
  buffer_.clear();
  buffer_.shrink_to_fit();
  return failed_ ? WriteResult::Failed(error_, std::move(kept), cutBackError_)
                 : WriteResult::Written();
}

WriteResult TextFileWriter::giveUp() {
  if (fd_ >= 0) {
    cutBack();
    ::close(fd_);
  }
  fd_ = -1;
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
  tempName_.clear();
  buffer_.clear();
  buffer_.shrink_to_fit();
  failed_ = true;
  return WriteResult::Failed(error_, {}, cutBackError_);
}

void TextFileWriter::cutBack() {
  if (appendStart_ < 0) return;
  while (::ftruncate(fd_, appendStart_) != 0) {
    if (errno == EINTR) continue;
    cutBackError_ = errno;
    break;
  }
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

namespace {

constexpr int kOpenAttempts = 1000;

// Runs open until it succeeds, up to kOpenAttempts times, or fails for a reason that no
// later try changes.
template <class Open>
WriteResult Retried(const Open& open) {
  WriteResult result = WriteResult::Failed(0);
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    result = open();
    if (result) break;
    const int error = result.error();
    if (error == EACCES || error == EPERM || error == EROFS || error == ENXIO) break;
  }
  return result;
}

}  // namespace

WriteResult OpenRetried(TextFileWriter& out, const std::string& name, WriteEncoding encoding) {
  return Retried([&] { return out.open(name, encoding); });
}

WriteResult FileWriteTest(const std::string& file) {
  std::error_code ec;
  // A link counts as there, even one that names nothing yet: it is never removed.
  const bool existed = std::filesystem::exists(std::filesystem::symlink_status(file, ec));
  return Retried([&] {
    struct stat st;
    if (::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      const int refusal = WriteRefusal(file, st);
      return refusal ? WriteResult::Failed(refusal) : WriteResult::Written();
    }
    const int fd = OpenToWrite(file, O_CREAT | O_APPEND);
    if (fd < 0) return WriteResult::Failed(errno);
    ::close(fd);
    if (!existed) std::filesystem::remove(file, ec);
    return WriteResult::Written();
  });
}

std::FILE* OpenScratchFile(const std::string& beside) {
  std::string folder = FolderOf(beside);
  if (folder.empty()) folder = ".";
  int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd < 0) {
    // A file system without nameless files: a new name, dropped as soon as it is open.
    std::string name = folder + (folder.back() == '/' ? "" : "/") + ".omrexXXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd >= 0) ::unlink(name.c_str());
  }
  if (fd < 0) return std::tmpfile();
  std::FILE* file = ::fdopen(fd, "w+b");
  if (!file) ::close(fd);
  return file;
}

}  // namespace omrex
