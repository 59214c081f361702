// ui/draw_tool.cpp: the Draw tool: the user clicks around an object on the stage photo, point by
// point (snapped to the photo's edges unless Alt is held), and the outline becomes a slice or a
// mask. Main thread.
#include <imgui.h>
#include <imgui_internal.h>  // key presses read as the canvas, which owns Enter while hovered

#include <cmath>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "mapping/edge_detect.h"
#include "mapping/shaped_slice.h"
#include "mapping/slice_geometry.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"
#include "ui/show_room.h"

namespace zul::ui {

void finishDrawing(App& app, Screen& screen) {
    // Six floats are three points. With fewer, or without room, nothing is added, but drawing
    // still ends and the points are cleared.
    if (app.drawnPoints.size() >= 6 && roomForShapedSlice(app, screen, app.drawMask))
        addShapedSlice(app, screen, app.drawnPoints, app.drawMask, "Drawn");
    app.drawing = false;
    app.drawnPoints.clear();
}

void drawTool(App& app, Screen& screen) {
    const ImGuiIO& io = ImGui::GetIO();
    const ImGuiID id = ImGui::GetItemID();
    const bool hovered = ImGui::IsItemHovered();
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    const float ox = app.canvasRect[0], oy = app.canvasRect[1], w = app.canvasRect[2], h = app.canvasRect[3];
    const ImVec2 mouse = io.MousePos;
    std::vector<float>& pts = app.drawnPoints;
    // Points are kept as normalized x,y pairs, so n is half the vector's size.
    const int n = static_cast<int>(pts.size() / 2);
    // Maps point i back to screen pixels through the canvas rectangle.
    auto at = [&](int i) { return ImVec2(ox + pts[2 * i] * w, oy + pts[2 * i + 1] * h); };

    if (clicked) {
        // With three or more points, a click within 10*S pixels of the first point closes the
        // shape instead of adding a point.
        if (n >= 3 && std::hypot(mouse.x - at(0).x, mouse.y - at(0).y) <= 10 * S) {
            finishDrawing(app, screen);
            return;
        }
        if (n < kMaxPolyPoints) {
            // The click is normalized to the canvas, so 0..1 spans the photo.
            float x = (mouse.x - ox) / w, y = (mouse.y - oy) / h;
            // Snapping needs an edge image built from this screen's own photo. Holding Alt skips
            // it.
            if (app.snapToEdges && !io.KeyAlt && app.edgeImage.w > 0 && app.edgeImage.path == screen.photo)
                edgeSnap(app.edgeImage, x, y, 5);
            pts.insert(pts.end(), {x, y});
        } else {
            app.say("A shape can have up to " + std::to_string(kMaxPolyPoints) + " points");
        }
    }
    // Keys are ignored while a text field has focus, and they are read as owned by the canvas
    // item's id.
    if (!io.WantTextInput) {
        if ((ImGui::IsKeyPressed(ImGuiKey_Enter, ImGuiInputFlags_None, id) ||
             ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, ImGuiInputFlags_None, id))) {
            finishDrawing(app, screen);
            return;
        }
        if (ImGui::IsKeyPressed(ImGuiKey_Backspace, ImGuiInputFlags_None, id) && pts.size() >= 2)
            pts.resize(pts.size() - 2);
        if (ImGui::IsKeyPressed(ImGuiKey_Escape, ImGuiInputFlags_None, id)) {
            app.drawing = false;
            pts.clear();
            return;
        }
    }

    ImDrawList* dl = ImGui::GetWindowDrawList();
    // The count is read again because a click above may have added a point.
    const int count = static_cast<int>(pts.size() / 2);
    for (int i = 0; i + 1 < count; ++i) dl->AddLine(at(i), at(i + 1), kGoldU, 2 * S);
    // A fainter rubber-band line runs from the last point to the mouse.
    if (hovered && count > 0) dl->AddLine(at(count - 1), mouse, IM_COL32(245, 170, 31, 140), 1.5f * S);
    for (int i = 0; i < count; ++i) {
        // The first point is larger and teal, marking where to click to close the shape.
        const float r = (i == 0 ? 7 : 5) * S;
        dl->AddCircleFilled(at(i), r, i == 0 ? kTealU : kGoldU);
        dl->AddCircle(at(i), r, IM_COL32_WHITE, 0, 1.5f * S);
    }
    hintBox(app, count < 3 ? "Click around the object (Alt: don't snap to edges)"
                           : "Click the first point or Enter to finish.  Backspace: undo");
}

}  // namespace zul::ui
