// mapping/shape_ops.cpp: a shape's own content: the ownership rule, the private layer and its
// clip, media and text. Main thread.
#include "mapping/shape_ops.h"

#include <algorithm>

#include "core/show.h"
#include "engine/engine.h"
#include "core/paths.h"
#include "mapping/slice_geometry.h"

namespace zul {

// "Rainbow", "Plasma", "Neon grid", "Galaxy", "Fire", "Pop-out wall", "Neon city", "Aurora",
// "Portal", "Liquid".
const std::array<int, 10> kFirstLooks{2, 6, 38, 43, 9, 59, 54, 15, 61, 23};

int ownLayer(const Show& show, const Slice& slice) {
    const auto& layers = show.comp.layers;
    if (slice.mask || slice.source < 0 || slice.source >= static_cast<int>(layers.size())) return -1;
    return layers[slice.source].inComp ? -1 : slice.source;
}

int addPrivateLayer(Show& show, Engine& engine, Slice& slice) {
    Layer& layer = engine.addLayer();
    layer.name = slice.name;
    layer.inComp = false;
    slice.source = static_cast<int>(show.comp.layers.size()) - 1;
    slice.mask = false;
    setInputRect(slice, 0, 0, 1, 1);
    return slice.source;
}

int privateLayerCount(const Show& show) {
    const auto& layers = show.comp.layers;
    return static_cast<int>(std::count_if(layers.begin(), layers.end(), [](const Layer& l) { return !l.inComp; }));
}

// The column whose clip is the layer's content: the playing one, else the first.
static int contentColumn(const Layer& layer) {
    return layer.active >= 0 && layer.active < static_cast<int>(layer.clips.size()) ? layer.active : 0;
}

static int nextFirstLook(const Show& show) { return kFirstLooks[privateLayerCount(show) % kFirstLooks.size()]; }

Clip* ownClip(Show& show, const Slice& slice, int* layer, int* column) {
    const int index = ownLayer(show, slice);
    if (index < 0) return nullptr;
    Layer& owned = show.comp.layers[index];
    if (owned.clips.empty()) return nullptr;
    const int c = contentColumn(owned);
    if (layer) *layer = index;
    if (column) *column = c;
    return &owned.clips[c];
}

int giveOwnContent(Show& show, Engine& engine, Slice& slice, int generator) {
    int index = ownLayer(show, slice);
    if (index < 0) {
        index = addPrivateLayer(show, engine, slice);
        if (generator < 0) generator = nextFirstLook(show);
    }
    Layer& layer = show.comp.layers[index];
    if (layer.clips.empty()) layer.clips.resize(static_cast<size_t>(std::max(show.comp.columns, 1)));
    const int c = contentColumn(layer);
    if (generator >= 0) {
        engine.setGenerator(layer.clips[c], generator);
        layer.clips[c].genTime = 0;
    }
    if (layer.active != c) engine.trigger(index, c);
    return index;
}

bool setShapeMedia(Show& show, Engine& engine, Slice& slice, const std::string& path, std::string* said) {
    const int index = giveOwnContent(show, engine, slice, -1);
    int c = 0;
    Clip* clip = ownClip(show, slice, nullptr, &c);
    if (engine.setMedia(*clip, path)) {
        clip->fit = 0;  // fill: the picture covers the whole shape, its edges cropped
        engine.trigger(index, c);
        if (said) *said = slice.name + " now plays " + clip->name;
        return true;
    }
    if (said) *said = fileStem(path) + ": " + clip->error;
    // The shape shows a look rather than staying empty.
    engine.setGenerator(*clip, nextFirstLook(show));
    if (show.comp.layers[index].active != c) engine.trigger(index, c);
    return false;
}

void setShapeText(Show& show, Engine& engine, Slice& slice, const std::string& text) {
    const int index = giveOwnContent(show, engine, slice, -1);
    int c = 0;
    Clip* clip = ownClip(show, slice, nullptr, &c);
    engine.setText(*clip, text);
    engine.trigger(index, c);
}

}  // namespace zul
