// The Easy panel as a user meets it in the running program: a Circle added from the stage's Shape
// popup gets a private layer, then text, then a video through the panel's buttons, and a colour
// change on the Look tab is reset.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/paths.h"
#include "tests/support/script_run.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

using nlohmann::json;

// The slice named `name` on the first screen of a saved show, with the layer it shows.
struct Shape {
    json slice, layer;
};
Shape shapeIn(const json& show, const std::string& name) {
    Shape s;
    if (!show.is_object()) return s;
    for (const json& slice : show["screens"][0]["slices"])
        if (slice.value("name", "") == name) s.slice = slice;
    const int source = s.slice.is_object() ? s.slice.value("source", -1) : -1;
    if (source >= 0 && source < static_cast<int>(show["layers"].size())) s.layer = show["layers"][source];
    return s;
}
// The playing clip of a shape's layer.
json playing(const Shape& s) {
    if (!s.layer.is_object()) return nullptr;
    const int active = s.layer.value("active", -1);
    return active >= 0 ? s.layer["clips"][active] : json();
}

TEST(EasyPanelScript, ACircleGetsTextThenAVideoAndItsColourIsReset) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::string log;
    const std::string video = test::testVideo(test::VideoSpec{}, &log);
    ASSERT_FALSE(video.empty()) << log;
    test::TempDir dir;
    const test::ScriptRun run =
        test::runScript(dir, "easy_panel.json", {{"VIDEO", video}, {"VIDEO_NAME", fileStem(video)}});
    ASSERT_TRUE(run.report.is_object()) << run.err;
    EXPECT_EQ(run.status, 0) << run.report.dump(1);
    EXPECT_TRUE(test::said(run, "Circle 2 added. Drag its corners onto your surface."));

    // Added: a Circle showing a private layer of its own.
    const Shape added = shapeIn(test::savedShow(dir, "added.zul.json"), "Circle 2");
    ASSERT_TRUE(added.slice.is_object());
    EXPECT_EQ(added.slice["shape"], "Circle");
    ASSERT_TRUE(added.layer.is_object());
    EXPECT_EQ(added.layer["inComp"], false);
    EXPECT_EQ(added.layer["name"], "Circle 2");
    EXPECT_EQ(playing(added).value("kind", ""), "generator");

    const Shape text = shapeIn(test::savedShow(dir, "text.zul.json"), "Circle 2");
    EXPECT_EQ(text.slice["source"], added.slice["source"]);
    EXPECT_EQ(playing(text).value("kind", ""), "text");
    EXPECT_EQ(playing(text).value("text", ""), "HELLO");

    const Shape withVideo = shapeIn(test::savedShow(dir, "video.zul.json"), "Circle 2");
    EXPECT_EQ(withVideo.slice["source"], added.slice["source"]);
    EXPECT_EQ(playing(withVideo).value("kind", ""), "video");
    EXPECT_EQ(playing(withVideo).value("path", ""), video);
    EXPECT_EQ(playing(withVideo).value("fit", -1), 0);

    const Shape changed = shapeIn(test::savedShow(dir, "contrast.zul.json"), "Circle 2");
    ASSERT_TRUE(changed.slice.is_object());
    EXPECT_GT(changed.slice.value("contrast", 1.0), 1.05);
    const Shape reset = shapeIn(test::savedShow(dir, "reset.zul.json"), "Circle 2");
    ASSERT_TRUE(reset.slice.is_object());
    EXPECT_EQ(reset.slice["contrast"], 1);
    EXPECT_EQ(reset.slice["saturation"], 1);
    EXPECT_EQ(reset.slice["tint"], json({1, 1, 1}));
}

}  // namespace
}  // namespace zul
