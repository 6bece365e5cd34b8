// Three modules in a loop (a's header includes b, b's source includes c, c's header
// includes a): the loop check must name a, b and c.
#pragma once
#include "ring/b.h"
