// What the fuzz targets share: a private scratch folder for the files an input is written
// to and the files the code under test writes, and the means to run an input inside it
// while libFuzzer keeps the folder it was started in.
//
// Every target calls StartFuzzTarget from LLVMFuzzerInitialize. It makes the paths libFuzzer
// was given absolute (corpus folders, seed and artifact paths; without -artifact_prefix the
// artifacts go to the starting folder), so that nothing libFuzzer reads or writes depends
// on the folder an input happens to run in, also when an input crashes half-way. It
// creates the scratch folder (in /dev/shm when there is one, named after the target) by its absolute path, and
// starts a small cleaner process that removes the folder when the target ends in any way:
// a normal exit, a crash, a timeout, an interrupt or a kill.
//
// A target runs the same way every time it is given the same arguments: the program's
// clocks step by a millisecond at every reading instead of following the real time (the
// event pump, progress reports, seeds from the clock and time limits then fall on the same
// inputs and statements in every run), and every pass runs on one thread. libFuzzer then
// sees the same coverage for the same input, and a fixed seed gives a fixed sequence of
// inputs.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "model/core/clock.h"
#include "model/core/memory_status.h"
#include "model/core/parallel.h"

namespace omrex_fuzz {

// Removes everything in a folder (not the folder itself).
inline void EmptyFolder(const std::string& folder) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    std::filesystem::remove_all(entry.path(), ec);
}


namespace detail {

struct State {
  std::string startFolder;  // where the target was started (absolute)
  std::string scratch;      // the private folder (absolute)
  int startFd = -1;         // the starting folder, to come back to it
  std::vector<std::string> args;
  std::vector<char*> argv;
};

inline State& S() {
  static State state;
  return state;
}

// libFuzzer's flags that name a file or folder.
inline bool IsPathFlag(std::string_view name) {
  for (std::string_view f : {"artifact_prefix", "exact_artifact_path", "features_dir", "dict",
                             "merge_control_file", "stop_file", "data_flow_trace",
                             "mutation_graph_file"})
    if (name == f) return true;
  return false;
}

inline std::string Absolute(const std::string& path) {
  if (path.empty() || path[0] == '/') return path;
  return S().startFolder + "/" + path;
}

// -seed_inputs takes a comma-separated list, or "@" and a file that lists them.
inline std::string AbsoluteSeedList(const std::string& list) {
  if (!list.empty() && list[0] == '@') return "@" + Absolute(list.substr(1));
  std::string out;
  size_t from = 0;
  while (from <= list.size()) {
    size_t comma = list.find(',', from);
    if (comma == std::string::npos) comma = list.size();
    if (!out.empty()) out += ',';
    out += Absolute(list.substr(from, comma - from));
    from = comma + 1;
  }
  return out;
}

inline void AnchorArguments(int* argc, char*** argv) {
  State& s = S();
  bool artifactPath = false;
  for (int i = 0; i < *argc; ++i) {
    std::string arg = (*argv)[i];
    if (i == 0) {
      // argv[0] stays as given: libFuzzer refuses to start when it changed. It is used
      // only to start helper processes (-fork, -jobs, -merge), which libFuzzer does from
      // the starting folder.
    } else if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
      const size_t eq = arg.find('=');
      if (eq != std::string::npos) {
        const std::string name = arg.substr(1, eq - 1);
        const std::string value = arg.substr(eq + 1);
        if (name == "seed_inputs") arg = "-seed_inputs=" + AbsoluteSeedList(value);
        if (IsPathFlag(name)) arg = "-" + name + "=" + Absolute(value);
        // An empty prefix names the starting folder.
        if (name == "artifact_prefix" && value.empty()) arg += s.startFolder + "/";
        if (name == "artifact_prefix" || name == "exact_artifact_path") artifactPath = true;
      }
    } else if (!arg.empty() && arg[0] != '-') {
      arg = Absolute(arg);  // a corpus folder or an input file
    }
    s.args.push_back(arg);
  }
  if (!artifactPath) s.args.push_back("-artifact_prefix=" + s.startFolder + "/");
  for (std::string& a : s.args) s.argv.push_back(a.data());
  s.argv.push_back(nullptr);
  *argc = static_cast<int>(s.args.size());
  *argv = s.argv.data();
}

inline void RemoveScratch() {
  std::error_code ec;
  if (!S().scratch.empty()) std::filesystem::remove_all(S().scratch, ec);
}

// A folder of a fixed name is held by the target that has its lock file (the folder's name
// with ".lock", beside it) locked; the lock goes when that target ends, however it ends.
inline std::string LockName(const std::string& folder) { return folder + ".lock"; }

// Takes the lock of a folder, waiting up to `patience` for it (the cleaner of the target
// that ran before holds it a moment); the descriptor that holds it, or -1.
inline int TakeLock(const std::string& folder,
                    std::chrono::milliseconds patience = std::chrono::milliseconds(0)) {
  const int fd = ::open(LockName(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  for (auto waited = std::chrono::milliseconds(0);; waited += std::chrono::milliseconds(10)) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return fd;
    if (waited >= patience) break;
    ::usleep(10000);
  }
  ::close(fd);
  return -1;
}

// The cleaner: a child that waits until the write end of a pipe, held only by the target,
// is closed (the target has ended, however), then removes the folder. It leaves the
// terminal's process group, so that an interrupt reaches the target alone. A folder of a
// fixed name is removed only when no other target has taken it since.
inline void StartCleaner(const std::string& folder, bool fixedName) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(fds[0]);
    ::close(fds[1]);
    return;
  }
  if (pid == 0) {
    ::setsid();
    ::signal(SIGINT, SIG_IGN);
    ::signal(SIGHUP, SIG_IGN);
    ::signal(SIGTERM, SIG_IGN);
    // Nothing of the target's output stays open here, so a reader of it sees its end when
    // the target ends.
    const int null = ::open("/dev/null", O_RDWR);
    for (int fd = 0; fd < 3; ++fd) ::dup2(null, fd);
    for (int fd = 3; fd < 4096; ++fd)
      if (fd != fds[0]) ::close(fd);
    char c;
    while (::read(fds[0], &c, 1) != 0 && errno == EINTR) {
    }
    if (!fixedName || TakeLock(folder) >= 0) {
      std::error_code ec;
      std::filesystem::remove_all(folder, ec);
    }
    ::_exit(0);
  }
  ::close(fds[0]);  // the write end stays open, unseen, for the life of the target
}

// The scratch folder: "omrex_fuzz_" and the target's name, in /dev/shm when it can be
// written, else in TMPDIR or /tmp. The name is the same in every run, so that nothing the
// code under test does with a path (search it for a character, say) depends on a random
// name. When another running target holds that folder, this one takes a fresh folder of a
// random name. Sets fixedName to whether the fixed name was taken.
inline std::string MakeScratch(const std::string& target, bool& fixedName) {
  std::vector<std::string> bases = {"/dev/shm"};
  if (const char* tmp = std::getenv("TMPDIR")) bases.push_back(tmp);
  bases.push_back("/tmp");
  std::vector<std::string> writable;
  for (std::string base : bases) {
    if (base.empty()) continue;
    std::error_code ec;
    base = std::filesystem::absolute(base, ec).string();
    if (!ec && ::access(base.c_str(), W_OK) == 0) writable.push_back(base);
  }
  for (const std::string& base : writable) {
    const std::string dir = base + "/omrex_fuzz_" + target;
    const int lock = TakeLock(dir, std::chrono::seconds(3));
    if (lock < 0) {
      std::fprintf(stderr, "fuzz: %s is held by another target\n", dir.c_str());
      continue;
    }
    struct stat st;
    if (::mkdir(dir.c_str(), 0700) == 0 ||
        (::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())) {
      EmptyFolder(dir);  // what a target that was killed with its cleaner left
      fixedName = true;
      return dir;  // the lock stays held for the life of the target
    }
    ::close(lock);
  }
  for (const std::string& base : writable) {
    std::string dir = base + "/omrex_fuzz_XXXXXX";
    if (::mkdtemp(dir.data())) {
      fixedName = false;
      return dir;
    }
  }
  std::fprintf(stderr, "fuzz: cannot create a scratch folder\n");
  std::abort();
}

}  // namespace detail

// Call from LLVMFuzzerInitialize (before libFuzzer reads its arguments and starts threads).
inline void StartFuzzTarget(int* argc, char*** argv) {
  detail::State& s = detail::S();
  std::error_code ec;
  s.startFolder = std::filesystem::current_path(ec).string();
  s.startFd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  detail::AnchorArguments(argc, argv);
  bool fixedName = false;
  s.scratch = detail::MakeScratch(
      std::filesystem::path((*argv)[0]).filename().string(), fixedName);
  detail::StartCleaner(s.scratch, fixedName);
  std::atexit(detail::RemoveScratch);
  omrex::UseSteppingClocks(std::chrono::milliseconds(1));
  omrex::LimitUsableCpus(1);
}

// The same for a target whose commands and readers take availableMemory bytes as what the
// machine has left, so that the sizes an input asks for meet the checks made before
// anything of their size is built.
inline void StartFuzzTarget(int* argc, char*** argv, int64_t availableMemory) {
  StartFuzzTarget(argc, argv);
  omrex::SetAvailableMemoryForTests(availableMemory);
}

// The absolute path of the scratch folder, or of a file name in it.
inline const std::string& ScratchFolder() { return detail::S().scratch; }
inline std::string ScratchPath(const std::string& name) { return ScratchFolder() + "/" + name; }

// Runs the scope inside a folder (for code that reads and writes files by relative names)
// and comes back to the starting folder at its end, before libFuzzer does anything.
class InFolder {
 public:
  explicit InFolder(const std::string& folder) {
    if (::chdir(folder.c_str()) != 0) std::abort();
  }
  ~InFolder() {
    if (::fchdir(detail::S().startFd) != 0) std::abort();
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;
};

// Writes data to the file; false when it cannot be written.
inline bool WriteInput(const std::string& path, const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool written = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && written;
}

// The text of a file (empty when there is none).
inline std::string FileText(const std::string& path) {
  std::string text;
  if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[4096];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, got);
    std::fclose(f);
  }
  return text;
}

}  // namespace omrex_fuzz
