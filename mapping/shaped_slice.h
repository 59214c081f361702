// mapping/shaped_slice.h: turns an outline the user drew or traced on the stage into a polygon
// slice of exactly that shape. Acts on the show; `engine` plays its composition. Main thread.
// Floor: mapping/; includes core/, engine/, files/, never root/ (it takes the Show, not the App).
#pragma once

#include <string>
#include <vector>

namespace zul {

class Engine;
struct Screen;
struct Show;
struct Slice;

// Appends a polygon slice whose outline is `points` (x, y pairs in normalised output coordinates,
// at most the first 64 kept) on a 2 x 2 grid over their bounding box; its input quad is that box
// clamped to the picture, so it shows the part of the picture behind it. Named "Mask N" or
// "Shape N"; `shape` is its shape name ("Drawn", "Traced"). A shape that is no mask gets content
// of its own when `ownContent` (Easy mode). Returns the new slice (valid until the screen's slices
// change); fewer than three points make nothing and give null.
Slice* addShapedSlice(Show& show, Engine& engine, Screen& screen, const std::vector<float>& points, bool mask,
                      const std::string& shape, bool ownContent);

}  // namespace zul
