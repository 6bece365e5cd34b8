#pragma once
#include "across/p.h"
