// A read that fails midway, as a failing disk gives one: a monitor of file access that lets
// the first reads of a file through and turns down the rest.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/fanotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

namespace omrex::test {

// While it lives, the system turns down every read of the file after the first `allowed`
// (EPERM), by whichever process, as a monitor of file access may: a read that fails midway.
// Only a file opened while a monitor watches is watched: the system decides at the open
// (so a monitor that lets every read through, begun before the open, lets a later one turn
// reads down). Watching needs a privilege (CAP_SYS_ADMIN); Watching() is false where the
// process has none. Once the monitor ends, which its thread does however it stops, every
// read goes through again.
class ReadsTurnedDownAfter {
 public:
  ReadsTurnedDownAfter(const std::string& file, int allowed) {
    const int monitor = ::fanotify_init(FAN_CLASS_CONTENT | FAN_CLOEXEC, O_RDONLY);
    if (monitor < 0) return;
    if (::fanotify_mark(monitor, FAN_MARK_ADD, FAN_ACCESS_PERM, AT_FDCWD, file.c_str()) != 0 ||
        ::pipe2(stop_, O_CLOEXEC) != 0) {
      ::close(monitor);
      return;
    }
    answering_ = std::thread([monitor, allowed, stop = stop_[0]] {
      int reads = 0;
      pollfd fds[2] = {{monitor, POLLIN, 0}, {stop, POLLIN, 0}};
      for (;;) {
        if (::poll(fds, 2, -1) < 0) {
          if (errno == EINTR) continue;
          break;
        }
        if (fds[1].revents & POLLIN) break;
        alignas(fanotify_event_metadata) char events[4096];
        ssize_t left = ::read(monitor, events, sizeof events);
        auto* e = reinterpret_cast<fanotify_event_metadata*>(events);
        for (; left > 0 && FAN_EVENT_OK(e, left); e = FAN_EVENT_NEXT(e, left)) {
          if (e->mask & FAN_ACCESS_PERM) {
            const fanotify_response answer = {
                e->fd, ++reads <= allowed ? __u32{FAN_ALLOW} : __u32{FAN_DENY}};
            (void)!::write(monitor, &answer, sizeof answer);
          }
          if (e->fd >= 0) ::close(e->fd);
        }
      }
      ::close(monitor);
    });
  }
  ~ReadsTurnedDownAfter() {
    if (!Watching()) return;
    (void)!::write(stop_[1], "", 1);
    answering_.join();
    for (int fd : stop_) ::close(fd);
  }
  ReadsTurnedDownAfter(const ReadsTurnedDownAfter&) = delete;
  ReadsTurnedDownAfter& operator=(const ReadsTurnedDownAfter&) = delete;
  bool Watching() const { return answering_.joinable(); }

 private:
  int stop_[2] = {-1, -1};
  std::thread answering_;
};

// The warning of a read of file that such a monitor turned down.
inline std::string TurnedDownWarning(const std::string& file) {
  return "Cannot open file " + file + "\n" + std::strerror(EPERM);
}

}  // namespace omrex::test
