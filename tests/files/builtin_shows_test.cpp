// The shows built in code, checked as saved: the welcome demo's deck, the Christmas scene's shapes
// on wide and tall outputs, and the Christmas show.
#include <gtest/gtest.h>

#include "root/app.h"
#include "root/show_actions.h"
#include "files/builtin_shows.h"
#include "files/show_file.h"
#include "tests/support/saved_show.h"

namespace zul {
namespace {

using nlohmann::json;

// The display member is declared before app, so the 1920 by 1080 display exists while the App is
// built. expectScene takes 16/9 as the aspect wherever a test makes no other display.
struct BuiltinShows : ::testing::Test {
    test::OneDisplay display{1920, 1080};
    App app;
};

// The show path, a MIDI binding and the slice selection are all set first. The checks then show
// that demoShow clears each of them rather than keeping them from the show it replaces.
TEST_F(BuiltinShows, TheWelcomeDemoHasItsDeckPlayingColumnZero) {
    newShow(app);
    app.showPath = "/somewhere/else.zul.json";
    app.show.bindings.push_back(MidiBinding{"col/1", "Column 2"});
    app.editSlice = 3;
    demoShow(app);
    EXPECT_TRUE(app.showPath.empty());
    EXPECT_TRUE(app.show.bindings.empty());
    EXPECT_EQ(app.editSlice, 0);

    const json show = test::savedShow(app.show);
    EXPECT_EQ(show["name"], "Welcome");
    EXPECT_EQ(show["columns"], 8);
    // Eight columns are saved, but only the first four are named; the other four carry empty
    // names.
    EXPECT_EQ(show["columnNames"], json({"Plasma", "City", "Space", "Fire", "", "", "", ""}));
    EXPECT_NEAR(show["crossfade"].get<float>(), 0.35f, 1e-6);
    const json& layers = show["layers"];
    ASSERT_EQ(layers.size(), 3u);
    struct Row {
        const char* name;
        std::vector<std::string> generators;
        const char* blend;
        int side;
        float transition;
    };
    // Each row is one layer: its name, its generators for columns 0 to 3, its blend, its side and
    // its transition.
    const Row rows[] = {
        {"Backgrounds", {"Plasma", "Neon city", "Galaxy", "Fire"}, "Alpha", 1, 0},
        {"Scenes", {"Neon grid", "Pop-out wall", "Hyperspace", "Portal"}, "Screen", 2, 1},
        {"Characters", {"Mervok Buddy", "Spectrum", "Crystal", "Confetti"}, "Alpha", 0, 0.6f},
    };
    // Every demo layer is in the composition and starts on column 0. It holds one clip per column
    // (8): generators in columns 0 to 3 and empty clips in columns 4 to 7.
    for (size_t i = 0; i < 3; ++i) {
        const json& l = layers[i];
        const Row& r = rows[i];
        EXPECT_EQ(l["name"], r.name);
        EXPECT_EQ(l["inComp"], true);
        EXPECT_EQ(l["active"], 0) << r.name;
        EXPECT_EQ(l["side"], r.side) << r.name;
        EXPECT_EQ(l["blend"], r.blend) << r.name;
        EXPECT_NEAR(l["transition"].get<float>(), r.transition, 1e-6) << r.name;
        ASSERT_EQ(l["clips"].size(), 8u);
        for (size_t c = 0; c < 4; ++c) {
            EXPECT_EQ(l["clips"][c]["kind"], "generator");
            EXPECT_EQ(l["clips"][c]["generator"], r.generators[c]) << r.name << " " << c;
        }
        for (size_t c = 4; c < 8; ++c) EXPECT_EQ(l["clips"][c]["kind"], "empty");
    }
    // Effects only on the characters: a circle mask on Crystal, a luma key on Spectrum and Confetti.
    for (size_t i = 0; i < 2; ++i)
        for (size_t c = 0; c < 4; ++c) EXPECT_TRUE(layers[i]["clips"][c]["effects"].empty());
    const json& characters = layers[2]["clips"];
    EXPECT_TRUE(characters[0]["effects"].empty());
    // Indexed by column. Slot 0 is never read because column 0 is checked for no effects just
    // above. So column 1 (Spectrum) and column 3 (Confetti) get a luma key, and column 2 (Crystal)
    // gets a circle mask.
    const char* effects[] = {nullptr, "Luma key", "Circle mask", "Luma key"};
    for (size_t c = 1; c < 4; ++c) {
        ASSERT_EQ(characters[c]["effects"].size(), 1u) << c;
        EXPECT_EQ(characters[c]["effects"][0]["effect"], effects[c]);
    }
    // One screen with one full-frame slice showing the composition.
    ASSERT_EQ(show["screens"].size(), 1u);
    ASSERT_EQ(show["screens"][0]["slices"].size(), 1u);
    EXPECT_EQ(show["screens"][0]["slices"][0]["source"], -1);
}

// The six shapes as the scene adds them: names, layers, generators, rectangles and cuts.
void expectScene(const json& show, int firstLayer, float aspect) {
    struct Row {
        const char* name;
        const char* generator;
        std::array<float, 4> rect;
        const char* shape;
    };
    // Horizontal sizes are divided by the output aspect so the tree and wreath keep their shape.
    // At 16/9 the tree spans 0.6216 / 1.7778 = 0.34965, so its right edge is 0.05 + 0.34965 =
    // 0.39965. The wreath's half width is 0.22 / 1.7778 = 0.12375.
    const float a = aspect;
    const Row rows[] = {
        {"Snowfall", "Snowfall", {0, 0, 1, 1}, "Rectangle"},
        {"Fairy lights", "Fairy lights", {0, 0, 1, 0.24f}, "Rectangle"},
        {"Baubles", "Baubles", {0.36f, 0.16f, 0.64f, 0.5f}, "Rectangle"},
        {"Christmas tree", "Christmas tree", {0.05f, 0.24f, 0.05f + 0.6216f / a, 0.98f}, "Rectangle"},
        {"Wreath", "Wreath", {0.8f - 0.22f / a, 0.25f, 0.8f + 0.22f / a, 0.69f}, "Circle"},
        {"Gifts", "Gift boxes", {0.4f, 0.8f, 0.62f, 1}, "Rectangle"},
    };
    const json& slices = show["screens"][0]["slices"];
    ASSERT_GE(slices.size(), 6u);
    // The scene's six slices are the last six on the screen, so slices already there are skipped.
    // With seven slices, the scene starts at slice 1.
    const size_t firstSlice = slices.size() - 6;
    for (size_t i = 0; i < 6; ++i) {
        const Row& r = rows[i];
        const json& s = slices[firstSlice + i];
        EXPECT_EQ(s["name"], r.name);
        // Slice i shows layer firstLayer + i, pairing each shape with its own layer.
        EXPECT_EQ(s["source"], firstLayer + static_cast<int>(i));
        EXPECT_EQ(s["shape"], r.shape);
        EXPECT_EQ(s["mask"], false);
        // The four values of pointRange are compared in order with rect. The next test reads index
        // 0 as the left edge and index 2 as the right edge.
        const auto range = test::pointRange(s);
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(range[k], r.rect[k], 1e-5) << r.name << " " << k;
        const json& l = show["layers"][firstLayer + static_cast<int>(i)];
        EXPECT_EQ(l["name"], r.name);
        // Unlike the demo's layers, scene layers stay out of the composition, but they still get
        // one clip per show column.
        EXPECT_EQ(l["inComp"], false);
        EXPECT_EQ(l["active"], 0);
        EXPECT_EQ(l["clips"][0]["generator"], r.generator);
        EXPECT_EQ(l["clips"].size(), show["columns"].get<size_t>());
    }
}

TEST_F(BuiltinShows, TheSceneKeepsTheTreeAndWreathInProportionOnWideAndTallOutputs) {
    struct Row {
        int w, h;
        float tree1, wreath0, wreath1;  // the tree's right edge and the wreath's sides
    };
    // The values follow from the aspect in expectScene. Wide, a = 1.7778: the tree ends at 0.3996
    // and the wreath spans 0.8 ± 0.12375. Tall, a = 0.5625: the tree ends at 0.05 + 1.10507 =
    // 1.1551 and the wreath spans 0.8 ± 0.39111, past the right edge.
    const Row rows[] = {{1920, 1080, 0.3996f, 0.67625f, 0.92375f}, {1080, 1920, 1.1551f, 0.40889f, 1.19111f}};
    for (const Row& r : rows) {
        // This display lives for one row and is made before newShow, so the fresh show's screen 0
        // is put on a display of this row's size.
        test::OneDisplay d(r.w, r.h);
        newShow(app);
        app.outputs.screens[0].monitor = 0;
        addChristmasScene(app);
        const json show = test::savedShow(app.show);
        // newShow leaves three layers (nine after the scene in the next test), so the scene's
        // layers start at index 3.
        expectScene(show, 3, static_cast<float>(r.w) / r.h);
        EXPECT_NEAR(test::pointRange(test::savedSlice(show, "Christmas tree"))[2], r.tree1, 1e-4);
        const auto wreath = test::pointRange(test::savedSlice(show, "Wreath"));
        EXPECT_NEAR(wreath[0], r.wreath0, 1e-4);
        EXPECT_NEAR(wreath[2], r.wreath1, 1e-4);
    }
}

TEST_F(BuiltinShows, TheSceneGoesOnTopOfTheEditedScreenAndStartsOnlyItsLayers) {
    newShow(app);
    app.outputs.addScreen();
    app.editScreen = 7;  // clamped to the last screen
    Composition& comp = app.engine.comp;
    // A generator is put into an existing layer's clip. The check below then shows the scene
    // starts only its own layers, leaving layers 0 to 2 inactive (-1).
    app.engine.setGenerator(comp.layers[1].clips[2], 9);
    addChristmasScene(app);
    EXPECT_EQ(app.editScreen, 1);
    // The editor selects the last slice added: index 6 of the second screen's seven slices.
    EXPECT_EQ(app.editSlice, 6);
    const json show = test::savedShow(app.show);
    ASSERT_EQ(show["layers"].size(), 9u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(show["layers"][i]["active"], -1) << i;
    EXPECT_EQ(show["screens"][0]["slices"].size(), 1u);
    ASSERT_EQ(show["screens"][1]["slices"].size(), 7u);
    // A copy of the show keeps only the second screen, so expectScene, which reads screens[0],
    // checks that screen.
    json secondScreen = show;
    secondScreen["screens"] = json::array({show["screens"][1]});
    expectScene(secondScreen, 3, 16 / 9.0f);
}

TEST_F(BuiltinShows, TheChristmasShowIsTheSceneAlone) {
    demoShow(app);
    app.showPath = "/a/show.zul.json";
    // Called over the demo, christmasShow replaces it entirely and clears the path.
    christmasShow(app);
    EXPECT_TRUE(app.showPath.empty());
    const json show = test::savedShow(app.show);
    EXPECT_EQ(show["name"], "Christmas");
    EXPECT_EQ(show["columnNames"], json({"Christmas", "", "", "", "", "", "", ""}));
    ASSERT_EQ(show["layers"].size(), 6u);
    ASSERT_EQ(show["screens"].size(), 1u);
    ASSERT_EQ(show["screens"][0]["slices"].size(), 6u);
    // With nothing before it, the scene's layers start at 0; editSlice 5 below is the last of its
    // six slices.
    expectScene(show, 0, 16 / 9.0f);
    // The saved file also holds the shape as the ShapeCircle value under "shapeType", next to its
    // name under "shape".
    EXPECT_EQ(test::savedSlice(show, "Wreath")["shapeType"], ShapeCircle);
    EXPECT_EQ(app.editSlice, 5);
}

}  // namespace
}  // namespace zul
