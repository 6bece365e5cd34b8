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
// not recognized by Omrex." and reads nothing.
#pragma once

#include "model/text/textfile.h"

#include <string>
#include <string_view>
#include <vector>

namespace omrex {

// The kinds of files OpenFileByExtension knows.
enum class OpenedFileKind { Unknown, Macro, Log, Project, Partition, Permutation, Vector,
                            Cluster, Hierarchy, Network, TimeEvents, Settings };

// The kind of a file by the last three characters of its name.
OpenedFileKind FileKindByExtension(std::string_view fileName);

// Opens one file by its extension and updates the selectors of what it read (the selector
// of its kind refilled, or all of them for networks, projects and replays). In every case
// NetDir becomes the file's directory. True when the file was read.
bool OpenFileByExtension(const std::string& fileName);

// Files dropped on the main, Report or Draw window, in the order the desktop lists them:
// each is opened by its extension in turn. True when all were read.
bool HandleDroppedFiles(const std::vector<std::string>& fileNames);

// File > 1 ... 0: opens recent-files entry n (1..10) by its extension; nothing happens for
// an unused entry.
bool ProgClick(int n);


}  // namespace omrex
