// ui/mapping_window.h: the parts of the mapping window drawn by files of their own (the Displays
// popup, the Pro slice properties) and the tool switches they share. Main thread, inside the
// mapping window's frame.
#pragma once

#include <vector>

namespace zul {
struct App;
struct Monitor;
struct Screen;

namespace ui {

// The popup "displays" (opened by the header's Displays button). True when it added screens, so
// the window ends for this frame.
bool displaysPopup(App& app, const std::vector<Monitor>& displays);
// The Pro side panel: properties of the selected slice and of the screen.
void sliceProperties(App& app, Screen& screen);

// The Draw and Draw-mask buttons: start drawing that kind, stop when it is already drawn, or
// switch kinds; every other tool stops.
void toggleDraw(App& app, bool mask);
// The Input button: `lit` is whether the input stage showed before the click.
void toggleInputStage(App& app, bool lit);
// True while the canvas shows the input stage: Pro mode, the Input button on, no other tool.
bool inputStageShown(const App& app);

}  // namespace ui
}  // namespace zul
