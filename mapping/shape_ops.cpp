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

}  // namespace zul
