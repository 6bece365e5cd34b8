// The steps that the file reader and the ways of writing a file share, written once: reads at
// an offset, the one check of whether a file may be written, the open of a file to write,
// the temporary, the syncs of a file and of its folder, the rename, the writes (which meet
// the failures the tests simulate) and the system's words for an error.
//
// The ways of writing themselves are members of TextFileWriter (textfile.h), one file each:
//   text_writer.cpp           what every way shares: the open, the buffer, the close
//   write_replace.cpp         replace through a temporary beside the file
//   write_in_place.cpp        update a file in place from a finished temporary
//   write_append.cpp          append: the old text and the section through a temporary
//   write_append_in_place.cpp append in place (the session log's lines)
//   write_direct.cpp          write directly: a device, a pipe, a new file
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace omrex::file_steps {

// The writers' buffer: a write goes to the file when this much has gathered.
constexpr size_t kWriteBuffer = size_t(1) << 20;
// The block of a read that looks through a file (for its encoding, or to copy it).
constexpr size_t kCheckBlock = size_t(1) << 18;

// The system's words for an error (errno); empty for 0.
std::string SystemReason(int error);

// Up to n bytes of the file at offset, an interrupted read tried again; 0 at its end, -1
// (with errno) when the read fails.
ssize_t PreadRetried(int fd, char* to, size_t n, int64_t offset);
// Up to n bytes of the file at offset; 0 at its end (or on a read error, which the
// writers' callers find by the length).
size_t ReadAt(int fd, char* to, size_t n, int64_t offset);

// Whether a file may be written: the one check that every way of writing makes before it
// touches the file or its folder, and again before a finished temporary takes the file's
// place. The error that refuses a write into the regular file path names now, found without
// opening it: EACCES for a file with no write bit for anyone, which is kept whoever runs the
// program (root too, whom the mode does not bind); else the system's answer to whether the
// process may write it (EACCES, EROFS, ...); 0 when it may, and for anything that is not a
// regular file (no file yet, a device, a pipe). A check that opened the file would tell the
// programs watching it of a write that never came, and would break a lease another program
// holds on it.
int WriteRefusalOf(const std::string& path);

// Opens a file to write (flags: how to create it), by its kind, looked at first. A regular
// file is opened as a plain open opens it: one that another program holds a lease on is
// opened once that program gives way, or once the system's lease-break time is over (an
// interrupted wait goes on); a name that no longer names a regular file once it is open is
// refused (EINVAL). Anything else never makes the program wait: a pipe that no one reads
// fails at once (ENXIO) in place of waiting for a reader that may never come; writes then
// wait as usual.
int OpenToWrite(const std::string& path, int flags);

// Where a write goes: into new room (a temporary), into the temporary of an append, into
// the end of a file appended to in place, into the file updated in place, over room taken
// for it beforehand, or into a file written directly (a device, a pipe, the file a dangling
// link names), which holds what it is given as it comes.
enum class Into { NewRoom, Appended, EndInPlace, Target, Direct };

// Writes size bytes of data to fd, through a write interrupted or cut short; false (with
// errno) on a failure. Every byte counts against the simulated full disk; a write in place
// uses the room reserved for it first.
bool WriteAll(int fd, const char* data, size_t size, Into into);
// A new update in place, file written directly or append begins: the simulated failure of
// its nth write counts from here.
void CountWritesAnew();

// Takes the room on the disk for the first length bytes of a regular file, holes
// included, before any of them is written and without changing its length: false (errno
// ENOSPC) when the disk has not that much. old is the file as it is. A file system that
// cannot set room aside says nothing in advance.
bool ReserveRoom(int fd, int64_t length, const struct stat& old);
// The room reserved and not written is given back to the simulated disk's count.
void DropReservedRoom();

// Makes the bytes of a file last (fsync), an interrupted sync tried again; false (with
// errno) when it fails.
bool SyncFile(int fd);
// The folder of a path with its "/", or empty for a name without a folder.
std::string FolderOf(const std::string& path);
// Syncs the folder of a file (the names in it then outlast a crash); false (with errno) when
// it cannot be opened, other than for want of the right to read it, or synced.
bool SyncFolderOf(const std::string& path);
// Renames a finished temporary over the file of its folder and makes the new name last.
// The folder is opened first, so that one that cannot be synced fails the save with the
// old file in place. renamed says whether the temporary's name is gone; false with errno.
bool RenameOver(const std::string& temporary, const std::string& target, bool& renamed);

// Makes the temporary of a file in folder (the file's folder, or the system's temporary
// folder; with its "/", or empty for the working folder): the file's name with ".tmp", the
// process and a counter, or a short name when that would be too long a name. Readable too,
// for a file updated in place, which is copied from it at the close. Its descriptor and,
// in name, its name; -1 (with errno) when none can be made.
int MakeTemporary(const std::string& folder, const std::string& file, mode_t mode,
                  std::string& name);
// Makes the temporary of a file whose own folder takes no new file, readable by its owner
// only, in the system's temporary folder: TMPDIR, or /tmp where TMPDIR is not set or takes
// no new file (it does not exist, is no folder or may not be written). As MakeTemporary.
int MakeSystemTemporary(const std::string& file, std::string& name);

}  // namespace omrex::file_steps
