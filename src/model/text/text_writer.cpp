// What every way of writing a file shares: the open, which refuses a file that may not be
// written and hands the file to its way, the buffer, and the close, which finishes the way.
// The ways themselves stand in write_*.cpp, one each (file_steps.h lists them).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "model/text/file_steps.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"

namespace omrex {

using namespace file_steps;

std::string WriteResult::reason() const { return SystemReason(error_); }

TextFileWriter::~TextFileWriter() {
  if (fd_ < 0) return;
  if (!tempName_.empty())
    discard();
  else
    (void)close();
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
  // A file that may not be written is refused here, for every way, before anything touches
  // it or its folder. (A new file is never one that exists: its open refuses a taken name.)
  if (mode != Mode::New) {
    if (const int refusal = WriteRefusalOf(name)) return WriteResult::Failed(refusal);
  }
  bool empty = true;
  switch (mode) {
    case Mode::New:
      openNew(name);
      break;
    case Mode::AppendInPlace:
      openInPlace(name, empty);
      break;
    case Mode::Replace:
    case Mode::Append:
      openReplace(name);
      break;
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
    CountWritesAnew();
    const int error = copyOldText(empty);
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
    // The finished temporary goes on the disk before it takes the file's place; a file made
    // read-only while it was written is kept as it is.
    if (!SyncFile(fd_)) {
      fail(errno);
    } else if (const int refusal = WriteRefusalOf(target_)) {
      fail(refusal);
    } else if (inPlace_) {
      int error = 0;
      update = copyIntoTarget(error);
      if (update != Update::Written) fail(error);
    }
  }
  if (failed_) cutBack();
  if (::close(fd_) != 0) fail(errno);
  fd_ = -1;
  std::string kept;
  if (!tempName_.empty()) {
    bool renamed = false;
    if (!failed_ && !inPlace_) renamed = renameOverTarget();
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

// ---------------------------------------------------------------- opens tried again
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
      const int refusal = WriteRefusalOf(file);
      return refusal ? WriteResult::Failed(refusal) : WriteResult::Written();
    }
    const int fd = OpenToWrite(file, O_CREAT | O_APPEND);
    if (fd < 0) return WriteResult::Failed(errno);
    ::close(fd);
    if (!existed) std::filesystem::remove(file, ec);
    return WriteResult::Written();
  });
}

// ---------------------------------------------------------------- scratch files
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
