// The toolbar's audio pop-up as a user meets it: the inputs listed, the system sound chosen and
// heard from a private sound server, and the message when there is no sound server at all.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/pulse_test_server.h"
#include "tests/support/script_run.h"

namespace zul {
namespace {

TEST(AudioPopupScript, ChoosingTheSystemSoundListensToIt) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    test::TempDir dir;
    {
        test::PulseTestServer server;
        ASSERT_TRUE(server.ok) << server.failure;
        const test::ScriptRun run =
            test::runScript(dir, "audio_input.json", {{"SAYS", "Listening to System sound (what the PC plays)"}});
        EXPECT_EQ(run.status, 0) << run.report.dump(1) << run.err;
    }
    test::TempDir quiet;
    const test::ScriptRun run = test::runScript(quiet, "audio_input.json", {{"SAYS", "No audio system"}},
                                                {"PULSE_SERVER=unix:" + quiet.str() + "no-server"});
    EXPECT_EQ(run.status, 0) << run.report.dump(1) << run.err;
}

}  // namespace
}  // namespace zul
