// mapping/shape_presets.h: the built-in table of named shapes that slices are cut to, and the
// regular-polygon, star and heart outlines it is made of. The table is built on first use and
// lives until the program ends (pointers into it stay valid). Main thread.
#pragma once

#include <string>
#include <vector>

#include "core/model.h"

namespace zul {

struct ShapePreset {
    std::string name;                // unique display name, the key of findShape
    int shapeType = ShapeRect;       // ShapeType
    std::vector<float> poly;         // x, y pairs in the unit square, y down; empty unless a polygon
    bool hidden = false;             // never offered by the pickers, still found by name
    bool christmas = false;          // belongs to the pickers' Christmas group
};

// The 27 presets, in the pickers' order ("Rectangle" first).
const std::vector<ShapePreset>& shapePresets();

// Exact, case-sensitive match on the name; null when there is none.
const ShapePreset* findShape(const std::string& name);

// Cuts a slice to a preset: its kind, name and points, always together.
void applyShape(Slice& slice, const ShapePreset& preset);

// A regular n-gon starting at `rotation` degrees (y down: -90 puts the first vertex on top),
// stretched to touch all four sides of the unit square.
std::vector<float> regular(int n, double rotation);
// An n-pointed star, outer radius 1 and inner radius `inner`, first point on top, stretched to
// the unit square; 2n points.
std::vector<float> star(int n, double inner);
// The 22-point heart, lobes up, stretched to the unit square.
std::vector<float> heart();

}  // namespace zul
