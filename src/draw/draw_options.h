// The Draw window's options: the checked states, Tags, Hints and captions of its option
// menu items, as fields named by the items' component names. The drawing reads them here,
// the settings file reads and writes them (LoadDrawSettings), the Qt window binds its menu
// items to them and macro replay and tests set them directly.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace omrex {

struct DrawOptions {
  // ---- vertices (Options > Size, Options > Layout, Spin)
  bool Fixedsizes1 = true;          // Spin > "Perspective": size scaled by depth
  bool Realsizes1 = false;          // "of Vertices Defined in Input File": x_fact, y_fact
  bool ofVertices1 = false;         // "of Vertices" (AutoSize)
  bool Drawvertex1 = false;         // Size of Vertex 0 > "Hide Vertex"
  bool Dreaattachedlines1 = false;  // Size of Vertex 0 > "Hide Attached Lines"
  bool RealProportions1 = false;    // "Real xy Proportions"
  bool Arrowsinthemiddle1 = false;  // "Arrows in the Middle"
  bool LabelswithTransparentBackGround1 = true;

  // ---- colours: radio groups Vertices, Vertices Border, Edges, Arcs
  bool Select1 = true, DefinedonInputFile1 = false;                           // vertex fill
  bool Select4 = true, AsDefinedonInputFile1 = false;                         // vertex border
  bool Select2 = true, DefinedonInputFile3 = false, RelationNumber1 = false;  // edges
  bool Select3 = true, DefinedonInputFile2 = false, RelationNumber2 = false;  // arcs
  int32_t Edges1Tag = 1;  // colour mode of edges: 1 select, 2 as defined, 3 relation number
  int32_t Lines1Tag = 1;  // colour mode of arcs

  // ---- Mark Vertices Using
  std::string LabelModeItem = "Labels2";  // the default (bold) item: Labels2, Number1, No1,
                                          // NoLabelsnoArrows1
  bool PartitionClasses1 = false;         // "Clusters of Second Partition"
  bool ShapesBelongingtoPartitionClusters1 = false;  // "Cluster Symbols of Second Partition"
  bool CenterLabels = false;                         // "Labels Centered"
  bool LabelsasTooltips1 = false;                    // "Labels as Tooltips"
  bool SelectedGroup1 = false;                       // "Mark Cluster Only"
  bool VectorValues1 = false;                        // "Vector Values"

  // ---- fonts and symbols
  bool BoldFace1 = true;   // bold labels
  bool BoldFace2 = false;  // bold symbols
  bool SecondPartitionforFont1 = false;
  bool SecondPartitionforFont1Visible = true;
  bool UseThirdPartitionforFontSize1 = false;
  bool UseThirdPartitionforFontSize1Visible = true;
  bool UseThirdPartitionforColorofSymbols1 = false;
  bool UseThirdPartitionforColorofSymbols1Visible = false;

  // ---- lines
  bool Edges2 = true, Arcs1 = true;                           // Draw Lines > "Edges", "Arcs"
  bool Greyscale1 = false;                                    // "GreyScale"
  bool DifferentWidths2 = false;                              // "Different Widths"
  bool No3 = true, withLabels1 = false, withValues1 = false;  // Mark Lines
  std::string Relations2Hint;                                 // the relation list as typed

  // ---- redraw
  bool Redrawduringmoving1 = false, aftermoving1 = true, onpaint1 = true, onResized1 = true;
  std::string RenderingRefreshPeriodHint = "0";  // seconds between intermediate pictures

  // ---- spin: the step of a rotation in degrees. The item shows "Step in degrees: 2" until
  // a step is chosen, then "Step in Degrees: 7.500" (three decimals, 2 included).
  double SpinStep = 2.0;
  bool SpinStepChosen = false;
  std::string Stepindegrees21Caption() const;

  // ---- pictures
  int32_t CompressionQuality1Tag = 100;  // JPEG quality
  bool GreyScale2 = false;               // JPEG in grey
  int32_t SVG1Tag = 2;  // the SVG filter: 1 "HTML with SVG", 2 "SVG with Controls"
  bool All1 = false;    // SVG: "Current and all Subsequent" (a numbered series)

  // ---- layouts
  bool Random1 = true, Circular1 = false, Given1 = false;  // Starting Positions
  bool Givenz1 = false;
  bool Forget2 = true, Similarities2 = false, Dissimilarities1 = false;  // Values of Lines
  bool Donotstop1 = false, Stopevery30sek1 = true;                       // Interrupt
  bool Stopafterfirstinterrupt1 = false;
  std::string Stopevery30sek1Caption = "Every 30 seconds";
  bool KamadaKawai1 = false, FruchtRein2D1 = false, FruchtRein3D1 = false, No2 = true;
  bool Network3 = true, Partition3 = false, Vector3 = false, NetworkPartition1 = false,
       NetworkVector1 = false, PartitionVector1 = false, NetworkPartitionVector1 = false;
  bool AlsoMovings1 = true;
  bool N2D1 = true;              // Layers > Type of Layout: 2D (else 3D)
  int32_t Numberofpositions1Tag = 0;  // Layers > Resolution: -1, 0, 2 or 6
  int32_t MaxNumber = 1;  // Previous/Next "Max. number: k"
  std::string Wait1Caption = "Seconds to wait: 0";
  // Resize Clusters Area's factor in millionths (1.0 at the start).
  int32_t ResizeClusters1Tag = 1000000, RandomPivots1Tag = 20;
  int32_t VOSMapping1Tag = 1000, N2D7Tag = 1;  // VOS mapping: iterations, restarts
  std::string N1231Caption = "1 1 1";  // the eigenvalue selection last typed
  std::string Fisheye2Hint = "3";  // fish-eye amount of movement as text
  int32_t FishEye1Tag = 0;         // the last focal vertex (0: the view's centre)
  int32_t Fisheye2Tag = 0;   // < 0 while a fish-eye view is shown
  int32_t Polar2Tag = 0;     // the network of that view
  bool UseColors1 = false, UseGrayScale1 = false, DifferentWidths1 = false;
  std::string LocateVosviewer1Hint, LocateVOSMAPEXE1Hint;

  // ---- export
  std::string AppendtoProjectFile1Hint;  // the project file of Append (not saved)

  // The captions the items show (built from the values).
  std::string ofVertices1Caption() const;  // "of Vertices" [+ " (AutoSize)"]
  std::string RenderingRefreshPeriodCaption() const;
  std::string Factor1Caption(double fruchtFaktor) const;  // "Factor: 1.00"
  std::string Maxnumber1Caption() const;                  // "Max. number: k"

  // The refresh period in seconds (the Hint read as a real; 0 when it is not one).
  double RefreshPeriod() const;
};

// The one set of Draw window options.
DrawOptions& DrawWindowOptions();
// Every option at its start value (the state of a new window).
void ResetDrawOptions();

// The reset part of LoadDrawSettings: the items the settings reader puts back before it
// reads (sizes, colours, the label range and the view box keep their values).
void ResetDrawOptionsForSettings(DrawOptions& o);

// The label mode of a default item name (Labels2 1, Number1 2, No1 0, NoLabelsnoArrows1
// 4) and back; -1 / empty for other values.
int LabelModeOfItem(std::string_view item);
std::string_view LabelModeItemOf(int mode);

}  // namespace omrex
