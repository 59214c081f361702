// ui/input_stage.cpp: the Pro input stage: the picture a slice draws from fills the canvas and
// the four corners of each slice's input quad are dragged, snapped, scaled and turned on it.
// Main thread.
#include <imgui.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "root/app.h"
#include "mapping/canvas_geometry.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"

namespace zul::ui {

namespace {

// The drag in progress, for the program's life. Quad values are source coordinates (0..1).
int corner = -1;    // the input corner being dragged, -1 none
bool whole = false;  // the whole quad is dragged
std::array<float, 8> start{};  // the quad when the drag began
Point2 moved;                  // the accumulated drag offset
bool snapShow = false;         // the snap ring at snapAt (screen pixels)
Point2 snapAt;

// The layer whose own picture the slice shows this frame, or -1 for the composition.
int shownLayer(const Slice& slice, const Sources& src) {
    const int l = slice.source;
    return l >= 0 && l < static_cast<int>(src.layerTex.size()) && src.layerTex[l] ? l : -1;
}

// The snap target of a corner at p: the nearest input corner of `others` inside the ellipse of
// radii (rx, ry), else the picture's edges. `snapped` says whether anything pulled.
Point2 snapCorner(const std::vector<const Slice*>& others, Point2 p, float rx, float ry, bool* snapped) {
    float best = 1;
    Point2 out = p;
    *snapped = false;
    for (const Slice* s : others)
        for (int k = 0; k < 4; ++k) {
            const float dx = (s->inputQuad[2 * k] - p.x) / rx, dy = (s->inputQuad[2 * k + 1] - p.y) / ry;
            const float d = dx * dx + dy * dy;
            if (d <= best) {
                best = d;
                out = {s->inputQuad[2 * k], s->inputQuad[2 * k + 1]};
                *snapped = true;
            }
        }
    if (*snapped) return out;
    if (std::fabs(p.x - 1) < rx) out.x = 1, *snapped = true;
    else if (std::fabs(p.x) < rx) out.x = 0, *snapped = true;
    if (std::fabs(p.y - 1) < ry) out.y = 1, *snapped = true;
    else if (std::fabs(p.y) < ry) out.y = 0, *snapped = true;
    return out;
}

std::vector<float> quadPixels(const Slice& s, float x, float y, float w, float h) {
    std::vector<float> q(8);
    for (int k = 0; k < 4; ++k) {
        q[2 * k] = x + s.inputQuad[2 * k] * w;
        q[2 * k + 1] = y + s.inputQuad[2 * k + 1] * h;
    }
    return q;
}

void drawLabel(ImDrawList* dl, const std::string& name, const std::vector<float>& q, bool selected) {
    const ImVec2 c((q[0] + q[2] + q[4] + q[6]) / 4, (q[1] + q[3] + q[5] + q[7]) / 4);
    const ImVec2 t = ImGui::CalcTextSize(name.c_str());
    const ImVec2 pad(6 * S, 3 * S);
    dl->AddRectFilled(ImVec2(c.x - t.x / 2 - pad.x, c.y - t.y / 2 - pad.y), ImVec2(c.x + t.x / 2 + pad.x, c.y + t.y / 2 + pad.y),
                      IM_COL32(10, 12, 18, selected ? 220 : 150), 5 * S);
    dl->AddText(ImVec2(c.x - t.x / 2, c.y - t.y / 2), selected ? IM_COL32_WHITE : IM_COL32(220, 224, 230, 190), name.c_str());
}

// Scales the quad about m (source coordinates) or turns it about its mean by `degrees`, clockwise
// on a canvas of w x h pixels.
void wheelQuad(std::array<float, 8>& q, Point2 m, float wheel, bool turn, bool fine, float w, float h) {
    if (!turn) {
        const float f = std::pow(fine ? 1.01f : 1.06f, wheel);
        for (int k = 0; k < 4; ++k) {
            q[2 * k] = m.x + (q[2 * k] - m.x) * f;
            q[2 * k + 1] = m.y + (q[2 * k + 1] - m.y) * f;
        }
        return;
    }
    const float a = (fine ? 0.5f : 3.0f) * wheel * 3.14159265f / 180;
    const float cx = (q[0] + q[2] + q[4] + q[6]) / 4 * w, cy = (q[1] + q[3] + q[5] + q[7]) / 4 * h;
    for (int k = 0; k < 4; ++k) {
        const float dx = q[2 * k] * w - cx, dy = q[2 * k + 1] * h - cy;
        q[2 * k] = (cx + dx * std::cos(a) - dy * std::sin(a)) / w;
        q[2 * k + 1] = (cy + dx * std::sin(a) + dy * std::cos(a)) / h;
    }
}

}  // namespace

void resetInputDrag() {
    corner = -1;
    whole = false;
    snapShow = false;
}

void inputCanvas(App& app, Screen& screen, float x, float y, float w, float h) {
    if (screen.slices.empty() || w <= 0 || h <= 0) return;
    app.editSlice = std::clamp(app.editSlice, 0, static_cast<int>(screen.slices.size()) - 1);
    const ImGuiIO& io = ImGui::GetIO();
    const bool hovered = ImGui::IsItemHovered(), active = ImGui::IsItemActive();
    const bool clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const Sources src = app.engine.sources();
    const Point2 mouse{io.MousePos.x, io.MousePos.y};
    const Point2 mouseUnit{(mouse.x - x) / w, (mouse.y - y) / h};

    // The picture: the selected slice's own layer when it shows one rendered this frame, else the
    // composition. Render targets keep their bottom row first.
    const int layer = shownLayer(screen.slices[app.editSlice], src);
    const GLname picture = layer >= 0 ? src.layerTex[layer] : app.engine.output ? app.engine.output->tex : 0;
    if (picture)
        dl->AddImage(static_cast<ImTextureID>(picture), ImVec2(x, y), ImVec2(x + w, y + h), ImVec2(0, 1), ImVec2(1, 0));

    // The quads that share the picture, the selected one last so that it is drawn on top.
    std::vector<int> shown;
    for (int i = 0; i < static_cast<int>(screen.slices.size()); ++i)
        if (!screen.slices[i].mask && shownLayer(screen.slices[i], src) == layer && i != app.editSlice) shown.push_back(i);
    Slice* sel = &screen.slices[app.editSlice];
    const bool hasQuad = !sel->mask;

    if (clicked) {
        corner = -1;
        whole = false;
        if (hasQuad) {
            const std::vector<float> q = quadPixels(*sel, x, y, w, h);
            for (int k = 0; k < 4; ++k)
                if (std::hypot(q[2 * k] - mouse.x, q[2 * k + 1] - mouse.y) <= 11 * S) corner = k;
            if (corner >= 0 && sel->locked) {
                corner = -1;
                app.say(sel->name + " is locked");
            }
        }
        if (corner < 0) {
            int pick = -1;
            if (hasQuad && insidePoly(quadPixels(*sel, x, y, w, h), mouse.x, mouse.y)) pick = app.editSlice;
            for (auto it = shown.rbegin(); pick < 0 && it != shown.rend(); ++it)
                if (insidePoly(quadPixels(screen.slices[*it], x, y, w, h), mouse.x, mouse.y)) pick = *it;
            if (pick >= 0) {
                app.editSlice = pick;
                sel = &screen.slices[pick];
                whole = !sel->locked;
                app.selectedPoints.clear();
            }
        }
        start = sel->inputQuad;
        moved = {0, 0};
    }

    // The other slices showing the same picture as the (possibly newly) selected one.
    std::vector<const Slice*> others;
    const int selLayer = shownLayer(*sel, src);
    for (int i = 0; i < static_cast<int>(screen.slices.size()); ++i)
        if (i != app.editSlice && !screen.slices[i].mask && shownLayer(screen.slices[i], src) == selLayer)
            others.push_back(&screen.slices[i]);

    const bool moving = io.MouseDelta.x != 0 || io.MouseDelta.y != 0;
    if (active && (corner >= 0 || whole) && moving && !sel->locked) {
        const float f = io.KeyCtrl ? 0.2f : 1.0f;
        moved.x += io.MouseDelta.x * f / w;
        moved.y += io.MouseDelta.y * f / h;
        const bool snapping = app.snap && !io.KeyAlt;
        const float rx = 8 * S / w, ry = 8 * S / h;
        std::array<float, 8>& q = sel->inputQuad;
        snapShow = false;
        if (corner >= 0) {
            Point2 p{start[2 * corner] + moved.x, start[2 * corner + 1] + moved.y};
            bool snapped = false;
            if (snapping) p = snapCorner(others, p, rx, ry, &snapped);
            q[2 * corner] = p.x;
            q[2 * corner + 1] = p.y;
            if (snapped) snapShow = true, snapAt = {x + p.x * w, y + p.y * h};
        } else {
            Point2 pull{0, 0};
            float best = -1;
            if (snapping)
                for (int k = 0; k < 4; ++k) {
                    const Point2 p{start[2 * k] + moved.x, start[2 * k + 1] + moved.y};
                    bool snapped = false;
                    const Point2 t = snapCorner(others, p, rx, ry, &snapped);
                    const float d = std::hypot((t.x - p.x) * w, (t.y - p.y) * h);
                    if (snapped && (best < 0 || d < best)) {
                        best = d;
                        pull = {t.x - p.x, t.y - p.y};
                        snapAt = {x + t.x * w, y + t.y * h};
                    }
                }
            snapShow = best >= 0;
            for (int k = 0; k < 4; ++k) {
                q[2 * k] = start[2 * k] + moved.x + pull.x;
                q[2 * k + 1] = start[2 * k + 1] + moved.y + pull.y;
            }
        }
    }
    if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) resetInputDrag();

    if (hovered && io.MouseWheel != 0 && hasQuad && !sel->locked &&
        insidePoly(quadPixels(*sel, x, y, w, h), mouse.x, mouse.y))
        wheelQuad(sel->inputQuad, mouseUnit, io.MouseWheel, io.KeyShift, io.KeyCtrl, w, h);

    // Drawing.
    for (int i : shown) {
        if (shownLayer(screen.slices[i], src) != selLayer) continue;
        const std::vector<float> q = quadPixels(screen.slices[i], x, y, w, h);
        dl->AddPolyline(reinterpret_cast<const ImVec2*>(q.data()), 4, IM_COL32(245, 170, 31, 120), 1.3f * S, ImDrawFlags_Closed);
        drawLabel(dl, screen.slices[i].name, q, false);
    }
    if (hasQuad) {
        const std::vector<float> q = quadPixels(*sel, x, y, w, h);
        const ImVec2* p = reinterpret_cast<const ImVec2*>(q.data());
        dl->AddConvexPolyFilled(p, 4, IM_COL32(28, 198, 198, 28));
        dl->AddPolyline(p, 4, kTealU, 2.2f * S, ImDrawFlags_Closed);
        drawLabel(dl, sel->name, q, true);
        dl->AddLine(p[0], p[1], kGoldU, 3.2f * S);
        for (int k = 0; k < 4; ++k) {
            dl->AddCircleFilled(p[k], 7 * S, k == corner ? kTealU : IM_COL32(10, 12, 18, 230));
            dl->AddCircle(p[k], 7 * S, IM_COL32_WHITE, 0, 1.6f * S);
        }
    }
    if (snapShow) dl->AddCircle(ImVec2(snapAt.x, snapAt.y), 11 * S, IM_COL32(255, 92, 210, 255), 0, 2 * S);
    // The hint goes to a corner where no quad corner sits: the picture's corners are where quads
    // are most often pinned.
    std::vector<float> handles;
    for (int i : shown) {
        if (shownLayer(screen.slices[i], src) != selLayer) continue;
        const std::vector<float> q = quadPixels(screen.slices[i], x, y, w, h);
        handles.insert(handles.end(), q.begin(), q.end());
    }
    const float area[4] = {x, y, w, h};
    const float wrap = std::max(w - 40 * S, 120.0f);
    hintBox(app,
            sel->mask ? "A mask shows no picture: pick a slice that does"
                      : "INPUT  Drag the corners to choose what this slice shows. Drag inside to move it. Wheel: size, "
                        "Shift+wheel: turn, Alt: no snapping",
            wrap, handles, area);
}

}  // namespace zul::ui
