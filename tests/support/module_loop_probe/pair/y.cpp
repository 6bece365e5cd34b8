#include "pair/x.h"
