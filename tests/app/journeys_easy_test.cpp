// First-user journeys of Easy mode, end to end: each a self-test script through the real editor
// (tests/app/scripts/journeys), checked by its report, its saved show and its shots.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "core/paths.h"
#include "core/png.h"
#include "tests/app/journey_fixture.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

using nlohmann::json;
using test::layerOf;
using test::playingClip;
using test::sliceNamed;
using test::slicesOf;

// The light box a stage photo shows on a dark ground: x0, y0, x1, y1 of the picture.
constexpr std::array<float, 4> kObject{0.62f, 0.58f, 0.9f, 0.88f};

struct JourneyEasy : test::Journey {
    // DIR/stage.png: a 320 x 180 photo of a dark stage with one light object, kObject.
    void writeStagePhoto() const {
        const int w = 320, h = 180;
        std::vector<uint8_t> px(w * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (x + 0.5f) / w, v = (y + 0.5f) / h;
                const bool object = u >= kObject[0] && u < kObject[2] && v >= kObject[1] && v < kObject[3];
                uint8_t* p = &px[(y * w + x) * 4];
                p[0] = p[1] = p[2] = object ? 225 : 30;
                p[3] = 255;
            }
        ASSERT_TRUE(writePng(dir.str() + "stage.png", w, h, px.data(), nullptr));
    }
};

// The x, y of grid point k of a saved slice.
std::pair<float, float> gridPoint(const json& slice, size_t k) {
    return {slice["points"][2 * k].get<float>(), slice["points"][2 * k + 1].get<float>()};
}

// x0, y0, x1, y1 of a saved slice's grid points.
std::array<float, 4> gridBox(const json& slice) {
    std::array<float, 4> box{1e9f, 1e9f, -1e9f, -1e9f};
    for (size_t k = 0; 2 * k + 1 < slice["points"].size(); ++k) {
        const auto [x, y] = gridPoint(slice, k);
        box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
    }
    return box;
}

// The number of outline points of a saved slice.
size_t outlinePoints(const json& slice) { return slice.is_object() ? slice["poly"].size() / 2 : 0; }

// A new Circle 2 on a 16:9 output sits at the second place of the cascade: this box.
constexpr std::array<float, 4> kCircle2{0.29f, 0.19333f, 0.59f, 0.72667f};

std::string number(float v) { return std::to_string(v); }

TEST_F(JourneyEasy, ACircleWithAVideoIsSavedAndOpenedAgain) {
    std::string log;
    const std::string video = test::testVideo(test::VideoSpec{}, &log);
    ASSERT_FALSE(video.empty()) << log;
    ASSERT_TRUE(travel("02_easy_circle_video", {{"VIDEO", video},
                                                {"VIDEO_NAME", fileStem(video)},
                                                {"CORNER_X", number(kCircle2[0])},
                                                {"CORNER_Y", number(kCircle2[1])}}));
    const json mine = saved("mine.zul.json"), reopened = saved("reopened.zul.json");
    ASSERT_TRUE(mine.is_object() && reopened.is_object());
    // The Star added after saving is gone: the show came back from the file.
    EXPECT_EQ(slicesOf(reopened).size(), 2u) << slicesOf(reopened).dump();
    const json circle = sliceNamed(reopened, "Circle 2");
    ASSERT_TRUE(circle.is_object());
    EXPECT_EQ(circle, sliceNamed(mine, "Circle 2"));
    EXPECT_EQ(circle.value("shape", ""), "Circle");
    // The dragged corner stayed where it was let go.
    const auto [x, y] = gridPoint(circle, 0);
    EXPECT_NEAR(x, 0.2, 0.01);
    EXPECT_NEAR(y, 0.12, 0.01);
    // Its private layer, outside the composition, playing the video.
    const json layer = layerOf(reopened, circle);
    ASSERT_TRUE(layer.is_object());
    EXPECT_EQ(layer.value("inComp", true), false);
    EXPECT_EQ(layer.value("name", ""), "Circle 2");
    const json clip = playingClip(layer);
    EXPECT_EQ(clip.value("kind", ""), "video");
    EXPECT_EQ(clip.value("path", ""), video);
    for (const char* name : {"add_shape.png", "circle_video.png", "reopened.png", "reopened_christmas_720.png"})
        EXPECT_TRUE(shot(name)) << name;
}

TEST_F(JourneyEasy, EffectTilesAndTheirSettingsAreSaved) {
    constexpr int kSnowfall = 62;  // the second tile of the first group
    ASSERT_TRUE(travel("03_easy_effect", {{"TILE", std::to_string(kSnowfall)}}));
    // The first slice showed the deck; "Effect" gives it a layer of its own playing Rainbow.
    const json rainbow = saved("rainbow.zul.json");
    const json first = slicesOf(rainbow)[0];
    const json layer = layerOf(rainbow, first);
    ASSERT_TRUE(layer.is_object()) << first.dump();
    EXPECT_EQ(layer.value("inComp", true), false);
    EXPECT_EQ(playingClip(layer).value("generator", ""), "Rainbow");
    // Another tile switches the same layer's clip.
    const json switched = saved("switched.zul.json");
    EXPECT_EQ(slicesOf(switched)[0]["source"], first["source"]);
    EXPECT_EQ(playingClip(layerOf(switched, slicesOf(switched)[0])).value("generator", ""), "Snowfall");

    const json show = saved("effect.zul.json");
    const json slice = slicesOf(show)[0];
    const json clip = playingClip(layerOf(show, slice));
    EXPECT_EQ(clip.value("generator", ""), "Snowfall");
    EXPECT_NEAR(clip["speed"].value("v", 0.0), 0.8, 1e-4);
    EXPECT_NEAR(clip["scale"].value("v", 0.0), 0.25, 1e-4);
    EXPECT_NEAR(clip["react"].value("v", 0.0), 0.9, 1e-4);
    EXPECT_NEAR(slice.value("opacity", 0.0), 0.6, 1e-4);
    for (const char* name : {"shows_the_deck.png", "effect_tiles.png", "look.png", "look_christmas_720.png"})
        EXPECT_TRUE(shot(name)) << name;
}

TEST_F(JourneyEasy, TextItsWeightAndMovingLettersAreSaved) {
    ASSERT_TRUE(travel("04_easy_text"));
    const json hello = saved("hello.zul.json");
    const json helloClip = playingClip(layerOf(hello, slicesOf(hello)[0]));
    EXPECT_EQ(helloClip.value("kind", ""), "text");
    EXPECT_EQ(helloClip.value("text", ""), "HELLO");
    EXPECT_EQ(helloClip.value("fill", true), false);

    // Typed letters and digits stay in the field, and the show's tempo is untouched by the "T". Out
    // of the field, "2" fires column 2 of the deck, but the shape's text has no columns: it plays on.
    const json show = saved("text.zul.json");
    const json layer = layerOf(show, slicesOf(show)[0]);
    EXPECT_EQ(layer.value("active", -1), layerOf(hello, slicesOf(hello)[0]).value("active", -2));
    EXPECT_EQ(show["bpm"], hello["bpm"]);
    const json clip = playingClip(layer);
    ASSERT_TRUE(clip.is_object()) << layer.dump();
    EXPECT_EQ(clip.value("kind", ""), "text");
    EXPECT_EQ(clip.value("text", ""), "BEST OF 2027");
    EXPECT_EQ(clip.value("font", -1), 0) << "Regular";
    EXPECT_EQ(clip.value("fill", false), true);
    for (const char* name : {"hello.png", "text.png", "text_christmas.png"}) EXPECT_TRUE(shot(name)) << name;
}

TEST_F(JourneyEasy, ADrawnShapeAndADrawnMaskBesideTheShapes) {
    writeStagePhoto();
    ASSERT_TRUE(travel("05_easy_draw"));
    const json drawn = saved("drawn.zul.json");
    ASSERT_EQ(slicesOf(drawn).size(), 2u);
    const json shape = sliceNamed(drawn, "Shape 2");
    ASSERT_TRUE(shape.is_object()) << slicesOf(drawn).dump();
    EXPECT_EQ(shape.value("shape", ""), "Drawn");
    EXPECT_EQ(outlinePoints(shape), 4u);
    const std::array<float, 4> box = gridBox(shape), want{0.55f, 0.1f, 0.9f, 0.45f};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], want[k], 0.01f) << k;
    // In Easy mode a drawn shape gets content of its own.
    const json layer = layerOf(drawn, shape);
    ASSERT_TRUE(layer.is_object());
    EXPECT_EQ(layer.value("inComp", true), false);

    const json masked = saved("masked.zul.json");
    const json mask = sliceNamed(masked, "Mask 1");
    ASSERT_TRUE(mask.is_object()) << slicesOf(masked).dump();
    EXPECT_EQ(mask.value("mask", false), true);
    EXPECT_EQ(outlinePoints(mask), 4u);
    EXPECT_EQ(masked["layers"].size(), drawn["layers"].size()) << "a mask has no layer of its own";
    EXPECT_TRUE(layerOf(masked, mask).is_null() || layerOf(masked, mask).value("inComp", true));
    for (const char* name : {"photo.png", "drawing.png", "drawn.png", "mask_christmas_720.png"})
        EXPECT_TRUE(shot(name)) << name;
}

TEST_F(JourneyEasy, TracingAnObjectOfThePhotoAndEscapeLeavesTheTool) {
    writeStagePhoto();
    ASSERT_TRUE(travel("06_easy_trace"));
    EXPECT_TRUE(stepPassed(R"({"move": "done"})")) << "the trace panel while tracing";
    const json traced = saved("traced.zul.json");
    const json shape = sliceNamed(traced, "Shape 2");
    ASSERT_TRUE(shape.is_object()) << slicesOf(traced).dump();
    EXPECT_EQ(shape.value("shape", ""), "Traced");
    EXPECT_GE(outlinePoints(shape), 3u);
    const std::array<float, 4> box = gridBox(shape);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(box[k], kObject[k], 0.02f) << k;
    EXPECT_EQ(layerOf(traced, shape).value("inComp", true), false) << "an Easy shape gets content of its own";
    // Escape left the tool: the panel shows the shape again, not the trace panel.
    EXPECT_TRUE(stepPassed(R"({"move": "ez:content"})"));
    EXPECT_FALSE(shows("done"));
    for (const char* name : {"tracing.png", "traced.png", "tracing_christmas.png"}) EXPECT_TRUE(shot(name)) << name;
}

// Where a point of the unit square of Circle 2's outline lies on the canvas.
std::pair<std::string, std::string> onCircle2(float u, float v) {
    return {number(kCircle2[0] + u * (kCircle2[2] - kCircle2[0])), number(kCircle2[1] + v * (kCircle2[3] - kCircle2[1]))};
}

// The lengths of a closed outline's edges.
std::vector<float> edgeLengths(const json& slice) {
    const json& p = slice["poly"];
    const size_t n = p.size() / 2;
    std::vector<float> lengths;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        lengths.push_back(std::hypot(p[2 * j].get<float>() - p[2 * i].get<float>(),
                                     p[2 * j + 1].get<float>() - p[2 * i + 1].get<float>()));
    }
    return lengths;
}

TEST_F(JourneyEasy, OutlinePointsOfACircleMoreFewerAddRemoveAndEvenOut) {
    // Point 0 of the editable circle is at the top, point 1 15 degrees further clockwise; the
    // edge dot between them is their midpoint.
    const float a = static_cast<float>(std::numbers::pi) / 12;
    const float u1 = 0.5f + 0.5f * std::sin(a), v1 = 0.5f - 0.5f * std::cos(a);
    const auto [edgeX, edgeY] = onCircle2((0.5f + u1) / 2, v1 / 2);
    const auto [pointX, pointY] = onCircle2(u1, v1);
    ASSERT_TRUE(travel("07_easy_points", {{"EDGE_X", edgeX}, {"EDGE_Y", edgeY}, {"POINT_X", pointX}, {"POINT_Y", pointY}}));
    const json p24 = sliceNamed(saved("p24.zul.json"), "Circle 2");
    EXPECT_EQ(p24.value("shape", ""), "Custom");
    EXPECT_EQ(outlinePoints(p24), 24u);
    EXPECT_EQ(outlinePoints(sliceNamed(saved("p48.zul.json"), "Circle 2")), 48u);
    const json fewer = sliceNamed(saved("fewer.zul.json"), "Circle 2");
    EXPECT_EQ(outlinePoints(fewer), 24u);
    // The edge dot's point comes in after point 0, halfway to point 1.
    const json added = sliceNamed(saved("added.zul.json"), "Circle 2");
    ASSERT_EQ(outlinePoints(added), 25u);
    EXPECT_NEAR(added["poly"][2].get<float>(), (0.5f + u1) / 2, 1e-3);
    EXPECT_NEAR(added["poly"][3].get<float>(), v1 / 2, 1e-3);
    // The right-click removed the old point 1, now point 2.
    const json removed = sliceNamed(saved("removed.zul.json"), "Circle 2");
    ASSERT_EQ(outlinePoints(removed), 24u);
    EXPECT_NEAR(removed["poly"][4].get<float>(), fewer["poly"][4].get<float>(), 1e-4) << "old point 2 follows";
    // Even out: the same count at equal distances along the outline.
    const json even = sliceNamed(saved("even.zul.json"), "Circle 2");
    ASSERT_EQ(outlinePoints(even), 24u);
    const std::vector<float> before = edgeLengths(removed), after = edgeLengths(even);
    EXPECT_GT(*std::max_element(before.begin(), before.end()) / *std::min_element(before.begin(), before.end()), 1.5f);
    EXPECT_LT(*std::max_element(after.begin(), after.end()) / *std::min_element(after.begin(), after.end()), 1.1f);
    EXPECT_TRUE(stepPassed(R"({"move": "ptseven"})")) << "Even out reachable at 1280 x 720";
    for (const char* name : {"points.png", "even.png", "points_christmas_720.png"}) EXPECT_TRUE(shot(name)) << name;
}

TEST_F(JourneyEasy, UndoRedoADragAndUndoARemoval) {
    ASSERT_TRUE(travel("08_easy_undo", {{"CORNER_X", number(kCircle2[0])}, {"CORNER_Y", number(kCircle2[1])}}));
    auto corner = [&](const char* file) { return gridPoint(sliceNamed(saved(file), "Circle 2"), 0); };
    const auto dragged = corner("dragged.zul.json"), undone = corner("undone.zul.json"),
               redone = corner("redone.zul.json");
    EXPECT_NEAR(dragged.first, 0.15, 0.01);
    EXPECT_NEAR(dragged.second, 0.1, 0.01);
    EXPECT_NEAR(undone.first, kCircle2[0], 1e-4);
    EXPECT_NEAR(undone.second, kCircle2[1], 1e-4);
    EXPECT_EQ(redone, dragged);
    // The removal took the Circle away; undoing it brings it back showing its own layer.
    EXPECT_TRUE(sliceNamed(saved("removed.zul.json"), "Circle 2").is_null());
    const json restored = saved("restored.zul.json");
    const json circle = sliceNamed(restored, "Circle 2");
    ASSERT_TRUE(circle.is_object());
    EXPECT_EQ(circle, sliceNamed(saved("redone.zul.json"), "Circle 2"));
    EXPECT_EQ(layerOf(restored, circle).value("name", ""), "Circle 2");
    for (const char* name : {"redone.png", "restored_christmas.png"}) EXPECT_TRUE(shot(name)) << name;
}

TEST_F(JourneyEasy, TheChristmasSceneAndTheChristmasLookKeptInTheSettings) {
    ASSERT_TRUE(travel("09_easy_christmas"));
    const json scene = saved("scene.zul.json");
    const json slices = slicesOf(scene);
    ASSERT_EQ(slices.size(), 7u) << "six shapes over the first slice";
    for (const char* name : {"Snowfall", "Fairy lights", "Baubles", "Christmas tree", "Wreath", "Gifts"}) {
        const json slice = sliceNamed(scene, name);
        ASSERT_TRUE(slice.is_object()) << name;
        EXPECT_EQ(layerOf(scene, slice).value("inComp", true), false) << name;
    }
    const json wreath = sliceNamed(scene, "Wreath");
    EXPECT_EQ(wreath.value("shape", ""), "Circle");
    EXPECT_EQ(wreath.value("shapeType", -1), 1);
    // The look was switched on from the Show menu, and that is what the settings keep.
    const json settings = test::savedShow(dir, "out/settings.json");
    ASSERT_TRUE(settings.is_object());
    EXPECT_EQ(settings.value("christmas", false), true);
    EXPECT_EQ(settings.value("easy", false), true);
    for (const char* name : {"add_popup.png", "scene.png", "scene_christmas.png", "add_popup_christmas_720.png"})
        EXPECT_TRUE(shot(name)) << name;
}

}  // namespace
}  // namespace zul
