// The network reader: one entry (ReadNetwork) for every network file the program accepts.
//
// The own format (".net", ".mat": *Vertices, *Arcs, *Edges, *Arcslist, *Edgeslist, *Matrix)
// is read here. The file's format is detected first (NetworkInputKind); every other kind is
// read by a NetworkFormatReader registered for it (network_reader_formats.cpp), which runs
// inside ReadNetwork and shares its NetworkReadState and the helpers below. A kind without
// a registered reader fails with "I do not understand that format!".
//
// A read that fails leaves no network behind: the partial network is disposed, its number
// given back and the previous current network restored. Malformed lines show the reader's
// warning and then "Error in line: " with the line.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/core/records.h"
#include "model/files/object_output.h"

namespace omrex {

class TextFileReader;

// The format found in a network file.
enum class NetworkInputKind : uint8_t {
  None = 0,
  Own = 1,           // the own format (.net, .mat)
  Vega = 2,          // Vega neighbour lists (.vgr); the kind left when nothing else matched
  MoleculeList = 3,  // molecule list (.mac)
  BallAndStick = 4,  // ball-and-stick (.bs)
  Gedcom = 5,        // GEDCOM genealogy (.ged)
  UcinetDl = 6,      // UCINET DL (.dat)
  MdlMolfile = 7,    // MDL molfile (.mol)
};

// Sections of the own format.
enum NetworkSection : int32_t {
  SectionNone = 0,
  SectionVertices = 1,
  SectionArcs = 2,
  SectionEdges = 3,
  SectionArcsList = 4,
  SectionEdgesList = 5,
  SectionMatrix = 6,
};

// Hash of strings that finds std::string keys by std::string_view without a copy.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// An arc or edge line read ahead and added later, in file order (FlushPendingLines).
struct PendingLine {
  int32_t from = 0;
  int32_t to = 0;
  int32_t relation = 1;
  double value = 1.0;
};

// Adds the arc and edge lines of a large file to the network on a thread of its own while
// the reading thread goes on reading (network_reader_own.cpp).
class PendingLineAdder;

// The state of one network read, shared by the own-format reader and the foreign readers.
struct NetworkReadState {
  bool Ok = true;                 // false after an error; every loop stops then
  bool Standalone = true;         // the file is opened, closed, logged and recorded here
  NetworkInputKind Kind = NetworkInputKind::Vega;
  int32_t Dimension = 0;          // vertices announced by the header
  int32_t FirstModeSize = 0;      // first mode of a 2-mode network, 0 for 1-mode
  int32_t Section = SectionNone;
  int32_t SectionRelation = 1;    // relation of the current section header
  std::string MatrixTag;          // bracketed token of the last "*Matrix" header
  std::string PreviousDescription;  // description of the previous vertex line
  int64_t LineCount = 1;          // lines counted for the report; the header is line 1
  int64_t BelowThreshold = 0;     // lines left out: |value| not above ReadLinesThreshold
  double StartTime = 0.0;         // NowSeconds() when the read began
  int32_t MoleculeIndex = 1;      // molecule being read in a molecule list
  bool WithinModeLines = false;   // a line joined two vertices of one mode of a 2-mode network
  // Description records made during this read, by text (EqualVertexLabelsCheck).
  std::unordered_map<std::string, ostalop, TextHash, std::equal_to<>> SharedDescriptions;

  TextFileReader* File = nullptr;  // the file being read
  std::string FileName;           // the name as the caller passed it (labels, log)
  std::string OpenName;           // the file's name (default extension added)
  bool UnicodeFile = false;       // the file begins with the byte-order mark
  std::string_view Line;          // the current line; valid until the next read
  std::string HeaderLine;         // the line that gave the dimension (for messages)
  kaz Network = nullptr;          // the network being filled
  bool EndOfNetwork = false;      // a reader sets it when its network is complete
  std::vector<PendingLine> Pending;  // unlabelled arc and edge lines not added yet
  // While set, the pending lines are added by its thread, and nothing else may touch the
  // network's lines until FlushPendingLines (or WaitForAddedLines) has returned.
  std::shared_ptr<PendingLineAdder> Adder;
};

// ---------------------------------------------------------------- entry
// What ReadNetwork read.
struct NetworkRead {
  bool ok = false;  // the file was read without error
  NetworkInputKind kind = NetworkInputKind::Vega;  // the format detected
  int32_t firstModeSize = 0;  // the first-mode size of a 2-mode network
  // A project section: the line that ended the network, for the project loop (empty at the
  // end of the file).
  std::string endLine;
  // A standalone read: the name of the file opened (default extension added).
  std::string openName;
  // A failed read kept networks of its own: the molecules of a molecule list read before
  // the failure.
  bool keptMolecules = false;
};

// Reads one network file into new networks appended to NetworkList; the last one becomes
// CurrentNetwork. Standalone: FileName is opened (".net" appended when it has no extension
// of one to three characters). Not standalone (a project section): sectionFile is the open
// project file positioned on the section's first line; it stays open. The report ends with
// the count of lines read. A failed read leaves no network of its own, except the molecules
// of a molecule list read before the failure: then it has warned. Nothing is logged: the
// commands log the read (ReadNetworkFile, model/commands/network_file_commands.h).
NetworkRead ReadNetwork(const std::string& FileName, bool Standalone,
                        TextFileReader* sectionFile = nullptr);

// Limits of the sizes a read may build. A network header of n vertices is accepted when
// the vertex records of n vertices fit into the memory available, however small the file
// (a sparse network lists few of its vertices); a partition or vector header when n <=
// max(freeDimension, size of the file in bytes), since those files list every entry.
struct NetworkReadLimits {
  int64_t freeDimension = 10000000;
  // Bytes one vertex costs at least (vertex record and arrays), for the memory test.
  int64_t bytesPerVertex = 144;
  // A section of lines that the rest of the file could fill with this many lines or more
  // has its lines added on a thread of its own (tests lower it).
  int64_t linesOnThreadFrom = int64_t{1} << 18;
  // Threads that link those lines into the rings of their ends: 0 as many as the cores
  // leave, below 0 none (tests set it).
  int linkingThreads = 0;
};
NetworkReadLimits& ReadLimits();

// The one rule for a number of entries about to be built (the vertices of a header, a
// generator or a time-events file; the entries of a partition, permutation, vector or
// cluster made from nothing): true when n entries of bytesEach bytes (by default the
// vertex records of ReadLimits().bytesPerVertex bytes) fit into AvailableMemory();
// otherwise false with limit the most that fit.
bool VerticesFitInMemory(int64_t n, int64_t& limit);
bool VerticesFitInMemory(int64_t n, int64_t& limit, int64_t bytesEach);
// The warning for n asked beyond that limit: the most that fit, what was asked and the
// memory available.
std::string VerticesBeyondMemoryWarning(int64_t n, int64_t limit);
// Shows that warning and returns false when n entries do not fit; true when they do.
bool CheckVerticesFitInMemory(int64_t n);
bool CheckVerticesFitInMemory(int64_t n, int64_t bytesEach);
// Bytes a line costs: its record with its share of the rings' heads and the label pool.
inline constexpr int64_t kBytesPerLine = 64;
// True when about `lines` more line records fit in the memory still available (as
// AvailableMemory() gave it, when the caller took it earlier).
bool LinesFitInMemory(long double lines);
bool LinesFitInMemory(long double lines, int64_t available);
// The rule of every command that makes a network: n vertices and about `lines` lines are
// checked against the memory available before anything is built; false after the warning
// (CheckVerticesFitInMemory's for the vertices, "Not enough memory for <lines> lines!").
bool NetworkFitsInMemory(int64_t vertices, long double lines);
// The largest number of vertices a network may have, with its warning.
std::string TooManyVerticesWarning();

// ---------------------------------------------------------------- foreign formats
// A reader of one NetworkInputKind, called by ReadNetwork in this order:
//  1. scan: detection recognised the kind on st.Line; read the rest of the header (or count
//     the records) and set st.Dimension and st.FirstModeSize (and st.HeaderLine); may change
//     st.Kind. A failure with a message sets st.Ok = false; Dimension 0 fails silently.
//  2. the file goes back to its first line when reopenAfterScan is set (standalone reads).
//  3. the network is created with CreateNetwork (st.Network) unless makesOwnNetwork says
//     the reader makes its own; such a reader stores the network it leaves current in
//     st.Network, so that a failed read disposes it.
//  4. readBody, when set, reads what the format holds after its header.
//  5. the main loop reads the remaining lines (counted, ended by IsBlockEnd or
//     st.EndOfNetwork); each line goes to readLine when set, else it is passed over.
//  6. on success finish, when set, completes the network (its label and any partitions or
//     vectors); otherwise the standard label is given. Objects other than st.Network that a
//     reader creates it disposes itself when the read fails.
// After a molecule list's network, detection runs again while the file has lines.
struct NetworkFormatReader {
  std::function<void(NetworkReadState&)> scan;
  bool reopenAfterScan = false;
  std::function<bool(const NetworkReadState&)> makesOwnNetwork;
  std::function<void(NetworkReadState&)> readBody;
  std::function<void(NetworkReadState&, std::string_view line)> readLine;
  std::function<void(NetworkReadState&)> finish;
};

// Installs (or replaces) the reader of a kind; Own cannot be replaced.
void RegisterNetworkFormat(NetworkInputKind kind, NetworkFormatReader reader);
// The reader of a kind, nullptr when none is registered.
const NetworkFormatReader* FindNetworkFormat(NetworkInputKind kind);
// Removes the reader of a kind (tests).
void UnregisterNetworkFormat(NetworkInputKind kind);

// The foreign formats built into the program, which the table takes in before its first
// use. They are defined with the formats (model/formats/foreign_formats.cpp), which are
// built on this reader and the writer; the table reaches them through these declarations.
// The readers of Vega files, molecule lists, ball-and-stick files, GEDCOM, UCINET DL and
// MDL molfiles:
std::vector<std::pair<NetworkInputKind, NetworkFormatReader>> ForeignNetworkReaders();
// Registers the writers of save codes 2 (Vega), 6 (ball-and-stick), 7 (the DL header),
// 8 and 9 (GraphML) and 10 (GEDCOM); running it again puts them back.
void InstallForeignNetworkWriters();

// ---------------------------------------------------------------- shared read helpers
// Reads the next line into st.Line and counts it; false at the end of the file.
bool ReadNetworkLine(NetworkReadState& st);
// The progress report line: LineCount right-aligned in 15 characters,
// " lines read ...  Time spent: " and the time since StartTime.
void ReportReadProgress(const NetworkReadState& st);
// A malformed line: the warnings in order, then the message "Error in line: " + line;
// st.Ok becomes false.
void FailNetworkLine(NetworkReadState& st, std::initializer_list<std::string> warnings,
                     std::string_view line);
// A failure without a line: the warning, st.Ok false.
void FailNetworkRead(NetworkReadState& st, const std::string& warning);
// A label or description text of the file: unescaped unless the file is UTF-8 with the mark.
std::string FileText(const NetworkReadState& st, std::string_view text);
// The description record for text: with EqualVertexLabelsCheck one record per text made
// in this read, else a new record.
ostalop VertexDescriptionRecord(NetworkReadState& st, std::string_view text);
// Gives relation k of N the label (a later header of the same relation replaces an
// earlier label); O(log R).
void AddRelationLabelEntry(kaz N, int32_t k, std::string_view label);
// True when a line i-j joins two vertices of one mode of a 2-mode network whose first
// mode has m vertices (never for m < 1).
inline bool WithinOneMode(int32_t m, int32_t i, int32_t j) {
  return m >= 1 && ((i <= m && j <= m) || (i > m && j > m));
}
// Notes a line within one mode of a 2-mode network.
inline void CheckTwoModeLine(NetworkReadState& st, int32_t i, int32_t j) {
  if (WithinOneMode(st.FirstModeSize, i, j)) st.WithinModeLines = true;
}
// Own-format lines, read by ReadNetwork's main loop by section. A section header line
// ("*Arcs", "*Edges", "*Arcslist", "*Edgeslist", "*Matrix", with an optional relation
// ":k \"label\"" and, for a matrix, a "[tag]") sets Section, SectionRelation and MatrixTag
// and adds the relation label; other star lines are passed over.
void ReadSectionHeader(NetworkReadState& st, std::string_view line);
// v "label" x y z further-coordinates description
void ReadVertexLine(NetworkReadState& st, std::string_view line);
// [relation:] i j [value [description]]
void ReadArcOrEdgeLine(NetworkReadState& st, std::string_view line);
// [relation:] i j1 j2 ...
void ReadListLine(NetworkReadState& st, std::string_view line);
// Adds the lines read ahead and not added yet (arc and edge lines are added in batches),
// and waits until the adder's thread, if any, has added all it was given.
void FlushPendingLines(NetworkReadState& st);
// Waits until the adder's thread, if any, has added or dropped what it was given, and
// drops its failure: a failing read calls it before it warns, so that nothing changes the
// network while the warning is up.
void WaitForAddedLines(NetworkReadState& st) noexcept;
// Reads a matrix of the relation starting with the row in st.Line: rows are the first mode
// (FirstModeSize > 0) or all vertices, columns the rest; a row may continue on the next
// lines and each row begins on a new line. Entries whose absolute value exceeds the
// Options threshold become arcs (1-mode) or edges (2-mode) with the given description
// (empty for none). A bad entry fails with "Error in matrix definition!".
void ReadMatrixRows(NetworkReadState& st, int32_t relation, std::string_view description);

}  // namespace omrex
