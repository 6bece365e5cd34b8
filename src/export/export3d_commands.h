// The three-dimensional exports of the current drawing (VRML, X3D, MDL molfile, Kinemage):
// the commands that run the writers, their log lines and their replay records.
//   "E n VRML p v v2 "file" a b"          "E n X3D p v v2 p2 p3 "file" a b"
//   "E n MDLMOL p v v2 "file" f"          "E n MAGE p v v2 "file" t f k m"
// n the network, p the partition and v, v2 the vectors shown (0 for none), p2 and p3 the
// second and third partitions of the marks; a and b the size of vertices and the width of
// lines as given in the export defaults, f the resize factor, t the list type, k the
// number of neighbour clusters and m the kinemage mode. Reals keep every digit they need.
// A list type other than 1 (spheres) and 2 (labels) writes balls, a mode other than 0 (the
// current network) and 2 (the relations) the series: a replayed line runs with any of them
// and logs it as given.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "draw/shown_objects.h"
#include "export/export3d.h"
#include "export/kinemage_writer.h"
#include "export/molfile_writer.h"
#include "model/replay/command_record.h"
#include "model/replay/log_fields.h"

namespace omrex {

struct Scene3dLog {
  static constexpr std::string_view kVrmlKeyword = "VRML";
  static constexpr std::string_view kX3dKeyword = "X3D";
  bool x3d = false;
  ShownObjects shown;  // VRML: without the second and third partitions
  std::string fileName;
  double vertexFactor = 1.0, lineFactor = 1.0;

  // Written out: its objects are a ShownObjects, whose LogText and Read write and read them
  // for X3D, and VRML names three of them.
  OMREX_LOG_ARGS(Scene3dLog);
};

struct MolfileLog {
  static constexpr std::string_view kKeyword = "MDLMOL";
  int32_t network = 0;
  int32_t partition = 0, vector = 0, secondVector = 0;
  std::string fileName;
  double factor = 1.0;

  static constexpr auto kFields =
      LogFields(fields::Start('E', &MolfileLog::network),
                fields::Int(&MolfileLog::partition, 0, INT32_MAX),
                fields::Int(&MolfileLog::vector, 0, INT32_MAX),
                fields::Int(&MolfileLog::secondVector, 0, INT32_MAX),
                fields::File(&MolfileLog::fileName), fields::Real(&MolfileLog::factor, 3));
  OMREX_LOG_FIELDS(MolfileLog);
  static std::vector<MolfileLog> Samples();
};

struct KinemageLog {
  static constexpr std::string_view kKeyword = "MAGE";
  int32_t network = 0;
  int32_t partition = 0, vector = 0, secondVector = 0;
  std::string fileName;
  int32_t listType = 1;
  double factor = 1.0;
  int32_t neighbourClusters = 1;
  int32_t mode = 0;

  static constexpr auto kFields =
      LogFields(fields::Start('E', &KinemageLog::network),
                fields::Int(&KinemageLog::partition, 0, INT32_MAX),
                fields::Int(&KinemageLog::vector, 0, INT32_MAX),
                fields::Int(&KinemageLog::secondVector, 0, INT32_MAX),
                fields::File(&KinemageLog::fileName), fields::Int(&KinemageLog::listType),
                fields::Real(&KinemageLog::factor, 3),
                fields::FieldInt(&KinemageLog::neighbourClusters), fields::Int(&KinemageLog::mode));
  OMREX_LOG_FIELDS(KinemageLog);
  static std::vector<KinemageLog> Samples();
};

// The exports of the current network as the Draw window shows it. Each warns "It is not
// possible to write to file " + name when its file cannot be written, and then logs
// nothing; false when nothing was written.
// A VRML scene ("E n VRML ..."; the name gets ".wrl" when it has no short extension) and an
// X3D scene ("E n X3D ..."; ".x3d"), with the vertex shape, arrow size and background of
// the export defaults. Nothing of the network changes.
bool ExportVrml(const Export3dParams& params);
bool ExportX3d(const Export3dParams& params);
// A molfile ("E n MDLMOL ..."; a name without a "." among its last four characters gets
// ".mol"), the elements by the classes of the current partition when it is asked and has
// the network's dimension. More than 999 atoms or bonds are refused with kMolfileTooLarge
// before anything is written.
bool ExportMolfile(const MolfileParams& params);
// The kinemage(s) ("E n MAGE ..."; a name without a "." among its last four characters gets
// ".kin"). The series runs while the objects can step (at most 998 kinemages) and logs the
// objects it started from. A kinemage of more neighbour-cluster groups or items than
// kKinemageMaxGroups and kKinemageMaxItems is refused with a warning (in a series: the
// kinemages before it are kept).
bool ExportKinemage(const KinemageParams& params);

// The numbers of the objects a 3D export shows, for its log line: the current network, and
// the partition and vectors when the export shows them.
ShownObjects Shown3dObjects(bool withPartition, bool withVector);
// Puts them into the fields of a line that names no second and third partitions.
template <class Log>
void SetShown(Log& log, const ShownObjects& shown) {
  log.network = shown.network;
  log.partition = shown.partition;
  log.vector = shown.vector;
  log.secondVector = shown.secondVector;
}

// The records of the Draw window's Export > 3D items and of the four log lines.
std::span<const CommandRecord> Export3dCommands();

}  // namespace omrex
