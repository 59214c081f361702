// The deck without drawing: layers, triggering, transitions, visibility and master gain.
#include <gtest/gtest.h>

#include <cmath>

#include "root/app.h"
#include "engine/engine.h"
#include "media/video_player.h"

namespace zul {
namespace {

// Three layers are added. Slots 0 to 3 of each are marked as generators, so triggering those slots
// has something to play, while later slots stay empty.
struct Deck : ::testing::Test {
    Engine e;
    void SetUp() override {
        for (int i = 0; i < 3; ++i) e.addLayer();
        e.ensureGrid();
        for (Layer& l : e.comp.layers)
            for (int c = 0; c < 4; ++c) l.clips[c].kind = KindGenerator;
    }
    Layer& layer(int i) { return e.comp.layers[i]; }
};

TEST_F(Deck, LayersAreNamedAndFitTheColumns) {
    EXPECT_EQ(layer(0).name, "Layer 1");
    EXPECT_EQ(layer(2).name, "Layer 3");
    // Without a column count set, ensureGrid gives each layer 8 slots.
    EXPECT_EQ(layer(0).clips.size(), 8u);
    // Slots 6 and 7 lie past a 5-column grid, so shrinking resets them to -1. Layer 3's slot 2
    // survives.
    layer(1).active = 6;
    layer(1).previous = 7;
    layer(2).active = 2;
    e.comp.columns = 5;
    e.ensureGrid();
    EXPECT_EQ(layer(1).clips.size(), 5u);
    EXPECT_EQ(e.comp.columnNames.size(), 5u);
    EXPECT_EQ(layer(1).active, -1);
    EXPECT_EQ(layer(1).previous, -1);
    EXPECT_EQ(layer(2).active, 2);
    // The column count is clamped to 1..64: 0 and -3 become 1, and 65 and 1000 become 64.
    for (int bad : {0, -3, 65, 1000}) {
        e.comp.columns = bad;
        e.ensureGrid();
        EXPECT_EQ(e.comp.columns, bad < 1 ? 1 : 64);
    }
    // Out-of-range indices are ignored. Names are not renumbered on removal, so the old second
    // layer keeps "Layer 2" at index 0.
    e.removeLayer(7);
    e.removeLayer(-1);
    EXPECT_EQ(e.comp.layers.size(), 3u);
    e.removeLayer(0);
    EXPECT_EQ(layer(0).name, "Layer 2");
}

TEST_F(Deck, ColumnFiresEveryLayerAndEmptySlotsStop) {
    layer(2).clips[1] = Clip{};  // empty slot
    layer(2).active = 0;
    // Fires slot 1 on every layer. Layer 3's slot 1 is empty, so that layer stops rather than
    // keeping slot 0.
    e.triggerColumn(1);
    EXPECT_EQ(layer(0).active, 1);
    EXPECT_EQ(layer(1).active, 1);
    EXPECT_EQ(layer(2).active, -1);
    // Slot 99 and layer 9 are both out of range and change nothing.
    e.trigger(0, 99);  // out of range: nothing
    e.trigger(9, 0);
    EXPECT_EQ(layer(0).active, 1);
}

TEST_F(Deck, RetriggerRestartsWithoutTransition) {
    layer(0).transition = 2;
    e.trigger(0, 0);
    layer(0).clips[0].genTime = 55;
    // Triggering the slot already playing restarts its time at 0 and skips the 2 s transition.
    e.trigger(0, 0);
    EXPECT_DOUBLE_EQ(layer(0).clips[0].genTime, 0);
    EXPECT_EQ(layer(0).previous, -1);
    EXPECT_FLOAT_EQ(layer(0).progress, 1);
}

TEST_F(Deck, TransitionCrossFadesAndStoppingFadesOut) {
    layer(0).transition = 2;
    e.trigger(0, 0);  // nothing was playing: a cut
    EXPECT_EQ(layer(0).previous, -1);
    // Switching slots with a 2 s transition keeps slot 0 as previous and starts progress at 0.
    e.trigger(0, 1);
    EXPECT_EQ(layer(0).previous, 0);
    EXPECT_FLOAT_EQ(layer(0).progress, 0);
    for (int i = 0; i < 10; ++i) e.update(0.1);  // 1 s of 2
    EXPECT_NEAR(layer(0).progress, 0.5f, 1e-5);
    // Eleven more 0.1 s steps pass the 2 s mark. The transition ends, previous is cleared and
    // progress holds at 1.
    for (int i = 0; i < 11; ++i) e.update(0.1);
    EXPECT_EQ(layer(0).previous, -1);
    EXPECT_FLOAT_EQ(layer(0).progress, 1);

    // Stopping fades out: the stopped slot becomes previous, with no active slot and progress
    // starting at 0.
    e.stopLayer(0);
    EXPECT_EQ(layer(0).active, -1);
    EXPECT_EQ(layer(0).previous, 1);
    EXPECT_FLOAT_EQ(layer(0).progress, 0);

    // With no transition, stopping is immediate and leaves no previous slot.
    layer(1).transition = 0;
    e.trigger(1, 0);
    e.stopLayer(1);
    EXPECT_EQ(layer(1).previous, -1);
}

TEST_F(Deck, VisibilityFromCrossfaderSoloBypassAndOpacity) {
    struct Row {
        float crossfade;
        int side;
        float expected;
    };
    // Side 0 ignores the fader. Side 1 is full at 0 and 0.5 and half at 0.75; side 2 is dark at 0
    // and full at 0.5.
    const Row rows[] = {{0.5f, 1, 1}, {0.5f, 2, 1}, {0, 2, 0}, {0, 1, 1}, {0.75f, 1, 0.5f}, {1, 0, 1}};
    for (const Row& r : rows) {
        e.comp.crossfade = r.crossfade;
        layer(0).side = r.side;
        EXPECT_FLOAT_EQ(e.layerVisibility(0), r.expected) << r.crossfade << " side " << r.side;
    }
    layer(0).side = 0;
    // Opacity scales the visibility: 0.4 at full crossfader visibility gives 0.4.
    layer(0).opacity.v = 0.4f;
    EXPECT_FLOAT_EQ(e.layerVisibility(0), 0.4f);
    // A solo on another layer hides every layer that is not soloed.
    layer(1).solo = true;
    EXPECT_FLOAT_EQ(e.layerVisibility(0), 0);
    EXPECT_FLOAT_EQ(e.layerVisibility(1), 1);
    layer(1).bypass = true;  // soloed and bypassed: nothing shows
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(e.layerVisibility(i), 0);
    // Layer indices outside the deck give 0.
    EXPECT_FLOAT_EQ(e.layerVisibility(-1), 0);
    EXPECT_FLOAT_EQ(e.layerVisibility(3), 0);
}

TEST_F(Deck, MasterGainWithBlackoutStrobeAndModulation) {
    EXPECT_FLOAT_EQ(e.masterGain(), 1);
    e.comp.blackout = true;
    EXPECT_FLOAT_EQ(e.masterGain(), 0);
    e.comp.blackout = false;
    e.strobe = 10;  // dark for the second half of every 0.1 s
    e.time = 0.02;
    // Time 0.02 falls in the first 0.05 s of a 0.1 s strobe period, which is lit; 0.07 falls in
    // the dark half.
    EXPECT_FLOAT_EQ(e.masterGain(), 1);
    e.time = 0.07;
    EXPECT_FLOAT_EQ(e.masterGain(), 0);
    e.strobe = 0;
    e.comp.master = {0.5f, ModSquare, 0.5f, 4};
    e.clock.beat = 1;  // first half of the cycle: +0.5 * depth
    // With 0.5 and a depth of 0.5, the square wave moves the gain by 0.25: 0.75 at beat 1 and 0.25
    // at beat 3.
    EXPECT_FLOAT_EQ(e.masterGain(), 0.75f);
    e.clock.beat = 3;
    EXPECT_FLOAT_EQ(e.masterGain(), 0.25f);
}

TEST_F(Deck, UpdateAdvancesClockAndGeneratorTime) {
    e.comp.bpm = 120;
    e.update(0.5);  // clamped to 0.1
    EXPECT_DOUBLE_EQ(e.frameDt, 0.1);
    EXPECT_DOUBLE_EQ(e.time, 0.1);
    // At 120 bpm, two beats pass each second, so the clamped 0.1 s adds 0.2 beats.
    EXPECT_DOUBLE_EQ(e.clock.beat, 0.2);
    // A negative step is ignored and time stays at 0.1.
    e.update(-1);
    EXPECT_DOUBLE_EQ(e.time, 0.1);

    e.trigger(0, 0);
    Clip& c = layer(0).clips[0];
    c.speed.v = 0.5f;  // rate = 3 * 0.25 + 0.05 = 0.8 per second
    e.update(0.05);
    // 0.05 s at 0.8 per second is 0.04.
    EXPECT_NEAR(c.genTime, 0.04, 1e-6);
    c.beatSync = true;  // rate * 0.5 per beat; 0.05 s at 120 bpm is 0.1 beat
    e.update(0.05);
    // A tenth of a beat at 0.8 × 0.5 adds 0.04, giving 0.08.
    EXPECT_NEAR(c.genTime, 0.04 + 0.1 * 0.8 * 0.5, 1e-6);
    c.genTime = 999.99;
    c.beatSync = false;
    e.update(0.05);
    EXPECT_LT(c.genTime, 1000);
    // 999.99 + 0.04 = 1000.03 wraps to 0.03, so generator time stays below 1000.
    EXPECT_NEAR(c.genTime, 0.03, 1e-6);
}

TEST_F(Deck, BeatEnvelopeDecays) {
    e.kick = 1;
    e.update(0.1);
    // The envelope falls by exp(-7 × dt): 0.1 s gives exp(-0.7), and the later 0.02 s step gives
    // exp(-0.14).
    EXPECT_NEAR(e.kick, std::exp(-0.7), 1e-6);
}

// The engine reads the audio input once a frame: its values, the beat counter and the envelope.
TEST_F(Deck, AudioFeedsTheFrameValues) {
    e.update(0.02);
    EXPECT_EQ(e.level, 0);  // not listening: silence, whatever the ring holds
    e.audio.running = true;
    std::vector<float> kick(kAnalysisSize);
    // One analysis window of a 60 Hz sine at amplitude 0.8, a low tone that counts as a kick.
    for (int i = 0; i < kAnalysisSize; ++i) kick[i] = 0.8f * std::sin(2 * 3.14159265f * 60 * i / kAudioRate);
    e.audio.write(kick.data(), kick.size());
    e.update(0.02);
    EXPECT_TRUE(e.beatHit);
    EXPECT_EQ(e.beatCount, 1);
    EXPECT_EQ(e.kick, 1);
    EXPECT_GT(e.level, 0.9f);
    EXPECT_EQ(e.bass, 1);  // bands 0 and 1 at their first peak
    const std::array<float, 8> bands = e.bands;
    // Half the gain halves every mean, so the bands fall against their peaks and the level with them.
    e.micGain = 0.5f;
    e.update(0.02);
    EXPECT_FALSE(e.beatHit);
    // No new hit, so the envelope only decays from 1 over 0.02 s.
    EXPECT_NEAR(e.kick, std::exp(-0.14), 1e-6);
    EXPECT_NEAR(e.bands[1], 0.5f * bands[1], 0.01f);
    EXPECT_LT(e.level, 0.6f);
    e.audio.running = false;
}

TEST(ClipSetup, MediaScaleForTheThreeFits) {
    Clip c;
    struct Row {
        int fit;
        float sw, sh, tw, th, sx, sy;
    };
    // For fill, 4:3 into 16:9 gives sy = (4/3) / (16/9) = 0.75. For fit, sx = (16/9) / (4/3) =
    // 4/3. Fit 2 stretches to 1 x 1, and 16:9 into a square swaps which axis takes the ratio.
    const Row rows[] = {
        {0, 4, 3, 16, 9, 1, 0.75f},        // fill, source narrower: loses top and bottom
        {1, 4, 3, 16, 9, 4.0f / 3, 1},     // fit: bars left and right
        {2, 4, 3, 16, 9, 1, 1},
        {0, 16, 9, 1, 1, 9.0f / 16, 1},    // fill, source wider
        {1, 16, 9, 1, 1, 1, 16.0f / 9},
    };
    for (const Row& r : rows) {
        c.fit = r.fit;
        auto s = Engine::mediaScale(c, r.sw, r.sh, r.tw, r.th);
        EXPECT_NEAR(s[0], r.sx, 1e-6) << r.fit;
        EXPECT_NEAR(s[1], r.sy, 1e-6) << r.fit;
    }
}

TEST(ClipSetup, SettingUpKeepsEffectsAndResetsTheRest) {
    Engine e;
    Clip c;
    c.effects.resize(2);
    c.speed.v = 0.9f;
    c.path = "/old.mp4";
    // setText replaces kind, name, text, fit, colour, generator, speed and path with the values
    // checked below, leaving the effects list alone.
    e.setText(c, "HELLO");
    EXPECT_EQ(c.kind, KindText);
    EXPECT_EQ(c.name, "Text");
    EXPECT_EQ(c.text, "HELLO");
    EXPECT_EQ(c.fit, 1);
    EXPECT_EQ(c.colorA, (Rgb{1, 1, 1}));
    EXPECT_EQ(c.generator, 2);
    EXPECT_FLOAT_EQ(c.speed.v, 0.35f);
    EXPECT_TRUE(c.path.empty());
    EXPECT_EQ(c.effects.size(), 2u);
    // Clearing empties the kind, but the effects list is kept.
    e.clearClip(c);
    EXPECT_EQ(c.kind, KindEmpty);
    EXPECT_EQ(c.text, "MERVOK");
    EXPECT_EQ(c.effects.size(), 2u);

    Clip src;
    src.crop = {0.1f, 0.2f, 0.3f, 0.4f};
    src.loop = 2;
    src.rotate = 3;
    src.name = "not copied";
    Clip dst;
    // Only the media options are copied: crop, loop and rotate, not the name.
    copyMediaOptions(dst, src);
    EXPECT_EQ(dst.crop, src.crop);
    EXPECT_EQ(dst.loop, 2);
    EXPECT_EQ(dst.rotate, 3);
    EXPECT_TRUE(dst.name.empty());
}

TEST(ClipSetup, MissingPictureKeepsKindPathAndReason) {
    Engine e;
    Clip c;
    // A missing file fails the call, but the clip still takes its kind from the extension. The
    // path is kept, the name is the file name without its extension, and the reason is stored
    // while no image is loaded.
    EXPECT_FALSE(e.setMedia(c, "/nowhere/stage photo.png"));
    EXPECT_EQ(c.kind, KindImage);
    EXPECT_EQ(c.path, "/nowhere/stage photo.png");
    EXPECT_EQ(c.name, "stage photo");
    EXPECT_FALSE(c.error.empty());
    EXPECT_FALSE(c.image);

    // The same holds for video: kind video, no player and a stored reason.
    EXPECT_FALSE(e.setMedia(c, "/nowhere/intro.mp4"));
    EXPECT_EQ(c.kind, KindVideo);
    EXPECT_FALSE(c.player);
    EXPECT_FALSE(c.error.empty());
}

}  // namespace
}  // namespace zul
