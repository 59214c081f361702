// root/app.cpp: the App's own small operations. Main thread.
#include "root/app.h"

#include "core/log.h"

namespace zul {

App* gApp = nullptr;

// Sets the status text and its engine time, copies it to sayLog when one is attached, then logs
// it.
void App::say(const std::string& text) {
    message = text;
    messageTime = engine.time;
    if (sayLog) sayLog->push_back(text);
    logLine(text);
}

Layer* App::selectedLayer() {
    auto& layers = engine.comp.layers;
    if (selLayer < 0 || selLayer >= static_cast<int>(layers.size())) return nullptr;
    // The pointer aims into the layer vector, so it goes stale once layers are added or removed.
    return &layers[selLayer];
}

Clip* App::selectedClip() {
    Layer* layer = selectedLayer();
    // No selected layer means no selected clip, whatever selClip holds.
    if (!layer || selClip < 0 || selClip >= static_cast<int>(layer->clips.size())) return nullptr;
    return &layer->clips[selClip];
}

// Copies the same six fields that applySettings writes back; a new setting has to be added to
// both.
Settings settingsOf(const App& app) {
    Settings s;
    s.easy = app.easy;
    s.christmas = app.christmas;
    s.linkOn = app.linkOn;
    s.oscAllInterfaces = app.oscAllInterfaces;
    s.fullQuality = app.fullQuality;
    s.firstStepsSeen = app.firstStepsSeen;
    return s;
}

void applySettings(App& app, const Settings& s) {
    app.easy = s.easy;
    app.christmas = s.christmas;
    app.linkOn = s.linkOn;
    app.oscAllInterfaces = s.oscAllInterfaces;
    app.fullQuality = s.fullQuality;
    app.firstStepsSeen = s.firstStepsSeen;
}

void removeLayer(App& app, int index) {
    if (index < 0 || index >= static_cast<int>(app.engine.comp.layers.size())) return;
    app.engine.removeLayer(index);
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) {
            // Example: removing layer 2 leaves a slice on layer 1 alone, sets one on layer 2 to -1
            // (the composition), and moves one on layer 3 to 2.
            if (slice.source == index) {
                slice.source = -1;
            } else if (slice.source > index) {
                --slice.source;
            }
        }
}

}  // namespace zul
