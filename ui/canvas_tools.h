// ui/canvas_tools.h: the Trace tool's entry points that the mapping window calls. They arrive
// with the drawing and tracing tools; until then tracing never starts and the panel is empty.
// Main thread.
#pragma once

namespace zul {
struct App;
struct Screen;

namespace ui {

// Starts the Trace tool on the screen's photo; `mask` traces a mask.
void startTrace(App& app, Screen& screen, bool mask);
// The side panel shown while tracing.
void tracePanel(App& app, Screen& screen);
// Makes the photo's edge overlay current; false when there is none to show.
bool ensureEdges(App& app, Screen& screen);

}  // namespace ui
}  // namespace zul
