// tests/support/gl_context.h: a hidden editor-like window with an OpenGL 3.3 core context for
// rendering tests (under Xvfb: Mesa's llvmpipe). One per test process, made on first use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GLFWwindow;

namespace zul::test {

// Makes (once) and makes current the shared hidden window; loads the entry points.
// Returns null when no display or no OpenGL 3.3 is available.
GLFWwindow* glWindow();
// Why the window could not be made (the window library's last error).
const std::string& glFailure();
// A second hidden window whose context shares objects with glWindow()'s, as output windows do.
GLFWwindow* makeSharedWindow();

// Reads one RGBA pixel of the currently bound framebuffer (x, y from the bottom left).
std::vector<uint8_t> pixelAt(int x, int y);

}  // namespace zul::test

// Skips a test when there is no OpenGL context to be had (no display).
#define ZUL_REQUIRE_GL()                                              \
    do {                                                              \
        if (!::zul::test::glWindow()) GTEST_SKIP() << "no OpenGL 3.3 display: " << ::zul::test::glFailure(); \
    } while (0)
