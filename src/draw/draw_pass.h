// The drawing: the scene of a network (scene.h), its painter (scene_painter.h) and the
// Draw window's redraws and events (draw_window_controller.h).
#pragma once

#include "draw/draw_window_controller.h"
#include "draw/scene.h"
#include "draw/scene_painter.h"
