// Replace through a temporary: the new text goes to a temporary beside the file, which is
// renamed over the file only after a successful write, flush, sync and close, and takes the
// old file's owner, group and mode.
//
// What a failure leaves: the old file byte for byte and no temporary (a process killed
// midway leaves the old file and the unfinished temporary beside it). A sync of the folder
// that fails after the rename fails the save with the new text under the file's name, as
// that name may not outlast a crash.
//
// A file this way cannot replace goes another way from here: a device or a pipe, which a
// rename cannot replace, and the file a dangling link names are written directly
// (write_direct.cpp); a file of several names, one whose owner or group the process may not
// give the temporary, and one in a folder that takes no new file are updated in place from
// the finished temporary (write_in_place.cpp).
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "model/text/file_steps.h"
#include "model/text/textfile.h"

namespace omrex {

using namespace file_steps;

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

bool TextFileWriter::renameOverTarget() {
  bool renamed = false;
  // A name that may not outlast a crash is no save: the rename is reported failed when
  // the folder cannot be synced after it, though the file holds the new text whole.
  if (!RenameOver(tempName_, target_, renamed)) fail(errno);
  return renamed;
}

}  // namespace omrex
