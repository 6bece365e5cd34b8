// Two modules that include each other, and a third that includes them: the loop check
// accepts them.
#pragma once
#include "pair/y.h"
