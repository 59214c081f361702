// ui/easy_panel.cpp: the Easy panel arrives with Easy mode; until then these draw nothing.
// Main thread.
#include "ui/easy_panel.h"

namespace zul::ui {

void easyPanel(App&, Screen&, int) {}
bool shapeButton(const ShapePreset&, bool) { return false; }
void pointsControls(App&, Slice&) {}
void shapeExtras(Slice&) {}
void shapeColour(Slice&) {}
void cameraPopup(App&, Screen&) {}

}  // namespace zul::ui
