// mapping/outline_field.h: the signed distance from a slice's outline polygon, drawn once into a
// small float texture and kept while slices use it, so the slice program reads one texel where it
// would measure every edge. Main thread, with a drawing context current.
#pragma once

#include <vector>

#include "mapping/outputs.h"

namespace zul {

// Output pixels between two texels of a field; the field of a slice of sw x sh pixels has about
// sw / kFieldTexelPixels x sh / kFieldTexelPixels texels (16..512 a side).
constexpr float kFieldTexelPixels = 4;

// Puts an outline (x, y pairs in the unit square, at least three points, the first 64 taken) and
// the slice's width / height on screen into the uniforms of the distance code
// (kOutlineDistanceGlsl) of the program in use.
void setOutlineUniforms(Program& program, const std::vector<float>& outline, float aspect);

// How a slice reads its field.
struct FieldUse {
    GLname texture = 0;  // 0 when the field program is missing
    float map[4]{};      // unit square -> texture coordinates: scale x, y, offset x, y
    float texel = 0;     // the larger spacing of the texels, in distance units (slice heights)
};

// The field of `outline` for a slice of sw x sh output pixels: a kept one, or one drawn now, which
// binds framebuffers of its own and sets *drew (callers bind theirs again). *cells: the outline's
// distances at the centres of the inner lattice's cells (slice_inner.h), kept with the field and
// valid until the next call; null when there is no field.
FieldUse outlineField(Outputs& outputs, const std::vector<float>& outline, float sw, float sh, bool* drew,
                      const std::vector<float>** cells);

// Deletes the fields that no draw used in a while; the slices that used them are gone or changed.
void forgetUnusedOutlineFields(Outputs& outputs);
// Deletes every field (shutdown).
void releaseOutlineFields(Outputs& outputs);

}  // namespace zul
