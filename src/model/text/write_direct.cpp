// Write directly: what a rename cannot replace (a device, a pipe), the file that a dangling
// link names, and a new file of a name not yet taken (a session log), which hold what they
// are given as it comes.
//
// What a failure leaves: the part written before it. A new file is never one that exists:
// its open fails with EEXIST when anything has the name, a link that names nothing too.
#include <fcntl.h>

#include <string>

#include "model/text/file_steps.h"
#include "model/text/textfile.h"

namespace omrex {

using namespace file_steps;

bool TextFileWriter::openDirect(const std::string& path) {
  fd_ = OpenToWrite(path, O_CREAT | O_TRUNC);
  direct_ = fd_ >= 0;
  CountWritesAnew();
  return fd_ >= 0;
}

bool TextFileWriter::openNew(const std::string& name) {
  fd_ = OpenToWrite(name, O_CREAT | O_EXCL);
  return fd_ >= 0;
}

}  // namespace omrex
