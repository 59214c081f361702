// files/builtin_shows.cpp: the shows built in code: the welcome demo, the Christmas show and the
// Christmas scene added on top of a show. Main thread.
#include "files/builtin_shows.h"

#include <algorithm>
#include <array>

#include "core/show.h"
#include "engine/engine.h"
#include "mapping/outputs.h"
#include "files/show_file.h"
#include "mapping/shape_presets.h"
#include "mapping/warp_grid.h"

namespace zul {

void demoShow(Show& show, Engine& engine, Outputs& outputs) {
    newShow(show, engine, outputs);
    Composition& comp = show.comp;
    comp.name = "Welcome";
    comp.columnNames.assign(static_cast<size_t>(comp.columns), "");
    const std::array<const char*, 4> columns{"Plasma", "City", "Space", "Fire"};
    std::copy(columns.begin(), columns.end(), comp.columnNames.begin());

    struct Row {
        const char* name;
        std::array<int, 4> generators;
    };
    // Backgrounds: Plasma, Neon city, Galaxy, Fire. Scenes: Neon grid, Pop-out wall, Hyperspace,
    // Portal. Characters: Mervok Buddy, Spectrum, Crystal, Confetti.
    const std::array<Row, 3> rows{{{"Backgrounds", {6, 54, 43, 9}},
                                   {"Scenes", {38, 59, 52, 61}},
                                   {"Characters", {37, 10, 58, 51}}}};
    for (size_t i = 0; i < rows.size(); ++i) {
        Layer& layer = comp.layers[i];
        layer.name = rows[i].name;
        for (size_t c = 0; c < rows[i].generators.size(); ++c)
            engine.setGenerator(layer.clips[c], rows[i].generators[c]);
    }
    comp.layers[0].side = 1;
    comp.layers[1].blend = BlendScreen;
    comp.layers[1].side = 2;
    comp.layers[1].transition = 1;
    comp.layers[2].transition = 0.6f;
    auto& characters = comp.layers[2].clips;
    characters[2].effects.push_back(engine.newFx(21));  // Circle mask on Crystal
    characters[1].effects.push_back(engine.newFx(22));  // Luma key on Spectrum
    characters[3].effects.push_back(engine.newFx(22));  // and on Confetti

    engine.triggerColumn(0);
    comp.crossfade = 0.35f;
}

int addChristmasScene(Show& show, Engine& engine, Outputs& outputs, int screenIndex) {
    if (show.screens.empty()) outputs.addScreen();
    screenIndex = std::clamp(screenIndex, 0, static_cast<int>(show.screens.size()) - 1);
    Screen& screen = show.screens[screenIndex];
    // The tree and the wreath keep their proportions on wide and narrow outputs.
    const float a = std::max(0.3f, outputs.aspect(screen));

    struct Row {
        const char* name;
        int generator;
        std::array<float, 4> rect;  // x0, y0, x1, y1 in output coordinates
        const char* shape;
    };
    const std::array<Row, kChristmasShapes> rows{{
        {"Snowfall", 62, {0, 0, 1, 1}, "Rectangle"},
        {"Fairy lights", 63, {0, 0, 1, 0.24f}, "Rectangle"},
        {"Baubles", 65, {0.36f, 0.16f, 0.64f, 0.5f}, "Rectangle"},
        {"Christmas tree", 64, {0.05f, 0.24f, 0.05f + 0.6216f / a, 0.98f}, "Rectangle"},
        {"Wreath", 69, {0.8f - 0.22f / a, 0.25f, 0.8f + 0.22f / a, 0.69f}, "Circle"},
        {"Gifts", 67, {0.4f, 0.8f, 0.62f, 1}, "Rectangle"},
    }};
    const int first = static_cast<int>(show.comp.layers.size());
    for (const Row& row : rows) {
        Layer& layer = engine.addLayer();
        layer.name = row.name;
        layer.inComp = false;  // shown only on its own shape
        engine.setGenerator(layer.clips[0], row.generator);

        Slice slice;
        slice.name = row.name;
        slice.source = static_cast<int>(show.comp.layers.size()) - 1;
        gridRect(slice.grid, row.rect[0], row.rect[1], row.rect[2], row.rect[3]);
        if (const ShapePreset* preset = findShape(row.shape)) applyShape(slice, *preset);
        screen.slices.push_back(std::move(slice));
    }
    engine.ensureGrid();
    for (int i = first; i < first + static_cast<int>(rows.size()); ++i) engine.trigger(i, 0);
    return screenIndex;
}

void christmasShow(Show& show, Engine& engine, Outputs& outputs) {
    newShow(show, engine, outputs);
    Composition& comp = show.comp;
    comp.layers.clear();
    show.screens.at(0).slices.clear();
    comp.name = "Christmas";
    addChristmasScene(show, engine, outputs, 0);
    comp.columnNames.assign(static_cast<size_t>(std::max(comp.columns, 1)), "");
    comp.columnNames[0] = "Christmas";
    engine.ensureGrid();
}

}  // namespace zul
