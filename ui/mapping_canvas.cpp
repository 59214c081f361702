// ui/mapping_canvas.cpp: the canvas edits arrive with the mapping canvas; until then the canvas
// only shows the output. Main thread.
#include "ui/mapping_canvas.h"

namespace zul::ui {

void mappingCanvas(App&, Screen&) {}
void resetCanvasDrag() {}

}  // namespace zul::ui
