// ui/easy_panel.h: the Easy panel beside the stage, and the shape widgets the Pro slice
// properties share with it. Main thread.
#pragma once

namespace zul {
struct App;
struct Screen;
struct ShapePreset;
struct Slice;
}  // namespace zul

namespace zul::ui {

// The panel for the selected shape; `index` is already clamped to the screen's slices.
void easyPanel(App& app, Screen& screen, int index);
// One square button showing a preset's outline; true when clicked.
bool shapeButton(const ShapePreset& preset, bool selected);
// The outline-point tools (More, Fewer, Even out, Points).
void pointsControls(App& app, Slice& slice);
// Rounding, outline-only and mask inversion.
void shapeExtras(Slice& slice);
// Tint, contrast and saturation.
void shapeColour(Slice& slice);
// The modal "Take a photo".
void cameraPopup(App& app, Screen& screen);

}  // namespace zul::ui
