// ui/christmas.h: the Christmas look's decorations: falling snow and a Santa hat on the mark.
#pragma once

struct ImDrawList;
struct ImVec2;

namespace zul::ui {

// `count` flakes drifting down over the rectangle, at the given opacity; animated by the UI time.
void snow(ImDrawList* dl, const ImVec2& topLeft, const ImVec2& bottomRight, int count, float alpha);
// A hat on the mark whose top-left corner is `markTopLeft` and side `size` pixels.
void santaHat(ImDrawList* dl, const ImVec2& markTopLeft, float size, float alpha);

}  // namespace zul::ui
