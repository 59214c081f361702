// ui/canvas_tools.h: the mapping canvas's tools that make or frame slices: Draw, Trace (with its
// side panel and the photo's edge overlay) and the Pro input stage. Main thread.
#pragma once

#include <vector>

namespace zul {
struct App;
struct Screen;

namespace ui {

// The Draw or Trace tool on the output canvas, whichever is on. Called right after the canvas
// button was submitted (it reads that item's mouse state).
void canvasTool(App& app, Screen& screen);
// Makes a slice of the drawn outline when it has at least three points, then leaves the Draw tool.
void finishDrawing(App& app, Screen& screen);

// Starts the Trace tool on the screen's photo; `mask` traces a mask. Without a photo it says so
// and stays off.
void startTrace(App& app, Screen& screen, bool mask);
// The side panel shown while tracing.
void tracePanel(App& app, Screen& screen);
// Makes the photo's edge image and its overlay texture current; false when there is no photo or
// it cannot be read.
bool ensureEdges(App& app, Screen& screen);
// The edge image alone (no texture), as the tools need it.
bool ensureEdgeImage(App& app, Screen& screen);
// The Trace tool on the canvas.
void traceTool(App& app, Screen& screen);
// The Draw tool on the canvas.
void drawTool(App& app, Screen& screen);

// The Pro input stage: the picture the selected slice draws from fills the canvas at (x, y) of
// w x h pixels, and the slices' input quads are dragged on it.
void inputCanvas(App& app, Screen& screen, float x, float y, float w, float h);
// Ends any input-stage drag.
void resetInputDrag();

// The one-line (or wrapped, when wrapWidth > 0) hint box in a corner of `area` (x, y, w, h; the
// canvas when null) that hides none of `handles` (screen x, y pairs): a hint must never sit on the
// point the user has to grab.
void hintBox(const App& app, const char* text, float wrapWidth = 0, const std::vector<float>& handles = {},
             const float* area = nullptr);

struct HintSpot {
    float x = 0, y = 0;  // the box's top-left corner
};
// The first corner of top-left, bottom-left, top-right and bottom-right where a box of w x h
// (with its margin) covers none of `handles`; top-left when every corner covers one.
HintSpot hintSpot(const float area[4], float w, float h, const std::vector<float>& handles, float margin);

}  // namespace ui
}  // namespace zul
