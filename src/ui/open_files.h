// Files that reach the program by the command line, a drop on a window or a recent-files
// entry: each is opened by the reader of its kind, chosen by the last three characters of
// its name (any letter case; ".BS" with its full stop).
//
//   LOG, MCR            replayed (PlayMacroFile); PlayingMacro true for MCR
//   OMX                 project file                 CLU  partition      PER  permutation
//   VEC                 vector                       CLS  cluster        HIE  hierarchy
//   NET MAT DAT VGR GED MAC MOL .BS   network        TIM  time events    INI  settings
//
// Anything else gives the warning name + " not accepted." + line break + "File extension
// not recognized by Omrex." and reads nothing. A name that the session log could not quote
// (a line break, LF or CR, a double quote, or bytes that are not UTF-8) gives the warning of
// FileNameRefusal, name + " not accepted." + line break + "A file name may not hold a line
// break." (or "... a double quote.", or "A file name must be valid UTF-8."), and reads
// nothing. A name comes here as the system gave it, byte for byte (the program's argv, the
// URL of a drop), never decoded to text and back.
#pragma once

#include "model/text/textfile.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// Runs body as a way into the program from outside a command (a file named on the command
// line or dropped on a window, the start-up, the closing) in the command frame
// (InCommandFrame): an exception (std::bad_alloc, with the warning "Not enough memory.";
// std::system_error from a thread that cannot start, with its text) disposes what body made
// and gives false. What body itself reports is its caller's: a file replayed up to a
// failing line keeps the objects of the lines before it. True when body ended without an
// exception.
bool InEntryFrame(const std::function<void()>& body);

// The kinds of files OpenFileByExtension knows.
enum class OpenedFileKind { Unknown, Macro, Log, Project, Partition, Permutation, Vector,
                            Cluster, Hierarchy, Network, TimeEvents, Settings };

// The kind of a file by the last three characters of its name.
OpenedFileKind FileKindByExtension(std::string_view fileName);

// Opens one file by its extension and updates the selectors of what it read (the selector
// of its kind refilled, or all of them for networks, projects and replays). In every case
// NetDir becomes the file's directory. True when the file was read.
bool OpenFileByExtension(const std::string& fileName);
// The same for a file that comes from outside any command (named on the command line,
// dropped on a window), in the command frame (InEntryFrame): when memory runs out or a
// thread cannot start, the warning is shown, what the read made is disposed and the result
// is false.
bool OpenFileAtEntry(const std::string& fileName);

// Files dropped on the main, Report or Draw window, in the order the desktop lists them:
// each is opened by its extension in turn (OpenFileAtEntry). True when all were read.
bool HandleDroppedFiles(const std::vector<std::string>& fileNames);

// File > 1 ... 0: opens recent-files entry n (1..10) by its extension; nothing happens for
// an unused entry.
bool ProgClick(int n);


}  // namespace omrex
