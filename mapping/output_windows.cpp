// mapping/output_windows.cpp: one borderless window per switched-on screen, laid over its display
// (or a 1280 x 720 window), with a context sharing objects with the editor's; opened and closed
// to match the screens once a frame, then drawn and swapped. Main thread.
#include <GLFW/glfw3.h>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/outputs.h"

namespace zul {

static constexpr int kNoWindow = -3, kPlainWindow = -1;

// Deletes the window's own vertex arrays and its buffers (buffers are shared objects and would
// outlive the context), then the window. The editor's context is current afterwards.
static void destroyOutputWindow(Screen& screen, GLFWwindow* editor) {
    if (!screen.window) return;
    glfwMakeContextCurrent(screen.window);
    auto& o = screen.contextObjects;
    if (o[0]) glDeleteVertexArrays(1, &o[0]);
    if (o[2]) glDeleteVertexArrays(1, &o[2]);
    if (o[1]) glDeleteBuffers(1, &o[1]);
    if (o[3]) glDeleteBuffers(1, &o[3]);
    forgetQuadContext(screen.window);
    glfwDestroyWindow(screen.window);
    screen.window = nullptr;
    screen.contextObjects = {};
    screen.openedOn = kNoWindow;
    if (editor) glfwMakeContextCurrent(editor);
}

static GLFWwindow* openOutputWindow(const Screen& screen, int placement, const std::vector<Monitor>& displays,
                                    GLFWwindow* editor) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    glfwWindowHint(GLFW_ALPHA_BITS, 8);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);  // shown once placed
    int w = 1280, h = 720;
    if (placement >= 0) {
        glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
        glfwWindowHint(GLFW_AUTO_ICONIFY, GLFW_FALSE);
        glfwWindowHint(GLFW_FOCUS_ON_SHOW, GLFW_FALSE);
        w = displays[placement].w;
        h = displays[placement].h;
    }
    const std::string title = "Mervok Visual Engine - " + screen.name;
    GLFWwindow* window = glfwCreateWindow(w, h, title.c_str(), nullptr, editor);
    if (!window) return nullptr;
    if (placement >= 0) glfwSetWindowPos(window, displays[placement].x, displays[placement].y);
    // A handler, not a poll of the key once a frame: a tap shorter than a frame is not missed.
    glfwSetKeyCallback(window, outputWindowKey);
    glfwShowWindow(window);
    return window;
}

void outputWindowKey(GLFWwindow* window, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

void Outputs::sync(GLFWwindow* editor) {
    bool firstOpen = openCount() == 0;
    const std::vector<Monitor> displays = monitors();
    for (Screen& screen : screens) {
        if (screen.window && glfwWindowShouldClose(screen.window)) screen.enabled = false;
        const int wanted = !screen.enabled ? kNoWindow
                           : screen.monitor >= 0 && screen.monitor < static_cast<int>(displays.size()) ? screen.monitor
                                                                                                      : kPlainWindow;
        if (screen.window) {
            if (wanted == screen.openedOn) continue;
            destroyOutputWindow(screen, editor);
        }
        screen.openedOn = kNoWindow;
        if (wanted == kNoWindow) continue;
        screen.window = openOutputWindow(screen, wanted, displays, editor);
        if (!screen.window) {
            screen.enabled = false;
            continue;
        }
        screen.openedOn = wanted;
        glfwMakeContextCurrent(screen.window);
        // Only the first output waits for vertical sync, so several outputs do not divide the rate.
        glfwSwapInterval(firstOpen ? 1 : 0);
        firstOpen = false;
        glfwMakeContextCurrent(editor);
    }
}

void Outputs::present(GLFWwindow* editor, const Sources& sources, int editScreen, int editSlice,
                      const std::set<int>& selectedPoints) {
    for (int i = 0; i < static_cast<int>(screens.size()); ++i) {
        Screen& screen = screens[i];
        if (!screen.window) continue;
        glfwMakeContextCurrent(screen.window);
        int w = 0, h = 0;
        glfwGetFramebufferSize(screen.window, &w, &h);
        if (w > 0 && h > 0) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            draw(screen, w, h, sources, editSlice, selectedPoints, i == editScreen && screen.gridOnOutput,
                 screen.contextObjects);
            glfwSwapBuffers(screen.window);
        }
    }
    glfwMakeContextCurrent(editor);
}

void Outputs::closeAll() {
    GLFWwindow* current = glfwGetCurrentContext();
    for (Screen& screen : screens) {
        if (screen.window && screen.window == current) current = nullptr;  // its window goes now
        destroyOutputWindow(screen, nullptr);
        screen.openedOn = kNoWindow;
        screen.contextObjects = {};
    }
    // The context current before, unless its window was one of those destroyed: then none.
    if (current != glfwGetCurrentContext()) glfwMakeContextCurrent(current);
}

int Outputs::openCount() const {
    int n = 0;
    for (const Screen& s : screens) n += s.window != nullptr;
    return n;
}

int Outputs::editorMonitor(GLFWwindow* editor) const {
    int x = 0, y = 0, w = 0, h = 0;
    glfwGetWindowPos(editor, &x, &y);
    glfwGetWindowSize(editor, &w, &h);
    const int cx = x + w / 2, cy = y + h / 2;
    const std::vector<Monitor> displays = monitors();
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        const Monitor& m = displays[i];
        if (cx >= m.x && cx < m.x + m.w && cy >= m.y && cy < m.y + m.h) return i;
    }
    return -1;
}

}  // namespace zul
