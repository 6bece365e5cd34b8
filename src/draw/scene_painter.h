// The painter of a scene on a Canvas, in integer pixels of the scene's mapping: vertices
// with their shapes, symbols and labels, lines with their arrows and labels, and the whole
// pass in three depth phases: line labels, back vertices (z < 0.4999), lines, front
// vertices, each group in ascending z.
//
// DrawVertex and DrawLineWithArrow paint one element on any canvas, so the window's
// incremental redraws (moving a vertex, erasing it in the background colour) use them too.
#pragma once

#include <cstdint>
#include <functional>

#include "draw/canvas.h"
#include "draw/scene.h"

namespace omrex {

// Paints vertex v with label mode labelMode (a MarkVerticesUsing value); erase paints the
// same figure in the background colour.
void DrawVertex(Canvas& canvas, const DrawScene& scene, int32_t v, uint8_t labelMode, bool erase);
// A line with its arrow head when it is an arc and the label mode is below 4 (the lines
// of the drawing pass, and of a moved vertex); loops are not painted.
void DrawLineWithArrow(Canvas& canvas, const DrawScene& scene, const lines& line, uint8_t labelMode,
                       bool erase);
// The segment between two vertex outlines: tail and head centres and radii in pixels.
// Nothing when the shortened tail lies inside the head vertex.
void DrawClippedSegment(Canvas& canvas, double xt, double yt, double rt, double xh, double yh,
                        double rh);
// The snapping grid or circles of the Move menu.
void DrawMoveGrid(Canvas& canvas, const DrawScene& scene);

// Paints the whole scene: background, grid, line labels, back vertices, lines, front
// vertices. refresh is called after every vertex and every line that passed the relation
// filter (the window's intermediate pictures). The largest absolute line value of the
// pass goes to Drawing().LineValueMax when the network has lines.
void PaintScene(Canvas& canvas, const DrawScene& scene, uint8_t labelMode,
                const std::function<void()>& refresh = {});

}  // namespace omrex
