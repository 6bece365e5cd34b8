#include "pair/x.h"
#include "pair/y.h"
