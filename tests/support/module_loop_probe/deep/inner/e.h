// A loop of three in a folder two levels down: the loop check must name it.
#pragma once
#include "deep/inner/f.h"
