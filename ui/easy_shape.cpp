// ui/easy_shape.cpp: the Easy panel's Shape tab, and the shape widgets the Pro slice properties
// share: the preset buttons, rounding and outline, and the outline-point tools. Main thread,
// inside a Dear ImGui frame.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "root/app.h"
#include "mapping/canvas_geometry.h"
#include "mapping/outline_points.h"
#include "mapping/shape_ops.h"
#include "mapping/shape_presets.h"
#include "ui/common.h"
#include "ui/easy_panel.h"
#include "ui/easy_tabs.h"

namespace zul::ui {

bool shapeButton(const ShapePreset& preset, bool selected) {
    // Keyed by the preset's name, so each button's "shape" id is unique; two presets with one name
    // would share an id.
    ImGui::PushID(preset.name.c_str());
    const float side = 46 * S;
    const bool clicked = ImGui::InvisibleButton("shape", ImVec2(side, side));
    const bool hovered = ImGui::IsItemHovered();
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const uint32_t back = selected  ? IM_COL32(245, 170, 31, 60)
                          : hovered ? IM_COL32(40, 47, 60, 255)
                                    : IM_COL32(26, 31, 40, 255);
    dl->AddRectFilled(a, b, back, 7 * S);
    if (selected) dl->AddRect(a, b, kGoldU, 7 * S, 1.5f * S);
    const uint32_t ink = selected ? kGoldU : kTealU;
    const float width = 1.6f * S, margin = 10 * S, inner = 26 * S;
    const ImVec2 centre((a.x + b.x) / 2, (a.y + b.y) / 2);
    switch (preset.shapeType) {
        case ShapeCircle: dl->AddCircle(centre, 13 * S, ink, 32, width); break;
        case ShapeRing:
            dl->AddCircle(centre, 13 * S, ink, 32, width);
            // The inner ring radius is 26 / 3.2 = 8.125 units, against the outer 13.
            dl->AddCircle(centre, 26 * S / 3.2f, ink, 32, width);
            break;
        case ShapePolygon: {
            std::vector<ImVec2> pts;
            // preset.poly holds x,y pairs mapped into a 26-unit square inset by 10 units; (0.5,
            // 0.5) lands at 10 + 13 = 23, the centre of the 46-unit button. A trailing odd value
            // is skipped.
            for (size_t i = 0; i + 1 < preset.poly.size(); i += 2)
                pts.emplace_back(a.x + margin + preset.poly[i] * inner, a.y + margin + preset.poly[i + 1] * inner);
            dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), ink, width, ImDrawFlags_Closed);
            break;
        }
        default: dl->AddRect(ImVec2(a.x + 10 * S, a.y + 14 * S), ImVec2(a.x + 36 * S, a.y + 32 * S), ink, 0, width);
    }
    if (hovered) ImGui::SetTooltip("%s", preset.name.c_str());
    ImGui::PopID();
    return clicked;
}

void shapeExtras(Slice& slice) {
    // Rounding is offered only for rectangles and polygons; below 0.001 the label reads off.
    if (slice.shapeType == ShapeRect || slice.shapeType == ShapePolygon) {
        ImGui::SetNextItemWidth(-FLT_MIN);
        const char* format = slice.round > 0.001f ? "Round corners %.2f" : "Round corners: off";
        ImGui::SliderFloat("##round", &slice.round, 0, 1, format);
    }
    // Shown in pixels of a 1080-pixel-high output.
    int pixels = static_cast<int>(std::lround(slice.line * 1080));
    ImGui::SetNextItemWidth(-FLT_MIN);
    // slice.line is a fraction of output height: 0.01 shows as lround(10.8) = 11 px, and dragging
    // to 12 writes 12 / 1080 ≈ 0.0111. It is written back only when the slider moves, so merely
    // showing it never rounds the stored value.
    if (ImGui::SliderInt("##line", &pixels, 0, 60, pixels > 0 ? "Outline only: %d px" : "Outline only: off"))
        slice.line = static_cast<float>(pixels) / 1080;
    tip("Just a line along the edge, to trace the outlines of a building or a set (pixels on a 1080p projector)");
    if (slice.mask) {
        ImGui::Checkbox("Keep only its inside (black out the rest)", &slice.invert);
        tip("Turns the mask around: everything outside it goes black, so the picture stays inside one outline");
    }
}

void pointsControls(App& app, Slice& slice) {
    if (slice.shapeType == ShapeRing) {
        note("A ring bends with its corner points on the stage. To move points around its edge, cut it to Circle "
             "instead.");
        return;
    }
    const bool polygon = slice.shapeType == ShapePolygon;
    // The button is lit only while points mode is on and the shape is already a polygon.
    const bool lit = app.pointsMode && polygon;
    if (iconButton("pts", IconPoints, lit ? "Moving points" : "Move points", lit, Rgba{0.11f, 0.78f, 0.78f, 0.55f},
                   "Move points of the outline one by one, or many at once")) {
        // A second press just leaves points mode; entering it needs makeEditable to succeed, and
        // it clears the old outline-point selection.
        if (app.pointsMode) {
            app.pointsMode = false;
        } else if (makeEditable(slice)) {
            app.pointsMode = true;
            app.selectedOutlinePoints.clear();
        }
    }
    // Non-polygons stop after the toggle, so the count and tools appear only once the slice is a
    // polygon.
    if (!polygon) return;
    ImGui::SameLine();
    ImGui::TextColored(vec4(kMuted), "%d points", static_cast<int>(slice.poly.size() / 2));
    struct Tool {
        const char* id;
        int icon;
        const char* label;
        const char* tooltip;
        bool (*apply)(std::vector<float>&);
    };
    static const Tool kTools[3] = {
        {"ptsmore", IconPlus, "More", "A new point halfway along every edge (up to 64)", outlineMore},
        {"ptsfewer", IconDown, "Fewer", "Keep every other point", outlineFewer},
        {"ptseven", IconRefresh, "Even out", "Space the points evenly around the outline", outlineEven},
    };
    for (int i = 0; i < 3; ++i) {
        if (i > 0) ImGui::SameLine();
        const Tool& tool = kTools[i];
        if (!iconButton(tool.id, tool.icon, tool.label, false, Rgba{0, 0, 0, 0}, tool.tooltip)) continue;
        // After any tool the shape's name becomes "Custom", so the preset it came from no longer
        // shows as chosen. The point selection is cleared because indices may now name other
        // points.
        tool.apply(slice.poly);
        slice.shape = "Custom";
        app.selectedOutlinePoints.clear();
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    // Shares app.softBend with the grid's Soft bend slider in the Fit tab.
    ImGui::SliderFloat("##softdrag", &app.softBend, 0, 1, "Soft drag %.2f");
    tip("Dragging one point also pulls its neighbours along, so curves stay smooth");
    note("Shift-click or Shift-drag picks several points; then drag the white handles to resize them, or the round "
         "knob to turn them.");
}

void easyShapeTab(App& app, Slice& slice) {
    ImGui::Checkbox("Visible", &slice.on);
    ImGui::SameLine();
    // The checkbox edits a copy, so the switch is applied only in the click branch below.
    bool mask = slice.mask;
    const bool maskClicked = ImGui::Checkbox("Mask (black)", &mask);
    spot(app, "ez:mask");
    if (maskClicked) {
        slice.mask = mask;
        // Unmasking a shape that owns no layer (ownLayer below 0) gives it content of its own.
        if (!mask && ownLayer(app.show, slice) < 0) giveOwnContent(app.show, app.engine, slice, -1);
    }
    ImGui::SameLine();
    ImGui::Checkbox("Lock", &slice.locked);

    heading("CUT IT TO");
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    // Buttons per row are floor(available width / (46 * S + spacing)), at least 1; with S = 1, 300
    // px free and 8 px spacing, 300 / 54 = 5.55 gives 5.
    const int perRow = std::max(1, static_cast<int>(std::floor(ImGui::GetContentRegionAvail().x / (46 * S + spacing))));
    int shown = 0;
    for (const ShapePreset& preset : shapePresets()) {
        if (preset.hidden) continue;
        // Hidden presets are skipped before counting, so only visible buttons fill the rows; every
        // button except the first of a row goes on the same line.
        if (shown++ % perRow != 0) ImGui::SameLine();
        const bool chosen = shapeButton(preset, preset.name == slice.shape);
        spot(app, "ezcut:" + preset.name);
        if (!chosen) continue;
        applyShape(slice, preset);
        // Choosing Custom switches to points mode; any other preset turns it off.
        app.pointsMode = preset.name == "Custom";
        app.selectedOutlinePoints.clear();
    }
    if (slice.shapeType == ShapeRing) {
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::SliderFloat("##ezring", &slice.ring, 0.03f, 0.48f, "Ring thickness %.2f");
    }
    shapeExtras(slice);
    heading("POINTS");
    pointsControls(app, slice);
}

}  // namespace zul::ui
