// A file of the top folder that includes every folder below it: the layer check accepts it.
#include "model/commands/object_commands.h"
#include "model/core/records.h"
#include "model/files/network_reader.h"
#include "model/formats/format_vega.h"
#include "model/replay/macro_objects.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/windows/network_view.h"
