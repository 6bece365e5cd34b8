// Runs a part of a test in a child process as a user other than root, as a user who saves a
// file sees the program: with the permissions of files and folders counting, which root
// passes by. The child reports its exit code and the warnings it showed.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/child_run.h"

namespace omrex::test {

// The system's temporary folder /tmp as a child sees it: the machine's, or one of the
// child's own that takes no new file from a user other than root (an empty file system of
// mode 755, owned by root).
enum class SystemTmp { Shared, Locked };

// Gives the child, still root, a /tmp of its own that takes no new file from another user,
// in a mount namespace of its own; the test's folder stays where it was, also where it lies
// under /tmp. False when it cannot (no right to mount).
inline bool LockSystemTmp(const std::string& testFolder) {
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
    return false;
  // Held open in the new namespace, where a mount may bind it back.
  const int keep = ::open(testFolder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (keep < 0 || ::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=0755,size=64k") != 0) return false;
  bool ok = true;
  if (testFolder.starts_with("/tmp/")) {
    std::error_code error;
    std::filesystem::create_directories(testFolder, error);
    const std::string kept = "/proc/self/fd/" + std::to_string(keep);
    ok = !error && ::mount(kept.c_str(), testFolder.c_str(), nullptr, MS_BIND, nullptr) == 0;
  }
  ::close(keep);
  return ok;
}

// Runs body in a child process as a user other than root (uid and gid 65534 without other
// groups, or the test's own user when that is not root), with TMPDIR set to tmp and /tmp as
// systemTmp says; body's result is the child's exit code. Exit code 77: the child could not
// become that user, or have a /tmp of its own.
inline ChildRun AsAnotherUser(HeadlessFrontend& ui, const std::string& tmp,
                              const std::function<int()>& body,
                              SystemTmp systemTmp = SystemTmp::Shared,
                              const std::string& testFolder = {}) {
  const auto become = [&] {
    if (::setenv("TMPDIR", tmp.c_str(), 1) != 0) return false;
    if (systemTmp == SystemTmp::Locked && !LockSystemTmp(testFolder)) return false;
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      return false;
    // A folder it cannot reach (TMPDIR itself may be anything).
    return ::access(std::filesystem::path(tmp).parent_path().c_str(), X_OK) == 0;
  };
  return InChild(ui, become, body);
}

}  // namespace omrex::test
