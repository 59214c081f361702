// mapping/outputs.cpp: screens and the displays they go to. Windows are in output_windows.cpp,
// drawing in output_draw.cpp.
#include "mapping/outputs.h"

#include <GLFW/glfw3.h>

#include "engine/engine.h"

namespace zul {

// Builds one Monitor per display the window library reports, in its order. A display whose video
// mode cannot be read keeps the 1920 x 1080 default size. The size is added to the name, so a
// display with no name reads as "Display (1920x1080)".
static std::vector<Monitor> windowLibraryMonitors() {
    std::vector<Monitor> list;
    int count = 0;
    GLFWmonitor** all = glfwGetMonitors(&count);
    GLFWmonitor* primary = glfwGetPrimaryMonitor();
    for (int i = 0; i < count; ++i) {
        Monitor m;
        glfwGetMonitorPos(all[i], &m.x, &m.y);
        if (const GLFWvidmode* mode = glfwGetVideoMode(all[i])) {
            m.w = mode->width;
            m.h = mode->height;
        }
        const char* name = glfwGetMonitorName(all[i]);
        m.name = std::string(name && *name ? name : "Display") + " (" + std::to_string(m.w) + "x" +
                 std::to_string(m.h) + ")";
        m.primary = all[i] == primary;
        list.push_back(m);
    }
    return list;
}

MonitorLister gMonitorLister = windowLibraryMonitors;

std::vector<Monitor> Outputs::monitors() { return gMonitorLister(); }

// The number in the name is the count of screens plus one, so after a removal a new name can
// repeat an old one. Displays are compared by index here, not by name: with the primary at 0 and a
// screen already on 1, a new screen gets 2. If every non-primary display is taken, the screen
// keeps its default monitor.
Screen& Outputs::addScreen() {
    Screen screen;
    screen.name = "Screen " + std::to_string(screens.size() + 1);
    std::vector<Monitor> displays = monitors();
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        if (displays[i].primary) continue;
        bool taken = false;
        for (const Screen& other : screens) taken = taken || other.monitor == i;
        if (!taken) {
            screen.monitor = i;
            break;
        }
    }
    screens.push_back(std::move(screen));
    return screens.back();
}

void Outputs::replaceScreens(std::vector<Screen> next) {
    // The old windows have to go before the old screens are replaced, because the Screen objects
    // that hold them are gone after the move.
    closeAll();
    for (Screen& old : screens) deleteTexture(old.photoTexture);
    screens = std::move(next);
    if (screens.empty()) addScreen();
}

// The screen's display mode comes first, then the window's framebuffer, then 16:9. For example, a
// 1920 x 1080 display gives about 1.78.
float Outputs::aspect(const Screen& screen) const {
    std::vector<Monitor> displays = monitors();
    if (screen.monitor >= 0 && screen.monitor < static_cast<int>(displays.size())) {
        const Monitor& m = displays[screen.monitor];
        if (m.h > 0) return static_cast<float>(m.w) / m.h;
    }
    if (screen.window) {
        int w = 0, h = 0;
        glfwGetFramebufferSize(screen.window, &w, &h);
        if (w > 0 && h > 0) return static_cast<float>(w) / h;
    }
    return 16.0f / 9.0f;
}

}  // namespace zul
