// mapping/slice_geometry.h: the geometry between a stored slice and the slice shader: the input
// quad (where the slice takes its picture from) and the outline polygon of its shape and corner
// rounding. Pure computation; main thread.
#pragma once

#include <vector>

#include "core/model.h"

namespace zul {

// The most outline points the slice shader takes.
constexpr int kMaxPolyPoints = 64;

// Input quad = the rectangle (x, y)-(x + w, y + h) of the composition, corners TL, TR, BR, BL.
void setInputRect(Slice& slice, float x, float y, float w, float h);

// The composition position (0..1, y down) that feeds the slice point (u, v): the bilinear blend
// of the input quad's corners, the same blend the output shader does per vertex.
void inputSample(const Slice& slice, float u, float v, float out[2]);

// The slice's outline as x, y pairs in its unit square, or empty when the shader draws the shape
// without one (a plain rectangle, a circle, a ring, or a polygon of fewer than three points).
// Rounded corners are cut with quadratic curves sized on screen: aspect is the output's
// width / height. Rounding never yields more than kMaxPolyPoints points; a polygon of more than
// half of that is returned unrounded. A lone trailing number in `poly` is ignored.
std::vector<float> slicePolygon(const Slice& slice, float aspect);

}  // namespace zul
