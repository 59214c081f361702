// mapping/slice_inner.h: the part of a slice's unit square that its edge leaves whole (every pixel
// fully covered) or empty, found on a lattice of cells, so that the drawing fills it without the
// edge's per-pixel work and blending, or skips it. Pure computation; main thread.
#pragma once

#include <limits>
#include <vector>

namespace zul {

// Cells across and down the unit square: the lattice of a curved slice's mesh.
constexpr int kInnerCells = 32;

// The distance from the shape's edge, positive inside, in the slice program's units (rectangles
// and polygons: slice heights with x scaled by `aspect`, the slice's width / height on screen;
// circles and rings: the unit square), at the centre of every cell, rows from the top.
// kind: 0 rectangle, 1 circle, 2 ring (`ring`: its width), 3 polygon (`outline`: x, y pairs, at
// least three points, the first 64 taken, as the program takes them).
std::vector<float> cellDistances(int kind, float ring, float aspect, const std::vector<float>& outline);

// How far the distance anywhere in a cell can be from the distance at its centre.
float cellReach(int kind, float aspect);

// What the edge makes of a pixel at a distance; a pixel is neither whole nor empty in between.
struct EdgeLimits {
    static constexpr float kNever = std::numeric_limits<float>::infinity();
    float wholeFrom = kNever;   // at or above this the pixel is whole
    float emptyBelow = 0;       // at or below this it is empty (outside)
    float emptyFrom = kNever;   // at or above this it is empty too (inside an outline band)
    float margin = 0;           // how far the distance the program reads may be from the true one
};

// A rectangle of the unit square, lattice-aligned: cells i0..i1 - 1 across, j0..j1 - 1 down.
struct InnerRect {
    int i0 = 0, j0 = 0, i1 = 0, j1 = 0;  // no cells: none
    bool empty = false;                  // the edge leaves it empty rather than whole
    bool found() const { return i1 > i0 && j1 > j0; }
};

// The largest rectangle of cells that are all whole or all empty (`dist` from cellDistances,
// `reach` from cellReach), at least a cell away from the square's border; none when the largest
// covers less than a tenth of the square.
InnerRect innerRect(const std::vector<float>& dist, float reach, const EdgeLimits& limits);

}  // namespace zul
