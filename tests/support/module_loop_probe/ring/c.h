#pragma once
#include "ring/a.h"
