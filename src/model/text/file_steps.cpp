#include "model/text/file_steps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/text/textfile.h"

namespace omrex {
namespace file_steps {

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

}  // namespace

std::string SystemReason(int error) {
  return error == 0 ? std::string() : std::string(std::strerror(error));
}

ssize_t PreadRetried(int fd, char* to, size_t n, int64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, to, n, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return got;
  }
}

size_t ReadAt(int fd, char* to, size_t n, int64_t offset) {
  const ssize_t got = PreadRetried(fd, to, n, offset);
  return got > 0 ? static_cast<size_t>(got) : 0;
}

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

int OpenToWrite(const std::string& path, int flags) {
  // The kind of the file is looked at before it is opened. A regular file is opened as a
  // plain open opens it: where another program holds a lease on it, the open waits for that
  // program to give way, as the system asks it to, and the system bounds the wait by its
  // lease-break time (an open that would not wait fails at once, and the save with it).
  // Anything else (no file yet, a pipe, a device) is opened without waiting.
  struct stat st;
  const bool regular = ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  const int how = flags | O_WRONLY | O_CLOEXEC | (regular ? 0 : O_NONBLOCK);
  int fd;
  do {
    fd = ::open(path.c_str(), how, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -1;
  if (regular) {
    // The name may have been given to something else between the look and the open, which
    // was then opened as a regular file is: anything but a regular file is refused (EINVAL),
    // and a later try looks again.
    int error = 0;
    if (::fstat(fd, &st) != 0)
      error = errno;
    else if (!S_ISREG(st.st_mode))
      error = EINVAL;
    if (error != 0) {
      ::close(fd);
      errno = error;
      return -1;
    }
  } else {
    const int status = ::fcntl(fd, F_GETFL);
    if (status >= 0) (void)::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  }
  return fd;
}

int WriteRefusalOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  if ((st.st_mode & 0222) == 0) return EACCES;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  return 0;
}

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

bool SyncFolderOf(const std::string& path) {
  const int fd = OpenFolderOf(path);
  if (fd < 0) return FolderCannotBeOpened(errno);
  return SyncFolder(fd);
}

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

void CountWritesAnew() { targetWrites = 0; }

void DropReservedRoom() { reservedRoom = 0; }

}  // namespace file_steps

// ---------------------------------------------------------------- the tests' failures
void SimulateFullDiskAfter(int64_t bytes) {
  file_steps::diskRoom = bytes < 0 ? -1 : bytes;
  file_steps::reservedRoom = 0;
}

void SimulateWriteFault(int nth, WriteFault fault) {
  file_steps::faultKind = fault;
  file_steps::faultAt = std::max(nth, 0);
}

void SimulateInPlaceAppendFault(int nth, WriteFault fault) {
  file_steps::endFaultKind = fault;
  file_steps::endFaultAt = std::max(nth, 0);
  file_steps::endWrites = 0;
}

void SimulateFolderSyncFault(bool fails) { file_steps::folderSyncFault = fails; }

}  // namespace omrex
