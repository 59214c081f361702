// ui/main_window.h: the whole editor window, drawn once per frame.
#pragma once

namespace zul {
struct App;

// Between the start and the end of a user-interface frame.
void drawUi(App& app);

}  // namespace zul
