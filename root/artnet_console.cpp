// root/artnet_console.cpp: see artnet_console.h. Main thread.
#include "root/artnet_console.h"

#include <algorithm>
#include <cmath>

#include <string>

#include "core/model.h"
#include "root/app.h"
#include "root/targets.h"

namespace zul {

const char* const kConsoleProfileNames[kConsoleProfileCount] = {"Mervok Visual Engine (11 channels)",
                                                                "Mervok Mapper (8 channels)"};

static constexpr int kFaderLayers = 8;  // profile 0: channels 3..10 are layers 1..8

int consoleBlockStart(int profile, int inStart) {
    const int channels = kConsoleChannels[profile > 0 ? 1 : 0];
    // Example: with the 11-channel profile, inStart 1 gives index 0, inStart 0 or less also gives
    // 0, and a start too near the universe's end is pulled back so that all its channels fit.
    return std::clamp(inStart - 1, 0, kDmxChannels - channels);
}

int consoleGeneratorFor(uint8_t c) {
    if (c < 10) return -1;
    // 35 / 123 spreads 10..255 over 0..69; skipping number 14 from 60 on makes it 0..70.
    return (35 * (c - 10)) / 123 + (c >= 60 ? 1 : 0);
}

// Example: 64 gives 0.5 and 255 about 1.99; 0 is read as normal speed rather than stopped.
float consoleSpeedFor(uint8_t c) { return c == 0 ? 1.0f : c / 128.0f; }

// Example: 10 gives 1 Hz, 132 about 10.5 Hz, and 255 gives 20 Hz.
float consoleStrobeFor(uint8_t c) { return c < 10 ? 0.0f : (c - 10) / 245.0f * 19 + 1; }

float consoleReactFor(uint8_t c) { return c == 0 ? -1.0f : c / 255.0f; }

void resetConsole(Engine& e) {
    e.consoleTint = ConsoleTint{};
    e.consoleGenerator = -1;
    e.consoleSpeed = 1;
    e.strobe = 0;
    e.consoleReact = -1;
}

// A fader channel moves its target across 0..1.
static void fader(App& app, const std::string& target, uint8_t c) {
    MidiBinding b;
    b.target = target;
    applyValue(app, b, c / 255.0f);
}

static void applyDeckProfile(App& app, uint8_t& lastColumn, const uint8_t* c) {
    // Cleared every frame, so overrides set by the look profile never linger under the deck
    // profile.
    resetConsole(app.engine);
    fader(app, "master", c[0]);
    fader(app, "xfade", c[1]);
    // Channels for layers that the composition does not have are ignored.
    const int faders = std::min(kFaderLayers, static_cast<int>(app.show.comp.layers.size()));
    for (int n = 0; n < faders; ++n) fader(app, "param/L/" + std::to_string(n) + "/opacity", c[2 + n]);
    const uint8_t column = c[10];
    if (column == lastColumn) return;
    // Stored before the range check, so even a value that fired nothing has to change before that
    // channel can fire a column again.
    lastColumn = column;
    // Channel values 1..columns fire a column; 0 and values past the deck fire nothing.
    MidiBinding key;
    key.target = "col/" + std::to_string(column - 1);
    // Because column 0 is checked first, the "col/-1" name built for it is never looked up.
    if (column != 0 && keyExists(app, targetElements(key.target))) applyKey(app, key, true, 1);
}

static void applyLookProfile(Engine& e, const uint8_t* c) {
    e.comp.master.v = c[0] / 255.0f;
    // All three colour channels at 0 turn the tint off and leave its colour white.
    e.consoleTint.on = c[1] != 0 || c[2] != 0 || c[3] != 0;
    e.consoleTint.color = e.consoleTint.on ? Rgb{c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f} : Rgb{1, 1, 1};
    e.consoleGenerator = consoleGeneratorFor(c[4]);
    e.consoleSpeed = consoleSpeedFor(c[5]);
    e.strobe = consoleStrobeFor(c[6]);
    e.consoleReact = consoleReactFor(c[7]);
}

void applyConsole(App& app, uint8_t& lastColumn, const DmxChannels& channels, int profile, int inStart) {
    // Any profile above 0 reads the look profile, the same choice consoleBlockStart makes for the
    // channel count.
    const uint8_t* block = channels.data() + consoleBlockStart(profile, inStart);
    if (profile > 0)
        applyLookProfile(app.engine, block);
    else
        applyDeckProfile(app, lastColumn, block);
}

}  // namespace zul
