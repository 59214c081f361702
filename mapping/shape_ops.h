// mapping/shape_ops.h: Easy-mode shape operations.
#pragma once

namespace zul {
struct App;
struct Slice;

// The layer a slice owns, or -1: the slice is not a mask, its source is a valid layer index and
// that layer is not mixed into the composition.
int ownLayer(const App& app, const Slice& slice);

}  // namespace zul
