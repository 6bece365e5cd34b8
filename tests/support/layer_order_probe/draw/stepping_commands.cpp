// A Draw command that includes the engine, the drawing pass and another command: the layer
// check accepts it.
#include "draw/command_support.h"
#include "draw/draw_window_controller.h"
#include "draw/scene.h"
#include "draw/stepping.h"
