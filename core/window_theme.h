// core/window_theme.h: cosmetic requests to the window manager.
#pragma once

struct GLFWwindow;

namespace zul {

// Asks for a dark title bar; ignored where the window manager or platform has no such request.
void requestDarkTitleBar(GLFWwindow* window);

}  // namespace zul
