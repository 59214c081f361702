// mapping/canvas_geometry.h: the geometry behind the mapping canvas: slice outlines on the output,
// hit tests, snapping, moving grid and outline points, the wheel's scale and turn, and the outline
// repairs fitPolyInBox and makeEditable. Pure computation on the show data; no OpenGL, no user
// interface. Main thread.
#pragma once

#include <set>
#include <utility>
#include <vector>

#include "core/model.h"

namespace zul {

struct Monitor;

// A point in normalised output coordinates or in screen pixels, as the function says.
struct Point2 {
    float x = 0, y = 0;
};

// The slice's outline on the output as x, y pairs in normalised output coordinates: its outline
// polygon (or 64 points of a circle for circles and rings, the unit square for plain rectangles),
// every edge cut into steps (1 for circles, 12 for outlines of fewer than 25 points, else 2) and
// each step taken through the grid. aspect is the output's width / height.
std::vector<float> sliceOutline(const Slice& slice, float aspect);

// Even-odd test of (x, y) against a closed polygon of x, y pairs; an empty polygon holds nothing.
bool insidePoly(const std::vector<float>& poly, float x, float y);

// The slice under (x, y) by its outline (same units as the point): `selected` first when its
// outline holds the point, else the topmost (last) one; -1 for none.
int pickSlice(const std::vector<std::vector<float>>& outlines, int selected, float x, float y);

// The index of the x, y pair nearest to (x, y) at most `radius` away, or -1.
int nearestPoint(const std::vector<float>& points, float x, float y, float radius);

// Where a point dragged to p (normalised) lands: the nearest grid point or polygon outline point of
// every other slice of the screen within the ellipse of radii rx, ry; without one, x and y each
// pulled onto the screen edge (1 first, then 0) when within rx, ry. `snapped` says whether
// anything pulled.
Point2 snapPoint(const Screen& screen, int skip, Point2 p, float rx, float ry, bool* snapped);

// For a whole-slice drag: the grid points `start` moved by `offset` (normalised); tries its four
// corners with snapPoint and writes the smallest pull that snaps one into `pull` and where that
// corner lands into `at`. False when no corner snaps or the grid has fewer than four points.
bool snapSliceMove(const Screen& screen, int skip, const Grid& grid, const std::vector<float>& start,
                   Point2 offset, float rx, float ry, Point2* pull, Point2* at);

// Moves the point `key` by (dx, dy): with a selection of several keys that holds `key`, every
// selected point by the same amount; else `key` alone plus, with softBend > 0, its lattice
// neighbours within (max(cols, rows) - 1) * softBend by a cosine falloff. Coordinates are clamped
// to -0.25..1.25; each axis is refused on its own when it would fold a valid four-corner grid.
void movePoints(Grid& grid, const std::set<int>& selection, float softBend, int key, float dx, float dy);

// Writes points[i] to the grid point keys[i] (normalised), clamped to -0.25..1.25 when `clamp`;
// when that folds a valid four-corner grid, the old points come back and the result is false.
bool placeGridPoints(Grid& grid, const std::vector<int>& keys, const std::vector<Point2>& points, bool clamp);

// The wheel over the canvas, in screen pixels: `origin` and `size` are the canvas's, `mouse` the
// pointer, `inside` whether the pointer is inside the slice's outline. Scales by 1.06^wheel
// (1.01^wheel with fine) or, with turn, rotates by 3 (0.5 with fine) degrees per notch, clockwise
// on the canvas for a positive wheel. Inside the outline with fewer than two selected keys every
// point moves and the scale is about the mouse; otherwise two or more selected keys move about
// their centroid. False when nothing moved (nothing affected, or the move would fold the grid).
bool wheelEdit(Grid& grid, const std::set<int>& selection, bool inside, Point2 mouse, Point2 origin,
               Point2 size, float wheel, bool turn, bool fine);

// The display the screen goes to, as pixels: its monitor's video mode, else 1920 x 1080.
Point2 displaySize(const Screen& screen, const std::vector<Monitor>& monitors);

// The outline points a drag of point `drag` moves, with their weights: the selection when it holds
// two or more points including `drag`; else `drag` plus its neighbours on both sides within
// round(softBend * n / 3) by a cosine falloff (never meeting on the far side).
std::vector<std::pair<int, float>> outlineWeights(int n, int drag, const std::set<int>& selection, float softBend);

// The outline point i on the output (normalised).
Point2 outlinePoint(const Slice& slice, int i);
// Puts outline points where they appear at `targets` on the output (normalised): each is found by
// the inverse warp from where it is now and kept in place when that fails; then the outline is
// kept inside the unit square (fitPolyInBox) and the shape becomes "Custom".
void placeOutlinePoints(Slice& slice, const std::vector<int>& indices, const std::vector<Point2>& targets);

// Keeps `poly` inside the unit square: a four-corner grid grows to hold an outline that left it
// (nothing moves on the output); a larger grid clamps the outline instead.
void fitPolyInBox(Slice& slice);
// Turns a rectangle (8 points) or a circle (24 points from the top) into an editable polygon cut
// "Custom"; a polygon stays as it is (one of fewer than three points is taken as a rectangle).
// False for a ring, which does not change.
bool makeEditable(Slice& slice);

}  // namespace zul
