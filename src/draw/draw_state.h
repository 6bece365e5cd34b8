// The drawing state of the Draw window: the view box (zoom), sizes, colours, the objects a
// drawing shows, the picture file, the parameters of the layouts, and the mapping between
// layout coordinates and pixels. Every drawing, option command, layout and export reads
// this one state; the Draw window's option menu items are in draw_options.h.
//
// Layout coordinates: x grows to the right and y downward in the unit square; z is the
// depth in [0, 1]. A vertex with x > 1 is not drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "draw/colours.h"
#include "draw/view_box.h"
#include "model/core/intervals.h"

namespace omrex {


// The label modes of MarkVerticesUsing; 10 or more holds the window's own redraws off.
inline constexpr uint8_t MarkNoLabels = 0;
inline constexpr uint8_t MarkLabels = 1;
inline constexpr uint8_t MarkNumbers = 2;
inline constexpr uint8_t MarkNoLabelsNoArrows = 4;
inline constexpr uint8_t MarkSuspended = 10;

// Start values of the sizes and colours (also the "Default" commands).
struct DrawDefaults {
  static constexpr double VertexSize = 8.0, LineSize = 1.0, ArrowSize = 7.0, FontSize = 8.0,
                          VertexBorderSize = 1.0, SymbolSize = 1.0;
  static constexpr TColor BackGround = 14544628, Vertex = 6606335, VertexBorder = 39395,
                          Edge = 10986373, Arc = 11447982, Font = 128, FontLines = 128;
  static constexpr int ClientWidth = 600, ClientHeight = 600;
};

struct DrawState {
  // The visible part of the layout square.
  double ViewMinX = 0.0, ViewMinY = 0.0, ViewMaxX = 1.0, ViewMaxY = 1.0;
  // Earlier view boxes, the newest at the back.
  std::vector<ZoomNode> ZoomHistory;

  uint8_t MarkVerticesUsing = MarkLabels;
  int32_t LabelStart = 1, LabelStop = 999999;

  double DrawVertexSize = DrawDefaults::VertexSize;  // half-size in pixels
  double DrawLineSize = DrawDefaults::LineSize;      // line width in pixels
  double DrawArrowSize = DrawDefaults::ArrowSize;    // arrow length in pixels
  double DrawFontSize = DrawDefaults::FontSize;      // points
  double DrawVertexBorderSize = DrawDefaults::VertexBorderSize;
  double DrawSymbolSize = DrawDefaults::SymbolSize;  // > 0 factor of the vertex size, < 0 points

  TColor DrawBackGroundColor = DrawDefaults::BackGround;
  TColor VertexColor = DrawDefaults::Vertex;
  TColor VertexBorderColor = DrawDefaults::VertexBorder;
  TColor EdgeColor = DrawDefaults::Edge;
  TColor ArcColor = DrawDefaults::Arc;
  TColor DrawFontColor = DrawDefaults::Font;
  TColor DrawFontLinesColor = DrawDefaults::FontLines;
  // The window's own colour, seen outside the picture before the first drawing.
  TColor WindowColor = DrawDefaults::BackGround;

  bool DrawWithPartition = false;  // the current partition colours the vertices
  bool DrawWithVector = false;     // the current (and second) vector sizes the vertices
  // Relation numbers whose lines are drawn; nullptr: all relations.
  std::shared_ptr<const IntervalList> RelationsToDraw;
  // When not empty, every drawing is saved to this file.
  std::string PictureFileName;
  // The largest absolute line value met by the last drawing (never below 1e-7).
  double LineValueMax = 1e-7;

  // Layout parameters.
  char LineValuesAs = 'n';       // 'n' forget, 's' similarities, 'd' dissimilarities
  char StartPositionMode = 'r';  // 'r' random, 'c' circular, 'g' given xy
  int32_t InterruptPeriod = 30;  // seconds
  double GridStepX = 0.0, GridStepY = 0.0;
  double FruchtFaktor = 1.0;
  int32_t FruchtermanReingoldIterations = 1000;
  double RotationAxisX = 0.5773502691896, RotationAxisY = 0.5773502691896,
         RotationAxisZ = 0.5773502691896;
  // Coordinates saved while the interactive fish-eye view is shown (empty otherwise).
  std::vector<double> FisheyeX, FisheyeY;

  // The main window's Draw Tag: 0 without second vector, 1 with the second vector of its
  // selector, 2 the second vector already set (replay).
  int32_t DrawTag = 0;

  // The client size of the Draw window in pixels (the size of a drawing).
  int ClientWidth = DrawDefaults::ClientWidth, ClientHeight = DrawDefaults::ClientHeight;
  // The window exists (it was shown once).
  bool WindowShown = false;
  // A drawing is running (a paint or resize request that arrives meanwhile is dropped).
  bool Busy = false;
};

// The one drawing state of the program.
DrawState& Drawing();
// Back to the start values (tests, session reset).
void ResetDrawState();

// ---------------------------------------------------------------- layout and pixels
// The view box of the drawing state, and setting it.
ViewBox CurrentView();
void SetView(const ViewBox& view);

// The mapping of a view box onto a surface of width x height pixels.
struct ViewMapping {
  ViewBox view;
  int Width = DrawDefaults::ClientWidth, Height = DrawDefaults::ClientHeight;

  int ScreenX(double x) const;  // Round(W (x - minX) / (maxX - minX))
  int ScreenY(double y) const;
  double ScreenXReal(double x) const;  // the same before rounding
  double ScreenYReal(double y) const;
  double WorldX(int px) const;  // minX + px (maxX - minX) / W
  double WorldY(int py) const;
};
// The view box of the drawing state on a surface of width x height (the client size when
// not given).
ViewMapping CurrentMapping();
ViewMapping CurrentMapping(int width, int height);

int ScreenX(double x);
int ScreenY(double y);
double WorldX(int px);
double WorldY(int py);

// FitDrawWindowProportions: with Real xy Proportions checked, the client width (view box
// at least as tall as wide) or height that gives the window the view box's proportions;
// false when nothing changes.
bool FitProportions(int& width, int& height);

}  // namespace omrex
