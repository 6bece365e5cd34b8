// A disk that fails at a chosen moment, for one child process: the system hands the child's
// calls on files (the sync, status, cut, read and write of a file by its descriptor, and the
// status of a file by its name) to
// a thread of the child, which answers each as the test says: let it through, or fail it with
// an error (EIO as a failing disk gives, EINTR as a signal gives). It is the system's filter of
// calls (seccomp with a listener); the program runs unchanged.
#pragma once

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "model/session/frontend.h"
#include "support/child_run.h"

namespace omrex::test {

enum class FileCall { Sync, Status, Cut, Read, Write };

// A call as the answering thread sees it: its kind, the file its descriptor names (or, for
// the status of a file by its name, that name as given), whether that is a folder, and how
// many calls of that kind on that file came before it.
struct AnsweredCall {
  FileCall call;
  std::string file;
  bool folder;
  int before;
};
// 0 lets the call through; any other value is the errno it fails with.
using FileCallAnswer = std::function<int(const AnsweredCall&)>;

namespace detail {

#if defined(__x86_64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kAuditArch = AUDIT_ARCH_AARCH64;
#else
constexpr unsigned kAuditArch = 0;
#endif

// The calls handed over, with their kind; a status call only when it names a descriptor
// (AT_EMPTY_PATH in its flags argument, flagsArg).
struct Watched {
  long nr;
  FileCall call;
  int flagsArg;  // -1: none
};
inline std::vector<Watched> WatchedCalls() {
  std::vector<Watched> calls = {
      {SYS_fsync, FileCall::Sync, -1},       {SYS_fdatasync, FileCall::Sync, -1},
      {SYS_newfstatat, FileCall::Status, 3}, {SYS_statx, FileCall::Status, 2},
      {SYS_ftruncate, FileCall::Cut, -1},    {SYS_pread64, FileCall::Read, -1},
      {SYS_read, FileCall::Read, -1},        {SYS_write, FileCall::Write, -1},
      {SYS_pwrite64, FileCall::Write, -1},
  };
#ifdef SYS_fstat
  calls.push_back({SYS_fstat, FileCall::Status, -1});
#endif
  return calls;
}

// Answers the calls handed over on listener, for ever (the process ends it).
inline void AnswerCalls(int listener, const FileCallAnswer& answer) {
  const std::vector<Watched> calls = WatchedCalls();
  std::map<std::pair<int, std::string>, int> seen;
  for (;;) {
    seccomp_notif request;
    std::memset(&request, 0, sizeof request);
    if (::ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &request) != 0) {
      if (errno == EINTR || errno == ENOENT) continue;
      return;
    }
    seccomp_notif_resp response;
    std::memset(&response, 0, sizeof response);
    response.id = request.id;
    response.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
    const int fd = static_cast<int>(request.data.args[0]);
    for (const Watched& w : calls) {
      if (w.nr != request.data.nr) continue;
      std::string file;
      bool folder = false;
      if (w.flagsArg >= 0 && !(request.data.args[w.flagsArg] & AT_EMPTY_PATH)) {
        // The status of a file by its name, as the call gives it: the caller is a thread of
        // this process, which waits meanwhile.
        if (fd != AT_FDCWD) break;
        const auto* name = reinterpret_cast<const char*>(request.data.args[1]);
        if (!name) break;
        file.assign(name, ::strnlen(name, PATH_MAX));
      } else {
        if (fd < 0) break;
        // The file behind the descriptor of the calling thread.
        const std::string link =
            "/proc/" + std::to_string(request.pid) + "/fd/" + std::to_string(fd);
        char target[PATH_MAX];
        const ssize_t n = ::readlink(link.c_str(), target, sizeof target - 1);
        if (n <= 0) break;
        file.assign(target, static_cast<size_t>(n));
        struct stat st {};
        folder = ::stat(link.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
      }
      int& count = seen[{static_cast<int>(w.call), file}];
      const int error = answer(AnsweredCall{w.call, file, folder, count++});
      if (error != 0) {
        response.flags = 0;
        response.error = -error;
      }
      break;
    }
    (void)::ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &response);
  }
}

}  // namespace detail

// Hands the calls of this thread (and the threads it starts) to a thread that answers them.
// Irreversible: for a child process only. False when the system cannot filter calls here.
inline bool InstallFileCallAnswers(const FileCallAnswer& answer) {
  using namespace detail;
  if (kAuditArch == 0) return false;
  // Started before the filter, so that its own calls go through unasked. The listener is
  // handed over in memory: a write would be one of the calls it must answer.
  auto* handOver = new std::atomic<int>(-2);
  std::thread([handOver, answer] {
    int listener;
    while ((listener = handOver->load()) == -2)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (listener >= 0) detail::AnswerCalls(listener, answer);
  }).detach();
  const std::vector<Watched> calls = WatchedCalls();
  std::vector<sock_filter> program = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kAuditArch, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
  };
  for (size_t i = 0; i < calls.size(); ++i) {
    // Equal: jump to the last statement (hand over); else on to the next comparison.
    const auto toHandOver = static_cast<unsigned char>(calls.size() - i);
    program.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(calls[i].nr),
                               toHandOver, 0));
  }
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  program.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_USER_NOTIF));
  sock_fprog filter = {static_cast<unsigned short>(program.size()), program.data()};
  int listener = -1;
  if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0)
    listener = static_cast<int>(::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                                          SECCOMP_FILTER_FLAG_NEW_LISTENER, &filter));
  handOver->store(listener);
  return listener >= 0;
}

// Runs body in a child process whose calls on open files answer asks about; body's result is
// the child's exit code (77: the system cannot filter calls here), with the warnings and
// messages it showed.
inline ChildRun WithFileCallsAnswered(HeadlessFrontend& ui, const FileCallAnswer& answer,
                                      const std::function<int()>& body) {
  // Whatever the test answers, the report goes back to the test through its pipe.
  const auto install = [&answer] {
    return InstallFileCallAnswers(
        [answer](const AnsweredCall& c) { return c.file.starts_with("pipe:") ? 0 : answer(c); });
  };
  return InChild(ui, install, body);
}

}  // namespace omrex::test
