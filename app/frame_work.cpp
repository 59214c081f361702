// app/frame_work.cpp: see frame_work.h. Main thread.
#include "app/frame_work.h"

#include <algorithm>

#include "control/link_session.h"
#include "root/midi_bindings.h"
#include "control/osc.h"
#include "root/app.h"
#include "root/link_step.h"
#include "root/osc_dispatch.h"
#include "mapping/shape_ops.h"
#include "mapping/display_news.h"
#include "media/audio_input_news.h"
#include "media/sound_output.h"

namespace zul {

// A layer shown alone takes the aspect of the first surface (screen by screen, slice by slice)
// that owns it, so its generators are not stretched on a tall or wide shape.
static void layerAspects(App& app) {
    auto& layers = app.engine.comp.layers;
    for (Layer& layer : layers) layer.aspect = 0;
    for (const Screen& screen : app.outputs.screens) {
        const float a = app.outputs.aspect(screen);
        for (const Slice& slice : screen.slices) {
            int owned = ownLayer(app.show, slice);
            const auto& pts = slice.grid.points;
            if (owned < 0 || layers[owned].aspect != 0 || pts.size() < 8) continue;
            float x0 = pts[0], x1 = pts[0], y0 = pts[1], y1 = pts[1];
            for (size_t i = 0; i + 1 < pts.size(); i += 2) {
                x0 = std::min(x0, pts[i]);
                x1 = std::max(x1, pts[i]);
                y0 = std::min(y0, pts[i + 1]);
                y1 = std::max(y1, pts[i + 1]);
            }
            const float w = x1 - x0, h = y1 - y0;
            if (w > 0.0001f && h > 0.0001f) layers[owned].aspect = std::clamp(w * a / h, 0.1f, 10.0f);
        }
    }
}

static void layersNeeded(App& app) {
    const int count = static_cast<int>(app.engine.comp.layers.size());
    app.engine.layerNeeded.assign(count, false);
    for (const Screen& screen : app.outputs.screens)
        for (const Slice& slice : screen.slices)
            if (!slice.mask && slice.source >= 0 && slice.source < count)
                app.engine.layerNeeded[slice.source] = true;
}

template <class T>
static void setLabel(Engine& engine, T& item, bool show) {
    if (!show) {
        item.labelTexture = 0;
        return;
    }
    int w = 0, h = 0;
    item.labelTexture = engine.label(item.name, &w, &h);
    item.labelAspect = static_cast<float>(w) / std::max(h, 1);
}

// Displays, the sound output and the audio input going away and coming back are told once each way.
static void deviceNews(App& app) {
    for (const std::string& news : {takeDisplayNews(), soundCheck(), takeAudioInputNews()})
        if (!news.empty()) app.say(news);
}

void frameWork(App& app, double dt) {
    if (!app.outputs.buildErrors.empty()) {  // already on standard error with the compiler's log
        app.say(app.outputs.buildErrors);
        app.outputs.buildErrors.clear();
    }
    deviceNews(app);
    layerAspects(app);
    layersNeeded(app);
    midiTick(app, dt);
    oscStep(app);
    linkStep(app);  // after every control that may set the tempo
    midiGates(app);
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) setLabel(app.engine, slice, screen.showNames);
    const bool identify = app.identifyUntil > app.engine.time;
    for (Screen& screen : app.outputs.screens) setLabel(app.engine, screen, identify);
}

}  // namespace zul
