#pragma once
#include "across/r.h"
