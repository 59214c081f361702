// Easy-mode shapes: the ownership rule, content of their own, placement and first looks of new
// shapes, removing and duplicating them, the clean-up of unused private layers, media and text.
// Each outcome is checked in the show as saved. The operations act on a Show with an engine and
// outputs of its own: no App.
#include <gtest/gtest.h>

#include "core/show.h"
#include "engine/generators.h"
#include "engine/engine.h"
#include "files/show_file.h"
#include "mapping/shape_ops.h"
#include "mapping/outputs.h"
#include "mapping/shape_presets.h"
#include "media/video_player.h"
#include "tests/files/files_test_support.h"
#include "tests/support/gl_context.h"
#include "tests/support/saved_show.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

using nlohmann::json;

// Members are built in declaration order, so show must come before engine and outputs, which are
// bound to its comp and screens; each test then starts from newShow on these three.
class ShapeOps : public ::testing::Test {
protected:
    // The 1920x1080 display gives the 16:9 aspect that the placement numbers in the cascade test
    // are worked from.
    test::OneDisplay display{1920, 1080};
    Show show;
    Engine engine{show.comp};
    Outputs outputs{show.screens};
    void SetUp() override { newShow(show, engine, outputs); }
    // Placement needs the screen's aspect, so the wrapper passes outputs.aspect(on) along with the
    // show and engine.
    Slice* addShape(Screen& on, const ShapePreset& preset) {
        return zul::addShape(show, engine, on, preset, outputs.aspect(on));
    }
    Screen& screen() { return show.screens.at(0); }
    Slice& slice(int index) { return screen().slices.at(index); }
    Layer& layer(int index) { return engine.comp.layers.at(index); }
    // The generator name of the playing clip of a layer in a saved show.
    static std::string playing(const json& saved, int layer) {
        // The saved "active" index picks the playing column; a clip without a "generator" key
        // gives "".
        const json& l = saved["layers"][layer];
        return l["clips"][l["active"].get<int>()].value("generator", "");
    }
};

// The default show has three layers, so source 3 is out of range; only source 2, made private by
// inComp false, is owned, and only while the slice is not a mask.
TEST_F(ShapeOps, OwnershipNeedsAPrivateLayerAndNoMask) {
    layer(2).inComp = false;
    layer(2).clips[0].kind = KindGenerator;
    struct Row {
        int source;
        bool mask;
        int owned;
    };
    const Row rows[] = {{2, false, 2}, {2, true, -1}, {-1, false, -1}, {1, false, -1}, {3, false, -1}};
    for (const Row& r : rows) {
        Slice s;
        s.source = r.source;
        s.mask = r.mask;
        EXPECT_EQ(ownLayer(show, s), r.owned) << "source " << r.source << " mask " << r.mask;
        // The -7 sentinels show that ownClip leaves its out-parameters untouched when there is no
        // owned layer.
        int l = -7, c = -7;
        Clip* clip = ownClip(show, s, &l, &c);
        if (r.owned < 0) {
            EXPECT_EQ(clip, nullptr);
            EXPECT_EQ(l, -7);
            continue;
        }
        // Nothing playing: the content is column 0.
        EXPECT_EQ(clip, &layer(2).clips[0]);
        EXPECT_EQ(l, 2);
        EXPECT_EQ(c, 0);
    }
    // With column 4 playing, ownClip returns that column, and null out-parameters are accepted.
    layer(2).active = 4;
    Slice s;
    s.source = 2;
    int c = -1;
    EXPECT_EQ(ownClip(show, s, nullptr, &c), &layer(2).clips[4]);
    EXPECT_EQ(c, 4);
    // An owned layer with no clips yields no clip at all.
    layer(2).clips.clear();
    EXPECT_EQ(ownClip(show, s, nullptr, nullptr), nullptr);
}

TEST_F(ShapeOps, AMaskGivenContentGetsANewLayerAndLeavesTheOldOne) {
    layer(2).inComp = false;
    // Layer 2's column 3 gets a generator so the test can check afterwards that giving content to
    // the mask left the old layer alone.
    engine.setGenerator(layer(2).clips[3], 9);
    slice(0).mask = true;
    slice(0).source = 2;
    slice(0).name = "Door";
    slice(0).inputQuad = {0.1f, 0.1f, 0.5f, 0.1f, 0.5f, 0.5f, 0.1f, 0.5f};
    // The mask becomes a normal shape on a fresh private layer, index 3, and its input quad is
    // reset to the whole picture.
    EXPECT_EQ(giveOwnContent(show, engine, slice(0), -1), 3);

    const json saved = test::savedShow(show);
    ASSERT_EQ(saved["layers"].size(), 4u);
    const json& door = saved["screens"][0]["slices"][0];
    EXPECT_EQ(door["mask"], false);
    EXPECT_EQ(door["source"], 3);
    EXPECT_EQ(door["inputQuad"], json::parse("[0,0,1,0,1,1,0,1]"));
    EXPECT_EQ(saved["layers"][3]["name"], "Door");
    EXPECT_EQ(saved["layers"][3]["inComp"], false);
    EXPECT_EQ(saved["layers"][3]["active"], 0);
    EXPECT_EQ(saved["layers"][3]["clips"].size(), 8u);
    // Two private layers now, the new one included: the third first look.
    EXPECT_EQ(playing(saved, 3), "Neon grid");
    EXPECT_EQ(saved["layers"][2]["clips"][3]["generator"], "Fire");
    EXPECT_EQ(saved["layers"][2]["active"], -1);

    // Owned already: -1 leaves the clip alone, a generator replaces it and restarts its time.
    layer(3).clips[0].genTime = 5;
    giveOwnContent(show, engine, slice(0), -1);
    // Passing -1 keeps the generator chosen when the layer was made, and its genTime of 5 too.
    EXPECT_EQ(layer(3).clips[0].generator, 38);
    EXPECT_EQ(layer(3).clips[0].genTime, 5);
    giveOwnContent(show, engine, slice(0), 43);
    EXPECT_EQ(layer(3).clips[0].generator, 43);
    EXPECT_EQ(layer(3).clips[0].genTime, 0);
    EXPECT_EQ(engine.comp.layers.size(), 4u);
}

TEST_F(ShapeOps, NewShapesCascadeAndTakeTheFirstLooksInTurn) {
    const ShapePreset& star = *findShape("Star");
    // Twelve shapes on a screen holding one default slice: names count the slices that are not
    // masks, the cascade wraps after six, the looks follow the table and wrap after ten.
    for (int i = 0; i < 12; ++i) ASSERT_NE(addShape(screen(), star), nullptr);
    const json saved = test::savedShow(show);
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Star " + std::to_string(i + 2);
        const json s = test::savedSlice(saved, name);
        ASSERT_FALSE(s.is_null()) << name;
        EXPECT_EQ(s["shape"], "Star");
        EXPECT_EQ(s["shapeType"], ShapePolygon);
        EXPECT_EQ(s["poly"].size(), star.poly.size());
        // Each shape gets a new private layer of its own, numbered from 3 after the three default
        // layers.
        EXPECT_EQ(s["source"], 3 + i);
        const json& l = saved["layers"][3 + i];
        EXPECT_EQ(l["inComp"], false);
        EXPECT_EQ(l["name"], name);
        // Star 2 (i = 0) takes kFirstLooks entry 1; Star 11 (i = 9) wraps back to entry 0.
        EXPECT_EQ(playing(saved, 3 + i), kEffects[kFirstLooks[(i + 1) % 10]].name) << name;
        // Cascade offset: Star 2 gets 0.04, Star 7 (i = 5) gets 0, Star 8 (i = 6) gets 0.04 again.
        const float o = static_cast<float>((i + 1) % 6) * 0.04f;
        const auto r = test::pointRange(s);
        EXPECT_NEAR(r[0], 0.25f + o, 1e-5) << name;
        EXPECT_NEAR(r[2], 0.55f + o, 1e-5) << name;
        // Half the height is 0.3 * 16 / 9 / 2 = 0.26667, so Star 2's top is 0.5 - 0.26667 - 0.08 +
        // 0.04 = 0.19333.
        EXPECT_NEAR(r[1], 0.5f - 0.3f * 16 / 9.0f / 2 - 0.08f + o, 1e-5) << name;
    }
    // Star 2 on the 16:9 screen, and the seventh added where the first was.
    const auto first = test::pointRange(test::savedSlice(saved, "Star 2"));
    EXPECT_NEAR(first[0], 0.29f, 1e-5);
    EXPECT_NEAR(first[2], 0.59f, 1e-5);
    EXPECT_NEAR(first[1], 0.19333f, 1e-4);
    EXPECT_NEAR(first[3], 0.72667f, 1e-4);
    EXPECT_EQ(test::pointRange(test::savedSlice(saved, "Star 8")), first);
}

TEST_F(ShapeOps, PlacementKeepsShapesSquareUpToTheHeightCap) {
    struct Row {
        int w, h;
        float y0, y1;  // of the first added shape (o = 0.04)
    };
    // 0.3 of the width high on the screen, at most 0.7, with the aspect taken as at least 0.3.
    const Row rows[] = {{1024, 768, 0.5f - 0.2f - 0.04f, 0.5f + 0.2f - 0.04f},
                        {1080, 1920, 0.5f - 0.084375f - 0.04f, 0.5f + 0.084375f - 0.04f},
                        {3840, 1080, 0.5f - 0.35f - 0.04f, 0.5f + 0.35f - 0.04f},  // capped at 0.7
                        {200, 2000, 0.5f - 0.045f - 0.04f, 0.5f + 0.045f - 0.04f}};  // aspect at least 0.3
    for (const Row& r : rows) {
        // Each row brings its own display and a new show; monitor 0 makes the aspect that of this
        // display.
        test::OneDisplay d(r.w, r.h);
        newShow(show, engine, outputs);
        screen().monitor = 0;
        addShape(screen(), *findShape("Circle"));
        const auto range = test::pointRange(test::savedSlice(test::savedShow(show), "Circle 2"));
        EXPECT_NEAR(range[1], r.y0, 1e-5) << r.w << "x" << r.h;
        EXPECT_NEAR(range[3], r.y1, 1e-5) << r.w << "x" << r.h;
    }
}

// The only slice is a mask, so no slices are counted and the first heart is "Heart 1", not "Heart
// 2".
TEST_F(ShapeOps, MasksAreNotCountedInNewNames) {
    slice(0).mask = true;
    addShape(screen(), *findShape("Heart"));
    EXPECT_EQ(screen().slices.back().name, "Heart 1");
}

TEST_F(ShapeOps, RemovingKeepsOneShapeAndLeavesTheLayerUntilTidied) {
    // Removing the last remaining slice is refused, and so are out-of-range indices below.
    removeShape(screen(), 0);
    EXPECT_EQ(screen().slices.size(), 1u);
    addShape(screen(), *findShape("Circle"));
    addShape(screen(), *findShape("Heart"));
    for (int index : {-1, 3}) removeShape(screen(), index);
    EXPECT_EQ(screen().slices.size(), 3u);
    // Circle 2's layer 3 stays, so Heart 3 still points at layer 4 until tidyLayers drops layer 3
    // and renumbers it to 3.
    removeShape(screen(), 1);  // Circle 2
    json saved = test::savedShow(show);
    ASSERT_EQ(saved["screens"][0]["slices"].size(), 2u);
    EXPECT_EQ(saved["screens"][0]["slices"][1]["name"], "Heart 3");
    EXPECT_EQ(saved["screens"][0]["slices"][1]["source"], 4);
    EXPECT_EQ(saved["layers"].size(), 5u);  // Circle 2's layer stays for now

    tidyLayers(show);
    saved = test::savedShow(show);
    ASSERT_EQ(saved["layers"].size(), 4u);
    EXPECT_EQ(saved["layers"][3]["name"], "Heart 3");
    EXPECT_EQ(saved["screens"][0]["slices"][1]["source"], 3);
}

TEST_F(ShapeOps, TidyingDropsUnusedPrivateLayersAndRenumbers) {
    auto deck = [&](std::vector<std::pair<std::string, bool>> layers) {
        engine.comp.layers.clear();
        for (auto& [name, inComp] : layers) {
            Layer& l = engine.addLayer();
            l.name = name;
            l.inComp = inComp;
        }
    };
    // A and D are in the composition, B and C private; slices use D (3), B (1), an out-of-range
    // index and the composition.
    deck({{"A", true}, {"B", false}, {"C", false}, {"D", true}});
    screen().slices.resize(4);
    slice(0).source = 3;
    slice(1).source = 1;
    slice(2).source = 9;   // out of range
    slice(3).source = -1;  // the composition
    // C is unused and private, so it goes; D moves from 3 to 2, and the out-of-range source 9
    // becomes -1 in the same pass.
    tidyLayers(show);
    json saved = test::savedShow(show);
    ASSERT_EQ(saved["layers"].size(), 3u);
    EXPECT_EQ(saved["layers"][0]["name"], "A");
    EXPECT_EQ(saved["layers"][1]["name"], "B");
    EXPECT_EQ(saved["layers"][2]["name"], "D");
    const json& slices = saved["screens"][0]["slices"];
    EXPECT_EQ(slices[0]["source"], 2);
    EXPECT_EQ(slices[1]["source"], 1);
    EXPECT_EQ(slices[2]["source"], -1);
    EXPECT_EQ(slices[3]["source"], -1);

    // Nothing to drop: even an out-of-range source is left as it was.
    slice(2).source = 9;
    tidyLayers(show);
    EXPECT_EQ(slice(2).source, 9);
    EXPECT_EQ(engine.comp.layers.size(), 3u);

    // Only unused private layers: one deck layer is left.
    deck({{"P", false}, {"Q", false}});
    for (Slice& s : screen().slices) s.source = -1;
    // Both private layers are unused; dropping them would leave no layers, so one default deck
    // layer takes their place.
    tidyLayers(show);
    saved = test::savedShow(show);
    ASSERT_EQ(saved["layers"].size(), 1u);
    // The replacement is a plain composition layer with the usual eight clip columns.
    EXPECT_EQ(saved["layers"][0]["name"], "Layer 1");
    EXPECT_EQ(saved["layers"][0]["inComp"], true);
    EXPECT_EQ(saved["layers"][0]["clips"].size(), 8u);
}

TEST_F(ShapeOps, OpeningAShowDropsTheLayersOfRemovedShapes) {
    // Circle 2 is removed but its layer is still in the saved file; loading drops it, so Heart 3's
    // source comes back as 3.
    addShape(screen(), *findShape("Circle"));
    addShape(screen(), *findShape("Heart"));
    removeShape(screen(), 1);
    test::TempDir dir;
    const std::string path = dir.str() + "orphans.zul.json";
    std::string err;
    ASSERT_TRUE(saveShow(show, path, &err)) << err;
    Show again;
    Engine againEngine{again.comp};
    Outputs againOutputs{again.screens};
    ASSERT_TRUE(loadShow(again, againEngine, againOutputs, path, &err)) << err;
    const json saved = test::savedShow(again);
    ASSERT_EQ(saved["layers"].size(), 4u);
    EXPECT_EQ(saved["layers"][3]["name"], "Heart 3");
    EXPECT_EQ(test::savedSlice(saved, "Heart 3")["source"], 3);
}

TEST_F(ShapeOps, DuplicatingCopiesTheShapeAndItsOwnLayer) {
    addShape(screen(), *findShape("Circle"));
    Layer& own = layer(3);
    own.clips[0].effects.push_back(engine.newFx(21));
    // The original is given targets of its own, so the checks below can show that the copy starts
    // without them rather than sharing them.
    own.clips[0].effects[0].prev = std::make_shared<Target>();
    own.target = std::make_shared<Target>();
    slice(0).source = 1;  // shows a deck layer
    // Duplicates are inserted right after their original; index 0 shows a deck layer and shares
    // it, index 9 is out of range and adds nothing.
    duplicateShape(show, engine, screen(), 1);
    duplicateShape(show, engine, screen(), 0);
    duplicateShape(show, engine, screen(), 9);
    ASSERT_EQ(screen().slices.size(), 4u);

    const json saved = test::savedShow(show);
    const json& slices = saved["screens"][0]["slices"];
    EXPECT_EQ(slices[0]["name"], "Slice 1");
    EXPECT_EQ(slices[1]["name"], "Slice 1 copy");
    EXPECT_EQ(slices[1]["source"], 1);  // the same deck layer, no copy
    EXPECT_EQ(slices[2]["name"], "Circle 2");
    EXPECT_EQ(slices[3]["name"], "Circle 2 copy");
    EXPECT_EQ(slices[3]["source"], 4);
    const auto a = test::pointRange(slices[2]), b = test::pointRange(slices[3]);
    // The copy is moved by 0.03 in every point coordinate.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(b[i], a[i] + 0.03f, 1e-5);
    ASSERT_EQ(saved["layers"].size(), 5u);
    const json& copy = saved["layers"][4];
    EXPECT_EQ(copy["name"], "Circle 2 copy");
    EXPECT_EQ(copy["inComp"], false);
    EXPECT_EQ(copy["active"], saved["layers"][3]["active"]);
    EXPECT_EQ(copy["clips"], saved["layers"][3]["clips"]);
    // It draws into targets of its own.
    EXPECT_EQ(layer(4).target, nullptr);
    EXPECT_EQ(layer(4).clips[0].effects[0].prev, nullptr);
    EXPECT_NE(layer(3).target, nullptr);
}

TEST_F(ShapeOps, ADuplicatedVideoShapeGetsItsOwnPlayer) {
    std::string log;
    const std::string video = test::testVideo(test::VideoSpec{}, &log);
    ASSERT_FALSE(video.empty()) << log;
    addShape(screen(), *findShape("Circle"));
    // Media goes into the playing column, here 2, not column 0.
    layer(3).active = 2;  // the shape's content is column 2
    ASSERT_TRUE(setShapeMedia(show, engine, slice(1), video, nullptr));
    Clip& clip = layer(3).clips[2];
    clip.in = 0.2f;
    clip.out = 0.7f;
    clip.flipX = true;
    clip.name = "Intro";
    // The copy's clip gets a separate player, while in, out, flip and name match in the saved
    // show.
    duplicateShape(show, engine, screen(), 1);
    ASSERT_EQ(engine.comp.layers.size(), 5u);
    const Clip& copy = layer(4).clips[2];
    ASSERT_NE(copy.player, nullptr) << copy.error;
    EXPECT_NE(copy.player, clip.player);
    EXPECT_EQ(layer(4).active, 2);
    EXPECT_EQ(layer(3).active, 2);
    const json saved = test::savedShow(show);
    EXPECT_EQ(saved["layers"][4]["clips"][2], saved["layers"][3]["clips"][2]);
    EXPECT_EQ(saved["layers"][4]["clips"][2]["name"], "Intro");
    EXPECT_NEAR(saved["layers"][4]["clips"][2]["in"].get<float>(), 0.2f, 1e-6);
}

TEST_F(ShapeOps, MediaThatCannotBeOpenedLeavesAGeneratorAndSaysWhy) {
    std::string said;
    test::TempDir dir;
    const std::string broken = dir.write("holiday clip.mp4", "not a video");
    // A file that is not a video still gives the slice a private layer, 3, with a generator in
    // column 0.
    EXPECT_FALSE(setShapeMedia(show, engine, slice(0), broken, &said));
    // The message starts with the file name without its extension, followed by a reason.
    EXPECT_EQ(said.rfind("holiday clip: ", 0), 0u) << said;
    EXPECT_GT(said.size(), std::string("holiday clip: ").size());
    const json saved = test::savedShow(show);
    const int source = saved["screens"][0]["slices"][0]["source"];
    EXPECT_EQ(source, 3);
    EXPECT_EQ(saved["layers"][3]["active"], 0);
    EXPECT_EQ(saved["layers"][3]["clips"][0]["kind"], "generator");
    EXPECT_EQ(playing(saved, 3), "Plasma");  // the look of one private layer
}

TEST_F(ShapeOps, APictureFillsTheShapeAndTextReplacesIt) {
    ZUL_REQUIRE_GL();
    std::string said;
    addShape(screen(), *findShape("Circle"));
    // fit is set to 2 first so the test can see that the picture resets it to 0.
    layer(3).clips[0].fit = 2;
    const std::string picture = std::string(MERVOK_SOURCE_DIR) + "/assets/mark.png";
    ASSERT_TRUE(setShapeMedia(show, engine, slice(1), picture, &said));
    EXPECT_EQ(said, "Circle 2 now plays mark");
    json saved = test::savedShow(show);
    EXPECT_EQ(saved["layers"][3]["clips"][0]["kind"], "image");
    EXPECT_EQ(saved["layers"][3]["clips"][0]["fit"], 0);
    EXPECT_EQ(saved["layers"][3]["active"], 0);

    // Text replaces clip 0 in place: the layer count stays at four and column 0 stays active.
    setShapeText(show, engine, slice(1), "HELLO");
    saved = test::savedShow(show);
    EXPECT_EQ(saved["layers"][3]["clips"][0]["kind"], "text");
    EXPECT_EQ(saved["layers"][3]["clips"][0]["text"], "HELLO");
    EXPECT_EQ(saved["layers"][3]["active"], 0);
    EXPECT_EQ(saved["layers"].size(), 4u);
}

}  // namespace
}  // namespace zul
