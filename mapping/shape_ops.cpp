// mapping/shape_ops.cpp: see shape_ops.h.
#include "mapping/shape_ops.h"

#include "core/app.h"
#include "mapping/slice_geometry.h"

namespace zul {

int ownLayer(const App& app, const Slice& slice) {
    const auto& layers = app.engine.comp.layers;
    if (slice.mask || slice.source < 0 || slice.source >= static_cast<int>(layers.size())) return -1;
    return layers[slice.source].inComp ? -1 : slice.source;
}

int addPrivateLayer(App& app, Slice& slice) {
    Layer& layer = app.engine.addLayer();
    layer.name = slice.name;
    layer.inComp = false;
    slice.source = static_cast<int>(app.engine.comp.layers.size()) - 1;
    slice.mask = false;
    setInputRect(slice, 0, 0, 1, 1);
    return slice.source;
}

// Shape operations arrive with Easy mode; until then these change nothing.
Clip* ownClip(App&, const Slice&, int*, int*) { return nullptr; }
int giveOwnContent(App&, Slice&, int) { return -1; }
Slice* addShape(App&, Screen&, const ShapePreset&) { return nullptr; }
void removeShape(App&, Screen&, int) {}
void duplicateShape(App&, Screen&, int) {}
void tidyLayers(App&) {}
bool setShapeMedia(App&, Slice&, const std::string&) { return false; }
void setShapeText(App&, Slice&, const std::string&) {}

}  // namespace zul
