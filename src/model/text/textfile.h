// Text files of the program: the line reader every file reader uses, the buffered writer
// every file writer uses, and the default-extension rules of file names.
//
// Reading: a UTF-8 byte-order mark means UTF-8; without one, a file that is valid UTF-8 is
// UTF-8 and any other file is Windows-1252, converted to UTF-8 line by line. Lines may end
// in LF, CRLF or CR; the ends are stripped.
// Writing: UTF-8 with or without the mark, or Windows-1252 with the characters outside the
// code page written as character references; lines end in LF; every write and the close
// are checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace omrex {

enum class TextEncoding { Utf8, Cp1252 };

// A read of a text file that failed (EIO and the like) while the file was read: what()
// is the warning, "Cannot open file " + the name, and on a second line the system's
// reason. A file read thus fails as a whole; no reader takes the bytes before the failure
// for the file.
class TextFileReadError : public std::runtime_error {
 public:
  TextFileReadError(const std::string& fileName, int error);
  // The errno of the failed read.
  int error() const { return error_; }

 private:
  int error_;
};

// Reads a text file line by line. A regular file is read through a buffer, block by block
// (the buffer grows to hold the longest line), so memory stays small however large the
// file; a file that shrinks or changes while it is read ends early or reads what it holds
// now, and never faults. A file smaller than a block, a file that cannot be read in blocks
// (a pipe, a file under /proc) and a file opened with Load::Whole are read into memory at
// open: later changes to the file do not reach the reader. Lines are found with memchr, so reading costs one pass
// over the bytes. The encoding of a file without a mark is decided when the first byte
// above 127 is met: the rest of the file is then checked once for UTF-8 (files of ASCII
// only are never checked twice). Allocation failures (a line too long for memory) throw
// std::bad_alloc. A read that fails (an I/O error; an interrupted read is tried again)
// throws TextFileReadError from whichever call read: open, getLine, eof, rewind or
// encoding; it never reads as the end of the file. The object readers, and the readers
// that run outside any command, catch it and fail their read; elsewhere the command frame
// does.
class TextFileReader {
 public:
  enum class Load {
    Streamed,  // block by block
    Whole      // into memory at open (a macro, which may be overwritten while it runs)
  };
  static constexpr size_t kDefaultBlockSize = size_t(1) << 20;

  // blockSize: bytes read at a time (tests use small blocks to try every boundary).
  explicit TextFileReader(size_t blockSize = kDefaultBlockSize);
  ~TextFileReader();
  TextFileReader(const TextFileReader&) = delete;
  TextFileReader& operator=(const TextFileReader&) = delete;

  // Opens the file for reading; false when it cannot be opened or is a directory. A read
  // that fails here throws TextFileReadError.
  bool open(const std::string& name, Load load = Load::Streamed);
  void close();
  bool isOpen() const { return open_; }
  const std::string& fileName() const { return name_; }
  // Size of the file in bytes when it was opened.
  int64_t size() const { return fileSize_; }
  // Offset in the file of the next line.
  int64_t position() const { return bufOffset_ + static_cast<int64_t>(pos_); }

  // The next line without its line end; false at the end of the file. The view form
  // points into the reader and stays valid until the next call.
  bool getLine(std::string& line);
  bool getLine(std::string_view& line);
  // True when every line has been read (may read the next block to find out).
  bool eof();
  // Number of the last line returned (1 for the first), 0 before the first.
  int64_t lineNumber() const { return lineNumber_; }
  // Back to the first line.
  void rewind();

  // True when the file begins with the UTF-8 byte-order mark (the readers' UnicodeFile).
  bool hasBom() const { return bom_; }
  // The encoding of the whole file; decides it now when no byte above 127 has been met
  // yet (a pass over the rest of the file).
  TextEncoding encoding();

 private:
  enum class State { AsciiSoFar, Utf8, Utf8Repair, Cp1252 };
  bool fill();
  bool readBlock();
  void readWhole(int fd, size_t sizeHint);
  size_t readAt(char* to, size_t n, int64_t offset) const;
  void noteNewBytes(size_t from);
  bool validUtf8From(int64_t offset);

  std::string name_;
  bool open_ = false;
  size_t blockSize_;
  int fd_ = -1;             // the file while it is read in blocks
  int64_t fileSize_ = 0;
  std::unique_ptr<char[]> buf_;  // bytes [bufOffset_, bufOffset_ + len_) of the file
  size_t cap_ = 0;
  size_t len_ = 0;
  int64_t bufOffset_ = 0;
  bool atEnd_ = false;      // the buffer holds the file up to its end
  bool whole_ = false;      // the whole file is in the buffer
  size_t start_ = 0;        // first byte after the mark
  size_t pos_ = 0;          // start of the next line in the buffer
  size_t lfFrom_ = 0;       // no LF in [pos_, lfFrom_) of the buffer
  size_t nextLf_ = 0;       // next LF at or after pos_; valid when lfKnown_
  bool lfKnown_ = false;
  int64_t lineNumber_ = 0;
  bool bom_ = false;
  bool restChecked_ = false;  // the file beyond the buffer has been checked for bytes above 127
  State state_ = State::AsciiSoFar;
  std::string converted_;   // the current line after conversion
};

// The Options' "Save Files as Unicode UTF8" and "With BOM" choices (OptionsModel::WriteEncoding).
enum class WriteEncoding : int { Utf8WithBom = 0, Utf8 = 1, CodePage = 2 };

// What became of a file a writer was asked to write: written, or not, with the system's
// error that stopped it (errno; 0 when the writer gave up for a reason of its own), after an
// update in place that failed once the file had changed, the temporary that keeps the whole
// new text, and, after an append in place that failed, the error that kept it from being
// cut back to its length before the append (its end then holds part of the new text). The
// failure itself carries them to the warning (WarnNotWritten, or CountNotWritten for a
// warning of other words, which take it whole), whatever its words.
class [[nodiscard]] WriteResult {
 public:
  static WriteResult Written() { return WriteResult(true, 0, {}, 0); }
  static WriteResult Failed(int error, std::string kept = {}, int cutBackError = 0) {
    return WriteResult(false, error, std::move(kept), cutBackError);
  }
  explicit operator bool() const { return written_; }
  int error() const { return error_; }
  // The system's words for the error (strerror); empty when there is none.
  std::string reason() const;
  // The temporary that holds the whole new text; empty when none was kept.
  const std::string& kept() const { return kept_; }
  // The errno of a failed cut-back of an append in place; 0 when there was none.
  int cutBackError() const { return cutBackError_; }

 private:
  WriteResult(bool written, int error, std::string kept, int cutBackError)
      : written_(written), error_(error), kept_(std::move(kept)), cutBackError_(cutBackError) {}
  bool written_;
  int error_;
  std::string kept_;
  int cutBackError_;
};

// Writes a text file through a 1 MiB buffer. A failed open, write, flush or close gives a
// failed WriteResult; the caller then shows "It is not possible to write to file " + name
// with the system's reason. Every file the program writes goes this one way, a file of
// bytes through BinaryFileWriter below.
//
// A regular file with no write bit for anyone (a file the user made read-only), or one the
// process may not write, is never replaced or changed, whoever runs the program (root, whom
// the mode does not bind, too) and whatever its folder allows: the open fails with EACCES,
// or the system's error (EROFS for a read-only file system), and so does the close of a file
// made read-only meanwhile. That is found without opening the file, so that programs
// watching it see no write, and a file held under a lease by another program is saved as
// any other. Any other text goes to a temporary file in the same folder, which is
// renamed over the file only after a successful write, flush, sync and close, and takes the
// old file's owner, group and mode. A failed save (a full disk) thus leaves the old file
// byte for byte and no temporary. A file of several names (hard links), or whose owner or
// group the process may not give the temporary, is updated in place from the finished
// temporary, so that every name shows the new bytes and the owner stays. Then at every
// moment one whole text is on the disk: the temporary is synced before the file is touched,
// and the room for the whole new text over the file, its holes included, is taken before
// an old byte is overwritten, so a full disk found then leaves the old file byte for byte
// and no temporary. A failure once the file has begun to change (a write error, a full disk
// on a file system that cannot set room aside), like a process killed midway, leaves the
// file's bytes mixed and the synced temporary, which holds the new text whole: it is kept,
// and the result of the close names it (WriteResult::kept). The length of the updated file
// is checked against the bytes copied once it is on the disk. In a folder where no new file
// may be made, an existing file that may be written is updated in place the same way, from
// a temporary in the system's temporary folder (TMPDIR, or /tmp where TMPDIR is not set or
// takes no new file: a folder that does not exist, is no folder or may not be written),
// readable by its owner only; where none can be made there either, the save fails before
// the file is touched. The names in a folder are synced where they must outlast a crash:
// the temporary's before the file is updated in place from it, the file's after a rename. A
// folder that cannot be synced fails the save before the file changes; a sync that fails
// after the rename fails it with the new text under the file's name, as that may not
// outlast a crash. A folder that the process may write but not open (EACCES: a drop folder
// of mode 333) cannot be synced by it at all: there the names are left to the file system,
// and the save goes on without the sync. A file updated or appended to in place that another
// program holds a lease on (a file server's, for a file its users have open) is opened once
// that program gives the lease up, as the system asks it to, or once the system's lease-break
// time is over, and then written as any other. What a rename cannot replace is written
// directly: a device or a pipe, which never makes the program wait at its open. A symbolic
// link stays a link; the file it names is replaced.
class TextFileWriter {
 public:
  enum class Mode {
    Replace,  // create the file or replace it whole, through a temporary file
    Append,   // add a section to the end of a file: the old text, copied block by block, and
              // the section go to a temporary that replaces the file as in Replace (or
              // updates it in place), so that the file holds the old text, or the old text
              // and the whole section, whatever becomes of the process. A file whose old text
              // cannot be read whole (one that may be written but not read too) is refused
              // with the system's error and left as it was. The byte-order mark is written
              // only into an empty file.
    AppendInPlace,  // add to the end of the file itself (a log that grows a line at a time);
              // the mark as in Append. A failure cuts the file back to its length at the
              // open, so no part of a line stays; a file whose length cannot be had there is
              // refused with the system's error
    New       // make a file of a name not yet taken (open fails with errno EEXIST when
              // anything has it) and write it in place
  };

  TextFileWriter() = default;
  // Closes an open file; a replacement not finished by close() is discarded.
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  // Failed (with errno) when the file (or its temporary) cannot be created or opened, or
  // is a regular file that may not be written; an append also when the old text cannot be
  // read whole.
  WriteResult open(const std::string& name, WriteEncoding encoding, Mode mode = Mode::Replace);
  // UTF-8 text; in the code page, characters outside it become "&#" + code + ";".
  void write(std::string_view text);
  // The text and LF.
  void writeLine(std::string_view text);
  // Flushes and closes (and renames the temporary over the file, or copies it into the
  // file); failed, with the error of the first step that failed, when any write, the flush,
  // the sync, the close, the rename or the copy failed (or the write was given up). On
  // failure the temporary is removed, unless it is the one whole copy of the new text left
  // (a copy that failed after the file had changed): then it is kept, and the result names it.
  WriteResult close();
  // Gives up the write: the temporary is removed (the old file stays), an append in place
  // is cut back. For writers that fail for a reason of their own.
  void discard() { (void)giveUp(); }
  // The same, with the failure to show: the error of the first write that failed (0 when
  // none did) and that of a cut-back that failed.
  WriteResult giveUp();

  bool isOpen() const { return fd_ >= 0; }
  // False once a write has failed.
  bool ok() const { return !failed_; }
  // The system's error of the first write that failed (errno); 0 when none did.
  int error() const { return error_; }
  const std::string& fileName() const { return name_; }
  WriteEncoding encoding() const { return encoding_; }

 private:
  // What became of a file updated in place: written whole, left as it was, or changed
  // (partly overwritten) before a failure.
  enum class Update { Written, Untouched, Changed };

  // Each way of writing has a source file of its own, which says what a failure leaves.
  // Replace through a temporary (write_replace.cpp): makes the temporary beside the file, or
  // hands a file that cannot be replaced to the way that writes it; after the close, renames
  // the temporary over the file (a failure is kept for the result); whether it did.
  bool openReplace(const std::string& name);
  bool renameOverTarget();
  // Update in place (write_in_place.cpp): copies the finished temporary, synced by the
  // close, over the file's own bytes; error: why it was not Written.
  Update copyIntoTarget(int& error);
  // Append (write_append.cpp): copies the text of the file an append replaces (target_: the
  // file the name names) into the temporary, through the buffer, a block at a time; empty
  // says whether there was none. A failed status, read or write marks the write failed (a
  // failed read is never the end of the old text), and the open then fails, the file
  // untouched. The error (errno) of a file that cannot be opened to be read, which closes the
  // writer (a file that does not exist is a new file); 0 when the append goes on.
  int copyOldText(bool& empty);
  // Append in place (write_append_in_place.cpp): opens the file to write at its end; empty
  // says whether it holds nothing. cutBack cuts it back to its length at the open; a failure
  // is kept for the result.
  bool openInPlace(const std::string& name, bool& empty);
  void cutBack();
  // Write directly (write_direct.cpp): a device, a pipe or the file a dangling link names;
  // a file of a name not yet taken.
  bool openDirect(const std::string& path);
  bool openNew(const std::string& name);
  // Shared by every way (text_writer.cpp): the buffer to the file, and a failure marked
  // (errno kept when it is the first).
  void flush();
  void fail(int error);

  std::string name_;
  std::string target_;      // the file a temporary is renamed to (links resolved)
  std::string tempName_;    // the temporary being written; empty when written directly
  bool inPlace_ = false;    // the temporary is copied into the file, not renamed over it
  bool direct_ = false;     // the file itself is written (a device, a pipe)
  bool appending_ = false;  // the writes add to a file (Append, AppendInPlace)
  int fd_ = -1;
  int64_t appendStart_ = -1;  // length of an appended regular file at the open
  bool failed_ = false;
  int error_ = 0;  // errno of the first failure (0: none, or a reason of the caller's)
  int cutBackError_ = 0;  // errno of a cut-back of an append in place that failed
  WriteEncoding encoding_ = WriteEncoding::Utf8;
  std::string buffer_;
};

// A file of bytes (a picture, a program's input file) written the text files' way: the
// same temporary, link, device and failure rules, the bytes as given.
class BinaryFileWriter {
 public:
  WriteResult open(const std::string& name) { return out_.open(name, WriteEncoding::Utf8); }
  void write(std::string_view bytes) { out_.write(bytes); }
  void write(const void* bytes, size_t size) {
    out_.write(std::string_view(static_cast<const char*>(bytes), size));
  }
  // Failed when any write, the flush, the close or the rename failed.
  WriteResult close() { return out_.close(); }
  void discard() { out_.discard(); }
  bool ok() const { return out_.ok(); }
  int error() const { return out_.error(); }

 private:
  TextFileWriter out_;
};

// A nameless scratch file for a writer's own use, read back before it is dropped: in the
// folder of the file being written (beside), or in the system's temporary folder when that
// folder takes no new file. Having no name, it never meets a file of the user's, and it
// goes when it is closed. Null when none can be made.
std::FILE* OpenScratchFile(const std::string& beside);

// What a file about to be appended to holds, decided from a read in blocks (memory stays
// small whatever its size; a file that grows meanwhile is read to its length at the
// start). Only a regular file is read: a device or a pipe, like a file that does not
// exist or cannot be read, counts as Empty.
enum class ExistingText { Empty, Utf8WithBom, Utf8, Other };
ExistingText TextOfFileToAppend(const std::string& name);

// Test hook: with bytes >= 0, every writer fails as on a full disk (ENOSPC) once bytes
// more bytes have been written; a negative value ends it. The writes of an update in place
// count too, after the room reserved for them; reserving counts what the file does not
// hold yet.
void SimulateFullDiskAfter(int64_t bytes);
// Test hook: the nth write into a file updated in place, written directly or appended to
// (counted from 1 in each update, file or append; those of an append into its temporary
// count, the copy of the old text among them) fails with EIO or ENOSPC, or the process is
// killed (SIGKILL) in its place; nth 0 ends it.
enum class WriteFault { Io, NoSpace, Killed };
void SimulateWriteFault(int nth, WriteFault fault);
// Test hook: the same for the nth write appended in place (AppendInPlace: a line of the
// session log), counted from 1 from the setting of the hook, from one file to the next.
void SimulateInPlaceAppendFault(int nth, WriteFault fault);
// Test hook: while on, every sync of a folder (which makes the names in it last) fails
// with EIO.
void SimulateFolderSyncFault(bool fails);

// The two default-extension rules of file names typed without an extension. Characters
// are counted from the end of the whole name, in code points.
enum class ExtensionRule {
  // Append when none of the 2nd-, 3rd- and 4th-last characters is "." (the name has no
  // extension of one to three characters).
  NoShortExtension,
  // Append when the 4th-last character is not "." (or the name is shorter than four).
  FourthLastNotDot,
};
// name, followed by ext (given with its ".", e.g. ".net") when the rule asks for it.
std::string WithDefaultExtension(std::string_view name, std::string_view ext, ExtensionRule rule);
// The directory part of a file name (empty when it has none).
std::string DirectoryOf(const std::string& fileName);

// Opens out for name as TextFileWriter::open does, tried up to 1000 times as the writers
// try to make their files (a file held a moment by another program may be free at the next
// try); a refusal that no later try changes ends the tries at once: EACCES and EPERM (a file
// or folder the process may not write), EROFS (a read-only file system) and ENXIO (a pipe
// that no one reads, which is never waited for).
WriteResult OpenRetried(TextFileWriter& out, const std::string& name, WriteEncoding encoding);

// Written when the file may be written (a regular file that exists, by the writers' rule,
// without opening it) or can be opened for writing or made, tried as OpenRetried tries;
// else failed with the system's error. A file made only for the test is removed again, so
// that a picture that is not written leaves nothing behind.
WriteResult FileWriteTest(const std::string& file);

}  // namespace omrex
