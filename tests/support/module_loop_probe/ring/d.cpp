// A module that includes the loop without being part of it: the check leaves it out.
#include "ring/a.h"
#include "ring/c.h"
