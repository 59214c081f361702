// mapping/shape_ops.cpp: see shape_ops.h.
#include "mapping/shape_ops.h"

#include "core/app.h"

namespace zul {

int ownLayer(const App& app, const Slice& slice) {
    const auto& layers = app.engine.comp.layers;
    if (slice.mask || slice.source < 0 || slice.source >= static_cast<int>(layers.size())) return -1;
    return layers[slice.source].inComp ? -1 : slice.source;
}

}  // namespace zul
