// Runs a part of a test in a child process as a user other than root, as a user who saves a
// file sees the program: with the permissions of files and folders counting, which root
// passes by. The child reports its exit code and the warnings it showed.
#pragma once

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "model/session/frontend.h"

namespace omrex::test {

// How a child process that saved a file ended, and the warnings and messages it showed.
struct ChildRun {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> messages;
};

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
  int pipe[2];
  if (::pipe(pipe) != 0) return {77};
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipe[0]);
    ::close(pipe[1]);
    return {77};
  }
  if (child == 0) {
    ::close(pipe[0]);
    if (::setenv("TMPDIR", tmp.c_str(), 1) != 0) ::_exit(77);
    if (systemTmp == SystemTmp::Locked && !LockSystemTmp(testFolder)) ::_exit(77);
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
      ::_exit(77);
    // A folder it cannot reach (TMPDIR itself may be anything).
    if (::access(std::filesystem::path(tmp).parent_path().c_str(), X_OK) != 0) ::_exit(77);
    ui.Clear();
    const int code = body();
    // Each text after its kind's letter, ended by a NUL.
    std::string out;
    for (const std::string& w : ui.warnings) out += 'W' + w + '\0';
    for (const std::string& m : ui.messages) out += 'M' + m + '\0';
    for (size_t done = 0; done < out.size();) {
      const ssize_t n = ::write(pipe[1], out.data() + done, out.size() - done);
      if (n <= 0) ::_exit(78);
      done += static_cast<size_t>(n);
    }
    ::_exit(code);
  }
  ::close(pipe[1]);
  std::string in;
  char block[4096];
  for (ssize_t n; (n = ::read(pipe[0], block, sizeof block)) != 0;) {
    if (n > 0)
      in.append(block, static_cast<size_t>(n));
    else if (errno != EINTR)
      break;
  }
  ::close(pipe[0]);
  ChildRun run;
  int status = 0;
  if (::waitpid(child, &status, 0) != child) return run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  for (size_t from = 0, end; (end = in.find('\0', from)) != std::string::npos; from = end + 1)
    (in[from] == 'W' ? run.warnings : run.messages).push_back(in.substr(from + 1, end - from - 1));
  return run;
}

}  // namespace omrex::test
