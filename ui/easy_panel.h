// ui/easy_panel.h: the Easy panel beside the stage, and the shape widgets the Pro slice
// properties share with it. Main thread.
#pragma once

#include <string>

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
// The popup's Capture: writes the camera's last frame (cameraFrame, cameraWidth x cameraHeight)
// into the photos folder of `dataDir` and makes it the screen's photo, saying so; a photo that
// cannot be written leaves the screen's photo as it was and says why. True when written.
bool capturePhoto(App& app, Screen& screen, const std::string& dataDir);

}  // namespace zul::ui
