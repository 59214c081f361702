// mapping/shape_ops.h: Easy-mode shape operations: a shape's content is a deck layer of its own
// that is left out of the composition. Main thread.
#pragma once

namespace zul {
struct App;
struct Slice;

// The layer a slice owns, or -1: the slice is not a mask, its source is a valid layer index and
// that layer is not mixed into the composition.
int ownLayer(const App& app, const Slice& slice);

// Appends a private layer for the slice: named after it, left out of the composition, one empty
// clip per deck column. The slice stops being a mask, shows that layer and takes the whole picture
// as its input. Returns the new layer's index.
int addPrivateLayer(App& app, Slice& slice);

}  // namespace zul
