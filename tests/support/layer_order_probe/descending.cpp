// A file at the top of the sources (the program's main without Qt), which includes the
// folders below it: the layer check accepts it.
#include "model/core/records.h"
#include "ui/shell_commands.h"
