// mapping/warp_grid.h: the mathematics of a slice's warp grid: regular lattices, evaluating the
// warp, resampling, flattening, smoothing, validity, polylines for drawing and the inverse warp.
// Pure computation on Grid; no OpenGL. Main thread (nothing here keeps state).
#pragma once

#include <set>
#include <vector>

#include "core/model.h"

namespace zul {

// A grid point is named by its key: the index of its x value in Grid::points, that is
// 2 * (row * cols + col), always even. A point selection is an ordered set of keys.
using PointSelection = std::set<int>;

inline int pointKey(const Grid& grid, int col, int row) { return 2 * (row * grid.cols + col); }
inline int keyColumn(const Grid& grid, int key) { return (key / 2) % grid.cols; }
inline int keyRow(const Grid& grid, int key) { return (key / 2) / grid.cols; }
// True for the keys of the four corner points.
bool isCornerKey(const Grid& grid, int key);

// The four corner points: top-left, top-right, bottom-left, bottom-right (x, y each). False (c
// untouched) when the grid is smaller than 2 x 2 or has fewer points than cols x rows.
bool gridCorners(const Grid& grid, float c[8]);
// The grid's size as it appears on an output w x h (any unit: pixels, or the aspect and 1): the
// mean lengths of its opposite edges between the corners. False (sizes untouched) when the grid
// cannot say (see gridCorners).
bool gridScreenSize(const Grid& grid, float w, float h, float* width, float* height);

// Keeps cols and rows and refills the points with a regular lattice from (x0, y0) (top left) to
// (x1, y1) (bottom right). Callers that want a plain quad set cols = rows = 2 first.
void gridRect(Grid& grid, float x0, float y0, float x1, float y1);

// The output position of the slice point (u, v), 0..1 across and down. A 2 x 2 grid is a
// perspective quad (u, v not clamped: outside the square it extrapolates along the perspective;
// a quad that is not strictly convex falls back to bilinear). A larger grid is a Catmull-Rom
// surface through every point with linearly extrapolated ghost points; u, v are clamped to 0..1.
// Allocates nothing: it runs for every vertex of every slice every frame.
void gridSample(const Grid& grid, float u, float v, float out[2]);

// Clamps the size into 2..16 and resamples the current surface to it. The same size leaves the
// points untouched.
void gridResize(Grid& grid, int cols, int rows);

// Moves every point that is not a corner onto the perspective quad of the four corners.
void gridFlatten(Grid& grid);

// One relaxation pass: each point moves halfway to the mean of its neighbours (inner points four,
// edge points the two along their edge; corners never move). With a selection only the selected
// points move; callers pass null to smooth the whole grid.
void gridSmooth(Grid& grid, const PointSelection* selection);

// For a 2 x 2 grid drawn as one quad: the perspective weights of its corners top-left, top-right,
// bottom-right, bottom-left (the homography's denominator there, all positive). A corner placed
// at (x w, y w, w) in homogeneous coordinates makes the rasteriser's perspective-correct
// interpolation reproduce gridSample exactly. False (w untouched) for larger grids and for quads
// gridSample draws bilinear.
bool gridQuadWeights(const Grid& grid, float w[4]);

// False only for a 2 x 2 grid whose quad is not strictly convex (either winding is accepted).
bool gridValid(const Grid& grid);

// One polyline per column, then one per row, each steps + 1 points as x0, y0, x1, y1, ...
// A negative step count gives empty polylines; 0 gives the first point only.
std::vector<std::vector<float>> gridLines(const Grid& grid, int steps);

// Newton search for the (u, v) whose warped position is (x, y), starting from the guess in uv;
// at most 20 steps. A larger grid's surface is continued past the unit square along its border
// slope for the search, so points on the slice's border are found and points outside it end
// outside 0..1. False (uv unchanged) when the warp is degenerate there; else uv holds the
// estimate, clamped to -0.5..1.5, which callers test against 0..1 themselves. Allocates nothing.
bool invWarp(const Grid& grid, float x, float y, float uv[2]);

}  // namespace zul
