// tests/support/gl_context.cpp: see gl_context.h.
#include "tests/support/gl_context.h"

#include <GLFW/glfw3.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/gl.h"
#include "engine/gl_objects.h"

namespace zul::test {

// glfwDefaultWindowHints clears any hints left from an earlier window before asking for a hidden
// 3.3 core, forward-compatible context.
static void hiddenCoreHints() {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
}

// The error callback keeps only the latest GLFW error, as "code: text".
static std::string gLastError;

const std::string& glFailure() { return gLastError; }

GLFWwindow* glWindow() {
    // The lambda runs once; every later call returns the same window, or the same nullptr if setup
    // failed.
    static GLFWwindow* window = [] {
        glfwSetErrorCallback([](int code, const char* text) { gLastError = std::to_string(code) + ": " + text; });
        // Under a loaded Xvfb, opening the display now and then fails at the first try.
        bool up = false;
        for (int attempt = 0; attempt < 10 && !up; ++attempt) {
            // Up to ten glfwInit attempts, 200 ms apart after the first.
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(200));
            up = glfwInit();
        }
        if (!up) return static_cast<GLFWwindow*>(nullptr);
        hiddenCoreHints();
        GLFWwindow* w = glfwCreateWindow(64, 64, "test", nullptr, nullptr);
        if (!w) return w;
        glfwMakeContextCurrent(w);
        if (!loadGL(nullptr)) return static_cast<GLFWwindow*>(nullptr);
        // Set only after the GL loader has succeeded on a current context.
        gGlAlive = true;
        return w;
    }();
    // Makes the context current again on each call, in case another window has taken it since.
    if (window) glfwMakeContextCurrent(window);
    return window;
}

GLFWwindow* makeSharedWindow() {
    GLFWwindow* editor = glWindow();
    if (!editor) return nullptr;
    hiddenCoreHints();
    // The editor window is passed as the share, so GL objects are visible from both contexts.
    return glfwCreateWindow(64, 64, "output", nullptr, editor);
}

std::vector<uint8_t> pixelAt(int x, int y) {
    std::vector<uint8_t> px(4);
    // A pack alignment of 1 reads the four RGBA bytes of the pixel tightly; coordinates follow
    // GL's bottom-left origin.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace zul::test
