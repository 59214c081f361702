// core/window_theme.cpp: see window_theme.h. On X11 the window manager reads the theme variant
// from the window property _GTK_THEME_VARIANT. Kept apart because Xlib's macros clash with our names.
#include "core/window_theme.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

namespace zul {

void requestDarkTitleBar(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    Window handle = glfwGetX11Window(window);
    if (!display || !handle) return;
    Atom variant = XInternAtom(display, "_GTK_THEME_VARIANT", False);
    Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const char dark[] = "dark";
    XChangeProperty(display, handle, variant, utf8, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(dark), 4);
}

}  // namespace zul
