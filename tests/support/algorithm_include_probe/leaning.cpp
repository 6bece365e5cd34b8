// An algorithm file that includes a command header: the include check must refuse it.
#include "analysis/components.h"
#include "analysis/components_commands.h"
