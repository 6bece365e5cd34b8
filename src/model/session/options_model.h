// The options model: every option that commands read while they run, named as the
// Options window's fields and the option menu items. The settings file reads and writes
// it, the Qt windows bind to it, macro replay and tests set it directly.
//
// Fields carry the component names of the Options window (CheckBox5, Edit10, alpha ...)
// or, where a control is mirrored by a program global, the global's name
// (SaveVertexLabels for CheckBox1, AutoReport for CheckBox2 ...). Which controls are shown
// follows from the values (withBom only while SaveUnicode, CheckBox14 only while
// CheckBox11, ProdHier only while CheckBox13 is off, CheckBox20 only while CheckBox5 is
// off, the null-block fields only while RelaxedBalance); the windows derive it.
//
// This header holds the model and its values only, so that a writer or an algorithm can
// take options as a parameter; options.h adds the program's instance.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace omrex {

// ---------------------------------------------------------------- colours
// A colour as the settings file and the option fields keep it: the Windows-style integer
// 0x00BBGGRR (red in the lowest byte).
struct RgbColour {
  uint8_t r = 0, g = 0, b = 0;
};
inline constexpr int32_t MaxColourValue = 0xFFFFFF;
// The one conversion between the stored integer and its components. Values outside
// 0..0xFFFFFF are not colours; ColourFromValue takes their low 24 bits.
RgbColour ColourFromValue(int32_t value);
int32_t ColourValue(RgbColour c);
inline bool IsColourValue(int64_t value) { return value >= 0 && value <= MaxColourValue; }

// ---------------------------------------------------------------- option colour tables
// The three colour orders of partitions and relations, each a permutation of the 40
// entries of the named-colour list.
using ColourOrder = std::array<uint8_t, 40>;
// 0..39.
ColourOrder IdentityColourOrder();
// 6 13 14 5 7 3 18 4 10 25 8 31 15 1 2 12 17 16 0 20 19 23 24 21 22 26 11 28 27 9 29 30
// 39 38 37 36 35 34 33 32.
ColourOrder SecondPartitionColourOrder();
// 0..39 with the pairs 1/13, 2/14 and 6/18 exchanged.
ColourOrder RelationColourOrder();

// The prespecification grid of signed block models: 100 columns by 100 rows of cell texts,
// column 0 and row 0 being the fixed headers. Its cells are made when one is first asked
// for writing: every reset of the options makes a new grid, and most runs never fill one.
struct PrespecificationGrid {
  static constexpr int Size = 100;
  // The cell of column col and row row (both 0..99); nullptr outside the grid.
  std::string* Cell(int col, int row);
  // The same for reading: a cell never written is empty.
  const std::string* Cell(int col, int row) const;

 private:
  std::vector<std::string> cells_;  // Size * Size texts, row by row; none until written
};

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
  // "Save Files as Unicode UTF8" and "With BOM": 0 UTF-8 with mark, 1 UTF-8 without,
  // 2 code page (the box "Save Files as Unicode UTF8" unchecked, as at start).
  int WriteEncoding = 2;
  bool ScientificFormat = false;
  bool IgnoreMissing = false;

  // Network reading ("Check equality of vertex descriptions by reading", "Check equality of
  // line descriptions by reading"): equal texts met while reading share one record.
  bool EqualVertexLabelsCheck = true;
  bool EqualLineLabelsCheck = true;

  // Network writing: "Save coordinates of vertices" (CheckBox12) and "Save complete vertex
  // description" (CheckBox17).
  bool CheckBox12 = true;
  bool CheckBox17 = false;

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

  ColourOrder PartitionColors{};
  ColourOrder PartitionColors2{};
  ColourOrder RelationColors{};
  std::string PartitionSymbols = "\u25A0\u25CF\u25C6\u2605\u273E\u263A\u2749\u263C\u2640\u2642";

  // "With BOM" as the box shows it: the UTF-8 choice while "Save Files as Unicode UTF8" is
  // checked, the remembered box state otherwise.
  bool SaveUnicode() const { return WriteEncoding == 0 || WriteEncoding == 1; }
  bool withBom() const { return SaveUnicode() ? WriteEncoding == 0 : BomChoice; }
  void SetSaveUnicode(bool on) { WriteEncoding = on ? (BomChoice ? 0 : 1) : 2; }
  void SetWithBom(bool on) {
    BomChoice = on;
    if (SaveUnicode()) WriteEncoding = on ? 0 : 1;
  }
  bool BomChoice = true;  // the "With BOM" box, kept while it is hidden

  // ---- "Type of Fragment": read by the fragment search
  bool CheckBox4 = false;   // "Labeled"
  bool CheckBox5 = true;    // "Induced"
  bool CheckBox6 = false;   // "Check values of lines"
  bool CheckBox16 = false;  // "Check relation numbers"
  bool CheckBox7 = false;   // "Check only Cluster"
  bool CheckBox11 = true;   // "Extract subnetwork"
  bool CheckBox14 = false;  // "     Retain all vertices after extracting"
  bool CheckBox13 = true;   // "Same vertices determine one fragment at most"
  bool ProdHier = true;     // "     Create Hierarchy with fragments"
  bool CheckBox15 = false;  // "Repeating vertices in fragment allowed"
  bool CheckBox20 = false;  // "     Negative lines inside fragment not allowed"

  // ---- Hierarchical clustering and dendrograms. The dendrogram fields read as numbers,
  // "Default" (or any other text) as 0, which means the writer's own value.
  int RadioGroup3 = 4;             // "General", "Minimum", "Maximum", "Average", "Ward", "Ward^2"
  std::string Edit3 = "Default";   // vertical step
  std::string Edit4 = "Default";   // font size of the labels
  std::string Edit6 = "Default";   // dendrogram start
  std::string Edit7 = "Default";   // total width
  std::string Edit8 = "Default";   // line width
  std::string Edit5 = "Default";   // minimum distance drawn
  std::string Edit9 = "Default";   // maximum distance drawn
  std::string Edit15 = "10";       // label length

  // ---- Clustering with relational constraint
  int method = 1;    // "Minimum", "Maximum", "Average"
  int Strategy = 2;  // "Strict", "Leader", "Tolerant"

  // ---- Partitioning signed networks
  std::string alpha = "0.5";    // "Importance of Neg/Pos errors (alpha)"; also signed modularity
  std::string Edit10 = "1000";  // "Number of repetitions"
  std::string Edit11 = "1";     // "Min number of vertices in (Row) Clusters"
  std::string Edit12 = "1";     // "Min. number of vertices in Col Clusters"
  bool RelaxedBalance = false;  // "Relaxed balance"
  std::string Edit13 = "0";     // "Number of Null  blocks "
  std::string Edit14 = "0.01";  // "Penalty for small Null blocks"
  bool CheckBox18 = false;      // "Diagonal blocks could only be Positive or Null"
  int RadioGroup2 = 0;          // location of null blocks: "anywhere", "on diagonal", "off diagonal"
  bool RelPrespec = false;      // "Prespecification"
  PrespecificationGrid StringGrid1;
  bool Use2ndP = false;  // "2nd Partition: Vertex belongs to selected cluster"
  bool Use3rdP = false;  // "3rd Partition: Vertex does not belong to sel. cluster"
  bool Use1stV = false;  // "1st Vector: Minimum size of selected cluster"
  bool Use2ndV = false;  // "2nd Vector: Maximum size of selected cluster"

  // ---- "Export as Matrix to EPS": read by the matrix pictures
  bool DiamondsinGrayScale1 = false;               // "Diamonds, Circles and Lines in GreyScale"
  bool DifferentShapeforNegativeValues1 = false;   // "Diamonds for Negative Values, Circles for 0"
  bool LongLabelsonTopRight1 = false;              // "Labels on Top/Right"
  bool WidthofBoundaryLine1 = false;               // "Thick Boundary Line"
  bool LargeSquaresDiamonds1 = false;              // "Large Squares/Diamonds/Circles"
  bool UsePartitionColorsforVertexLabels1 = false; // "Use Partition Colors for Vertex Labels"
  bool OnlyBlackBorders1 = false;                  // "Only Black Borders"

  // ---- Repeat Last Command: the ten " Fix ..." items of CheckListBox1, in list order
  // (first network, first partition, first vector, cluster, permutation, hierarchy, second
  // network, second partition, second vector, third partition). Not kept in the settings.
  std::array<bool, 10> CheckListBox1{};

  // ---- Options menu and the main window's appearance (colours as 0x00BBGGRR)
  bool HideDrawingButtons1 = false;      // Options > Hide Drawing Icons
  // UseOldStyleDialogs above is Options > Use Old Style Dialogs (Windows71).
  static constexpr int32_t DefaultMainWindowColour = 6842469;
  static constexpr int32_t DefaultPanelColour = 8420702;
  static constexpr int32_t DefaultSelectorColour = 11788021;
  static constexpr int32_t DefaultListColour = 14612478;
  int32_t MainWindowColour = DefaultMainWindowColour;
  int32_t PanelColors1 = DefaultPanelColour;  // the six object panels
  int32_t PanelColorsQVL1 = 10122324;    // kept and written back only
  int32_t PanelColorsKZR1 = 6842469;     // kept and written back only
  int32_t DropDownColors1 = DefaultSelectorColour;  // background of the eleven selectors
  int32_t FontColors = 128;              // font colour of the selectors
  int32_t ListBox1Color = DefaultListColour;  // background of the main window's list box
  int32_t ListBox1FontColor = 128;       // its font colour (maroon)
  bool ListBox1FontBold = true;
  bool ListBox1FontItalic = false;

  // ---- The Draw check boxes beside the main window's selectors: which partitions and
  // vectors the draw button hands to the Draw window. Not kept in the settings.
  bool ParButton1 = false;   // first partition: vertex colour
  bool ParButton2 = false;   // second partition: symbol (or font colour)
  bool ParButton3 = false;   // third partition: symbol colour (or font size)
  bool VectButton1 = false;  // first vector: vertex size in x (and y)
  bool VectButton2 = false;  // second vector: vertex size in y
  bool ClsButton = false;    // only the labels of the current cluster's vertices

  OptionsModel() { InitColours(); }
  void Reset() { *this = OptionsModel(); }
  // The three colour orders at their start values.
  void InitColours();
  // The main window's colours at their start values (Options > Background Colors >
  // Default Background Colors).
  void SetDefaultColours();
};

}  // namespace omrex
