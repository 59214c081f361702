// ui/common.h: the user-interface foundation: scale, theme and the shared widgets.
#pragma once

namespace zul {
struct App;
namespace ui {

// Every pixel size of the interface is multiplied by S, the editor window's content scale.
extern float S;

// Once at start-up, after the Dear ImGui context exists and before the first frame.
void setupUi(App& app, float scale);
// After setupUi and the settings, and whenever the Christmas look changes.
void applyTheme(App& app);

}  // namespace ui
}  // namespace zul
