// ui/easy_tabs.h: the four tabs of the Easy panel, each drawn by its own file for the panel
// (ui/easy_panel.cpp). Main thread, inside the panel's child region.
#pragma once

namespace zul {
struct App;
struct Clip;
struct Screen;
struct Slice;
}  // namespace zul

namespace zul::ui {

// The shape's content clip as the panel found it at the start of the tab: null when the shape
// owns no layer with clips; then layer and column are -1.
struct ShapeClip {
    Clip* clip = nullptr;
    int layer = -1, column = -1;
};
ShapeClip shapeClip(App& app, const Slice& slice);
// The MIDI-learn prefix of a clip's parameters: "L/<layer>/C/<column>/".
void setClipContext(const ShapeClip& sc);

void easyContentTab(App& app, Slice& slice);  // ui/easy_content.cpp
void easyLookTab(App& app, Slice& slice);     // ui/easy_look.cpp
void easyShapeTab(App& app, Slice& slice);    // ui/easy_shape.cpp
void easyFitTab(App& app, Screen& screen, Slice& slice);  // ui/easy_fit.cpp

}  // namespace zul::ui
