// The X3D 3.0 export of the Draw window's layout (".x3d", XML encoding): every vertex a
// shape at its place with its colour and label, every drawn line a cylinder (arcs with a
// cone), line labels as text, anchors with descriptions and links.
#pragma once

#include "export/export3d.h"

namespace omrex {

// Writes the scene's network as an X3D scene (the vertex shape, arrow size and background
// gradient of params.defaults). Texts are escaped for XML.
void WriteX3d(ExportFile& f, const DrawScene& scene, const Export3dParams& params);

}  // namespace omrex
