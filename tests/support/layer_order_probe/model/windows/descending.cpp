// A file of the top folder that includes every folder below it: the layer check accepts it.
#include "model/commands/command_record.h"
#include "model/core/reldecl.h"
#include "model/files/network_reader.h"
#include "model/formats/foreign_formats.h"
#include "model/replay/macro_objects.h"
#include "model/session/report.h"
#include "model/text/text_routines.h"
#include "model/windows/network_view.h"
