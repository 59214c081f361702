// mapping/output_windows.cpp: one borderless window per switched-on screen, laid over its display
// (or a 1280 x 720 window), with a context sharing objects with the editor's; opened and closed
// to match the screens once a frame, then drawn and swapped. A display unplugged under a window
// sends it to a plain window on the editor's display until it is back. Main thread.
#include <GLFW/glfw3.h>

#include <map>
#include <string>
#include <utility>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/display_news.h"
#include "mapping/outputs.h"

namespace zul {

static constexpr int kNoWindow = -3, kPlainWindow = -1;

static int editorMonitorOf(GLFWwindow* editor, const std::vector<Monitor>& displays);

// The display each open output window covers, by name; for a plain window that stands in for an
// unplugged display, that display's name. No entry: a plain window by choice.
static std::map<const GLFWwindow*, std::string> gWindowDisplays;
static std::string gDisplayNews;  // until taken

std::string takeDisplayNews() { return std::exchange(gDisplayNews, std::string()); }

static std::string displayOf(const Screen& screen) {
    const auto it = gWindowDisplays.find(screen.window);
    return it == gWindowDisplays.end() ? std::string() : it->second;
}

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
    gWindowDisplays.erase(screen.window);
    glfwDestroyWindow(screen.window);
    screen.window = nullptr;
    screen.contextObjects = {};
    screen.openedOn = kNoWindow;
    if (editor) glfwMakeContextCurrent(editor);
}

// `home`: the display a plain window goes to (-1: where the window manager puts it).
static GLFWwindow* openOutputWindow(const Screen& screen, int placement, const std::vector<Monitor>& displays,
                                    GLFWwindow* editor, int home) {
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
    if (placement >= 0) {
        glfwSetWindowPos(window, displays[placement].x, displays[placement].y);
    } else if (home >= 0 && home < static_cast<int>(displays.size())) {
        glfwSetWindowPos(window, displays[home].x + 40, displays[home].y + 40);
    }
    // A handler, not a poll of the key once a frame: a tap shorter than a frame is not missed.
    glfwSetKeyCallback(window, outputWindowKey);
    glfwShowWindow(window);
    return window;
}

void outputWindowKey(GLFWwindow* window, int key, int, int action, int) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

static int displayNamed(const std::vector<Monitor>& displays, const std::string& name) {
    for (int i = 0; i < static_cast<int>(displays.size()); ++i)
        if (displays[i].name == name) return i;
    return -1;
}

// A screen's display is followed by its name, not its place in the list: when another display is
// unplugged the list closes up, and a window must not jump onto a different projector. An
// unplugged display's screen shows in a plain window (the show goes on where the user sees it)
// until a display of that name comes back.
static void followDisplay(Screen& screen, const std::vector<Monitor>& displays, std::string* news) {
    const std::string display = displayOf(screen);
    if (display.empty() || !screen.enabled) return;
    const int count = static_cast<int>(displays.size());
    if (screen.openedOn >= 0 && screen.openedOn < count && displays[screen.openedOn].name == display)
        return;  // still where it was
    const int now = displayNamed(displays, display);
    if (now < 0) {
        if (screen.openedOn >= 0)
            *news = "The display of " + screen.name + " was disconnected: its output is now a window on the editor's display";
        return;
    }
    if (screen.openedOn == kPlainWindow) {
        *news = "The display of " + screen.name + " is back: its output is on it again";
        screen.monitor = now;
    } else if (screen.monitor == screen.openedOn) {  // the list moved under it; a choice of the user's stands
        screen.monitor = now;
    }
}

void Outputs::sync(GLFWwindow* editor) {
    bool firstOpen = openCount() == 0;
    const std::vector<Monitor> displays = monitors();
    for (Screen& screen : screens) {
        if (screen.window && glfwWindowShouldClose(screen.window)) screen.enabled = false;
        followDisplay(screen, displays, &gDisplayNews);
        const std::string display = screen.window ? displayOf(screen) : std::string();
        const bool lost = !display.empty() && displayNamed(displays, display) < 0;
        const int wanted = !screen.enabled ? kNoWindow
                           : !lost && screen.monitor >= 0 && screen.monitor < static_cast<int>(displays.size())
                               ? screen.monitor
                               : kPlainWindow;
        if (screen.window) {
            if (wanted == screen.openedOn) continue;
            destroyOutputWindow(screen, editor);
        }
        screen.openedOn = kNoWindow;
        if (wanted == kNoWindow) continue;
        screen.window = openOutputWindow(screen, wanted, displays, editor, lost ? editorMonitorOf(editor, displays) : -1);
        if (!screen.window) {
            screen.enabled = false;
            continue;
        }
        screen.openedOn = wanted;
        if (wanted >= 0) {
            gWindowDisplays[screen.window] = displays[wanted].name;
        } else if (lost) {
            gWindowDisplays[screen.window] = display;  // waits for it
        }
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

int Outputs::editorMonitor(GLFWwindow* editor) const { return editorMonitorOf(editor, monitors()); }

static int editorMonitorOf(GLFWwindow* editor, const std::vector<Monitor>& displays) {
    int x = 0, y = 0, w = 0, h = 0;
    glfwGetWindowPos(editor, &x, &y);
    glfwGetWindowSize(editor, &w, &h);
    const int cx = x + w / 2, cy = y + h / 2;
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        const Monitor& m = displays[i];
        if (cx >= m.x && cx < m.x + m.w && cy >= m.y && cy < m.y + m.h) return i;
    }
    return -1;
}

}  // namespace zul
