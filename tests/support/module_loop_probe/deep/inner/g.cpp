#include "deep/inner/e.h"
