// ui/deck_actions.cpp: see deck_actions.h. Main thread.
#include "ui/deck_actions.h"

#include <utility>

#include "root/app.h"
#include "files/show_limits.h"

namespace zul::ui {

// True only when the layer index is inside the layer list and the column is inside that layer's
// own clips vector. A negative index fails before any indexing is done.
static bool validSlot(const Engine& engine, int layer, int column) {
    const auto& layers = engine.comp.layers;
    return layer >= 0 && layer < static_cast<int>(layers.size()) && column >= 0 &&
           column < static_cast<int>(layers[layer].clips.size());
}

// A fade-out that still shows `column` after its clip moved away would fade the wrong picture.
static void cutFadeOf(Layer& layer, int column) {
    // `previous` is the column the layer is fading out from. Setting it to -1 with progress 1 ends
    // the fade at once. A fade from any other column is left running.
    if (layer.previous == column) {
        layer.previous = -1;
        layer.progress = 1;
    }
}

bool swapClips(Engine& engine, int fromLayer, int fromColumn, int toLayer, int toColumn) {
    if (!validSlot(engine, fromLayer, fromColumn) || !validSlot(engine, toLayer, toColumn)) return false;
    if (fromLayer == toLayer && fromColumn == toColumn) return false;
    auto& layers = engine.comp.layers;
    // Both checks are read before either stop, so when both slots share one layer, each is judged
    // on that layer's state before anything was stopped.
    const bool stopFrom = layers[fromLayer].active == fromColumn;
    const bool stopTo = layers[toLayer].active == toColumn;
    if (stopFrom) engine.stopLayer(fromLayer);
    if (stopTo) engine.stopLayer(toLayer);
    std::swap(layers[fromLayer].clips[fromColumn], layers[toLayer].clips[toColumn]);
    // The fades are cut after the swap and on both layers. For a swap within one layer, both
    // columns are checked on that same layer.
    cutFadeOf(layers[fromLayer], fromColumn);
    cutFadeOf(layers[toLayer], toColumn);
    return true;
}

Clip clipboardCopy(const Clip& clip) {
    Clip copy = clip;
    // Only video and image clips lose their open player and image. Other kinds are copied whole,
    // except for the effects' previous frames below.
    if (copy.kind == KindVideo || copy.kind == KindImage) {
        copy.player.reset();
        copy.image.reset();
    }
    for (FxSlot& slot : copy.effects) slot.prev.reset();
    return copy;
}

void pasteClip(Engine& engine, Clip& to, const Clip& from) {
    // An empty source leaves `to` untouched, so pasting an empty clipboard never wipes a slot.
    if (from.kind == KindEmpty) return;
    to = from;
    // Previous frames are dropped after the assignment, because the assignment copied them from
    // `from`.
    for (FxSlot& slot : to.effects) slot.prev.reset();
    engine.reopenMedia(to);
}

void clearSlot(Engine& engine, int layer, int column) {
    if (!validSlot(engine, layer, column)) return;
    // The layer is stopped before its slot is emptied, so it is not left playing a cleared clip.
    if (engine.comp.layers[layer].active == column) engine.stopLayer(layer);
    engine.clearClip(engine.comp.layers[layer].clips[column]);
}

bool layerActionAllowed(const App& app, int index, LayerAction action) {
    const int count = static_cast<int>(app.engine.comp.layers.size());
    if (index < 0 || index >= count) return false;
    switch (action) {
        // Index 0 is the bottom row. With 4 layers, "up" is allowed for 0 to 2 and "down" for 1 to
        // 3.
        case LayerUp: return index < count - 1;
        case LayerDown: return index > 0;
        case LayerDuplicate: return count < kMaxLayers;  // a copy must not make the show unopenable
        case LayerDelete: return count > 1;
        case LayerNone: break;
    }
    // LayerNone, and any value outside the enum, ends here as not allowed.
    return false;
}

// Swaps layers a and b; slices showing either alone and the selection follow their layer.
static void swapLayers(App& app, int a, int b) {
    auto& layers = app.engine.comp.layers;
    // Whole layers trade places, clips and playback state included. Slices and the selection store
    // indices, so they are remapped: with a=2 and b=3, a slice showing layer 2 now shows 3.
    std::swap(layers[a], layers[b]);
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices) {
            if (slice.source == a) {
                slice.source = b;
            } else if (slice.source == b) {
                slice.source = a;
            }
        }
    if (app.selLayer == a) {
        app.selLayer = b;
    } else if (app.selLayer == b) {
        app.selLayer = a;
    }
}

static void duplicateLayer(App& app, int index) {
    auto& layers = app.engine.comp.layers;
    Layer copy = layers[index];
    copy.name += " copy";
    // The copy starts stopped, with no fade in progress.
    copy.active = copy.previous = -1;
    copy.progress = 1;
    copy.target.reset();  // the picture of a layer shown alone is its own
    for (FxSlot& slot : copy.effects) slot.prev.reset();
    for (Clip& clip : copy.clips) {
        for (FxSlot& slot : clip.effects) slot.prev.reset();
        // Each clip's media is reopened through the engine, so the copy does not play through the
        // original's media.
        app.engine.reopenMedia(clip);
    }
    // Insertion at index+1 shifts every later layer up by one. For example, duplicating layer 1 of
    // 3 moves old layer 2 to 3, so slice sources and the selection above `index` are bumped.
    layers.insert(layers.begin() + index + 1, std::move(copy));
    for (Screen& screen : app.outputs.screens)
        for (Slice& slice : screen.slices)
            if (slice.source > index) ++slice.source;
    if (app.selLayer > index) ++app.selLayer;
}

bool applyLayerAction(App& app, int index, LayerAction action) {
    if (!layerActionAllowed(app, index, action)) return false;
    switch (action) {
        case LayerUp: swapLayers(app, index, index + 1); break;
        case LayerDown: swapLayers(app, index, index - 1); break;
        case LayerDuplicate: duplicateLayer(app, index); break;
        case LayerDelete:
            removeLayer(app, index);
            // A selection above the deleted layer moves down one, so it keeps its layer.
            if (app.selLayer > index) --app.selLayer;
            break;
        // Unreachable, since layerActionAllowed already rejects LayerNone.
        case LayerNone: return false;
    }
    return true;
}

void addLayerOnTop(Engine& engine) {
    engine.addLayer();
    engine.ensureGrid();
}

bool addColumn(Engine& engine) {
    // Capped at kMaxColumns. At the cap, nothing changes and false is returned.
    if (engine.comp.columns >= kMaxColumns) return false;
    ++engine.comp.columns;
    engine.ensureGrid();
    return true;
}

std::string columnLabel(int column, const std::string& name) {
    // Numbers are shown from 1. Column 0 named "Intro" gives "1  Intro"; an unnamed column 4 gives
    // "5".
    std::string label = std::to_string(column + 1);
    if (!name.empty()) label += "  " + name;
    return label;
}

}  // namespace zul::ui
