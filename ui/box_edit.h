// ui/box_edit.h: the selection box around several picked points on the mapping canvas: eight
// handles that scale them and a knob that turns them. Main thread, inside a Dear ImGui frame.
#pragma once

#include <vector>

#include "mapping/canvas_geometry.h"

struct ImDrawList;

namespace zul::ui {

// The box's drag state; all positions in screen pixels.
struct Box {
    int handle = -1;  // -1 none; 0..3 corners TL, TR, BR, BL; 4..7 edge middles top, right, bottom, left; 8 the knob
    std::vector<Point2> start;  // the points when the handle was grabbed
    Point2 mouseStart, pivot, centre;
};

// Draws the box around `points` (two or more) and, while a handle is dragged, moves the points
// (screen pixels, in/out): scale handles about the opposite handle (or the centre with fromCentre;
// uniform keeps corner scales equal), the knob turns about the box's centre (in 15 degree steps
// with snapAngle). `clicked` is a left click on the canvas this frame, `down` the left button.
// True while a handle is hovered or dragged: the click is the box's, not the canvas's.
bool boxEdit(ImDrawList* dl, std::vector<Point2>& points, Box& box, bool clicked, bool down, Point2 mouse,
             bool uniform, bool fromCentre, bool snapAngle);

}  // namespace zul::ui
