// Vertex labels, and optionally coordinates and descriptions, taken from the vertex section
// of a network file for a network whose vertices carry the labels "v1", "v2", ...: the
// label "v<k>" names the file's vertex line k. A 2-mode network may take the labels of its
// second mode from a second file.
//
// The file is read as the reader reads it: UTF-8 with a byte-order mark (labels as they
// are), otherwise UTF-8 or Windows-1252 with character references in labels decoded. Its
// vertex section is read once into memory; the vertices are then matched against it as a
// forward reading of the file would match them (rewound for a label number smaller than the
// one before, and at the end of the vertex section), without reading the file again. The
// commands are in labels_from_files_commands.h.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/core/records.h"

namespace omrex {

// The name with ".net" appended when it has no extension of one to three characters.
std::string CompleteNetFileName(std::string_view name);

// The vertex section of a network file in memory: its lines from the first up to the first
// line starting with "*" that follows a vertex line (that line is not kept; EndsAtHead says
// whether there was one, or the file ended first).
class VertexSection {
 public:
  // False when the file cannot be opened.
  bool Load(const std::string& name);
  int64_t Size() const { return static_cast<int64_t>(number_.size()); }
  bool EndsAtHead() const { return endsAtHead_; }
  bool Bom() const { return bom_; }
  std::string_view Line(int64_t i) const;
  int64_t Number(int64_t i) const { return number_[static_cast<size_t>(i)]; }
  // The first line at or after from whose vertex number is number; -1 when none.
  int64_t Find(int64_t number, int64_t from) const;

 private:
  std::string text_;
  std::vector<int64_t> start_;
  std::vector<int64_t> number_;
  std::vector<std::pair<int64_t, int64_t>> byNumber_;
  bool endsAtHead_ = false;
  bool bom_ = false;
};

// The numbers k of N's vertex labels "v<k>" into labelNumber[1..n]; 0 when every label is
// of that form, else the first vertex whose label is not (labelNumber is then incomplete).
int32_t VertexLabelNumbers(const net1& N, std::vector<int64_t>& labelNumber);

// Takes the labels (with descriptions: also the coordinates and descriptions; a line
// without a description takes the last one read before it in the file) of N's vertices
// from the section of the first file; with second given, a 2-mode network's second mode
// from that file, loaded into section when the first vertex of that mode is reached.
// Equal descriptions share one text with shareDescriptions. progress(lines) every 500000
// lines passed. secondFailed: the second file could not be opened (the vertices before
// keep what they took).
struct VertexLabelsParams {
  bool descriptions = false;
  bool shareDescriptions = false;
};
struct VertexLabelsTaken {
  int64_t lines = 0;
  bool secondFailed = false;
};
VertexLabelsTaken TakeVertexLabels(kaz N, std::span<const int64_t> labelNumber,
                                   VertexSection& section, const std::string& second,
                                   const VertexLabelsParams& p,
                                   const std::function<void(int64_t lines)>& progress = {});

}  // namespace omrex
