// Per-frame work with a real OpenGL context: an output program that fails to build is said in the
// status line and written to standard error instead of leaving the outputs black without a word.
#include <gtest/gtest.h>

#include <string>

#include "app/frame_work.h"
#include "root/app.h"
#include "engine/gl_objects.h"
#include "mapping/outputs.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

TEST(FrameWork, OutputProgramThatFailsToBuildIsReported) {
    ZUL_REQUIRE_GL();
    App app;
    Program broken;
    ::testing::internal::CaptureStderr();
    const bool built = buildOutputProgram(app.outputs, broken, "edge-blend", kQuadVertexShader,
                                          "#version 330 core\nout vec4 o;\nvoid main() { o = nothing; }\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(built);
    EXPECT_EQ(broken.id, 0u);
    const std::string sentence = "The outputs could not build their edge-blend program.";
    EXPECT_NE(err.find(sentence), std::string::npos) << err;
    EXPECT_NE(err.find("nothing"), std::string::npos) << "the compiler's log names the fault: " << err;

    frameWork(app, 1.0 / 60);
    EXPECT_EQ(app.message, sentence);
    EXPECT_TRUE(app.outputs.buildErrors.empty());
    app.message.clear();
    frameWork(app, 1.0 / 60);
    EXPECT_TRUE(app.message.empty()) << "said once";
}

}  // namespace
}  // namespace zul
