// mapping/shaped_slice.h: turns an outline the user drew or traced on the stage into a polygon
// slice of exactly that shape. Main thread.
#pragma once

#include <string>
#include <vector>

namespace zul {

struct App;
struct Screen;

// Appends a polygon slice whose outline is `points` (x, y pairs in normalised output coordinates,
// at most the first 64 kept) on a 2 x 2 grid over their bounding box; its input quad is that box
// clamped to the picture, so it shows the part of the picture behind it. Named "Mask N" or
// "Shape N"; `shape` is its shape name ("Drawn", "Traced"). Selects it and says "<name> added".
// Fewer than three points make nothing.
void addShapedSlice(App& app, Screen& screen, const std::vector<float>& points, bool mask, const std::string& shape);

}  // namespace zul
