// mapping/shape_ops.h: Easy-mode shape operations: a shape's content is a deck layer of its own
// that is left out of the composition. Content in mapping/shape_ops.cpp, the list of shapes and
// the clean-up of unused layers in mapping/shape_list.cpp. Main thread.
#pragma once

#include <array>
#include <string>

namespace zul {
struct App;
struct Clip;
struct Screen;
struct ShapePreset;
struct Slice;

// The generators handed out to new shapes in turn: the pick for a new private layer is entry
// (number of private layers, the new one included) mod 10.
extern const std::array<int, 10> kFirstLooks;

// The layer a slice owns, or -1: the slice is not a mask, its source is a valid layer index and
// that layer is not mixed into the composition.
int ownLayer(const App& app, const Slice& slice);

// Appends a private layer for the slice: named after it, left out of the composition, one empty
// clip per deck column. The slice stops being a mask, shows that layer and takes the whole picture
// as its input. Returns the new layer's index.
int addPrivateLayer(App& app, Slice& slice);

// The number of layers left out of the composition.
int privateLayerCount(const App& app);

// The shape's content clip (the owned layer's playing clip, else its first), or null. Writes the
// layer index and column when found; either pointer may be null.
Clip* ownClip(App& app, const Slice& slice, int* layer, int* column);
// Makes sure the slice owns a layer with a clip and starts it; a generator of 0 or more is set on
// the clip, -1 picks the next first look for a new layer. Returns the layer index.
int giveOwnContent(App& app, Slice& slice, int generator);
// Appends a shape cut to the preset with content of its own; the new slice (valid until the
// screen's slices change).
Slice* addShape(App& app, Screen& screen, const ShapePreset& preset);
// Removes a slice; a screen always keeps one. Its private layer stays, unused, until tidyLayers.
void removeShape(App& app, Screen& screen, int index);
// Inserts a copy right after the slice, with a copy of its private layer (own video players).
void duplicateShape(App& app, Screen& screen, int index);
// Drops private layers that no slice uses and renumbers the slices' sources.
void tidyLayers(App& app);
// The shape plays a video or shows a picture; false (and the reason said) when it cannot, and the
// shape then shows a generator.
bool setShapeMedia(App& app, Slice& slice, const std::string& path);
// The shape shows the text.
void setShapeText(App& app, Slice& slice, const std::string& text);

}  // namespace zul
