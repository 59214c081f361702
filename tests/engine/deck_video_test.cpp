// The deck driving real video files: speed and fit to the beat, beat jumps, sound levels with
// fades and the master volume, triggers restarting at the in point, stopping after one pass, and
// a video clip's picture following the engine's time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "media/sound_output.h"
#include "media/video_player.h"
#include "tests/support/gl_context.h"
#include "tests/support/video_fixtures.h"

namespace zul {
namespace {

struct DeckVideo : ::testing::Test {
    Engine e;
    std::string path;
    void SetUp() override {
        std::string log;
        path = test::testVideo(test::VideoSpec{}, &log);  // 10 s, 25 fps, numbered, with a tone
        ASSERT_FALSE(path.empty()) << log;
        e.addLayer();
        e.ensureGrid();
        e.videoFrameWait = 5;  // every update sees the frames it is due, however fast decoding is
    }
    Layer& layer() { return e.comp.layers[0]; }
    Clip& video(int column, float in = 0, float out = 1) {
        Clip& c = layer().clips[column];
        EXPECT_TRUE(e.setMedia(c, path)) << c.error;
        c.in = in;
        c.out = out;
        return c;
    }
    VideoPlayer& player(int column) { return *layer().clips[column].player; }
};

TEST_F(DeckVideo, SpeedFollowsPlaySpeedOrFitsThePartIntoItsBeats) {
    struct Row {
        float playSpeed, beatsLen, bpm, in, out;
        double speed;
    };
    const Row rows[] = {
        {1, 0, 120, 0, 1, 1},       {2.5f, 0, 120, 0, 1, 2.5},   {6, 0, 120, 0, 1, 4},  // at most 4
        {1, 8, 120, 0, 0.8f, 2},    // 8 s in 8 beats at 120 bpm (4 s)
        {1, 4, 120, 0.5f, 0.6f, 0.5},  // 1 s in 2 s
        {1, 8, 10, 0, 1, 10 / 24.0},   // the tempo counts as at least 20 bpm
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.playSpeed + r.beatsLen + r.bpm);
        Clip& c = video(0, r.in, r.out);
        c.playSpeed.v = r.playSpeed;
        c.beatsLen = r.beatsLen;
        e.comp.bpm = r.bpm;
        e.trigger(0, 0);  // restarts at the in point
        e.update(0.05);
        EXPECT_NEAR(player(0).playhead, r.in * 10 + 0.05 * r.speed, 1e-4);
        e.stopLayer(0);
    }
}

TEST_F(DeckVideo, BeatJumpsLandOnTheirTargets) {
    struct Row {
        int jumpBeats;
        double beat;    // the clock's beat after the update
        double target;  // where the video jumps, seconds; -1 none
    };
    const Row rows[] = {{4, 3.9, -1}, {4, 4.05, 4.311459470793125}, {4, 8.5, 5.162747719547042},
                        {2, 6.5, 3.393536149746069}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.beat);
        Clip& c = video(0, 0.2f, 0.7f);
        c.jumpBeats = r.jumpBeats;
        c.lastJump = -1;
        e.clock.beat = 0;
        e.trigger(0, 0);
        e.update(0.05);  // the first beat only counts: no jump
        ASSERT_NEAR(player(0).playhead, 2.05, 1e-6);
        e.clock.beat = r.beat - 0.1;  // 120 bpm: the update adds 0.1 beat
        e.update(0.05);
        EXPECT_NEAR(player(0).playhead, r.target < 0 ? 2.1 : r.target + 0.05, 1e-6);
        e.stopLayer(0);
    }
}

TEST_F(DeckVideo, SoundLevelsAndTheMasterVolume) {
    struct Row {
        bool mute;
        float playSpeed, volume, opacity, master;
        bool blackout;
        float videoVolume;
        float gain, soundMaster;
    };
    const Row rows[] = {
        {false, 1, 1, 1, 1, false, 1, 1, 1},
        {true, 1, 1, 1, 1, false, 1, 0, 1},
        {false, 1.01f, 1, 1, 1, false, 1, 1, 1},  // within 0.02 of normal speed
        {false, 1.5f, 1, 1, 1, false, 1, 0, 1},   // sound plays at normal speed only
        {false, 0, 1, 1, 1, false, 1, 0, 1},
        {false, 1, 0.5f, 0.5f, 0.8f, false, 1, 0.2f, 1},
        {false, 1, 1, 1, 1, true, 1, 0, 0},  // blackout silences both
        {false, 1, 1, 1, 1, false, 0.3f, 1, 0.3f},
    };
    video(0);
    for (const Row& r : rows) {
        SCOPED_TRACE(&r - rows);
        Clip& c = layer().clips[0];
        c.mute = r.mute;
        c.playSpeed.v = r.playSpeed;
        c.volume.v = r.volume;
        layer().opacity.v = r.opacity;
        e.comp.master.v = r.master;
        e.comp.blackout = r.blackout;
        e.comp.videoVolume = r.videoVolume;
        e.trigger(0, 0);
        e.update(0.02);
        EXPECT_NEAR(player(0).soundGain, r.gain, 1e-6);
        EXPECT_NEAR(soundMaster(), r.soundMaster, 1e-6);
    }
}

TEST_F(DeckVideo, TransitionsFadeTheSoundAndIdleClipsAreSilent) {
    video(0);
    video(1);
    video(2);
    layer().transition = 2;
    e.trigger(0, 0);
    e.update(0.05);
    player(2).setSound(1);
    e.trigger(0, 1);
    e.update(0.1);  // 0.05 of the way
    EXPECT_NEAR(player(1).soundGain, 0.05f, 1e-5);
    EXPECT_NEAR(player(0).soundGain, 0.95f, 1e-5);
    EXPECT_EQ(player(2).soundGain, 0);

    // Copies share one player: it is driven once a frame, and an idle copy does not mute it.
    e.stopLayer(0);
    e.update(0.1);
    Clip copy = layer().clips[1];
    e.addLayer();
    e.ensureGrid();
    e.comp.layers[1].clips[0] = copy;
    e.comp.layers[1].clips[3] = copy;
    layer().clips[1] = copy;
    layer().transition = 0;
    e.trigger(0, 1);
    e.trigger(1, 0);
    e.update(0.1);
    const double start = player(1).playhead;
    e.update(0.1);
    EXPECT_NEAR(player(1).playhead, start + 0.1, 1e-9);
    EXPECT_GT(player(1).soundGain, 0.99f);
}

TEST_F(DeckVideo, RetriggerRestartsAtTheInPointAndPlayOnceStopsTheLayer) {
    Clip& c = video(0, 0.9f, 1);
    c.loop = 2;
    e.trigger(0, 0);
    e.update(0.1);
    e.update(0.1);
    EXPECT_NEAR(player(0).playhead, 9.2, 1e-6);
    e.trigger(0, 0);
    e.update(0.1);
    EXPECT_NEAR(player(0).playhead, 9.1, 1e-6);
    for (int i = 0; i < 12 && layer().active == 0; ++i) e.update(0.1);
    EXPECT_EQ(layer().active, -1);  // stopped after one pass
    EXPECT_TRUE(player(0).ended);
}

TEST_F(DeckVideo, ShowsTheFrameOfItsTime) {
    ZUL_REQUIRE_GL();
    std::string err;
    ASSERT_TRUE(e.init(&err)) << err;
    e.comp.width = 320;
    e.comp.height = 180;
    video(0);
    e.trigger(0, 0);
    std::vector<int> shown;
    for (double t : {0.0, 1.0, 3.0}) {
        while (e.time < t - 1e-9) e.update(std::min(0.04, t - e.time));
        e.update(0);
        e.render();
        std::vector<uint8_t> px;
        e.readback(320, 180, px);
        shown.push_back(test::frameNumberIn(px.data(), 320, 180));
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 25, 75}));
    e.shutdown();
}

}  // namespace
}  // namespace zul
