// The shared media editors: the timeline's rules (which handle a press takes, in and out limits,
// when a seek is due, the time text), the playback choices shown for stored values, and the
// timeline widget driven by the mouse.
#include "ui/clip_editors.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <memory>

#include "root/app.h"
#include "media/video_player.h"
#include "tests/support/ui_harness.h"

namespace zul {
namespace {

TEST(ClipTimeline, PressPicksInThenOutThenSeek) {
    const struct {
        float x;
        int drag;
    } rows[] = {{100, ui::DragIn},  {107, ui::DragIn},   {93, ui::DragIn},     {108, ui::DragSeek},
                {300, ui::DragOut}, {294, ui::DragOut},  {200, ui::DragSeek}};
    for (const auto& r : rows) EXPECT_EQ(ui::timelineGrab(r.x, 100, 300, 7), r.drag) << r.x;
    // Handles closer than the reach: the in handle wins.
    EXPECT_EQ(ui::timelineGrab(105, 100, 104, 7), ui::DragIn);
}

TEST(ClipTimeline, InAndOutKeepTheirDistance) {
    const struct {
        int drag;
        float in, out, t;
        float inAfter, outAfter;
    } rows[] = {
        {ui::DragIn, 0, 0.6f, 0.3f, 0.3f, 0.6f},
        {ui::DragIn, 0, 0.6f, 0.9f, 0.59f, 0.6f},   // past the out point: stops 0.01 before it
        {ui::DragIn, 0.2f, 1, -0.5f, 0, 1},         // off the left end
        {ui::DragOut, 0.4f, 1, 0.7f, 0.4f, 0.7f},
        {ui::DragOut, 0.4f, 1, 0.1f, 0.4f, 0.41f},  // below the in point: stops 0.01 after it
        {ui::DragOut, 0, 0.5f, 3, 0, 1},            // off the right end
        {ui::DragNothing, 0.2f, 0.8f, 0.5f, 0.2f, 0.8f},
    };
    for (const auto& r : rows) {
        Clip clip;
        clip.in = r.in;
        clip.out = r.out;
        float lastSeek = -1;
        EXPECT_FALSE(ui::timelineMove(clip, r.drag, r.t, &lastSeek));
        EXPECT_NEAR(clip.in, r.inAfter, 1e-6) << r.drag << " to " << r.t;
        EXPECT_NEAR(clip.out, r.outAfter, 1e-6) << r.drag << " to " << r.t;
    }
}

TEST(ClipTimeline, SeeksOnlyWhenThePointerMovedEnough) {
    Clip clip;
    float lastSeek = -1;
    const struct {
        float t;
        bool seeks;
    } steps[] = {{0.5f, true}, {0.5f, false}, {0.502f, false}, {0.504f, true}, {0.2f, true}, {0.1985f, false}};
    for (const auto& s : steps) {
        EXPECT_EQ(ui::timelineMove(clip, ui::DragSeek, s.t, &lastSeek), s.seeks) << s.t;
        if (s.seeks) {
            EXPECT_FLOAT_EQ(lastSeek, s.t);
        }
    }
}

TEST(ClipTimeline, TimesReadAsMinutesAndSeconds) {
    const struct {
        double seconds;
        const char* text;
    } rows[] = {{65.3, "1:05.3"}, {75, "1:15.0"}, {0, "0:00.0"},     {59.96, "1:00.0"},
                {600, "10:00.0"}, {-3, "0:00.0"}, {3599.94, "59:59.9"}};
    for (const auto& r : rows) EXPECT_EQ(ui::clockText(r.seconds), r.text) << r.seconds;
    EXPECT_EQ(ui::timelineText(65.3, 75, 0.1f, 0.5f), "1:05.3 / 1:15.0     plays 0:07.5 to 0:37.5");
}

TEST(ClipPlayback, ChoicesShownForStoredValues) {
    const struct {
        float beatsLen;
        int shown;
    } lengths[] = {{0, 0}, {3, 0}, {4, 3}, {4.005f, 3}, {64, 7}, {1, 1}, {-2, 0}};
    for (const auto& r : lengths) EXPECT_EQ(ui::beatLengthIndex(r.beatsLen), r.shown) << r.beatsLen;
    EXPECT_STREQ(ui::kBeatLengthNames[ui::beatLengthIndex(3)], "Off: own speed");
    const struct {
        int beats, shown;
    } jumps[] = {{0, 0}, {1, 1}, {2, 2}, {4, 3}, {8, 4}, {16, 5}, {32, 0}, {3, 0}, {64, 0}};
    for (const auto& r : jumps) EXPECT_EQ(ui::jumpIndex(r.beats), r.shown) << r.beats;
    EXPECT_STREQ(ui::kJumpNames[ui::jumpIndex(4)], "Every bar");
}

// The timeline under the mouse: a 75 s video in a 400 px wide window.
TEST(ClipTimeline, MouseMovesHandlesAndSeeks) {
    test::UiHarness ui(400, 200);
    App app;
    gApp = &app;
    Clip clip;
    clip.kind = KindVideo;
    clip.player = std::make_shared<VideoPlayer>();
    clip.player->duration = 75;
    auto draw = [&] { ui::clipTimeline(clip); };
    ui.frame(draw);
    ASSERT_TRUE(app.spots.count("timeline"));
    const float pad = ImGui::GetStyle().WindowPadding.x;
    const float x0 = pad + 7, len = 400 - 2 * pad - 14, y = app.spots["timeline"][1];

    // Drag the in handle far right: it stops 0.01 before the out point.
    ui.mouseTo(x0, y);
    ui.frame(draw);
    ui.mouseButton(true);
    ui.frame(draw);
    for (float x = x0; x <= x0 + len + 30; x += 40) {
        ui.mouseTo(x, y);
        ui.frame(draw);
    }
    ui.mouseButton(false);
    ui.frame(draw);
    EXPECT_NEAR(clip.in, 0.99f, 1e-4);
    EXPECT_DOUBLE_EQ(clip.player->playhead, 0) << "moving a handle does not seek";

    // A click in the middle, away from both handles, seeks there.
    clip.in = 0.1f;
    clip.out = 0.9f;
    ui.click(x0 + 0.5f * len, y, draw);
    EXPECT_NEAR(clip.player->playhead, 37.5, 0.2);
    gApp = nullptr;
}

}  // namespace
}  // namespace zul
