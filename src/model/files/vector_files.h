// Vector files (*.vec): reading and writing one or several vectors, alone or as a section
// of the project file, the File > Vector > Read dialog, and the hand-over of vectors to R.
//
// File layout: optional lines before the header ("%" lines are shown in the report), the
// header "*Vertices " + n, then n rows. Each row holds one value per vector, so a file with
// k values in a row holds k vectors. A file without header holds one row per non-empty
// line. Missing codes have no token of their own: they are written as the number itself.
#pragma once

#include <cstdint>
#include <string>

#include "model/core/records.h"
#include "model/files/object_output.h"

namespace omrex {

class TextFileReader;
class TextFileWriter;

// A value as the vector files and the R hand-over write it: 0 and 0.001 <= |x| <= 1e15 as
// an integer when |x - Int(x)| < 1e-14, else with 9 decimals; any other value in exponent
// form with 14 significant digits and no leading zeros in the exponent
// (1.0000000000000E-5). NaN and the infinities are written NaN, Inf and -Inf.
std::string VectorNumberText(double x);

// The vectors' file name: ".vec" appended when the fourth character from the end is not ".".
std::string VectorFileName(const std::string& name);

// Reads a .vec file into new vectors appended to VectorList; the first becomes current.
// Each gets the label number + ". " + name + " (" + n + ")", or with k > 1 vectors
// number + ". " + name + " : " + column + " (" + n + ")". The title and labels hold the
// name as given, ".vec" is appended (as for writing) only to open the file.
// A header whose dimension, times the number of vectors, is above both the size of the
// file in bytes and ReadLimits().freeDimension fails with "Error reading file!" and the
// header line. A dimension whose vertices do not fit into the memory available
// (VerticesFitInMemory) is refused with the network reader's warning and, after a header,
// the header line; k vectors whose values do not fit with "Not enough memory for n
// vertices.". A read that fails leaves no vector: the ones made are disposed, their
// numbers given back and the previous current vector restored. Nothing is logged: the
// command logs the read (ReadVectorFile, model/commands/object_reads.h).
ObjectFileRead ReadVectors(const std::string& fileName);

// Reads one vector section of the project file as ReadVectors reads a file. in is the
// project file, positioned after the section's "*Vector" line; title is the section's
// name and takes the place of the file name in the labels. The result holds the line that
// ended the body (the next section's header or an empty line; empty at the end of the
// file) for the project loop. Nothing is logged.
SectionRead ReadVectorSection(TextFileReader& in, const std::string& title);

// Writes current (rows = 0), or, with rows > 0, every vector of VectorList whose number is
// a member of CurrentCluster, side by side; all of them must have dimension rows
// (otherwise "Vectors must be of the same dimension." and nothing is written). Logs WV.
// False when the file cannot be written ("It is not possible to write to file " + name).
bool WriteVectorFile(kazvec& current, const std::string& fileName, int32_t rows);
// Whether WriteVectorFile has what rows asks for: rows 0, or vectors in the cluster that are
// all of dimension rows; its warning when not.
bool VectorsToWriteFit(int32_t rows);
inline constexpr const char* kVectorsOfOneDimension = "Vectors must be of the same dimension.";

// Writes the section "*Vector " + title followed by the vector's body into the open
// project file. Nothing is logged.
bool WriteVectorFile(kazvec& current, int32_t rows, TextFileWriter& out);

// Which vectors WriteVectorsForR writes.
enum class RVectorSelection : uint8_t {
  Given = 0,        // the given vector only
  ByCluster = 1,    // every vector whose number is a member of CurrentCluster
  All = 2,          // every vector of VectorList
};

// Writes the vectors as R assignments v<n><-c(...) with their comments into the open R
// script: a missing component as NA (unless IgnoreMissing), NaN and the infinities as
// NaN, Inf and -Inf; titles with "\" written as "/" and '"' as '\"'.
void WriteVectorsForR(TextFileWriter& out, const vec* given, RVectorSelection which);

}  // namespace omrex
