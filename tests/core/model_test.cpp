// Data-model defaults, the name tables, tap tempo and the App's selection helpers.
#include <gtest/gtest.h>

#include "root/app.h"
#include "engine/gl_objects.h"
#include "mapping/shape_ops.h"

namespace zul {
namespace {

// A default Clip is KindEmpty yet already holds generator, colour, parameter and text values, each
// checked here.
TEST(Model, DefaultClipIsEmptyButCarriesGeneratorAndTextDefaults) {
    Clip c;
    EXPECT_EQ(c.kind, KindEmpty);
    EXPECT_EQ(c.generator, 6);
    EXPECT_EQ(c.colorA, (Rgb{0, 0.9f, 1}));
    EXPECT_EQ(c.colorB, (Rgb{1, 0.18f, 0.58f}));
    EXPECT_FLOAT_EQ(c.speed.v, 0.35f);
    EXPECT_FLOAT_EQ(c.scale.v, 0.4f);
    EXPECT_FLOAT_EQ(c.react.v, 0.5f);
    EXPECT_EQ(c.text, "MERVOK");
    EXPECT_EQ(c.font, 2);
    EXPECT_FLOAT_EQ(c.playSpeed.v, 1);
    EXPECT_FLOAT_EQ(c.out, 1);
    EXPECT_EQ(c.lastJump, -1);
    // Every Param keeps its modulation defaults whatever its value.
    for (const Param* p : {&c.speed, &c.scale, &c.react, &c.playSpeed, &c.volume}) {
        EXPECT_EQ(p->mode, ModOff);
        EXPECT_FLOAT_EQ(p->depth, 0.5f);
        EXPECT_FLOAT_EQ(p->beats, 4);
    }
}

TEST(Model, DefaultsOfTheShowTree) {
    Composition comp;
    EXPECT_EQ(comp.name, "Untitled");
    EXPECT_EQ(comp.width, 1920);
    EXPECT_EQ(comp.height, 1080);
    EXPECT_EQ(comp.columns, 8);
    EXPECT_FLOAT_EQ(comp.crossfade, 0.5f);
    EXPECT_FLOAT_EQ(comp.bpm, 120);
    EXPECT_EQ(comp.artnet.outIp, "255.255.255.255");
    EXPECT_EQ(comp.artnet.pixels, 32);
    EXPECT_EQ(comp.artnet.inStart, 1);

    Layer layer;
    EXPECT_EQ(layer.active, -1);
    EXPECT_EQ(layer.previous, -1);
    EXPECT_FLOAT_EQ(layer.progress, 1);
    EXPECT_TRUE(layer.inComp);

    Screen screen;
    EXPECT_EQ(screen.name, "Screen 1");
    ASSERT_EQ(screen.slices.size(), 1u);
    EXPECT_EQ(screen.openedOn, -3);
    EXPECT_FLOAT_EQ(screen.blendGamma, 2.2f);
    EXPECT_FLOAT_EQ(screen.photoOpacity, 0.55f);

    const Slice& slice = screen.slices[0];
    EXPECT_EQ(slice.name, "Slice 1");
    EXPECT_EQ(slice.source, -1);
    // The input quad lists the unit square's corners around it, (0,0), (1,0), (1,1), (0,1), while
    // the grid's four points go row by row: (0,0), (1,0), (0,1), (1,1).
    EXPECT_EQ(slice.inputQuad, (std::array<float, 8>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(slice.grid.points, (std::vector<float>{0, 0, 1, 0, 0, 1, 1, 1}));
    EXPECT_EQ(slice.shape, "Rectangle");
    EXPECT_FLOAT_EQ(slice.ring, 0.16f);

    FxSlot fx;
    EXPECT_TRUE(fx.on);
    EXPECT_FLOAT_EQ(fx.mix.v, 1);

    MidiBinding link;
    EXPECT_FLOAT_EQ(link.max, 1);
    Clock clock;
    EXPECT_DOUBLE_EQ(clock.bpm, 120);

    Engine engine;
    EXPECT_DOUBLE_EQ(engine.dance.rate, 1.5);
    EXPECT_FLOAT_EQ(engine.dance.energy, 0.6f);
    EXPECT_EQ(engine.consoleGenerator, -1);
    EXPECT_FLOAT_EQ(engine.consoleReact, -1);
}

TEST(Model, NameTables) {
    struct Row {
        int n;
        const char* mod;
        const char* blend;
    };
    // Mod names cover 0 to 7 and blend names 0 to 9; -1 and any index past the end give "?", as 8
    // does for modName and 10 for both.
    const Row rows[] = {{-1, "?", "?"},         {0, "Off", "Alpha"},        {1, "Sine (BPM)", "Add"},
                        {4, "Random (BPM)", "Lighten"}, {7, "Beat", "Overlay"}, {8, "?", "Subtract"},
                        {9, "?", "Luma key"},   {10, "?", "?"}};
    for (const Row& r : rows) {
        EXPECT_STREQ(modName(r.n), r.mod) << r.n;
        EXPECT_STREQ(blendName(r.n), r.blend) << r.n;
    }
}

TEST(Model, SelectedClipAndLayerOutOfRange) {
    App app;
    app.engine.comp.layers.resize(2);
    for (Layer& l : app.engine.comp.layers) l.clips.resize(8);
    struct Row {
        int layer, clip;
        bool layerFound, clipFound;
    };
    // selectedLayer is found only for layers 0 and 1; selectedClip also needs a clip from 0 to 7,
    // so (0, -1) and (0, 8) find the layer but no clip.
    const Row rows[] = {{0, 0, true, true}, {1, 7, true, true},  {-1, 0, false, false},
                        {0, -1, true, false}, {0, 8, true, false}, {2, 0, false, false}};
    for (const Row& r : rows) {
        app.selLayer = r.layer;
        app.selClip = r.clip;
        EXPECT_EQ(app.selectedLayer() != nullptr, r.layerFound) << r.layer << "," << r.clip;
        EXPECT_EQ(app.selectedClip() != nullptr, r.clipFound) << r.layer << "," << r.clip;
    }
    app.selLayer = 1;
    app.selClip = 3;
    // The result points into the layer's own clip vector, the same address as indexing it
    // directly.
    EXPECT_EQ(app.selectedClip(), &app.engine.comp.layers[1].clips[3]);
}

TEST(Model, SayStampsTheMessageWithEngineTime) {
    App app;
    app.engine.time = 12.5;
    app.say("Saved");
    EXPECT_EQ(app.message, "Saved");
    EXPECT_DOUBLE_EQ(app.messageTime, 12.5);
}

TEST(Model, CopiesShareRuntimeMediaAndTheLastReferenceLetsGo) {
    Clip a;
    a.image = shareTexture(0, 4, 4);  // no GL name: nothing to delete, only the sharing is tested
    // A weak_ptr observes the texture's life without keeping it alive, so expired() tells when the
    // last Clip has let go.
    std::weak_ptr<TextureRef> watch = a.image;
    {
        Clip b = a;
        EXPECT_EQ(b.image, a.image);
        a = Clip{};  // the first owner lets go; the copy still holds the texture
        EXPECT_FALSE(watch.expired());
    }
    // Leaving the scope destroys b, the last owner, so the texture is released.
    EXPECT_TRUE(watch.expired());
}

TEST(Model, OwnLayerFollowsMaskSourceAndInComp) {
    App app;
    app.engine.comp.layers.resize(2);
    app.engine.comp.layers[1].inComp = false;
    Slice s;
    struct Row {
        int source;
        bool mask;
        int owned;
    };
    // ownLayer gives the source only when it names an existing layer with inComp false and the
    // slice is no mask: layer 0 is in the comp, and 2 is past the two layers.
    const Row rows[] = {{-1, false, -1}, {0, false, -1}, {1, false, 1}, {1, true, -1}, {2, false, -1}};
    for (const Row& r : rows) {
        s.source = r.source;
        s.mask = r.mask;
        EXPECT_EQ(ownLayer(app.show, s), r.owned) << r.source << " mask " << r.mask;
    }
}

}  // namespace
}  // namespace zul

namespace zul {
namespace {

TEST(Model, RemovingALayerRenumbersTheSlicesThatShowLayers) {
    App app;
    for (int i = 0; i < 4; ++i) app.engine.addLayer();
    Screen screen;
    screen.slices.resize(4);
    const int before[] = {-1, 1, 2, 3};
    for (int i = 0; i < 4; ++i) screen.slices[i].source = before[i];
    app.outputs.screens.push_back(screen);
    // Of layers "Layer 1" to "Layer 4", index 2 goes; slices showing it get -1, those showing 3
    // move to 2, and -1 and 1 stay.
    removeLayer(app, 2);
    removeLayer(app, 9);  // out of range: nothing
    ASSERT_EQ(app.engine.comp.layers.size(), 3u);
    EXPECT_EQ(app.engine.comp.layers[2].name, "Layer 4");
    const int after[] = {-1, 1, -1, 2};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(app.outputs.screens[0].slices[i].source, after[i]) << i;
}

TEST(Clock, TapTempo) {
    Clock c;
    c.beat = 10.3;
    // From beat 10.3 the first tap returns 10.
    EXPECT_DOUBLE_EQ(c.tap(100), 10);
    c.tap(101);
    EXPECT_DOUBLE_EQ(c.bpm, 120);  // two taps set nothing
    c.tap(102);
    // Three taps a second apart give two intervals of 1 s, hence 60 bpm.
    EXPECT_DOUBLE_EQ(c.bpm, 60);
    c.tap(104.5);  // a pause: a new series, the tempo stays
    EXPECT_EQ(c.taps.size(), 1u);
    EXPECT_DOUBLE_EQ(c.bpm, 60);
    c.tap(104.6);
    c.tap(104.7);  // 600 bpm is clamped
    // After the pause only 104.5, 104.6 and 104.7 count: intervals of 0.1 s, with the tempo held
    // at 240.
    EXPECT_DOUBLE_EQ(c.bpm, 240);
    Clock d;
    // Twelve taps half a second apart: only the last 8 are kept, so the oldest left is the fifth,
    // at 2.0, and the tempo is 120.
    for (int i = 0; i < 12; ++i) d.tap(i * 0.5);
    EXPECT_EQ(d.taps.size(), 8u);
    EXPECT_DOUBLE_EQ(d.taps.front(), 2.0);
    EXPECT_DOUBLE_EQ(d.bpm, 120);
}

}  // namespace
}  // namespace zul
