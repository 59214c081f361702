// mapping/shaped_slice.cpp: the polygon slice made from a drawn or traced outline. Main thread.
#include "mapping/shaped_slice.h"

#include <algorithm>

#include "core/show.h"
#include "engine/engine.h"
#include "mapping/shape_ops.h"
#include "mapping/slice_geometry.h"
#include "mapping/warp_grid.h"

namespace zul {

// Only whole pairs count, and only the first kMaxPolyPoints of them: 7 numbers give 3 points and
// an eighth point's odd number is dropped.
Slice* addShapedSlice(Show& show, Engine& engine, Screen& screen, const std::vector<float>& points, bool mask,
                      const std::string& shape, bool ownContent) {
    const size_t n = std::min<size_t>(points.size() / 2, kMaxPolyPoints);
    if (n < 3) return nullptr;
    float x0 = points[0], x1 = points[0], y0 = points[1], y1 = points[1];
    for (size_t i = 1; i < n; ++i) {
        x0 = std::min(x0, points[2 * i]);
        x1 = std::max(x1, points[2 * i]);
        y0 = std::min(y0, points[2 * i + 1]);
        y1 = std::max(y1, points[2 * i + 1]);
    }
    // A flat outline still gets a box the grid can span.
    if (x1 - x0 < 0.01f) x1 = x0 + 0.01f;
    if (y1 - y0 < 0.01f) y1 = y0 + 0.01f;

    // Slices of the same kind are counted, so with two masks already on the screen the new one is
    // "Mask 3".
    int same = 0;
    for (const Slice& s : screen.slices) same += s.mask == mask;
    Slice slice;
    slice.name = (mask ? "Mask " : "Shape ") + std::to_string(same + 1);
    slice.mask = mask;
    // The grid is reset first because gridRect lays its points over whatever cols and rows the
    // grid already has.
    slice.grid = Grid{};
    gridRect(slice.grid, x0, y0, x1, y1);
    slice.shapeType = ShapePolygon;
    slice.shape = shape;
    slice.poly.clear();
    // Each point is re-expressed inside its bounding box: a box of x 0.2..0.6 turns x 0.4 into
    // 0.5.
    for (size_t i = 0; i < n; ++i) {
        slice.poly.push_back((points[2 * i] - x0) / (x1 - x0));
        slice.poly.push_back((points[2 * i + 1] - y0) / (y1 - y0));
    }
    const float cx0 = std::clamp(x0, 0.0f, 1.0f), cx1 = std::clamp(x1, 0.0f, 1.0f);
    const float cy0 = std::clamp(y0, 0.0f, 1.0f), cy1 = std::clamp(y1, 0.0f, 1.0f);
    // When the clamped box is thinner than 0.01, the slice takes the whole picture instead. A box
    // of x 1.2..1.5 clamps to 1..1, for example.
    if (cx1 - cx0 < 0.01f || cy1 - cy0 < 0.01f)
        setInputRect(slice, 0, 0, 1, 1);
    else
        setInputRect(slice, cx0, cy0, cx1 - cx0, cy1 - cy0);

    screen.slices.push_back(std::move(slice));
    Slice& added = screen.slices.back();
    // Content is given to the slice stored in the screen, not to the moved-from local.
    if (ownContent && !mask) giveOwnContent(show, engine, added, -1);
    return &added;
}

}  // namespace zul
