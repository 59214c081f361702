// core/app.cpp: the App's own small operations.
#include "core/app.h"

namespace zul {

App* gApp = nullptr;

void App::say(const std::string& text) {
    // Records when the text was said, in engine time, next to the text itself.
    message = text;
    messageTime = engine.time;
}

Layer* App::selectedLayer() {
    auto& layers = engine.comp.layers;
    // Any index outside the layer list, -1 included, gives null rather than a layer.
    if (selLayer < 0 || selLayer >= static_cast<int>(layers.size())) return nullptr;
    return &layers[selLayer];
}

Clip* App::selectedClip() {
    Layer* layer = selectedLayer();
    // Null when no layer is selected or the clip index is outside that layer's clips.
    if (!layer || selClip < 0 || selClip >= static_cast<int>(layer->clips.size())) return nullptr;
    return &layer->clips[selClip];
}

}  // namespace zul
