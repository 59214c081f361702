// ui/splash.h: the start-up screen drawn over the whole editor window.
#pragma once

#include <string>

namespace zul {
struct App;

// progress 0..1; nothing is drawn when opacity is at most 0.001.
void drawSplash(App& app, float progress, const std::string& label, float opacity);

}  // namespace zul
