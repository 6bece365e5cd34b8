// A netops file that includes analysis above it: the layer check must refuse it.
#include "model/core/records.h"
#include "analysis/components.h"
