// The VRML 1.0 export of the Draw window's layout (".wrl"): every drawn line a cylinder or
// box (arcs with a cone at the middle), every vertex a sphere or box inside an anchor with
// its link and mark text, coloured by materials.
#pragma once

#include "export/export3d.h"

namespace omrex {

// Writes the current network as a VRML scene and logs "E n VRML ...". The name gets ".wrl"
// when it has no short extension. False only when the file could not be written (the
// warning is shown). Nothing of the network changes.
bool ExportVrml(const Export3dParams& params);

}  // namespace omrex
