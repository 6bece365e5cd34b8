// A clustering file that includes draw, which shares its layer: the layer check must refuse
// the include of draw and accept the one of analysis below it.
#include "analysis/components.h"
#include "draw/scene.h"
