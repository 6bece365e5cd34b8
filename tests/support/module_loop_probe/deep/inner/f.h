#pragma once
#include "deep/inner/g.h"
