// ui/canvas_tools.cpp: placeholders until the drawing and tracing tools land: tracing never
// starts, so the panel and the edge overlay are never asked for. Main thread.
#include "ui/canvas_tools.h"

namespace zul::ui {

void startTrace(App&, Screen&, bool) {}
void tracePanel(App&, Screen&) {}
bool ensureEdges(App&, Screen&) { return false; }

}  // namespace zul::ui
