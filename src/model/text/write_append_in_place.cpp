// Append in place: lines added to the end of the file itself (the session log, which grows
// a line at a time). The byte-order mark is written only into an empty file.
//
// What a failure leaves: the file cut back to its length at the open, so that no part of a
// line stays; where even the cut-back fails, the result says so with the system's error
// (WriteResult::cutBackError), and the end of the file holds part of the new text. A
// process killed midway leaves the part written.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "model/text/file_steps.h"
#include "model/text/textfile.h"

namespace omrex {

using namespace file_steps;

bool TextFileWriter::openInPlace(const std::string& name, bool& empty) {
  fd_ = OpenToWrite(name, O_CREAT | O_APPEND);
  if (fd_ < 0) return false;
  // The length at the open is what a failure cuts the file back to: a file whose length
  // cannot be known is not written at all.
  struct stat st;
  if (::fstat(fd_, &st) != 0) {
    const int error = errno;
    ::close(fd_);
    fd_ = -1;
    errno = error;
    return false;
  }
  empty = st.st_size == 0;
  if (S_ISREG(st.st_mode)) appendStart_ = st.st_size;
  return true;
}

void TextFileWriter::cutBack() {
  if (appendStart_ < 0) return;
  while (::ftruncate(fd_, appendStart_) != 0) {
    if (errno == EINTR) continue;
    cutBackError_ = errno;
    break;
  }
}

}  // namespace omrex
