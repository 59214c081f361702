// Live recording as a user makes it, through the toolbar's Record popup with an output window
// open: the red light while it runs, a file that plays and lasts as long as the recording did,
// of the composition or of a screen's picture, finished also when the program closes mid-way.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/script_run.h"
#include "tests/support/video_readback.h"

namespace zul {
namespace {

// "Recorded 0:03 to live.mp4 ..." as seconds, or -1 when nothing like it was said.
double recordedSeconds(const test::ScriptRun& run) {
    for (const auto& m : run.report["messages"]) {
        const std::string text = m.get<std::string>();
        if (text.rfind("Recorded ", 0) == 0) return std::atoi(text.c_str() + 9) * 60 + std::atoi(text.c_str() + 11);
    }
    return -1;
}

TEST(RecordScript, RecordsWhatIsChosenAndTheFilePlaysForAsLong) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    struct Case {
        const char* what;
        const char* name;
        const char* stop;  // "click" stops with the popup's button; "move" leaves it to the closing program
    };
    for (const Case& c : {Case{"record:screen:0", "screen.mp4", "click"}, Case{"record:composition", "closed.mp4", "move"}}) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const test::ScriptRun run = test::runScript(dir, "record_live.json",
                                                    {{"WHAT", c.what}, {"NAME", c.name}, {"STOP", c.stop}},
                                                    {"PULSE_SERVER=unix:" + dir.str() + "no-server"}, 120);
        ASSERT_EQ(run.status, 0) << run.report.dump(1) << run.err;
        test::ReadVideo v;
        std::string err;
        ASSERT_TRUE(test::readVideo(dir.str() + c.name, &v, &err, false)) << err;
        EXPECT_EQ(v.videoCodec, "h264");
        EXPECT_FALSE(v.audioCodec.empty());
        EXPECT_GT(v.frameCount, 3);
        // Three seconds of the wall clock, and the few frames of clicking around them.
        EXPECT_GE(v.duration, 3.0);
        EXPECT_LT(v.duration, 8.0);
        if (std::string(c.stop) == "click") {
            const double said = recordedSeconds(run);
            EXPECT_NEAR(said, v.duration, 1.0) << run.report["messages"].dump();
        }
    }
}

}  // namespace
}  // namespace zul
