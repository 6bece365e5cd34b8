// The network writer: one entry (SaveNetwork) for every format a network is saved in.
//
// The own formats (arcs and edges, arc and edge lists, valued and binary matrices) are
// written here in the grammar the network reader reads. Every other format is written by a
// NetworkFormatWriter registered for its code; the UCINET DL writer writes the header and
// SaveNetwork the matrices after it.
//
// Labels that hold a double quote are enclosed in a quote character the text does not
// contain (the reader takes any non-alphanumeric character as a quote), and every numeric
// field is preceded by at least one blank, so large or negative coordinates and matrix
// cells never fuse with the field before them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "model/core/records.h"
#include "model/files/object_output.h"

namespace omrex {

class TextFileWriter;

// The save formats; the number is the save dialog's filter index minus one.
enum class NetworkSaveFormat : uint8_t {
  ArcsEdges = 0,        // *Arcs and *Edges with values and descriptions (.net)
  Lists = 1,            // *Arcslist and *Edgeslist, vertex coordinates kept (.net)
  Vega = 2,             // Vega neighbour lists (.vgr)
  ListsMinimal = 3,     // lists without padding and coordinates (.net)
  ValuedMatrix = 4,     // (.mat)
  BinaryMatrix = 5,     // (.mat)
  BallAndStick = 6,     // (.bs)
  UcinetDl = 7,         // (.dat)
  GraphmlMinimal = 8,   // (.xml)
  GraphmlComplete = 9,  // (.xml)
  OreGedcom = 10,       // Ore graph to GEDCOM (.ged)
};
inline constexpr int NetworkSaveFormatCount = 11;

// The extension a save format adds to a name without one (".net", ".mat", ...).
std::string_view NetworkSaveExtension(NetworkSaveFormat code);
// The name a standalone save writes: name with the format's extension appended when none
// of its 2nd-, 3rd- and 4th-last characters is ".".
std::string NetworkSaveFileName(const std::string& name, NetworkSaveFormat code);

// The smallest and the largest relation number over the lines of a network (any = false
// and 1..1 for a network without lines).
struct RelationRange {
  int32_t min = 1;
  int32_t max = 1;
  bool any = false;
  int64_t count() const { return int64_t(max) - min + 1; }
};
RelationRange NetworkRelationRange(const net1* N);

// The first-mode size a network is written with: dimen2 when it is above 0 and every line
// joins the two modes, 0 otherwise (the network is then written as 1-mode).
int32_t SavedFirstModeSize(const net1* N);

// A matrix save (codes 4, 5, 7) writes one matrix for every relation number of the range,
// used or not. Above this many cells in all (relations x rows x columns) the user is asked
// first; No (or no answer) writes nothing.
inline constexpr double MatrixCellsAskLimit = 1e8;

// Writes N in the format of Code.
// Standalone: the file (NetworkSaveFileName) is created here, in the encoding the Options
// choose (the code page for codes 2, 6, 8, 9 and 10); the open is tried up to 1000 times
// and a failure shows "It is not possible to write to file " + name. The work is framed by
// the report block "Saving network to file   ---    " + name, and the save is logged as
// "N k WN "name" code (n)".
// Not standalone (a project section): the network goes to sectionFile (OutputWriter()
// when null), which is already open, after the line "*Network " + the title of its label;
// the file is neither closed nor logged.
// False when nothing or not all was written: the file could not be created, a write or the
// close failed (the same warning; no log line), the user declined a large matrix, or no
// writer is registered for the code ("I do not understand that format!"). Cost: one pass
// over the vertices and lines (two for a network of several relations), plus one cell per
// row and column of each matrix.
bool SaveNetwork(const net1* Network, const std::string& FileName, NetworkSaveFormat Code,
                 bool Standalone, TextFileWriter* sectionFile = nullptr);

// Text enclosed in a quote character it does not contain: a double quote when it has none,
// otherwise the first of ' | ~ ^ ! $ % * + : ; = ? @ ` _ # & < > { } that it lacks. A text
// holding all of them is written between double quotes with its double quotes replaced by
// apostrophes (so it stays one field).
std::string QuotedField(std::string_view text);

// The value of an arc or edge line as the .net file writes it: 0 < |v| < 0.001 and
// |v| > 1e15 in exponent form with 14 significant digits, integral values without
// decimals, other values with 9 decimals.
std::string LineValueText(double v);

// ---------------------------------------------------------------- foreign formats
struct NetworkWriteContext {
  const net1* Network = nullptr;
  TextFileWriter* Out = nullptr;   // open, in the format's encoding
  std::string FileName;            // the name written, extension included
  NetworkSaveFormat Code = NetworkSaveFormat::ArcsEdges;
  bool Standalone = true;
  int32_t FirstModeSize = 0;       // SavedFirstModeSize
  // Relations written (the DL matrices): NetworkRelationRange, or 1..1 for a network
  // without lines.
  RelationRange Relations;
};
// Writes the whole file of its code (code 7: the header up to and including "DATA:");
// false when it failed (it has shown its message).
using NetworkFormatWriter = std::function<bool(const NetworkWriteContext&)>;

// Installs (or replaces) the writer of a foreign code; the own codes 0, 1, 3, 4 and 5 cannot
// be replaced.
void RegisterNetworkSaveFormat(NetworkSaveFormat code, NetworkFormatWriter writer);
void UnregisterNetworkSaveFormat(NetworkSaveFormat code);

}  // namespace omrex
