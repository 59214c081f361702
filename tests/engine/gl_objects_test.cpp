// The OpenGL layer on a real context: entry points, programs, textures, targets, the quad.
#include <gtest/gtest.h>
#include <GLFW/glfw3.h>

#include "engine/gl.h"
#include "engine/gl_count.h"
#include "engine/gl_objects.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

const char* const kSolid = R"(#version 330 core
out vec4 fragColor;
uniform vec4 uColor;
void main() { fragColor = uColor; }
)";

TEST(GlLoader, LoadsAllAndNamesEachMissingFunction) {
    ZUL_REQUIRE_GL();
    std::string missing;
    EXPECT_TRUE(loadGL(&missing));
    EXPECT_EQ(missing, "");

    GlProcLoader real = gGlLoader;
    gGlLoader = [](const char* name) -> void* {
        if (std::string(name) == "glBlitFramebuffer") return nullptr;
        return reinterpret_cast<void*>(glfwGetProcAddress(name));
    };
    EXPECT_FALSE(loadGL(&missing));
    EXPECT_EQ(missing, "glBlitFramebuffer ");
    gGlLoader = real;
    ASSERT_TRUE(loadGL(nullptr));
}

TEST(GlProgram, FailedFragmentShaderKeepsTheWorkingProgramAndItsCache) {
    ZUL_REQUIRE_GL();
    Program p;
    std::string log;
    ASSERT_TRUE(buildProgram(p, kQuadVertexShader, kSolid, &log)) << log;
    const GLname first = p.id;
    const int loc = p.u("uColor");
    EXPECT_GE(loc, 0);
    EXPECT_EQ(p.u("uNotThere"), -1);
    EXPECT_EQ(p.uniforms.size(), 2u);  // -1 is cached too

    EXPECT_FALSE(buildProgram(p, kQuadVertexShader, "#version 330 core\nvoid main() { nonsense; }\n", &log));
    EXPECT_FALSE(log.empty());
    EXPECT_EQ(p.id, first);
    EXPECT_EQ(p.uniforms.size(), 2u);
    EXPECT_EQ(p.u("uColor"), loc);

    // The kept program still draws.
    Target t;
    t.ensure(2, 2);
    t.bind();
    glUseProgram(p.id);
    glUniform4f(p.u("uColor"), 0, 1, 0, 1);
    glUniform1f(p.u("uNotThere"), 3);  // harmless at -1
    drawQuad();
    EXPECT_EQ(test::pixelAt(1, 1), (std::vector<uint8_t>{0, 255, 0, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // A new build replaces the program and empties the cache.
    ASSERT_TRUE(buildProgram(p, kQuadVertexShader, kSolid, &log));
    EXPECT_NE(p.id, 0u);
    EXPECT_TRUE(p.uniforms.empty());
    t.release();
    p.release();
}

TEST(GlTarget, EnsureMakesObjectsOnlyWhenTheSizeChanges) {
    ZUL_REQUIRE_GL();
    Target t;
    t.ensure(8, 4);
    const GLname fbo = t.fbo, tex = t.tex;
    ASSERT_NE(fbo, 0u);
    t.ensure(8, 4);
    EXPECT_EQ(t.fbo, fbo);
    EXPECT_EQ(t.tex, tex);

    // Paint it, then resize: the new picture is transparent black.
    t.bind();
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    t.ensure(16, 8);
    EXPECT_EQ(t.w, 16);
    EXPECT_EQ(t.h, 8);
    std::vector<uint8_t> px = readTarget(t);
    ASSERT_EQ(px.size(), 16u * 8 * 4);
    for (uint8_t v : px) ASSERT_EQ(v, 0);
    t.release();
    EXPECT_EQ(t.fbo, 0u);
    EXPECT_EQ(t.tex, 0u);
    EXPECT_EQ(t.w, 0);
}

TEST(GlTexture, UploadAndReadBackTopRowFirst) {
    ZUL_REQUIRE_GL();
    // 2 x 2: red, green on the top row; blue, white below.
    const uint8_t rgba[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    GLname tex = makeTexture(2, 2, nullptr, false);
    uploadTexture(tex, 2, 2, rgba);
    Program p;
    ASSERT_TRUE(buildProgram(p, kQuadVertexShader,
                             "#version 330 core\nin vec2 vUv;\nin vec2 vTex;\nout vec4 c;\nuniform sampler2D uTex;\n"
                             "void main() { c = texture(uTex, vec2(vUv.x, vUv.y)); }\n",
                             nullptr));
    Target t;
    t.ensure(2, 2);
    t.bind();
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(p.u("uTex"), 0);
    drawQuad();
    // The texture's first row sampled at vUv.y = 0 (the top) lands on the top row of the picture.
    std::vector<uint8_t> px = readTarget(t);
    EXPECT_EQ(std::vector<uint8_t>(px.begin(), px.end()), std::vector<uint8_t>(rgba, rgba + 16));
    deleteTexture(tex);
    EXPECT_EQ(tex, 0u);
    t.release();
    p.release();
}

TEST(GlQuad, OneVertexArrayPerContextAndForgottenWithItsWindow) {
    ZUL_REQUIRE_GL();
    GLFWwindow* editor = test::glWindow();
    Program p;
    ASSERT_TRUE(buildProgram(p, kQuadVertexShader, kSolid, nullptr));
    auto drawIn = [&](GLFWwindow* w, float r) {
        glfwMakeContextCurrent(w);
        Target t;  // framebuffers are not shared between contexts: one per context
        t.ensure(4, 4);
        t.bind();
        glUseProgram(p.id);  // programs are shared
        glUniform4f(p.u("uColor"), r, 0, 1, 1);
        drawQuad();
        std::vector<uint8_t> px = test::pixelAt(2, 2);
        t.release();
        return px;
    };
    const int before = quadContextCount();
    GLFWwindow* output = test::makeSharedWindow();
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(drawIn(output, 1), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(drawIn(editor, 0), (std::vector<uint8_t>{0, 0, 255, 255}));
    EXPECT_EQ(quadContextCount(), before + (before == 0 ? 2 : 1));

    forgetQuadContext(output);
    glfwDestroyWindow(output);
    EXPECT_EQ(quadContextCount(), before == 0 ? 1 : before);
    // A later window (which may get the same handle) draws with a vertex array of its own.
    GLFWwindow* again = test::makeSharedWindow();
    EXPECT_EQ(drawIn(again, 1), (std::vector<uint8_t>{255, 0, 255, 255}));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    forgetQuadContext(again);
    glfwDestroyWindow(again);
    glfwMakeContextCurrent(editor);
    p.release();
}

TEST(GlTexture, LastSharedReferenceDeletesTheTexture) {
    ZUL_REQUIRE_GL();
    using IsTexture = GLboolean(APIENTRYP)(GLuint);
    auto isTexture = reinterpret_cast<IsTexture>(glfwGetProcAddress("glIsTexture"));
    GLname name = makeTexture(1, 1, nullptr, true);
    SharedTexture a = shareTexture(name, 1, 1);
    SharedTexture b = a;
    a.reset();
    EXPECT_TRUE(isTexture(name));
    b.reset();
    EXPECT_FALSE(isTexture(name));
}

// The live counts follow every kind through the program's own helpers: a failed build leaves no
// program behind, a resized target replaces its objects, the last shared reference deletes.
TEST(GlCount, CreationsMinusDeletionsPerKind) {
    ZUL_REQUIRE_GL();
    const GlObjectCounts before = liveGlObjects();
    auto grew = [&before] {
        const GlObjectCounts now = liveGlObjects();
        return std::vector<long>{now.textures - before.textures, now.framebuffers - before.framebuffers,
                                 now.buffers - before.buffers, now.vertexArrays - before.vertexArrays,
                                 now.programs - before.programs};
    };
    Program p;
    std::string log;
    ASSERT_TRUE(buildProgram(p, kQuadVertexShader, kSolid, &log)) << log;
    EXPECT_FALSE(buildProgram(p, kQuadVertexShader, "#version 330 core\nvoid main() { nonsense; }\n", &log));
    ASSERT_TRUE(buildProgram(p, kQuadVertexShader, kSolid, &log)) << log;  // replaces the first
    Target t;
    t.ensure(4, 4);
    t.ensure(8, 8);
    SharedTexture shared = shareTexture(makeTexture(2, 2, nullptr, false), 2, 2);
    GLname buffers[2] = {};
    glGenBuffers(2, buffers);
    EXPECT_EQ(grew(), (std::vector<long>{2, 1, 2, 0, 1}));

    glDeleteBuffers(2, buffers);
    GLname none = 0;
    glDeleteTextures(1, &none);  // deletes nothing
    shared.reset();
    t.release();
    p.release();
    EXPECT_EQ(grew(), (std::vector<long>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace zul
