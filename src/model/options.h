// The options model: every option that commands read while they run, named as the
// Options window's fields and the option menu items. The settings file reads and writes
// it, the Qt windows bind to it, macro replay and tests set it directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace omrex {

struct OptionsModel {
  // Report and fonts
  bool AutoReport = false;
  int FontSize = 12;
  std::string FontName = "Arial Unicode MS";
  std::string FontMonospacedName = "Courier New";

  // Reading and writing
  double ReadLinesThreshold = 0.0;
  bool SaveVertexLabels = true;
  bool CheckLineDescriptions = false;  // "Check equality of line descriptions by reading"
  int WriteEncoding = 0;               // 0 UTF-8 with mark, 1 UTF-8 without, 2 code page
  bool ScientificFormat = false;
  bool IgnoreMissing = false;

  // Network reading ("Check equality of vertex descriptions by reading", "Check equality of
  // line descriptions by reading"): equal texts met while reading share one record.
  bool EqualVertexLabelsCheck = true;
  bool EqualLineLabelsCheck = true;

  // Arithmetic
  double ZeroDivZeroValue = 999999999.0;
  double XDivZeroValue = 999999999.0;

  // Sizes
  int MaxVerticesToDraw = 100000;
  int LargeNetworkLimit = 100000;

  int ShrinkConnectionType = 0;
  uint8_t NetReadFilter = 1, NetWriteFilter = 1, EpsFilter = 1;
  uint8_t DecimalPlaces = 2;
  bool UseOldStyleDialogs = false;

  // GEDCOM
  bool GedcomPgraph = true;
  bool PgraphLabels = false;
  bool BipartitePgraph = false;
  bool OreMaleFemaleRelations = false;
  bool OreGodparentRelation = false;

  std::array<uint8_t, 40> PartitionColors{};
  std::array<uint8_t, 40> PartitionColors2{};
  std::array<uint8_t, 40> RelationColors{};
  std::string PartitionSymbols = "\u25A0\u25CF\u25C6\u2605\u273E\u263A\u2749\u263C\u2640\u2642";

  OptionsModel() { InitColours(); }
  void Reset() { *this = OptionsModel(); }
  void InitColours();
};

// The program-wide options; ResetGlobals puts them back to their start values.
OptionsModel& Options();

}  // namespace omrex
