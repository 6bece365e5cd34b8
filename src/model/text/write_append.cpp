// Append: a section added to the end of a file (a project file) goes, after the old text,
// copied block by block, into a temporary, which then replaces the file (write_replace.cpp)
// or updates it in place (write_in_place.cpp) at the close. The byte-order mark is written
// only into an empty file.
//
// What a failure leaves: the old text, or the old text and the whole section, whatever
// becomes of the process. An old text that cannot be read whole (a file that may be written
// but not read, a status or a read that fails, which is never taken for its end) fails the
// open with the system's reason, the file untouched and no temporary left.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <new>
#include <string>

#include "model/text/file_steps.h"
#include "model/text/textfile.h"

namespace omrex {

using namespace file_steps;

int TextFileWriter::copyOldText(bool& empty) {
  const int in = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (in < 0) {
    // A file that cannot be read (one its user may write but not read among them) is not
    // appended to at all: its old text could be kept only by a write in place, which a
    // failure or a kill midway would leave with part of a section at its end.
    const int error = errno;
    if (error == ENOENT) return 0;  // a new file
    ::close(fd_);
    fd_ = -1;
    ::unlink(tempName_.c_str());
    tempName_.clear();
    inPlace_ = false;
    return error;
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

}  // namespace omrex
