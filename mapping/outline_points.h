// mapping/outline_points.h: the Easy panel's outline tools on a polygon's points (x, y pairs in
// the slice's unit square): more, fewer and evenly spaced points. Pure computation; main thread.
#pragma once

#include <vector>

namespace zul {

// Up to 32 points: every point is followed by the midpoint to the next (the last's next is the
// first), doubling the count. True when it changed the outline.
bool outlineMore(std::vector<float>& poly);
// More than 5 points: only points 0, 2, 4, ... remain. True when it changed the outline.
bool outlineFewer(std::vector<float>& poly);
// More than 2 points: the closed outline resampled with as many points at equal distances along
// its perimeter, starting at the first point. True when it was resampled.
bool outlineEven(std::vector<float>& poly);

}  // namespace zul
