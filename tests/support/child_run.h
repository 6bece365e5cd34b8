// Runs a part of a test in a child process of its own, which may change what the test's
// process must keep (its user, its mounts, a filter of its calls): the child reports its exit
// code and the warnings and messages it showed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "model/session/frontend.h"

namespace omrex::test {

// How a child process ended, and the warnings and messages it showed.
struct ChildRun {
  int exitCode = -1;  // -1 when a signal ended it
  int signal = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> messages;
};

// Runs prepare, then body, in a child process; body's result is the child's exit code. Exit
// code 77: the child could not be made, or prepare failed; 78: its report could not be sent.
inline ChildRun InChild(HeadlessFrontend& ui, const std::function<bool()>& prepare,
                        const std::function<int()>& body) {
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
    ui.Clear();
    if (!prepare()) ::_exit(77);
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
