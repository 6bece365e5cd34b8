// Saving over an existing file when the disk fills up: every writer warns, keeps the old
// file byte for byte and leaves no temporary file behind. A file of several names, which
// is updated in place, keeps one whole text whatever fails: the old one under every name,
// or the new one in the temporary the warning names; so does a file in a folder that takes
// no new file, from a temporary in the system's temporary folder. A folder whose names
// cannot be synced fails the save. The full disk and the failures of writes and folder
// syncs are simulated in the output layer and, where a small tmpfs can be mounted, the full
// disk is made real; a folder the writer may not write or read is real, for a user other
// than root.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "model/commands/vertexid_ops.h"
#include "model/core/hierarchy_nodes.h"
#include "model/core/network.h"
#include "model/core/objects.h"
#include "model/files/cluster_files.h"
#include "model/files/hierarchy_files.h"
#include "model/files/network_writer.h"
#include "model/files/partition_files.h"
#include "model/files/vector_files.h"
#include "model/commands/network_file_commands.h"
#include "model/commands/object_commands.h"
#include "model/commands/partition_commands.h"
#include "model/formats/dendrogram_eps.h"
#include "model/replay/command_record.h"
#include "model/replay/replay_frame.h"
#include "model/replay/replay_record.h"
#include "model/session/dialogs.h"
#include "model/session/options.h"
#include "model/session/report.h"
#include "model/session/sessionlog.h"
#include "model/text/text_routines.h"
#include "model/text/textfile.h"
#include "model/formats/format_test_support.h"
#include "support/another_user.h"

namespace omrex {
namespace {

class FullDiskTest : public test::FormatTest {
 protected:
  void SetUp() override {
    FormatTest::SetUp();
    Options().WriteEncoding = static_cast<int>(WriteEncoding::Utf8WithBom);
  }
  void TearDown() override {
    SimulateFullDiskAfter(-1);
    FormatTest::TearDown();
  }

  // One object of every kind, of 40 vertices.
  void MakeObjects() {
    const int32_t n = 40;
    kaz N = Make(n);
    N->vsebina = "1. Family (40)";
    for (int32_t v = 1; v <= n; ++v) N->vd[v]->id = "person " + IntStr(v);
    for (int32_t v = 2; v <= n; ++v) AddArc(N, v, v / 2, 1, 1);
    for (int32_t v = 3; v <= n; v += 3) AddEdge(N, v, v - 1, 0.5, 2);
    kazclu c = NewPartition(PartitionList, CurrentPartition, n, true);
    kazclu p = NewPartition(PermutationList, CurrentPermutation, n, false);
    kazvec x = NewVector(VectorList, CurrentVector, n);
    for (int32_t v = 1; v <= n; ++v) {
      c->p[v] = v % 4;
      p->p[v] = n + 1 - v;
      x->p[v] = v / 7.0;
    }
    kazsku s = NewCluster(ClusterList, CurrentCluster);
    for (int32_t v = 1; v <= n; v += 2) AppendMember(s->k, v);
    s->dimen = n / 2;
    kazhi H = NewHierarchy(HierarchyList, CurrentHierarchy);
    H->dimen = n;
    H->vsebina = "1. Clustering (40)";
    // A binary tree: each inner node joins one vertex with the next inner node.
    H->k->ime = "1 [0.9]";
    auto leaf = [](kaza parent, int32_t v) {
      AppendMember(AddHierNode(parent, HierNodeSpec{.name = IntStr(v)})->cluster, v);
    };
    kaza parent = H->k;
    for (int32_t v = 1; v <= n - 2; ++v) {
      leaf(parent, v);
      parent = AddHierNode(parent, HierNodeSpec{.name = IntStr(v + 1) + " [" +
                                                        RealStr(0.9 - 0.02 * v, 0, 2) + "]"});
    }
    leaf(parent, n - 1);
    leaf(parent, n);
  }

  std::set<std::string> FileNames() const {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      names.insert(e.path().filename().string());
    return names;
  }
};

// A writer: saves its object to a file given without extension and returns whether it
// succeeded; file is the name it writes.
struct Writer {
  std::string name;
  std::function<bool(const std::string& base)> save;
  std::string file;
};

std::vector<Writer> AllWriters() {
  std::vector<Writer> w;
  for (int code = 0; code < NetworkSaveFormatCount; ++code) {
    const auto c = static_cast<NetworkSaveFormat>(code);
    w.push_back({"network code " + std::to_string(code),
                 [c](const std::string& base) { return SaveNetwork(CurrentNetwork, base, c, true); },
                 "x" + std::string(NetworkSaveExtension(c))});
  }
  w.push_back({"partition", [](const std::string& b) {
                 return WritePartitionFile(CurrentPartition, b, true); }, "x.clu"});
  w.push_back({"permutation", [](const std::string& b) {
                 return WritePartitionFile(CurrentPermutation, b, false); }, "x.per"});
  w.push_back({"vector", [](const std::string& b) {
                 return WriteVectorFile(CurrentVector, b, 0); }, "x.vec"});
  w.push_back({"cluster", [](const std::string& b) {
                 return WriteClusterFile(CurrentCluster, b); }, "x.cls"});
  w.push_back({"hierarchy", [](const std::string& b) {
                 return WriteHierarchyFile(CurrentHierarchy, b); }, "x.hie"});
  w.push_back({"dendrogram", [](const std::string& b) {
                 return ExportDendrogramEps(b, 1); }, "x.eps"});
  w.push_back({"vertex ids", [](const std::string& b) {
                 return WriteVertexIDsAsNetwork(b); }, "x.net"});
  w.push_back({"window listing", [](const std::string& b) {
                 std::vector<std::string> lines;
                 for (int i = 1; i <= 60; ++i) lines.push_back("listing line " + IntStr(i));
                 return SaveStringsOrToReport({"Form9", "Listing"}, lines, b + ".txt"); },
               "x.txt"});
  w.push_back({"log header", [](const std::string& b) {
                 return WriteLogHeader(b + ".log"); }, "x.log"});
  return w;
}

TEST_F(FullDiskTest, EveryWriterKeepsTheOldFile) {
  MakeObjects();
  SessionLogFileName.clear();  // the writers' log lines are not under test here
  const std::string base = TempPath("x");
  for (const Writer& w : AllWriters()) {
    const std::string path = TempPath(w.file);
    // Nothing may be written, a few bytes, or half the file.
    for (const int part : {0, 1, 2}) {
      std::filesystem::remove(path);
      ASSERT_TRUE(w.save(base)) << w.name;
      const std::string old = ReadFile(path);
      ASSERT_GT(old.size(), 20u) << w.name;
      const int64_t room = part == 0 ? 0 : part == 1 ? 7 : static_cast<int64_t>(old.size() / 2);
      SCOPED_TRACE(w.name + ", full after " + std::to_string(room) + " bytes");
      const std::set<std::string> files = FileNames();

      ui.Clear();
      SimulateFullDiskAfter(room);
      const bool saved = w.save(base);
      SimulateFullDiskAfter(-1);
      EXPECT_FALSE(saved);
      EXPECT_EQ(ReadFile(path), old);
      EXPECT_EQ(FileNames(), files);  // no temporary left
      EXPECT_NE(
          std::find(ui.warnings.begin(), ui.warnings.end(), test::NotWrittenWarning(path, ENOSPC)),
          ui.warnings.end());
    }
  }
}

// Every writer over a file of two names (a hard link), owned by another user where the test
// may give it one: written, both names show the new bytes and the owner, group and mode
// stay; on a disk with room for the new bytes but not for the file to grow by them, the
// save fails with its warning and both names keep the old bytes.
TEST_F(FullDiskTest, EveryWriterUpdatesEveryNameOfAFile) {
  MakeObjects();
  SessionLogFileName.clear();
  const bool root = ::geteuid() == 0;
  const std::string base = TempPath("x");
  const std::string old = "old\n";
  for (const Writer& w : AllWriters()) {
    SCOPED_TRACE(w.name);
    const std::string path = TempPath(w.file), other = TempPath("other name");
    std::filesystem::remove(path);
    std::filesystem::remove(other);
    ASSERT_TRUE(w.save(base));
    const std::string written = ReadFile(path);
    ASSERT_GT(written.size(), 20u);
    WriteTemp(w.file, old);
    std::filesystem::create_hard_link(path, other);
    if (root) {
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    const std::set<std::string> files = FileNames();

    ui.Clear();
    SimulateFullDiskAfter(static_cast<int64_t>(written.size()) + 1);
    EXPECT_FALSE(w.save(base));
    SimulateFullDiskAfter(-1);
    EXPECT_EQ(ReadFile(path), old);
    EXPECT_EQ(ReadFile(other), old);
    EXPECT_EQ(FileNames(), files);  // no temporary left
    EXPECT_NE(
        std::find(ui.warnings.begin(), ui.warnings.end(), test::NotWrittenWarning(path, ENOSPC)),
        ui.warnings.end());

    ASSERT_TRUE(w.save(base));
    EXPECT_EQ(ReadFile(path).size(), written.size());
    EXPECT_EQ(ReadFile(other), ReadFile(path));
    EXPECT_EQ(FileNames(), files);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (root) {
      EXPECT_EQ(st.st_uid, 65534u);
      EXPECT_EQ(st.st_gid, 65534u);
    }
  }
}

TEST_F(FullDiskTest, SessionLogKeepsItsLinesWhole) {
  // A line that does not fit, from its first byte or cut midway, is cut away again: the log
  // keeps what was written and stops there, warning once; a later line, with room again,
  // does not go into it, which would leave a hole where the line was.
  const std::string line = "N 2 RDN \"" + std::string(200, 'b') + ".net\"";
  for (const int64_t room : {0, 5}) {
    SCOPED_TRACE(room);
    SessionLogFileName = TempPath("log" + std::to_string(room) + ".log");
    ASSERT_TRUE(WriteSessionLog("N 1 RDN \"a.net\""));
    const std::string before = ReadFile(SessionLogFileName);
    ui.Clear();
    SimulateFullDiskAfter(room);
    EXPECT_FALSE(WriteSessionLog(line));
    SimulateFullDiskAfter(-1);
    EXPECT_EQ(ReadFile(SessionLogFileName), before);
    EXPECT_FALSE(WriteSessionLog("N 3 RDN \"c.net\""));
    EXPECT_EQ(ReadFile(SessionLogFileName), before);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{test::NotWrittenWarning(SessionLogFileName,
                                                                              ENOSPC) +
                                                    "\nThe session log stops before the line:\n" +
                                                    line});
  }
  // A new log whose header does not fit whole takes no line after its part of the header.
  std::string log;
  SimulateFullDiskAfter(5);
  EXPECT_FALSE(StartNewSessionLog(log));
  SimulateFullDiskAfter(-1);
  ASSERT_FALSE(log.empty());
  const std::string header = ReadFile(log);
  SessionLogFileName = log;
  EXPECT_FALSE(WriteSessionLog("N 1 RDN \"a.net\""));
  EXPECT_EQ(ReadFile(log), header);
}

// Runs body in a child process with a tmpfs of the size given (256 KiB unless said)
// mounted on folder. The child's exit code is returned; 77 when no tmpfs can be mounted here.
int OnSmallDisk(const std::string& folder, const std::function<int()>& body,
                const std::string& size = "256k") {
  const pid_t child = ::fork();
  if (child < 0) return 77;
  if (child == 0) {
    if (::unshare(CLONE_NEWNS) != 0) {
      // Not privileged: a user namespace of its own may mount.
      const uid_t uid = ::getuid();
      const gid_t gid = ::getgid();
      if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(77);
      auto put = [](const char* file, const std::string& text) {
        std::ofstream f(file);
        f << text;
        return static_cast<bool>(f.flush());
      };
      put("/proc/self/setgroups", "deny");
      if (!put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1\n") ||
          !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1\n"))
        ::_exit(77);
    }
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, ("size=" + size).c_str()) != 0)
      ::_exit(77);
    ::_exit(body());
  }
  int status = 0;
  if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(FullDiskTest, RealFullDiskKeepsTheOldNetworkFile) {
  const std::string folder = TempPath("disk");
  std::filesystem::create_directory(folder);
  const std::string file = folder + "/family.net";
  // Exit codes: 0 all right, otherwise the first check that failed.
  const int result = OnSmallDisk(folder, [&]() -> int {
    SessionLogFileName.clear();
    kaz small = Make(5);
    if (!SaveNetwork(small, file, NetworkSaveFormat::ArcsEdges, true)) return 1;
    const std::string old = ReadFile(file);
    {
      // Fill the disk.
      std::FILE* f = std::fopen((folder + "/filler").c_str(), "wb");
      const std::string block(4096, 'f');
      while (std::fwrite(block.data(), 1, block.size(), f) == block.size() &&
             std::fflush(f) == 0) {
      }
      std::fclose(f);
    }
    kaz large = Make(1000);  // some 60 KB
    ui.Clear();
    if (SaveNetwork(large, file, NetworkSaveFormat::ArcsEdges, true)) return 2;
    if (ReadFile(file) != old) return 3;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.exists();
    if (files != 2) return 4;  // the file and the filler: no temporary
    if (ui.warnings != std::vector<std::string>{test::NotWrittenWarning(file, ENOSPC)}) return 5;
    // With room again the save goes through.
    std::filesystem::remove(folder + "/filler");
    if (!SaveNetwork(large, file, NetworkSaveFormat::ArcsEdges, true)) return 6;
    if (ReadFile(file).size() <= old.size()) return 7;
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(result, 0);
}

// Replays a command's log line; false when the run ends with it (a failed write lets
// the run go on: the count of files not written says it failed).
bool RunLine(std::span<const CommandRecord> records, std::string_view keyword,
             const std::string& text) {
  for (const CommandRecord& record : records) {
    if (record.keyword != keyword) continue;
    MacroLine line(text);
    return ReplayLineOfRecord(record, line, MacroSlotOffsets{});
  }
  ADD_FAILURE() << "no command " << keyword;
  return false;
}

// A failure of the nth write into a file updated in place.
struct Fault {
  WriteFault fault;
  int nth;
};

// A command that writes a file of some megabytes, so that the update in place takes
// several writes of a megabyte; run writes the file of the name given. faults: the
// failures tried on it.
struct LargeWriter {
  std::string what;
  std::string file;
  std::function<bool(const std::string& path)> run;
  std::vector<Fault> faults;
};

// A network of some 3.7 MB as written, tried with every failure, and a partition of some
// 2.7 MB, which shows that the warning of another writer names the kept text too.
std::vector<LargeWriter> LargeWriters() {
  const int32_t vertices = 53000, classes = 450000;
  CreateNetwork(CurrentNetwork, vertices, 0);
  kazclu c = NewPartition(PartitionList, CurrentPartition, classes, true);
  for (int32_t v = 1; v <= classes; ++v) c->p[v] = 10000 + v % 90000;
  std::vector<Fault> every;
  for (const WriteFault fault : {WriteFault::Io, WriteFault::NoSpace, WriteFault::Killed})
    for (const int nth : {1, 2, 3}) every.push_back({fault, nth});
  return {
      {"network", "a.net",
       [=](const std::string& path) {
         return RunLine(NetworkFileCommands(), "WN",
                        "N 1 WN \"" + path + "\" 0 (" + IntStr(vertices) + ")");
       },
       every},
      {"partition", "a.clu",
       [=](const std::string& path) {
         return RunLine(PartitionCommands(), "WC",
                        "C 1 WC \"" + path + "\" (" + IntStr(classes) + ")");
       },
       {{WriteFault::NoSpace, 2}, {WriteFault::Killed, 3}}},
  };
}

// A file of two names holding old, with mode 0640, made afresh.
void MakeTwoNames(const std::string& path, const std::string& other, const std::string& old) {
  std::filesystem::remove(path);
  std::filesystem::remove(other);
  std::ofstream(path, std::ios::binary) << old;
  std::filesystem::create_hard_link(path, other);
  std::filesystem::permissions(path, std::filesystem::perms(0640));
}

// A file of two names updated in place, where a write into it fails
// (EIO, ENOSPC) or the process is killed at the first, second or third write. The old
// text cannot come back once the file has changed; the synced temporary holds the new
// text whole and stays, named in the warning, and the file counts as not written (a batch
// run ends with exit code 1). A clean write afterwards updates both names and keeps the
// mode, with no temporary of its own left.
TEST_F(FullDiskTest, AnUpdateInPlaceThatFailsKeepsTheNewTextWhole) {
  SessionLogFileName.clear();
  std::string old;
  for (int k = 0; old.size() < (size_t(3) << 19); ++k) old += "old line " + IntStr(k) + "\n";
  for (const LargeWriter& w : LargeWriters()) {
    SCOPED_TRACE(w.what);
    const std::string path = TempPath(w.file), other = TempPath(w.file + " other name");
    std::filesystem::remove(path);
    ASSERT_TRUE(w.run(path));
    const std::string fresh = ReadFile(path);
    ASSERT_GT(fresh.size(), size_t(2) << 20);  // a third write into the file

    for (const Fault& f : w.faults) {
      const bool killed = f.fault == WriteFault::Killed;
      SCOPED_TRACE(std::string(killed ? "killed" : f.fault == WriteFault::Io ? "EIO" : "ENOSPC") +
                   " at write " + std::to_string(f.nth));
      MakeTwoNames(path, other, old);
      const std::set<std::string> before = FileNames();
      const int64_t notWritten = FilesNotWritten();
      ui.Clear();
      if (killed) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          SimulateWriteFault(f.nth, f.fault);
          w.run(path);
          ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
      } else {
        SimulateWriteFault(f.nth, f.fault);
        w.run(path);
        SimulateWriteFault(0, f.fault);
        EXPECT_EQ(FilesNotWritten(), notWritten + 1);
      }
      // The one file beside those before: the kept temporary.
      std::vector<std::string> added;
      for (const std::string& name : FileNames())
        if (!before.count(name)) added.push_back(TempPath(name));
      ASSERT_EQ(added.size(), 1u);
      const std::string& kept = added[0];
      EXPECT_EQ(ReadFile(kept), fresh);
      if (!killed) {
        EXPECT_EQ(ui.warnings,
                  std::vector<std::string>{
                      test::NotWrittenWarning(path, f.fault == WriteFault::Io ? EIO : ENOSPC) +
                      "\nThe new text is kept in file " + kept});
      }
      // Killed before its first write, the file is as it was.
      if (killed && f.nth == 1) {
        EXPECT_EQ(ReadFile(path), old);
      }
      std::filesystem::remove(kept);
    }

    MakeTwoNames(path, other, old);
    const std::set<std::string> before = FileNames();
    ui.Clear();
    ASSERT_TRUE(w.run(path));
    EXPECT_EQ(ReadFile(path), fresh);
    EXPECT_EQ(ReadFile(other), fresh);
    EXPECT_EQ(FileNames(), before);
    EXPECT_EQ(ui.warnings, std::vector<std::string>{});
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

// A real full disk: a 12 MB file system, an old file of two names of 9 MB that
// is a hole but for its last 1.5 MB, and a network of some 5.6 MB written over it. The
// temporary fits, the new text over the hole does not: the update fails before the file
// changes, so both names keep the old text, no temporary stays, and the warning is the
// plain one.
TEST_F(FullDiskTest, AnUpdateOverAFileWithAHoleFailsBeforeTheFileChanges) {
  const std::string folder = TempPath("disk");
  std::filesystem::create_directory(folder);
  const std::string file = folder + "/a.net", other = folder + "/b.net";
  const int32_t vertices = 80000;
  // Exit codes: 0 all right, otherwise the first check that failed.
  const int result = OnSmallDisk(
      folder,
      [&]() -> int {
        SessionLogFileName.clear();
        std::string tail;
        for (int k = 0; tail.size() < (size_t(3) << 19); ++k) tail += "old line " + IntStr(k) + "\n";
        const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY, 0644);
        const off_t end = off_t(9) << 20;
        if (fd < 0 ||
            ::pwrite(fd, tail.data(), tail.size(), end - static_cast<off_t>(tail.size())) !=
                static_cast<ssize_t>(tail.size()) ||
            ::close(fd) != 0 || ::link(file.c_str(), other.c_str()) != 0)
          return 1;
        const std::string old = ReadFile(file);
        CreateNetwork(CurrentNetwork, vertices, 0);
        const int64_t notWritten = FilesNotWritten();
        ui.Clear();
        RunLine(NetworkFileCommands(), "WN", "N 1 WN \"" + file + "\" 0 (" + IntStr(vertices) + ")");
        if (FilesNotWritten() != notWritten + 1) return 2;
        if (ReadFile(file) != old || ReadFile(other) != old) return 3;
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(folder)) files += e.exists();
        if (files != 2) return 4;  // the two names: no temporary
        if (ui.warnings != std::vector<std::string>{test::NotWrittenWarning(file, ENOSPC)})
          return 5;
        return 0;
      },
      "12m");
  if (result == 77) GTEST_SKIP() << "no tmpfs can be mounted here";
  EXPECT_EQ(result, 0);
}

// The names in a folder.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.insert(e.path().filename().string());
  return names;
}

// A file of two names, mode 666, in a folder of mode 555 that its user may not write, with
// a network of some 5 MB written over it by that user (not root), from the program's own
// command. The folder takes no temporary, so the file is updated in place from one in the
// system's temporary folder. Whatever fails (EIO at the first or second write into the
// file, ENOSPC at the second, a kill at the second) one whole text stays: the old one under
// both names, or the new one in the temporary the warning names (where a kill leaves it
// too), and the run counts the file as not written; the warning gives the system's reason.
// A clean write gives both names the new text, keeps mode and owner and leaves no
// temporary. A TMPDIR that takes no temporary (it does not exist, is a file, or is a folder
// the user may not write) gives way to /tmp; where /tmp takes none either, the write fails
// before the file changes, with the folder's reason.
TEST_F(FullDiskTest, AFileInAFolderThatTakesNoNewFileKeepsOneWholeText) {
  SessionLogFileName.clear();
  const int32_t vertices = 70000;
  CreateNetwork(CurrentNetwork, vertices, 0);
  const auto write = [&](const std::string& path) {
    return RunLine(NetworkFileCommands(), "WN",
                   "N 1 WN \"" + path + "\" 0 (" + IntStr(vertices) + ")");
  };
  const std::string scratch = TempPath("fresh.net");
  ASSERT_TRUE(write(scratch));
  const std::string fresh = ReadFile(scratch);
  std::filesystem::remove(scratch);
  ASSERT_GT(fresh.size(), size_t(5) << 20);
  std::string old;
  for (int k = 0; old.size() < (size_t(11) << 17); ++k) old += "old line " + IntStr(k) + "\n";

  namespace fs = std::filesystem;
  fs::permissions(dir_, fs::perms(0755));
  const std::string folder = TempPath("read only"), tmp = TempPath("temporary");
  const std::string path = folder + "/a.net", other = folder + "/b.net";
  fs::create_directory(folder);
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms(0777));
  MakeTwoNames(path, other, old);
  fs::permissions(path, fs::perms(0666));
  fs::permissions(folder, fs::perms(0555));
  const std::string aFile = WriteTemp("a file", "not a folder");
  struct stat was {};
  ASSERT_EQ(::stat(path.c_str(), &was), 0);

  struct Case {
    std::string what;
    WriteFault fault;
    int nth;  // 0: no fault
    int error;  // the reason the warning gives
    std::string tmpdir;
    test::SystemTmp systemTmp = test::SystemTmp::Shared;
  };
  const std::vector<Case> cases = {
      {"EIO at write 1", WriteFault::Io, 1, EIO, tmp},
      {"EIO at write 2", WriteFault::Io, 2, EIO, tmp},
      {"ENOSPC at write 2", WriteFault::NoSpace, 2, ENOSPC, tmp},
      {"killed at write 2", WriteFault::Killed, 2, 0, tmp},
      {"a clean write", WriteFault::Io, 0, 0, tmp},
      {"TMPDIR a folder that does not exist", WriteFault::Io, 0, 0, TempPath("no such folder")},
      {"TMPDIR a file", WriteFault::Io, 0, 0, aFile},
      {"TMPDIR a folder that takes no new file", WriteFault::Io, 0, 0, folder},
      {"no temporary folder", WriteFault::Io, 0, EACCES, folder, test::SystemTmp::Locked},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      std::ofstream f(path, std::ios::binary | std::ios::trunc);  // both names, in place
      f << old;
    }
    const std::set<std::string> namesBefore = NamesIn(folder), tmpBefore = NamesIn(tmp);
    const test::ChildRun run = test::AsAnotherUser(
        ui, c.tmpdir,
        [&] {
          const int64_t before = FilesNotWritten();
          SimulateWriteFault(c.nth, c.fault);
          write(path);
          SimulateWriteFault(0, c.fault);
          // No temporary of this process is left in /tmp (its name holds the process).
          char tag[32];
          std::snprintf(tag, sizeof tag, "a.net.tmp%08x-", static_cast<unsigned>(::getpid()));
          for (const std::string& name : NamesIn("/tmp"))
            if (name.starts_with(tag)) return 2;
          return FilesNotWritten() == before ? 0 : 1;
        },
        c.systemTmp, dir_.string());
    if (run.exitCode == 77) GTEST_SKIP() << "no user other than root to write as";

    EXPECT_EQ(NamesIn(folder), namesBefore);
    std::vector<std::string> added;
    for (const std::string& name : NamesIn(tmp))
      if (!tmpBefore.count(name)) added.push_back(tmp + "/" + name);
    const std::string text = ReadFile(path);
    EXPECT_EQ(ReadFile(other), text);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_ino, was.st_ino);
    EXPECT_EQ(st.st_nlink, 2u);
    EXPECT_EQ(st.st_mode & 07777, 0666u);
    EXPECT_EQ(st.st_uid, was.st_uid);
    EXPECT_EQ(st.st_gid, was.st_gid);

    const std::string notWritten = test::NotWrittenWarning(path, c.error);
    if (c.nth == 0 && c.systemTmp == test::SystemTmp::Shared) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.warnings, std::vector<std::string>{});
      EXPECT_TRUE(text == fresh) << text.size() << " bytes";
      EXPECT_EQ(added, std::vector<std::string>{});
    } else if (c.fault == WriteFault::Killed) {
      EXPECT_EQ(run.signal, SIGKILL);
      // The new text whole in the temporary, or the old one untouched.
      if (added.empty()) {
        EXPECT_TRUE(text == old) << text.size() << " bytes";
      } else {
        ASSERT_EQ(added.size(), 1u);
        EXPECT_TRUE(ReadFile(added[0]) == fresh);
      }
    } else {
      EXPECT_EQ(run.exitCode, 1);
      if (added.empty()) {
        EXPECT_EQ(run.warnings, std::vector<std::string>{notWritten});
        EXPECT_TRUE(text == old) << text.size() << " bytes";
      } else {
        ASSERT_EQ(added.size(), 1u);
        EXPECT_EQ(run.warnings, std::vector<std::string>{
                                    notWritten + "\nThe new text is kept in file " + added[0]});
        EXPECT_TRUE(ReadFile(added[0]) == fresh);
      }
      if (c.systemTmp == test::SystemTmp::Locked) {
        EXPECT_TRUE(text == old) << text.size() << " bytes";
      }
    }
    for (const std::string& name : added) fs::remove(name);
  }
  fs::permissions(folder, fs::perms(0755));
}

// A folder whose names cannot be made to last (its sync fails) fails a save into it with
// the warning and the system's reason, and the run counts the file as not written; no
// temporary stays. A file of two names, updated in place from a temporary that must be
// synced under its name first, keeps its old text under both; a file of one name holds the
// new text whole, as the sync fails after the rename. A folder that its user may write but
// not read (mode 333, a drop folder) cannot be opened to be synced at all: a save into it
// goes through without the sync, for a new file, a file of one name and one of two names.
TEST_F(FullDiskTest, AFolderThatCannotBeSyncedFailsTheSaveAndOneThatCannotBeReadTakesIt) {
  SessionLogFileName.clear();
  kaz N = Make(300);
  for (int32_t v = 2; v <= 300; ++v) AddArc(N, v, v / 2);
  const std::string scratch = TempPath("fresh.net");
  ASSERT_TRUE(SaveNetwork(N, scratch, NetworkSaveFormat::ArcsEdges, true));
  const std::string fresh = ReadFile(scratch);
  std::filesystem::remove(scratch);
  const std::string old = "*Vertices 1\n1 \"old\"\n";

  namespace fs = std::filesystem;
  fs::permissions(dir_, fs::perms(0755));
  const std::string folder = TempPath("folder"), tmp = TempPath("temporary");
  const std::string path = folder + "/a.net", other = folder + "/b.net";
  fs::create_directory(folder);
  fs::create_directory(tmp);
  fs::permissions(tmp, fs::perms(0777));
  struct Case {
    std::string what;
    int names;       // of the file there before (0: none)
    bool simulated;  // the sync fails; else the folder, of mode 333, cannot be opened
    bool saved;
    bool keepsOld;
  };
  const std::vector<Case> cases = {
      {"two names, the sync fails", 2, true, false, true},
      {"one name, the sync fails", 1, true, false, false},
      {"a new file, a folder that cannot be read", 0, false, true, false},
      {"one name, a folder that cannot be read", 1, false, true, false},
      {"two names, a folder that cannot be read", 2, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::permissions(folder, fs::perms(0777));
    fs::remove(path);
    fs::remove(other);
    if (c.names == 2) {
      MakeTwoNames(path, other, old);
    } else if (c.names == 1) {
      std::ofstream(path, std::ios::binary | std::ios::trunc) << old;
    }
    // The user's own file, which a rename may replace.
    if (c.names > 0 && ::geteuid() == 0) {
      ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    if (!c.simulated) fs::permissions(folder, fs::perms(0333));
    std::set<std::string> namesBefore = NamesIn(folder);
    const std::set<std::string> tmpBefore = NamesIn(tmp);
    const test::ChildRun run = test::AsAnotherUser(ui, tmp, [&] {
      const int64_t before = FilesNotWritten();
      SimulateFolderSyncFault(c.simulated);
      SaveNetwork(N, path, NetworkSaveFormat::ArcsEdges, true);
      SimulateFolderSyncFault(false);
      return FilesNotWritten() == before ? 0 : 1;
    });
    if (run.exitCode == 77) GTEST_SKIP() << "no user other than root to write as";
    if (c.saved) {
      EXPECT_EQ(run.exitCode, 0);
      EXPECT_EQ(run.warnings, std::vector<std::string>{});
      namesBefore.insert("a.net");
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.warnings, std::vector<std::string>{test::NotWrittenWarning(path, EIO)});
    }
    EXPECT_EQ(NamesIn(folder), namesBefore);
    EXPECT_EQ(NamesIn(tmp), tmpBefore);
    const std::string text = ReadFile(path);
    EXPECT_TRUE(text == (c.keepsOld ? old : fresh)) << text.size() << " bytes";
    if (c.names == 2) {
      EXPECT_TRUE(ReadFile(other) == text);
    }
  }
  fs::permissions(folder, fs::perms(0755));
}

}  // namespace
}  // namespace omrex
