// A file of the session that includes the replay above it: the layer check must refuse it.
#include "model/core/records.h"
#include "model/replay/macro_objects.h"
