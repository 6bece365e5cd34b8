// The X3D 3.0 export of the Draw window's layout (".x3d", XML encoding): every vertex a
// shape at its place with its colour and label, every drawn line a cylinder (arcs with a
// cone), line labels as text, anchors with descriptions and links.
#pragma once

#include "export/export3d.h"

namespace omrex {

// Writes the current network as an X3D scene and logs "E n X3D ...". The name gets ".x3d"
// when it has no short extension. False when the file could not be written (the warning
// is shown). Texts are escaped for XML; nothing of the network changes.
bool ExportX3d(const Export3dParams& params);

}  // namespace omrex
