// mapping/shape_list.cpp: adding, removing and duplicating Easy-mode shapes, and dropping the
// private layers no shape uses any more. Main thread.
#include <algorithm>

#include "core/show.h"
#include "engine/engine.h"
#include "mapping/shape_ops.h"
#include "mapping/shape_presets.h"
#include "mapping/warp_grid.h"

namespace zul {

Slice* addShape(Show& show, Engine& engine, Screen& screen, const ShapePreset& preset, float aspect) {
    const int n = 1 + static_cast<int>(std::count_if(screen.slices.begin(), screen.slices.end(),
                                                     [](const Slice& s) { return !s.mask; }));
    Slice slice;
    slice.name = preset.name + " " + std::to_string(n);
    // A cascade of six places, so new shapes do not cover each other; 0.3 of the screen wide and,
    // up to 0.7 of its height, as high on the screen as it is wide.
    const float a = aspect;
    const float o = static_cast<float>((n - 1) % 6) * 0.04f;
    const float h = std::min(std::max(a, 0.3f) * 0.3f, 0.7f);
    const float y0 = 0.5f - h * 0.5f - 0.08f + o;
    gridRect(slice.grid, 0.25f + o, y0, 0.55f + o, y0 + h);
    applyShape(slice, preset);
    screen.slices.push_back(std::move(slice));
    giveOwnContent(show, engine, screen.slices.back(), -1);
    return &screen.slices.back();
}

void removeShape(Screen& screen, int index) {
    if (index < 0 || index >= static_cast<int>(screen.slices.size()) || screen.slices.size() < 2) return;
    screen.slices.erase(screen.slices.begin() + index);
}

// A copy of a private layer that shares nothing it draws into with the original: its own render
// target, its own previous frames and its own media players at the same settings. Not yet playing.
static Layer copyPrivateLayer(Engine& engine, const Layer& from) {
    Layer layer = from;
    layer.name += " copy";
    layer.target.reset();
    for (Clip& clip : layer.clips) {
        for (FxSlot& fx : clip.effects) fx.prev.reset();
        engine.reopenMedia(clip);  // keeps name, effects and options; a failure stays in `error`
    }
    layer.active = layer.previous = -1;
    layer.progress = 1;
    return layer;
}

void duplicateShape(Show& show, Engine& engine, Screen& screen, int index) {
    if (index < 0 || index >= static_cast<int>(screen.slices.size())) return;
    Slice copy = screen.slices[index];
    copy.name += " copy";
    for (float& v : copy.grid.points) v += 0.03f;
    const int owned = ownLayer(show, copy);
    if (owned >= 0) {
        const int column = show.comp.layers[owned].active;
        Layer layer = copyPrivateLayer(engine, show.comp.layers[owned]);
        show.comp.layers.push_back(std::move(layer));
        copy.source = static_cast<int>(show.comp.layers.size()) - 1;
        if (column >= 0) engine.trigger(copy.source, column);
    }
    screen.slices.insert(screen.slices.begin() + index + 1, std::move(copy));
}

void tidyLayers(Show& show) {
    Composition& comp = show.comp;
    const int count = static_cast<int>(comp.layers.size());
    std::vector<bool> used(static_cast<size_t>(count), false);
    for (const Screen& screen : show.screens)
        for (const Slice& slice : screen.slices)
            if (slice.source >= 0 && slice.source < count) used[slice.source] = true;

    std::vector<int> renumber(static_cast<size_t>(count), -1);
    int next = 0;
    for (int i = 0; i < count; ++i)
        if (comp.layers[i].inComp || used[i]) renumber[i] = next++;
    if (next == count) return;  // nothing dropped: the deck stays as it is

    std::vector<Layer> kept;
    for (int i = 0; i < count; ++i)
        if (renumber[i] >= 0) kept.push_back(std::move(comp.layers[i]));
    if (kept.empty()) {
        Layer layer;
        layer.name = "Layer 1";
        layer.clips.resize(static_cast<size_t>(std::clamp(comp.columns, 1, 64)));
        kept.push_back(std::move(layer));
    }
    comp.layers = std::move(kept);
    for (Screen& screen : show.screens)
        for (Slice& slice : screen.slices)
            if (slice.source >= 0) slice.source = slice.source < count ? renumber[slice.source] : -1;
}

}  // namespace zul
