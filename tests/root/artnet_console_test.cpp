// A lighting console's channels applied to the deck and the console look: both profiles, the
// block position, the column channel and the reset of the overrides. No sockets, no drawing.
#include <gtest/gtest.h>

#include <set>

#include "root/artnet_console.h"
#include "engine/engine.h"
#include "root/app.h"

namespace zul {
namespace {

struct Console : ::testing::Test {
    App app;
    Engine& e = app.engine;
    uint8_t lastColumn = 0;
    DmxChannels ch{};
    void SetUp() override {
        e.comp.columns = 4;
        for (int i = 0; i < 3; ++i) e.addLayer();
        e.ensureGrid();
        for (Layer& l : e.comp.layers)
            for (Clip& c : l.clips) c.kind = KindGenerator;
    }
    // Puts values at the 1-based channels first, first + 1, ...
    void set(int first, std::initializer_list<int> values) {
        for (int v : values) ch[first++ - 1] = uint8_t(v);
    }
};

TEST(ConsoleChannels, BlockStartKeepsTheBlockInsideTheUniverse) {
    const int cases[][3] = {{0, 1, 0}, {0, 0, 0}, {0, -9, 0}, {0, 100, 99}, {0, 501, 500}, {0, 505, 501},
                            {1, 1, 0}, {1, 505, 504}, {1, 512, 504}, {3, 505, 504}};
    for (const auto& c : cases) EXPECT_EQ(consoleBlockStart(c[0], c[1]), c[2]) << c[0] << " " << c[1];
}

TEST(ConsoleChannels, LookProfileValues) {
    const int generators[][2] = {{0, -1}, {9, -1}, {10, 0}, {59, 13}, {60, 15}, {61, 15}, {255, 70}};
    for (const auto& g : generators) EXPECT_EQ(consoleGeneratorFor(uint8_t(g[0])), g[1]) << g[0];
    // 10..255 reaches every generator but the test grid, in order.
    std::set<int> reached;
    int previous = -1;
    for (int c = 10; c <= 255; ++c) {
        const int g = consoleGeneratorFor(uint8_t(c));
        EXPECT_GE(g, previous);
        previous = g;
        reached.insert(g);
    }
    EXPECT_EQ(reached.size(), 70u);
    EXPECT_EQ(reached.count(14), 0u);
    EXPECT_EQ(*reached.rbegin(), kGeneratorCount - 1);

    EXPECT_FLOAT_EQ(consoleSpeedFor(0), 1);
    EXPECT_FLOAT_EQ(consoleSpeedFor(128), 1);
    EXPECT_FLOAT_EQ(consoleSpeedFor(64), 0.5f);
    EXPECT_FLOAT_EQ(consoleSpeedFor(255), 255 / 128.0f);
    EXPECT_FLOAT_EQ(consoleStrobeFor(9), 0);
    EXPECT_FLOAT_EQ(consoleStrobeFor(10), 1);
    EXPECT_FLOAT_EQ(consoleStrobeFor(255), 20);
    EXPECT_FLOAT_EQ(consoleReactFor(0), -1);
    EXPECT_FLOAT_EQ(consoleReactFor(255), 1);
}

TEST_F(Console, DeckProfileDrivesMasterCrossfaderAndLayers) {
    e.strobe = 5;  // left over from a look: the deck profile clears it
    e.consoleGenerator = 3;
    e.comp.layers[2].opacity.v = 0.25f;
    // First channel 505 leaves too few channels for eleven: the block starts at 502.
    set(502, {255, 51, 102, 0, 204, 77, 77, 77, 77, 77, 0});
    applyConsole(app, lastColumn, ch, 0, 505);
    EXPECT_FLOAT_EQ(e.comp.master.v, 1);
    EXPECT_FLOAT_EQ(e.comp.crossfade, 0.2f);
    EXPECT_FLOAT_EQ(e.comp.layers[0].opacity.v, 0.4f);
    EXPECT_FLOAT_EQ(e.comp.layers[1].opacity.v, 0);
    EXPECT_FLOAT_EQ(e.comp.layers[2].opacity.v, 0.8f);
    EXPECT_FLOAT_EQ(e.strobe, 0);
    EXPECT_EQ(e.consoleGenerator, -1);
    EXPECT_EQ(e.comp.layers.size(), 3u);  // faders for missing layers change nothing
}

TEST_F(Console, ColumnChannelFiresOncePerChange) {
    int fired = 0;
    const int sequence[] = {3, 3, 3, 0, 3};
    for (int value : sequence) {
        set(1, {128, 128, 255, 255, 255, 0, 0, 0, 0, 0, value});
        applyConsole(app, lastColumn, ch, 0, 1);
        if (e.comp.layers[0].active == 2) ++fired;
        for (Layer& l : e.comp.layers) l.active = -1;  // as if stopped, so a new firing shows
    }
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(lastColumn, 3);
    // A column past the deck is remembered but fires nothing.
    set(1, {128, 128, 255, 255, 255, 0, 0, 0, 0, 0, 5});
    applyConsole(app, lastColumn, ch, 0, 1);
    EXPECT_EQ(lastColumn, 5);
    for (const Layer& l : e.comp.layers) EXPECT_EQ(l.active, -1);
    set(1, {128, 128, 255, 255, 255, 0, 0, 0, 0, 0, 4});
    applyConsole(app, lastColumn, ch, 0, 1);
    EXPECT_EQ(e.comp.layers[1].active, 3);
}

TEST_F(Console, LookProfileSetsTheOverrides) {
    const float crossfade = e.comp.crossfade;
    set(505, {255, 255, 0, 51, 60, 64, 255, 255});
    applyConsole(app, lastColumn, ch, 1, 505);
    EXPECT_FLOAT_EQ(e.comp.master.v, 1);
    EXPECT_TRUE(e.consoleTint.on);
    EXPECT_FLOAT_EQ(e.consoleTint.color[0], 1);
    EXPECT_FLOAT_EQ(e.consoleTint.color[1], 0);
    EXPECT_FLOAT_EQ(e.consoleTint.color[2], 0.2f);
    EXPECT_EQ(e.consoleGenerator, 15);
    EXPECT_FLOAT_EQ(e.consoleSpeed, 0.5f);
    EXPECT_FLOAT_EQ(e.strobe, 20);
    EXPECT_FLOAT_EQ(e.consoleReact, 1);
    EXPECT_FLOAT_EQ(e.comp.crossfade, crossfade);  // the look profile leaves the deck alone

    set(505, {0, 0, 0, 0, 0, 0, 0, 0});
    applyConsole(app, lastColumn, ch, 1, 505);
    EXPECT_FLOAT_EQ(e.comp.master.v, 0);
    EXPECT_FALSE(e.consoleTint.on);
    EXPECT_EQ(e.consoleGenerator, -1);
    EXPECT_FLOAT_EQ(e.consoleSpeed, 1);
    EXPECT_FLOAT_EQ(e.strobe, 0);
    EXPECT_FLOAT_EQ(e.consoleReact, -1);

    e.consoleTint = {true, {0.5f, 0.5f, 0.5f}};
    e.consoleGenerator = 4;
    e.consoleSpeed = 2;
    e.strobe = 3;
    e.consoleReact = 0.5f;
    resetConsole(e);
    EXPECT_FALSE(e.consoleTint.on);
    EXPECT_EQ(e.consoleTint.color, (Rgb{1, 1, 1}));
    EXPECT_EQ(e.consoleGenerator, -1);
    EXPECT_FLOAT_EQ(e.consoleSpeed, 1);
    EXPECT_FLOAT_EQ(e.strobe, 0);
    EXPECT_FLOAT_EQ(e.consoleReact, -1);
}

}  // namespace
}  // namespace zul
