// OSC messages acting on the show: every kind of target, the value ranges, and the messages that
// must change nothing (unknown addresses, indices out of range, wrong argument types).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "root/osc_dispatch.h"
#include "root/app.h"
#include "files/show_file.h"

namespace zul {
namespace {

// A deck of 3 layers by 4 columns of generators, one screen of three shapes, a Colour correct
// effect (brightness -1..1) on layer 0 and a Hue effect on the composition.
struct Rig {
    App app;
    Rig() {
        Composition& comp = app.engine.comp;
        comp.columns = 4;
        for (int i = 0; i < 3; ++i) app.engine.addLayer();
        app.engine.ensureGrid();
        for (Layer& l : comp.layers)
            for (Clip& c : l.clips) c.kind = KindGenerator;
        comp.layers[0].effects.resize(1);
        // Per the note above, the brightness parameter spans -1..1, so the value 0.75 below gives
        // -1 + 2 * 0.75 = 0.5.
        comp.layers[0].effects[0].effect = 1;
        // The single composition slot gives the fx/0/mix path something to resolve to.
        comp.effects.resize(1);
        app.outputs.screens.assign(1, Screen{});
        app.outputs.screens[0].slices.resize(3);
    }
    Layer& layer(int i) { return app.engine.comp.layers[i]; }
};

// The value travels as a double whatever the type tag says; the tag defaults to a single "f".
OscMessage msg(const char* address, double value, const char* types = "f") { return {address, types, value}; }

TEST(OscDispatch, EveryKindOfTarget) {
    const struct Case {
        OscMessage m;
        std::function<void(Rig&)> arrange;
        std::function<void(Rig&)> check;
    } cases[] = {
        {msg("/mervok/xfade", 0.25), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 0.25f); }},
        {msg("/mervok/xfade", 1, "i"), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 1); }},
        {msg("/mervok/xfade", 7), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 1); }},
        {msg("/mervok/xfade", -3, "d"), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.crossfade, 0); }},
        {msg("/mervok/bpm", 0.5), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.bpm, 120); }},
        {msg("/mervok/master", 0.2, "d"), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.master.v, 0.2f); }},
        {msg("/mervok/videoVolume", 0), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.videoVolume, 0); }},
        {msg("/mervok/param/L/0/C/2/speed", 0.8), nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.layer(0).clips[2].speed.v, 0.8f); }},
        {msg("/mervok/param/L/1/C/0/playSpeed", 0.5), nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.layer(1).clips[0].playSpeed.v, 2); }},
        {msg("/mervok/param/L/2/opacity", 0.3), nullptr, [](Rig& t) { EXPECT_FLOAT_EQ(t.layer(2).opacity.v, 0.3f); }},
        {msg("/mervok/param/comp/master", 0.4), nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.master.v, 0.4f); }},
        {msg("/mervok/param/L/0/fx/0/p/0", 0.75), nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.layer(0).effects[0].params[0].v, 0.5f); }},
        {msg("/mervok/param/comp/fx/0/mix", 0.5), nullptr,
         [](Rig& t) { EXPECT_FLOAT_EQ(t.app.engine.comp.effects[0].mix.v, 0.5f); }},
        {msg("/mervok/col/3", 1), nullptr,
         [](Rig& t) {
             // Streaming l names the failing layer, since SCOPED_TRACE only names the message.
             for (int l = 0; l < 3; ++l) EXPECT_EQ(t.layer(l).active, 3) << l;
         }},
        {msg("/mervok/col/3", 0, "i"), nullptr, [](Rig& t) { EXPECT_EQ(t.layer(0).active, -1); }},
        {msg("/mervok/clip/1/2", 1, "i"), nullptr,
         [](Rig& t) {
             // The clip address reaches layer 1 alone, and layer 0 stays stopped.
             EXPECT_EQ(t.layer(1).active, 2);
             EXPECT_EQ(t.layer(0).active, -1);
         }},
        {msg("/mervok/stop/1", 1), [](Rig& t) { t.layer(1).active = 2; },
         [](Rig& t) { EXPECT_EQ(t.layer(1).active, -1); }},
        {msg("/mervok/blackout", 1), nullptr, [](Rig& t) { EXPECT_TRUE(t.app.engine.comp.blackout); }},
        {msg("/mervok/blackout", 1), [](Rig& t) { t.app.engine.comp.blackout = true; },
         [](Rig& t) { EXPECT_TRUE(t.app.engine.comp.blackout); }},  // follows the value, no toggle
        {msg("/mervok/blackout", 0), [](Rig& t) { t.app.engine.comp.blackout = true; },
         [](Rig& t) { EXPECT_FALSE(t.app.engine.comp.blackout); }},
        {msg("/mervok/bypass/2", 1), nullptr, [](Rig& t) { EXPECT_TRUE(t.layer(2).bypass); }},
        {msg("/mervok/solo/0", 1, "i"), nullptr, [](Rig& t) { EXPECT_TRUE(t.layer(0).solo); }},
        {msg("/mervok/slice/0/1", 0), nullptr, [](Rig& t) { EXPECT_FALSE(t.app.outputs.screens[0].slices[1].on); }},
        {msg("/mervok/tap", 1), nullptr, [](Rig& t) { EXPECT_EQ(t.app.engine.clock.taps.size(), 1u); }},
        {msg("/mervok/resync", 1), [](Rig& t) { t.app.engine.clock.beat = 5.3; },
         [](Rig& t) { EXPECT_DOUBLE_EQ(t.app.engine.clock.beat, 4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m.address + " " + c.m.types + " " + std::to_string(c.m.value));
        Rig t;
        if (c.arrange) c.arrange(t);
        // applyOscMessage returns true for each accepted message.
        EXPECT_TRUE(applyOscMessage(t.app, c.m));
        c.check(t);
    }
}

TEST(OscDispatch, IgnoredMessagesChangeNothing) {
    // NaN and infinity are rejected even with a numeric tag.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const OscMessage cases[] = {
        // unknown addresses
        msg("/mervok/nothing", 1), msg("/mervok/", 1), msg("/other/xfade", 0.3), msg("mervok/xfade", 0.3),
        msg("/mervok/xfade/more", 0.3), msg("/mervok/tap/1", 1), msg("/mervok//xfade", 0.3), msg("/MERVOK/xfade", 0.3),
        // indices out of range or not numbers
        msg("/mervok/col/4", 1), msg("/mervok/col/-1", 1), msg("/mervok/col/x", 1), msg("/mervok/col", 1),
        msg("/mervok/clip/3/0", 1), msg("/mervok/clip/0/8", 1), msg("/mervok/clip/0", 1), msg("/mervok/stop/3", 1),
        msg("/mervok/bypass/9", 1), msg("/mervok/solo/-2", 1), msg("/mervok/slice/1/0", 0), msg("/mervok/slice/0/3", 0),
        msg("/mervok/param/L/3/opacity", 0.3), msg("/mervok/param/L/0/C/8/speed", 0.3),
        msg("/mervok/param/L/0/opacity/x", 0.3), msg("/mervok/param/L/0/fx/1/mix", 0.3),
        msg("/mervok/param/L/0/fx/0/q/0", 0.3), msg("/mervok/param/L/0/fx/0/p/6", 0.3),
        msg("/mervok/param/comp/nothing", 0.3), msg("/mervok/param/L/0/C/0/speed/fx", 0.3),
        // wrong argument types
        msg("/mervok/xfade", 0, "s"), msg("/mervok/xfade", 0, ""), msg("/mervok/xfade", 0.3, "ff"),
        msg("/mervok/col/1", 0, "T"), msg("/mervok/blackout", 1, "if"), msg("/mervok/xfade", nan),
        msg("/mervok/bpm", std::numeric_limits<double>::infinity(), "d"),
    };
    for (const OscMessage& m : cases) {
        SCOPED_TRACE(m.address + " " + m.types);
        Rig t;
        // The show's text is captured before and compared after, so any change to the show,
        // however small, fails the case.
        const std::string before = showText(t.app.show);
        EXPECT_FALSE(applyOscMessage(t.app, m));
        EXPECT_EQ(showText(t.app.show), before);
        // Blackout and the tap list are also checked directly.
        EXPECT_FALSE(t.app.engine.comp.blackout);
        EXPECT_TRUE(t.app.engine.clock.taps.empty());
    }
}

}  // namespace
}  // namespace zul
