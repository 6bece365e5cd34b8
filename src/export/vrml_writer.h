// The VRML 1.0 export of the Draw window's layout (".wrl"): every drawn line a cylinder or
// box (arcs with a cone at the middle), every vertex a sphere or box inside an anchor with
// its link and mark text, coloured by materials.
#pragma once

#include "export/export3d.h"

namespace omrex {

// Writes the scene's network as a VRML scene (the vertex shape of params.defaults).
void WriteVrml(ExportFile& f, const DrawScene& scene, const Export3dParams& params);

}  // namespace omrex
