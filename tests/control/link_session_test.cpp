// Two programs' tempo sessions in one test process: they find each other over the loopback of a
// private network namespace, agree on one tempo and beat phase through the frame's step, and a
// tempo set on one reaches the other; leaving the session is seen by the peer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "control/link_session.h"
#include "root/app.h"
#include "root/link_step.h"
#include "root/show_actions.h"
#include "tests/support/private_network.h"
#include "tests/support/temp_dir.h"

namespace zul {
namespace {

// Runs `step` every 10 ms until `done`, for at most `seconds`.
template <class Step, class Done>
bool within(double seconds, Step step, Done done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        step();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Beat phases in the 4-beat bar, as a signed difference in -2..2.
double phaseGap(double a, double b) {
    const double d = std::fmod(a - b, LinkSession::kQuantum);
    return d > 2 ? d - 4 : d < -2 ? d + 4 : d;
}

struct LinkLoopback : ::testing::Test {
    void SetUp() override {
        std::string why;
        if (!test::enterPrivateNetwork(&why)) GTEST_SKIP() << why;
    }
};

TEST_F(LinkLoopback, TwoSessionsShareOneTempoAndBeat) {
    App a, b;
    a.engine.comp.bpm = 100;
    b.engine.comp.bpm = 140;
    a.linkOn = b.linkOn = true;
    auto frame = [&] {
        linkStep(a);
        linkStep(b);
    };
    ASSERT_TRUE(within(15, frame, [&] { return a.link.peers() == 1 && b.link.peers() == 1; }))
        << "the sessions did not find each other over the loopback";
    ASSERT_TRUE(within(5, frame, [&] { return a.engine.comp.bpm == b.engine.comp.bpm; }))
        << a.engine.comp.bpm << " against " << b.engine.comp.bpm;
    EXPECT_TRUE(a.engine.comp.bpm == 100 || a.engine.comp.bpm == 140) << a.engine.comp.bpm;
    EXPECT_EQ(a.engine.clock.bpm, a.engine.comp.bpm);
    frame();
    EXPECT_NEAR(phaseGap(a.engine.clock.beat, b.engine.clock.beat), 0, 0.05);

    // A tempo set on one side (the field, a tap, MIDI or OSC all set it) reaches the other.
    a.engine.comp.bpm = 123.5f;
    ASSERT_TRUE(within(5, frame, [&] { return b.engine.comp.bpm == 123.5f; })) << b.engine.comp.bpm;
    EXPECT_DOUBLE_EQ(b.engine.clock.bpm, 123.5);
    EXPECT_EQ(a.engine.comp.bpm, 123.5f);

    // A show of 150 opened on one side keeps the session's tempo, and says so; the peer never
    // hears of 150. A tempo the user sets afterwards is proposed again.
    test::TempDir dir;
    const std::string show =
        dir.write("fast.zul.json", R"({"app": "Mervok Visual Engine", "version": 2, "bpm": 150})");
    std::string err;
    ASSERT_TRUE(loadShow(b, show, &err)) << err;
    ASSERT_EQ(b.engine.comp.bpm, 150);
    float aHighest = 0;
    within(1, [&] { frame(); aHighest = std::max(aHighest, a.engine.comp.bpm); }, [] { return false; });
    EXPECT_EQ(aHighest, 123.5f);
    EXPECT_EQ(b.engine.comp.bpm, 123.5f);
    EXPECT_EQ(b.message, "Tempo follows Link: 123.5 BPM");
    b.engine.comp.bpm = 128;
    ASSERT_TRUE(within(5, frame, [&] { return a.engine.comp.bpm == 128; })) << a.engine.comp.bpm;

    // Off: the session is left, the other side sees it, and the clock is the show's own again.
    a.linkOn = false;
    EXPECT_TRUE(within(15, frame, [&] { return b.link.peers() == 0; }));
    EXPECT_FALSE(a.link.enabled());
    a.engine.comp.bpm = 90;
    frame();
    EXPECT_EQ(b.engine.comp.bpm, 128);
}

}  // namespace
}  // namespace zul
