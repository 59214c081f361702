// MIDI links driven as a device would drive them: messages posted to the app's Midi and taken by
// midiTick; learn, gates, the quick key links and the names of messages.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "root/midi_bindings.h"
#include "root/app.h"

namespace zul {
namespace {

// The target string fills both the target and the label, so an unlearned link is labelled by its
// own path; the defaults give a Press link (mode 0) on channel 0 that spans 0..1.
MidiBinding link(const char* target, bool cc, int number, int mode = 0, float min = 0, float max = 1, int channel = 0) {
    return MidiBinding{target, target, cc, channel, number, mode, min, max};
}

// A deck of 3 layers by 4 columns of generators, one screen of three shapes (the last a mask).
struct Rig {
    App app;
    Rig() {
        // The column count is set first and ensureGrid runs after all three layers exist; the
        // cases below rely on clips[0..3] being present on every layer.
        Composition& comp = app.engine.comp;
        comp.columns = 4;
        for (int i = 0; i < 3; ++i) app.engine.addLayer();
        app.engine.ensureGrid();
        for (Layer& l : comp.layers)
            for (Clip& c : l.clips) c.kind = KindGenerator;
        app.outputs.screens.assign(1, Screen{});
        app.outputs.screens[0].slices.resize(3);
        // Shape 2 is a mask and is never linked; GatesHoldAndFlash checks that its gate stays at 1
        // while the linked shape 0 starts dark.
        app.outputs.screens[0].slices[2].mask = true;
        app.midiScanTime = 0;  // no device scan: these tests touch no MIDI system
    }
    // Posts the messages as a device would and runs one frame of dt seconds.
    void play(const std::vector<MidiMsg>& messages, double dt = 0) {
        // All messages of the frame go into the queue before one midiTick drains them, and
        // midiGates runs after it, so the gates reflect this frame's messages and its dt.
        for (const MidiMsg& m : messages) app.midi.post(m);
        midiTick(app, dt);
        midiGates(app);
    }
    Layer& layer(int i) { return app.engine.comp.layers[i]; }
    Slice& slice(int k) { return app.outputs.screens[0].slices[k]; }
};

// Mixing Rig into the fixture lets TEST_F bodies call app, play, layer and slice directly.
struct MidiLinks : ::testing::Test, Rig {};

// Standard MIDI status bytes on channel 1: 0x90 is note on, 0x80 is note off and 0xB0 is control
// change; a raw message such as 0x99 or 0x92 carries another channel in its low nibble.
MidiMsg on(int note, int velocity = 127) { return {0x90, uint8_t(note), uint8_t(velocity)}; }
MidiMsg off(int note) { return {0x80, uint8_t(note), 0}; }
MidiMsg cc(int number, int value) { return {0xB0, uint8_t(number), uint8_t(value)}; }

TEST(MidiNames, NotesControllersAndChannels) {
    const struct {
        bool cc;
        int number, channel;
        const char* name;
    } rows[] = {{false, 60, 0, "C4"},   {false, 0, 0, "C-1"},       {false, 61, 9, "C#4 ch10"}, {false, 48, 0, "C3"},
                {false, 36, 0, "C2"},   {false, 127, 0, "G9"},      {true, 7, 0, "CC 7"},       {true, 7, 1, "CC 7 ch2"},
                {false, 11, 15, "B-1 ch16"}};
    // Worked rows: note 60 gives 60/12 - 1 = octave 4, so "C4", and note 0 gives "C-1". A channel
    // is shown only when it is not 0, counted from 1, so channel 9 reads "ch10".
    for (const auto& r : rows) EXPECT_EQ(midiMessageName(link("x", r.cc, r.number, 0, 0, 1, r.channel)), r.name);
}

// Each case gets a fresh Rig, installs its links, runs its optional arrange, plays each frame in
// order and then runs its check once.
TEST(MidiDispatch, Table) {
    const struct Case {
        const char* what;
        std::vector<MidiBinding> links;
        std::vector<std::vector<MidiMsg>> frames;
        std::function<void(Rig&)> arrange;
        std::function<void(Rig&)> check;
    } cases[] = {
        {"CC scales the crossfader", {link("xfade", true, 7)}, {{cc(7, 64)}}, nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 64 / 127.0f); }},
        {"CC on the tempo rounds to a tenth", {link("bpm", true, 1, 0, 60, 180)}, {{cc(1, 64)}}, nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.bpm, 120.5f); }},
        {"CC on master and video sound within min..max",
         {link("master", true, 2, 0, 0.2f, 0.6f), link("videoVolume", true, 3)}, {{cc(2, 127), cc(3, 0)}}, nullptr,
         [](Rig& t) {
             // A value spans min..max: CC 127 on 0.2..0.6 gives 0.6. In the tempo case, CC 64 on
             // 60..180 gives 60 + 120 * 64/127 ≈ 120.47, which rounds to 120.5.
             EXPECT_FLOAT_EQ(t.app.engine.comp.master.v, 0.6f);
             // CC 0 lands on the link's min, which is 0 by default.
             EXPECT_FLOAT_EQ(t.app.engine.comp.videoVolume, 0);
         }},
        {"note velocity on a clip's speed, left on release", {link("param/L/0/C/0/speed", false, 60)},
         {{on(60, 100)}, {off(60)}}, nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.layer(0).clips[0].speed.v, 100 / 127.0f); }},
        {"effect slots and layer opacity by path",
         {link("param/L/1/fx/0/mix", true, 10), link("param/comp/fx/0/p/3", true, 11),
          link("param/L/2/C/1/fx/0/p/5", true, 12), link("param/L/1/opacity", true, 13), link("param/comp/master", true, 14)},
         {{cc(10, 0), cc(11, 127), cc(12, 127), cc(13, 0), cc(14, 0)}},
         [](Rig& t) {
             // Each fx/0 path needs a slot to exist; without these resizes, those links would
             // point past the end of an empty effect list.
             t.layer(1).effects.resize(1);
             t.app.engine.comp.effects.resize(1);
             t.layer(2).clips[1].effects.resize(1);
         },
         [](Rig& t) {
             // CC 0 gives 0 and CC 127 gives 1, on each of the three kinds of effect owner and on
             // opacity and master.
             EXPECT_FLOAT_EQ(t.layer(1).effects[0].mix.v, 0);
             EXPECT_FLOAT_EQ(t.app.engine.comp.effects[0].params[3].v, 1);
             EXPECT_FLOAT_EQ(t.layer(2).clips[1].effects[0].params[5].v, 1);
             EXPECT_FLOAT_EQ(t.layer(1).opacity.v, 0);
             EXPECT_FLOAT_EQ(t.app.engine.comp.master.v, 0);
         }},
        {"column Press: down fires, up does nothing", {link("col/2", false, 36)}, {{on(36)}, {off(36)}}, nullptr,
         [](Rig& t) {
             // The note-on fires column 2 on all three layers, and the note-off in the second
             // frame leaves them playing.
             for (int l = 0; l < 3; ++l) EXPECT_EQ(t.layer(l).active, 2);
         }},
        {"column Hold: up stops the layers playing it", {link("col/2", false, 36, 1)}, {{on(36)}, {on(36, 0)}},
         [](Rig& t) { t.app.engine.trigger(1, 3); },
         [](Rig& t) {
             // A note-on with velocity 0 in the second frame acts as the Hold link's release, so
             // the layers that column 2 started go back to -1.
             EXPECT_EQ(t.layer(0).active, -1);
             EXPECT_EQ(t.layer(2).active, -1);
         }},
        {"clip Hold by note", {link("clip/1/3", false, 50, 1)}, {{on(50)}}, nullptr,
         [](Rig& t) { EXPECT_EQ(t.layer(1).active, 3); }},
        {"stop a layer", {link("stop/0", false, 40)}, {{on(40)}}, [](Rig& t) { t.app.engine.trigger(0, 1); },
         [](Rig& t) { EXPECT_EQ(t.layer(0).active, -1); }},
        {"blackout Press toggles on each press", {link("blackout", false, 41)}, {{on(41)}, {off(41)}, {on(41)}},
         nullptr, [](Rig& t) { EXPECT_FALSE(t.app.engine.comp.blackout); }},
        {"blackout Hold follows the key", {link("blackout", false, 41, 1)}, {{on(41)}}, nullptr,
         [](Rig& t) { EXPECT_TRUE(t.app.engine.comp.blackout); }},
        {"bypass toggles, solo held", {link("bypass/1", false, 42), link("solo/2", false, 43, 1)},
         {{on(42), on(43)}, {off(42)}}, nullptr,
         [](Rig& t) {
             // Bypass is a Press link, so the first press toggles it on and its release does not
             // toggle it back; solo is a Hold link whose key is never released.
             EXPECT_TRUE(t.layer(1).bypass);
             EXPECT_TRUE(t.layer(2).solo);
         }},
        {"slice Press toggles the shape", {link("slice/0/1", false, 44)}, {{on(44)}}, nullptr,
         [](Rig& t) {
             // A Press link toggles the shape off but does not gate it, so gate stays at 1, unlike
             // the Hold and flash links in GatesHoldAndFlash.
             EXPECT_FALSE(t.slice(1).on);
             EXPECT_FLOAT_EQ(t.slice(1).gate, 1);
         }},
        {"a note on master sets it by velocity, Hold returns to min on release",
         {link("master", false, 45, 1, 0.1f, 0.9f)}, {{on(45, 127)}, {off(45)}}, nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.master.v, 0.1f); }},
        {"resync snaps the beat to a bar", {link("resync", false, 46)}, {{on(46)}},
         [](Rig& t) { t.app.engine.clock.beat = 5.9; },
         [](Rig& t) { EXPECT_DOUBLE_EQ(t.app.engine.clock.beat, 4); }},
        {"the channel is part of the message", {link("xfade", true, 7, 0, 0, 1, 3)}, {{cc(7, 127)}}, nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 0.5f); }},
        {"program change, aftertouch and pitch bend are ignored", {link("xfade", false, 7), link("master", true, 7)},
         {{{0xC0, 7, 0}, {0xA0, 7, 100}, {0xD0, 7, 0}, {0xE0, 7, 127}}}, nullptr,
         [](Rig& t) {
             // 0.5 is the crossfader's untouched value, as in the channel case above; these status
             // bytes do not even reach the monitor line.
             EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 0.5f);
             EXPECT_FLOAT_EQ(t.app.engine.comp.master.v, 1);
             EXPECT_EQ(t.app.midiLast, "");
         }},
        {"bad numbers and indices leave the links inert",
         {link("col/x", false, 1), link("col/", false, 1), link("clip/9/1", false, 1), link("clip/0/99999999999999", false, 1),
          link("stop/-1", false, 1), link("slice/0/99", false, 1, 1), link("slice/a/b", false, 1),
          link("param/L/0/C/99/speed", false, 1), link("param/L/0/fx/0/p/9", false, 1), link("param/L/0/C/0/nothing", false, 1),
          link("param/L/7/opacity", false, 1), link("bypass/3", false, 1), link("nonsense", false, 1), link("param", false, 1)},
         {{on(1)}}, nullptr,
         [](Rig& t) {
             for (int l = 0; l < 3; ++l) {
                 EXPECT_EQ(t.layer(l).active, -1);
                 EXPECT_FALSE(t.layer(l).bypass);
             }
             // No link in this case recorded a value in midiValues.
             EXPECT_TRUE(t.app.midiValues.empty());
         }},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE tags any failure with the case's description.
        SCOPED_TRACE(c.what);
        Rig t;
        t.app.show.bindings = c.links;
        if (c.arrange) c.arrange(t);
        for (const auto& frame : c.frames) t.play(frame);
        c.check(t);
    }
}

// A controller on a key target presses when it rises past 63 and releases when it falls back,
// once each, however many messages it sends in between.
TEST_F(MidiLinks, ControllerOnAKeyActsOnceOnEachCrossing) {
    // Both links listen to CC 20: the clip link is Hold (mode 1) and the crossfader link takes
    // every value.
    app.show.bindings = {link("clip/0/1", true, 20, 1), link("xfade", true, 20)};
    // 64 is the first value above 63, so this crossing presses clip/0/1.
    play({cc(20, 64)});
    EXPECT_EQ(layer(0).active, 1);
    // The layer is stopped by hand, so that a second press would show up as the layer playing
    // again.
    app.engine.stopLayer(0);
    play({cc(20, 90), cc(20, 127)});
    EXPECT_EQ(layer(0).active, -1) << "fired again while the knob stayed high";
    EXPECT_FLOAT_EQ(app.engine.comp.crossfade, 1) << "the value target follows every message";
    app.engine.trigger(0, 1);
    // 63 is not above 63, so this counts as falling back and releases the Hold link, which stops
    // the layer.
    play({cc(20, 63)});
    EXPECT_EQ(layer(0).active, -1) << "falling to 63 releases a Hold link";
    app.engine.trigger(0, 1);
    // The knob was already low, so these values produce no second release and the re-triggered
    // clip plays on.
    play({cc(20, 10), cc(20, 0)});
    EXPECT_EQ(layer(0).active, 1) << "staying low releases nothing more";

    // A column on a knob that starts low does nothing until it rises.
    app.show.bindings = {link("col/3", true, 21)};
    // 30 starts below the threshold, so no crossing has happened yet.
    play({cc(21, 30)});
    EXPECT_EQ(layer(2).active, -1);
    play({cc(21, 80)});
    EXPECT_EQ(layer(2).active, 3);
}

TEST_F(MidiLinks, GatesHoldAndFlash) {
    // Shape 0 has a Hold link (mode 1), and shape 1 has two flash links (mode 2) on different
    // notes.
    app.show.bindings = {link("slice/0/0", false, 48, 1), link("slice/0/1", false, 49, 2), link("slice/0/1", false, 50, 2)};
    // An empty frame still runs midiGates, which darkens the gated shape before any key arrives.
    play({});
    EXPECT_FLOAT_EQ(slice(0).gate, 0) << "a gated shape is dark until its key is played";
    EXPECT_FLOAT_EQ(slice(2).gate, 1);
    play({on(48, 0)});
    EXPECT_FLOAT_EQ(slice(0).gate, 0) << "velocity 0 is a release";
    play({on(48, 127)});
    EXPECT_FLOAT_EQ(slice(0).gate, 1);
    play({on(48, 0)});
    EXPECT_FLOAT_EQ(slice(0).gate, 0);
    play({on(48, 63)});
    // Velocity scales the gate from 0.35 up to 1. For velocity 63: 0.35 + 0.65 * 63/127 ≈ 0.6724,
    // and velocity 127 gives 1.
    EXPECT_NEAR(slice(0).gate, 0.35f + 0.65f * 63 / 127, 1e-6);

    // Two flash links share the shape: it still decays once a frame.
    play({on(49, 127)});
    EXPECT_FLOAT_EQ(slice(1).gate, 1);
    // One second of decay after the release. If each of the two flash links decayed the shape, the
    // gate would fall below 0.0302.
    play({off(49)}, 1.0);
    EXPECT_NEAR(slice(1).gate, 0.0302, 0.0001);
}

TEST_F(MidiLinks, MonitorLine) {
    const struct {
        MidiMsg m;
        const char* shown;
    } rows[] = {{cc(7, 64), "CC 7 = 64"}, {on(60, 90), "C4 down"}, {on(60, 0), "C4 up"}, {off(61), "C#4 up"},
                {{0x99, 61, 1}, "C#4 ch10 down"}};
    for (const auto& r : rows) {
        // Time advances for every row, so the check below proves the stamp comes from this frame
        // and not an earlier one.
        app.engine.time += 1;
        play({r.m});
        EXPECT_EQ(app.midiLast, r.shown);
        EXPECT_EQ(app.midiLastTime, app.engine.time);
    }
}

TEST_F(MidiLinks, LearnReplacesLinksOfTheControlAndOfTheMessage) {
    app.show.bindings = {link("xfade", true, 1), link("master", true, 7), link("tap", false, 60)};
    app.midiLearn = true;
    // learnTarget is empty, so the message is dispatched as usual: master becomes 90/127.
    play({cc(7, 90)});
    EXPECT_EQ(app.show.bindings.size(), 3u) << "nothing is waiting: the message is dispatched";
    EXPECT_FLOAT_EQ(app.engine.comp.master.v, 90 / 127.0f);

    app.learnTarget = "xfade";
    app.learnLabel = "Crossfader";
    app.learnMin = 0.2f;
    app.learnMax = 0.8f;
    // Only a pressed key or a controller is learned; a note-off leaves the target waiting.
    play({off(62)});
    EXPECT_EQ(app.learnTarget, "xfade") << "a released key is not learned";
    play({cc(7, 64)});
    // The old crossfader link on CC 1 and the master link already on CC 7 are both removed. The
    // tap link stays, and the new link is added at the end.
    ASSERT_EQ(app.show.bindings.size(), 2u);
    EXPECT_EQ(app.show.bindings[0].target, "tap");
    const MidiBinding& b = app.show.bindings[1];
    EXPECT_EQ(b.target, "xfade");
    EXPECT_EQ(b.label, "Crossfader");
    EXPECT_TRUE(b.cc);
    EXPECT_EQ(b.channel, 0);
    EXPECT_EQ(b.number, 7);
    EXPECT_EQ(b.mode, 0);
    EXPECT_FLOAT_EQ(b.min, 0.2f);
    EXPECT_FLOAT_EQ(b.max, 0.8f);
    EXPECT_EQ(app.message, "Crossfader now follows CC 7");
    EXPECT_TRUE(app.learnTarget.empty());
    EXPECT_TRUE(app.midiLearn) << "learn stays on for the next control";
    // The learned message is consumed, so the crossfader keeps its starting 0.5.
    EXPECT_FLOAT_EQ(app.engine.comp.crossfade, 0.5f) << "the learned message is not dispatched";

    // A shape learns as a Hold link; the key it takes leaves its old control.
    app.learnTarget = "slice/0/1";
    app.learnLabel = "Shape Slice 1";
    // 0x92 is a note on channel index 2, shown as "ch3". The tap link on note 60, channel 0, is a
    // different message, so it survives.
    play({{0x92, 60, 100}});
    ASSERT_EQ(app.show.bindings.size(), 3u) << "channel 3 is another message than channel 1";
    EXPECT_EQ(app.show.bindings[2].mode, 1);
    EXPECT_EQ(app.show.bindings[2].channel, 2);
    EXPECT_EQ(app.message, "Shape Slice 1 now follows C4 ch3");
}

TEST_F(MidiLinks, QuickKeyLinks) {
    app.outputs.screens.push_back(Screen{});
    app.outputs.screens[1].slices.resize(4);
    app.outputs.screens[1].slices[1].mask = true;
    // Screen 7 does not exist, and the links below show that screen index 1 is used.
    app.editScreen = 7;  // clamped to the last screen
    app.show.bindings = {link("slice/1/0", false, 99), link("xfade", false, 50, 0, 0, 1, 4), link("master", true, 48)};
    // The three non-mask shapes of screen 1 (0, 2 and 3) take notes 48, 49 and 50 (C3) as flash
    // links. The old link of slice/1/0 and the crossfader on note 50, channel 4, are replaced;
    // master on CC 48 stays because it is a controller.
    EXPECT_EQ(linkShapeKeys(app, 2), 3);
    EXPECT_EQ(app.message, "3 shapes now play from the keys, starting at C3");
    ASSERT_EQ(app.show.bindings.size(), 4u) << "the shape's old link and the note on any channel are replaced";
    EXPECT_EQ(app.show.bindings[0].target, "master");
    const char* targets[] = {"slice/1/0", "slice/1/2", "slice/1/3"};
    for (int k = 0; k < 3; ++k) {
        const MidiBinding& b = app.show.bindings[1 + k];
        EXPECT_EQ(b.target, targets[k]);
        EXPECT_EQ(b.number, 48 + k);
        EXPECT_FALSE(b.cc);
        EXPECT_EQ(b.mode, 2);
        // Mask shape 1 is skipped, so row k names shape 0 for k == 0 and shape k + 1 otherwise.
        EXPECT_EQ(b.label, "Shape " + app.outputs.screens[1].slices[k == 0 ? 0 : k + 1].name);
    }

    // Columns 0..3 get Press links on notes 36..39 (C2), added after the shape links.
    linkColumnKeys(app);
    EXPECT_EQ(app.message, "Columns now fire from the keys, starting at C2");
    ASSERT_EQ(app.show.bindings.size(), 8u);
    for (int i = 0; i < 4; ++i) {
        const MidiBinding& b = app.show.bindings[4 + i];
        EXPECT_EQ(b.target, "col/" + std::to_string(i));
        EXPECT_EQ(b.label, "Column " + std::to_string(i + 1));
        EXPECT_EQ(b.number, 36 + i);
        EXPECT_EQ(b.mode, 0);
    }
    // Note 38 is 36 + 2, so column 2 fires.
    play({on(38)});
    EXPECT_EQ(layer(0).active, 2);
}

}  // namespace
}  // namespace zul
