// Firing a column, every way the program offers: the deck's layers follow; in Easy mode a shape's
// own layer, whose content sits alone in its first slot, plays on instead of going black.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "root/app.h"
#include "root/artnet_console.h"
#include "root/midi_bindings.h"
#include "root/targets.h"

namespace zul {
namespace {

// Two deck layers and one shape's own layer (shown only on its shape, playing its first slot),
// three columns of generators.
void deckWithAShape(App& app, bool easy) {
    app.easy = easy;
    Composition& comp = app.engine.comp;
    comp.columns = 3;
    for (int i = 0; i < 3; ++i) app.engine.addLayer();
    app.engine.ensureGrid();
    for (Layer& l : comp.layers)
        for (Clip& c : l.clips) c.kind = KindGenerator;
    comp.layers[2].inComp = false;
    app.engine.trigger(2, 0);
    app.midiScanTime = 0;  // no device scan: no MIDI system is touched
}

struct Way {
    const char* name;
    std::function<void(App&, int column)> fire;
    std::function<void(App&, int column)> release;  // null: the way has no release
};

const std::vector<Way>& ways() {
    static const std::vector<Way> kWays = {
        {"fireColumn", [](App& app, int c) { fireColumn(app, c); }, [](App& app, int c) { releaseColumn(app, c); }},
        {"MIDI key of \"Keys fire the columns\", held",
         [](App& app, int c) {
             linkColumnKeys(app);
             for (MidiBinding& b : app.show.bindings) b.mode = 1;  // held: the key's release stops
             app.midi.post({0x90, static_cast<uint8_t>(36 + c), 100});
             midiTick(app, 0);
         },
         [](App& app, int c) {
             app.midi.post({0x80, static_cast<uint8_t>(36 + c), 0});
             midiTick(app, 0);
         }},
        {"Art-Net console's column channel",
         [](App& app, int c) {
             uint8_t lastColumn = 0;
             DmxChannels ch{};
             ch[0] = 255;  // master up; the rest of the deck profile at rest
             ch[2] = ch[3] = ch[4] = 255;
             ch[10] = static_cast<uint8_t>(c + 1);
             applyConsole(app, lastColumn, ch, 0, 1);
         },
         nullptr},
    };
    return kWays;
}

TEST(FireColumn, EveryWayFiresTheDeckAndEasyModeLeavesShapesPlaying) {
    for (const Way& way : ways()) {
        for (const bool easy : {true, false}) {
            SCOPED_TRACE(std::string(way.name) + (easy ? " in Easy mode" : " in Pro mode"));
            App app;
            deckWithAShape(app, easy);
            way.fire(app, 1);
            const auto& layers = app.engine.comp.layers;
            EXPECT_EQ(layers[0].active, 1);
            EXPECT_EQ(layers[1].active, 1);
            EXPECT_EQ(layers[2].active, easy ? 0 : 1) << "the shape's own layer";
            if (!way.release) continue;
            // Column 0 held and let go: the layers it fired stop; the shape's first slot plays on in
            // Easy mode, where the column never touched it.
            way.fire(app, 0);
            way.release(app, 0);
            EXPECT_EQ(layers[0].active, -1);
            EXPECT_EQ(layers[1].active, -1);
            EXPECT_EQ(layers[2].active, easy ? 0 : -1) << "the shape's own layer, let go";
        }
    }
}

}  // namespace
}  // namespace zul
