// ui/mapping_canvas.h: what happens on the mapping canvas's output stage: slice outlines, picking,
// grid and points editing. The mapping window owns the canvas frame and calls in. Main thread.
#pragma once

namespace zul {
struct App;
struct Screen;
}  // namespace zul

namespace zul::ui {

// Draws the outlines and applies the mouse, wheel and key edits of the canvas. Called once per frame
// by the mapping window right after it submitted the invisible "canvas" button that covers
// `app.canvasRect` (so the last item is that button), with the canvas clip rectangle pushed.
void mappingCanvas(App& app, Screen& screen);
// Ends any point, slice, box or rubber-band drag (after undo, redo or a grid resize).
void resetCanvasDrag();

}  // namespace zul::ui
