// A file of the Draw engine that includes a command header: the layer check must refuse it.
#include "draw/colours.h"
#include "draw/layout_commands.h"
