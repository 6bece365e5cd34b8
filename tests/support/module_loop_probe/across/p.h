// A loop through another folder (p, other's q, r): no two of its modules in one folder
// reach each other by that folder's includes alone, so the loop check leaves it to the
// layer checks.
#pragma once
#include "other/q.h"
