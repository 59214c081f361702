// mapping/shape_ops.h: Easy-mode shape operations: a shape's content is a deck layer of its own
// that is left out of the composition. Content in mapping/shape_ops.cpp, the list of shapes and
// the clean-up of unused layers in mapping/shape_list.cpp. They act on the show; `engine` is the
// engine playing the show's composition (it adds layers, sets clips and starts them). Main thread.
// Floor: mapping/; includes core/, engine/, files/, never root/ (it takes the Show, not the App).
#pragma once

#include <array>
#include <string>

namespace zul {
class Engine;
struct Clip;
struct Screen;
struct ShapePreset;
struct Show;
struct Slice;

// The generators handed out to new shapes in turn: the pick for a new private layer is entry
// (number of private layers, the new one included) mod 10.
extern const std::array<int, 10> kFirstLooks;

// The layer a slice owns, or -1: the slice is not a mask, its source is a valid layer index and
// that layer is not mixed into the composition.
int ownLayer(const Show& show, const Slice& slice);

// Appends a private layer for the slice: named after it, left out of the composition, one empty
// clip per deck column. The slice stops being a mask, shows that layer and takes the whole picture
// as its input. Returns the new layer's index.
int addPrivateLayer(Show& show, Engine& engine, Slice& slice);

// The number of layers left out of the composition.
int privateLayerCount(const Show& show);

// The shape's content clip (the owned layer's playing clip, else its first), or null. Writes the
// layer index and column when found; either pointer may be null.
Clip* ownClip(Show& show, const Slice& slice, int* layer, int* column);
// Makes sure the slice owns a layer with a clip and starts it; a generator of 0 or more is set on
// the clip, -1 picks the next first look for a new layer. Returns the layer index.
int giveOwnContent(Show& show, Engine& engine, Slice& slice, int generator);
// Appends a shape cut to the preset with content of its own; the new slice (valid until the
// screen's slices change). `aspect` is the screen's output width / height.
Slice* addShape(Show& show, Engine& engine, Screen& screen, const ShapePreset& preset, float aspect);
// Removes a slice; a screen always keeps one. Its private layer stays, unused, until tidyLayers.
void removeShape(Screen& screen, int index);
// Inserts a copy right after the slice, with a copy of its private layer (own video players).
void duplicateShape(Show& show, Engine& engine, Screen& screen, int index);
// Drops private layers that no slice uses and renumbers the slices' sources.
void tidyLayers(Show& show);
// The shape plays a video or shows a picture; false when it cannot, and the shape then shows a
// generator. *said (when given) is the sentence for the user either way.
bool setShapeMedia(Show& show, Engine& engine, Slice& slice, const std::string& path, std::string* said);
// The shape shows the text.
void setShapeText(Show& show, Engine& engine, Slice& slice, const std::string& text);

}  // namespace zul
