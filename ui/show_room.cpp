// ui/show_room.cpp: the editor's side of the show limits (files/show_limits.h). Main thread.
#include "ui/show_room.h"

#include <algorithm>
#include <string>

#include "root/app.h"
#include "engine/effects.h"
#include "files/builtin_shows.h"
#include "files/show_limits.h"

namespace zul::ui {

// True when `count + more` stays within `limit`; otherwise says "<whole> can have up to <limit>
// <things>".
static bool room(App& app, size_t count, int more, int limit, const char* whole, const char* things) {
    // Negative counts are taken as 0 before the size_t cast. With a limit of 256 and 250 present,
    // 6 more fit (256 <= 256) and 7 are refused.
    if (count + static_cast<size_t>(std::max(more, 0)) <= static_cast<size_t>(limit)) return true;
    app.say(std::string(whole) + " can have up to " + std::to_string(limit) + " " + things);
    return false;
}

bool roomForLayers(App& app, int more) {
    return room(app, app.engine.comp.layers.size(), more, kMaxLayers, "A show", "layers");
}

bool roomForScreens(App& app, int more) {
    return room(app, app.outputs.screens.size(), more, kMaxScreens, "A show", "screens");
}

bool roomForSlices(App& app, const Screen& screen, int more) {
    return room(app, screen.slices.size(), more, kMaxSlicesPerScreen, "A screen", "slices");
}

bool roomForShapes(App& app, const Screen& screen, int more) {
    // The slices are tested first; && stops at the first refusal, so only one sentence is said.
    return roomForSlices(app, screen, more) && roomForLayers(app, more);
}

bool roomForChristmasScene(App& app) {
    const auto& screens = app.outputs.screens;
    // The edited screen index is clamped into range; with no screens at all the count is 0.
    const size_t slices = screens.empty() ? 0 : screens[std::clamp(app.editScreen, 0, static_cast<int>(screens.size()) - 1)].slices.size();
    // Each shape of the scene needs a slice on this screen and a layer in the show, so both are
    // tested for kChristmasShapes.
    return room(app, slices, kChristmasShapes, kMaxSlicesPerScreen, "A screen", "slices") &&
           roomForLayers(app, kChristmasShapes);
}

bool roomForShapedSlice(App& app, const Screen& screen, bool mask) {
    // A layer is asked for only in Easy mode and only for a slice that is no mask.
    return roomForSlices(app, screen, 1) && roomForLayers(app, app.easy && !mask ? 1 : 0);
}

// Counts the composition's own effects, each layer's and each clip's.
static size_t effectsInShow(const Composition& comp) {
    size_t n = comp.effects.size();
    for (const Layer& layer : comp.layers) {
        n += layer.effects.size();
        for (const Clip& clip : layer.clips) n += clip.effects.size();
    }
    return n;
}

bool roomForEffect(App& app, const std::vector<FxSlot>& chain) {
    // The chain's limit is tested before the show's total, and && says only the first refusal.
    return room(app, chain.size(), 1, kMaxEffectsPerChain, "An effect chain", "effects") &&
           room(app, effectsInShow(app.engine.comp), 1, kMaxEffects, "A show", "effects");
}

bool addEffect(App& app, std::vector<FxSlot>& chain, int index) {
    // The index is tested before roomForEffect, so an unknown index returns false without a
    // sentence. The new effect goes to the end of the chain.
    if (index < 0 || index >= static_cast<int>(fxLibrary().size()) || !roomForEffect(app, chain)) return false;
    chain.push_back(app.engine.newFx(index));
    return true;
}

}  // namespace zul::ui
