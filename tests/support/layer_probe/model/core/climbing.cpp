// A file of the bottom layer that includes the session: the layer check must refuse it.
#include "model/core/records.h"
#include "model/session/report.h"
