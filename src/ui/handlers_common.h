// The helpers of the command handlers live in the object model now.
#pragma once

#include "model/commands/command_asks.h"
