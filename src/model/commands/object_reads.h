// Reading object files as the commands read them: the menu's Read items and their open
// dialogs, the reader lines of replay and the files named on the command line or dropped on
// a window. The readers of model/files read; these log the read ("<letter> n <keyword>
// "file" (dim)", the file "?" while a macro is recorded), put the file read on the
// recent-files list and (all but the network reader) set UnicodeFile for the file opened.
#pragma once

#include <string>

#include "model/files/network_reader.h"
#include "model/files/object_output.h"

namespace omrex {

struct SelectorModel;

// Reads a network file on its own (ReadNetwork, standalone): logs "N n RDN "file" (dim)"
// for the network left current (also after a failure that kept molecules read before it)
// and puts a file read without error on the recent-files list.
NetworkRead ReadNetworkFile(const std::string& fileName);

// ReadPartition (partition true) or a permutation: logs "C n RDC "file" (dim)" or
// "P n RDP "file" (dim)" with the name as given.
ObjectFileRead ReadPartitionFile(const std::string& fileName, bool partition);
// ReadVectors: logs "V n RDV "file" (dim)" for the first vector read, with the name as
// given.
ObjectFileRead ReadVectorFile(const std::string& fileName);
// ReadCluster: logs "S n RDS "file" (size)" with the name of the file opened.
ObjectFileRead ReadClusterFile(const std::string& fileName);
// ReadHierarchy: logs "H n RDH "file" (dim)" with the name of the file opened.
ObjectFileRead ReadHierarchyFile(const std::string& fileName);

// File > Partition > Read, Permutation > Read, Cluster > Read and Hierarchy > Read: the
// open-file dialog in NetDir with the kind's filter; on success the new label is added to
// the selector and shown as its text. NetDir becomes the folder of the chosen file. False
// on Cancel or when the read fails.
bool OpenPartitionDialog(SelectorModel& partitionSelector);
bool OpenPermutationDialog(SelectorModel& permutationSelector);
bool OpenClusterDialog(SelectorModel& box);
bool OpenHierarchyDialog(SelectorModel& box);
// File > Vector > Read: the same for a vector file (filter "Omrex vectors (*.vec)|*.vec").
// One vector read: its label is added to the selector and shown; several: the selector is
// refilled from the list, which makes the last one current.
bool OpenVectorDialog(SelectorModel& selector);

// A reader's file field: "?" opens the menu's open dialog of the kind, an empty field fails
// with "Cannot open file ", any other name is read; the result of the dialog or reader.
bool ReadObjectFile(char kind, const std::string& name);
// The menu's open dialog of a kind; its result.
bool OpenObjectDialog(char kind);

}  // namespace omrex
