// Update in place: a file that a rename would break (one of several names, one whose owner
// or group the process may not give a new file, one in a folder that takes no new file) gets
// the new text copied over its own bytes from the finished temporary, so that every name
// shows the new bytes and the owner stays. The temporary is synced, under its name, before
// the file is touched, and the room for the whole new text over the file, its holes
// included, is taken before an old byte is overwritten; the length of the updated file is
// checked against the bytes copied once it is on the disk.
//
// What a failure leaves: one found before the first byte of the file changes (a full disk
// among them, as the room is taken first) leaves the file byte for byte and no temporary.
// One after that (a write error, a full disk on a file system that cannot set room aside),
// like a process killed midway, leaves the file part old and part new and the temporary,
// which holds the whole new text: it is kept, and the result of the close names it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>

#include "model/text/file_steps.h"
#include "model/text/textfile.h"

namespace omrex {

using namespace file_steps;

TextFileWriter::Update TextFileWriter::copyIntoTarget(int& error) {
  // The temporary, synced by the close, goes on the disk under its name before the file is
  // touched: from here on one of the two holds a whole text, whatever becomes of the process.
  struct stat written;
  if (::fstat(fd_, &written) != 0 || !SyncFolderOf(tempName_)) {
    error = errno;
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
    DropReservedRoom();
    ::close(out);
    buffer_.clear();
    return Update::Untouched;
  }
  CountWritesAnew();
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
  DropReservedRoom();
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

}  // namespace omrex
