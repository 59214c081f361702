// ui/mapping_canvas.cpp: what happens on the output stage of the mapping canvas: slice outlines and
// picking, grid editing (points, the selection box, slice drags, wheel, keys) and points mode (a
// polygon's outline points). The Draw, Trace and Input tools are not here. Main thread.
#include "ui/mapping_canvas.h"

#include <imgui.h>
#include <imgui_internal.h>  // key ownership: the canvas's keys never reach the keyboard navigation

#include <algorithm>
#include <cmath>

#include "root/app.h"
#include "mapping/canvas_geometry.h"
#include "mapping/warp_grid.h"
#include "ui/box_edit.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"
#include "ui/mapping_window.h"

namespace zul::ui {

namespace {

// The canvas's drag state, for the program's life. Normalised values are output coordinates.
int drag = -1;                  // grid key or outline index being dragged, -1 none
Point2 freePt;                  // unsnapped position of the dragged point, or the slice drag's offset
bool sliceDrag = false;         // the whole selected slice follows the mouse
std::vector<float> sliceStart;  // its grid points when the slice drag began
bool boxing = false;            // a rubber band runs from boxA (screen pixels)
Point2 boxA;
bool snapShow = false;  // the snap ring at snapAt (screen pixels)
Point2 snapAt;
Box box;

constexpr int kMaxOutline = 64;  // outline points the slice shader takes
const char* const kLockedHint = " is locked. Untick Lock to move it.";

// What the canvas sees this frame: its rectangle, the mouse and keys, read once after the
// mapping window submitted the "canvas" button.
struct CanvasInput {
    Point2 origin, size;  // screen pixels
    Point2 mouse, delta;
    ImGuiID id = 0;
    bool hovered = false, active = false;
    bool clicked = false, rightClicked = false;  // on the canvas this frame
    bool down = false, released = false;         // the left button, anywhere
    bool moved = false;
    bool shift = false, ctrl = false, alt = false;
    bool keys = false;  // no text field has the keyboard
    float fine = 1;     // factor of the mouse movement of point and slice drags
    float wheel = 0;
    ImDrawList* dl = nullptr;
};

CanvasInput readInput(const App& app) {
    const ImGuiIO& io = ImGui::GetIO();
    CanvasInput in;
    in.origin = {app.canvasRect[0], app.canvasRect[1]};
    in.size = {app.canvasRect[2], app.canvasRect[3]};
    in.mouse = {io.MousePos.x, io.MousePos.y};
    in.delta = {io.MouseDelta.x, io.MouseDelta.y};
    in.id = ImGui::GetItemID();
    in.hovered = ImGui::IsItemHovered();
    in.active = ImGui::IsItemActive();
    in.clicked = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    in.rightClicked = ImGui::IsItemClicked(ImGuiMouseButton_Right);
    in.down = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    in.released = ImGui::IsMouseReleased(ImGuiMouseButton_Left);
    in.moved = ImGui::IsMousePosValid() && (io.MouseDelta.x != 0 || io.MouseDelta.y != 0);
    in.shift = io.KeyShift;
    in.ctrl = io.KeyCtrl;
    in.alt = io.KeyAlt;
    in.keys = !io.WantTextInput;
    in.fine = io.KeyCtrl ? 0.2f : 1.0f;
    in.wheel = io.MouseWheel;
    in.dl = ImGui::GetWindowDrawList();
    return in;
}

Point2 toScreen(const CanvasInput& in, Point2 p) { return {in.origin.x + p.x * in.size.x, in.origin.y + p.y * in.size.y}; }
Point2 toOutput(const CanvasInput& in, Point2 p) {
    return {(p.x - in.origin.x) / in.size.x, (p.y - in.origin.y) / in.size.y};
}
// Normalised x, y pairs as screen pixels.
std::vector<float> pairsToScreen(const CanvasInput& in, const std::vector<float>& pts) {
    std::vector<float> out(pts.size());
    for (size_t i = 0; i + 1 < pts.size(); i += 2) {
        out[i] = in.origin.x + pts[i] * in.size.x;
        out[i + 1] = in.origin.y + pts[i + 1] * in.size.y;
    }
    return out;
}
// The drag's mouse movement, fine with Ctrl, in normalised units.
void followMouse(const CanvasInput& in) {
    freePt.x += in.delta.x * in.fine / in.size.x;
    freePt.y += in.delta.y * in.fine / in.size.y;
}

bool validKey(const Grid& grid, int key) {
    return key >= 0 && key % 2 == 0 && key + 1 < static_cast<int>(grid.points.size());
}

// The first x, y pair (in order) within `radius` of the mouse, or -1.
int firstWithin(const std::vector<float>& pts, Point2 mouse, float radius) {
    for (size_t i = 0; i + 1 < pts.size(); i += 2)
        if (std::hypot(pts[i] - mouse.x, pts[i + 1] - mouse.y) <= radius) return static_cast<int>(i / 2);
    return -1;
}

void sayLocked(App& app, const Slice& slice) { app.say(slice.name + kLockedHint); }

void drawOutline(ImDrawList* dl, const std::vector<float>& pts, uint32_t colour, float thickness) {
    if (pts.size() < 4) return;
    dl->AddPolyline(reinterpret_cast<const ImVec2*>(pts.data()), static_cast<int>(pts.size() / 2), colour, thickness,
                    ImDrawFlags_Closed);
}

// Every slice's outline in screen pixels, drawn unless a tool hides them.
std::vector<std::vector<float>> outlines(App& app, Screen& screen, const CanvasInput& in) {
    const float aspect = app.outputs.aspect(screen);
    std::vector<std::vector<float>> all(screen.slices.size());
    for (size_t i = 0; i < screen.slices.size(); ++i) {
        const Slice& slice = screen.slices[i];
        all[i] = pairsToScreen(in, sliceOutline(slice, aspect));
        if (static_cast<int>(i) == app.editSlice) {
            if (!app.tracing)
                drawOutline(in.dl, all[i], slice.mask ? IM_COL32(244, 63, 94, 230) : kTealU, 2 * S);
        } else if (!app.drawing && !app.tracing) {
            drawOutline(in.dl, all[i], slice.mask ? IM_COL32(244, 63, 94, 90) : IM_COL32(28, 198, 198, 80), 1.2f * S);
        }
    }
    return all;
}

// The rubber band from boxA to the mouse; on release the pixel points inside it (edges included)
// join the selection. `points` are screen x, y pairs; `key` turns a pair index into its selection value.
void rubberBand(const CanvasInput& in, const std::vector<float>& points, std::set<int>& selection, int keyStep) {
    if (!boxing) return;
    const float x0 = std::min(boxA.x, in.mouse.x), x1 = std::max(boxA.x, in.mouse.x);
    const float y0 = std::min(boxA.y, in.mouse.y), y1 = std::max(boxA.y, in.mouse.y);
    in.dl->AddRect(ImVec2(x0, y0), ImVec2(x1, y1), kTealU, 0, 1);
    if (!in.released) return;
    for (size_t i = 0; i + 1 < points.size(); i += 2)
        if (points[i] >= x0 && points[i] <= x1 && points[i + 1] >= y0 && points[i + 1] <= y1)
            selection.insert(static_cast<int>(i / 2) * keyStep);
    boxing = false;
}

// A point drag's target: where the mouse put it, pulled onto another slice or the screen edge
// unless snapping is off or Alt is held; the snap ring follows.
Point2 snappedTarget(App& app, const Screen& screen, const CanvasInput& in) {
    Point2 target = freePt;
    bool snapped = false;
    if (app.snap && !in.alt)
        target = snapPoint(screen, app.editSlice, freePt, 8 * S / in.size.x, 8 * S / in.size.y, &snapped);
    snapShow = snapped;
    if (snapped) snapAt = toScreen(in, target);
    return target;
}

// --- Grid mode

void gridClick(App& app, Screen& screen, const CanvasInput& in, const std::vector<std::vector<float>>& all) {
    Slice& slice = screen.slices[app.editSlice];
    std::set<int>& sel = app.selectedPoints;
    const int near = nearestPoint(pairsToScreen(in, slice.grid.points), in.mouse.x, in.mouse.y, 12 * S);
    if (near >= 0) {
        const int key = 2 * near;
        if (in.shift) {
            if (!sel.erase(key)) sel.insert(key);
        } else if (!(sel.count(key) && sel.size() >= 2)) {
            sel = {key};  // a plain click on a picked point keeps the group, which then moves together
        }
        drag = key;
        freePt = {slice.grid.points[key], slice.grid.points[key + 1]};
        if (slice.locked) {
            sayLocked(app, slice);
            drag = -1;
        }
        return;
    }
    if (in.shift) {
        boxing = true;
        boxA = in.mouse;
        return;
    }
    sel.clear();
    drag = -1;
    const int hit = pickSlice(all, app.editSlice, in.mouse.x, in.mouse.y);
    if (hit < 0) return;
    if (hit != app.editSlice) {
        app.editSlice = hit;
        app.selectedOutlinePoints.clear();
    }
    const Slice& picked = screen.slices[hit];
    sliceDrag = !picked.locked;
    sliceStart = picked.grid.points;
    freePt = {0, 0};
    if (picked.locked) app.say(picked.name + " is locked");
}

void gridKeys(App& app, Screen& screen, const CanvasInput& in, Slice& slice) {
    std::set<int>& sel = app.selectedPoints;
    if (in.ctrl && ImGui::IsKeyPressed(ImGuiKey_A, ImGuiInputFlags_None, in.id))
        for (int k = 0; k + 1 < static_cast<int>(slice.grid.points.size()); k += 2) sel.insert(k);
    if (!sel.empty() && !slice.locked) {
        static const struct {
            ImGuiKey key;
            int dx, dy;
        } kArrows[] = {{ImGuiKey_LeftArrow, -1, 0}, {ImGuiKey_RightArrow, 1, 0}, {ImGuiKey_UpArrow, 0, -1}, {ImGuiKey_DownArrow, 0, 1}};
        for (const auto& a : kArrows) {
            if (!ImGui::IsKeyPressed(a.key, ImGuiInputFlags_Repeat, in.id)) continue;
            // One output pixel of the screen's display (ten with Shift).
            const Point2 display = displaySize(screen, Outputs::monitors());
            const float step = in.shift ? 10.0f : 1.0f;
            movePoints(slice.grid, sel, app.softBend, *sel.begin(), a.dx * step / display.x, a.dy * step / display.y);
        }
    }
    if (ImGui::IsKeyPressed(ImGuiKey_Escape, ImGuiInputFlags_None, in.id)) sel.clear();
}

void gridMode(App& app, Screen& screen, const CanvasInput& in, const std::vector<std::vector<float>>& all) {
    std::set<int>& sel = app.selectedPoints;
    for (auto it = sel.begin(); it != sel.end();)
        it = validKey(screen.slices[app.editSlice].grid, *it) ? std::next(it) : sel.erase(it);

    // The selection box scales and turns the picked points.
    bool taken = false;
    {
        Slice& slice = screen.slices[app.editSlice];
        const std::vector<int> keys(sel.begin(), sel.end());
        std::vector<Point2> pts;
        for (int k : keys) pts.push_back(toScreen(in, {slice.grid.points[k], slice.grid.points[k + 1]}));
        if (slice.locked) {
            box.handle = -1;
        } else {
            taken = boxEdit(in.dl, pts, box, in.clicked, in.down, in.mouse, in.shift, in.alt, in.shift);
            if (box.handle >= 0 && in.moved) {
                for (Point2& p : pts) p = toOutput(in, p);
                placeGridPoints(slice.grid, keys, pts, true);
            }
        }
    }
    if (in.clicked && !taken) gridClick(app, screen, in, all);

    Slice& slice = screen.slices[app.editSlice];  // the click may have picked another slice
    Grid& grid = slice.grid;
    // Not on the frame of the click: the pointer's way to the point, arriving with the press, is
    // no part of the drag.
    if (in.active && !in.clicked && validKey(grid, drag) && box.handle < 0 && !boxing && in.moved && !slice.locked) {
        followMouse(in);
        const Point2 target = snappedTarget(app, screen, in);
        movePoints(grid, sel, app.softBend, drag, target.x - grid.points[drag], target.y - grid.points[drag + 1]);
    }
    if (in.active && !in.clicked && sliceDrag && in.moved && grid.points.size() == sliceStart.size() && !slice.locked) {
        followMouse(in);
        Point2 offset = freePt, pull, at;
        snapShow = app.snap && !in.alt && grid.points.size() >= 8 &&
                   snapSliceMove(screen, app.editSlice, grid, sliceStart, freePt, 8 * S / in.size.x,
                                 8 * S / in.size.y, &pull, &at);
        if (snapShow) {
            offset = {offset.x + pull.x, offset.y + pull.y};  // this frame only: freePt stays the mouse's
            snapAt = toScreen(in, at);
        }
        for (size_t i = 0; i + 1 < grid.points.size(); i += 2) {
            grid.points[i] = sliceStart[i] + offset.x;
            grid.points[i + 1] = sliceStart[i + 1] + offset.y;
        }
    }
    rubberBand(in, pairsToScreen(in, grid.points), sel, 2);
    if (!in.hovered) return;
    if (in.wheel != 0 && !slice.locked) {
        const bool inside = insidePoly(all[app.editSlice], in.mouse.x, in.mouse.y);
        wheelEdit(grid, sel, inside, in.mouse, in.origin, in.size, in.wheel, in.shift, in.ctrl);
    }
    if (in.keys) gridKeys(app, screen, in, slice);
}

// --- Points mode

void pointsMode(App& app, Screen& screen, const CanvasInput& in) {
    Slice& slice = screen.slices[app.editSlice];
    std::set<int>& sel = app.selectedOutlinePoints;
    int n = static_cast<int>(slice.poly.size() / 2);
    sel.erase(sel.lower_bound(n), sel.end());

    // Outline points and the dots in the middle of each edge, in screen pixels.
    std::vector<float> pts, dots, dotsUnit;
    for (int i = 0; i < n; ++i) {
        const Point2 p = toScreen(in, outlinePoint(slice, i));
        pts.insert(pts.end(), {p.x, p.y});
        const int j = (i + 1) % n;
        const float u = (slice.poly[2 * i] + slice.poly[2 * j]) / 2, v = (slice.poly[2 * i + 1] + slice.poly[2 * j + 1]) / 2;
        float q[2];
        gridSample(slice.grid, u, v, q);
        const Point2 d = toScreen(in, {q[0], q[1]});
        dots.insert(dots.end(), {d.x, d.y});
        dotsUnit.insert(dotsUnit.end(), {u, v});
    }
    for (size_t i = 0; i + 1 < dots.size(); i += 2)
        in.dl->AddCircleFilled(ImVec2(dots[i], dots[i + 1]), 3.5f * S, IM_COL32(255, 255, 255, 170));
    for (int i = 0; i < n; ++i) {
        const ImVec2 c(pts[2 * i], pts[2 * i + 1]);
        const bool lit = sel.count(i) || i == app.currentOutlinePoint;
        in.dl->AddCircleFilled(c, 6 * S, lit ? kTealU : IM_COL32(10, 12, 18, 220));
        in.dl->AddCircle(c, 6 * S, IM_COL32(255, 255, 255, 255), 0, 1.6f * S);
    }

    // The selection box resizes and turns the picked outline points.
    bool taken = false;
    if (slice.locked) {
        box.handle = -1;
    } else {
        const std::vector<int> picked(sel.begin(), sel.end());
        std::vector<Point2> at;
        for (int i : picked) at.push_back({pts[2 * i], pts[2 * i + 1]});
        taken = boxEdit(in.dl, at, box, in.clicked, in.down, in.mouse, in.shift, in.alt, in.shift);
        if (box.handle >= 0 && in.moved) {
            for (Point2& p : at) p = toOutput(in, p);
            placeOutlinePoints(slice, picked, at);
        }
    }

    const int hover = nearestPoint(pts, in.mouse.x, in.mouse.y, 10 * S);
    if (in.clicked && !taken) {
        if (slice.locked) {
            sayLocked(app, slice);
        } else if (hover >= 0) {
            if (in.shift) {
                if (!sel.erase(hover)) sel.insert(hover);
            } else if (!sel.count(hover)) {
                sel = {hover};
            }
            drag = app.currentOutlinePoint = hover;
            freePt = outlinePoint(slice, hover);
        } else if (const int edge = n < kMaxOutline ? firstWithin(dots, in.mouse, 9 * S) : -1; edge >= 0) {
            slice.poly.insert(slice.poly.begin() + 2 * (edge + 1), {dotsUnit[2 * edge], dotsUnit[2 * edge + 1]});
            slice.shape = "Custom";
            drag = app.currentOutlinePoint = edge + 1;
            sel = {edge + 1};
            freePt = toOutput(in, {dots[2 * edge], dots[2 * edge + 1]});
            n += 1;
        } else if (in.shift) {
            boxing = true;
            boxA = in.mouse;
        } else {
            sel.clear();
            app.currentOutlinePoint = drag = -1;
        }
    }
    if (in.rightClicked && hover >= 0 && n >= 4 && !slice.locked) {
        slice.poly.erase(slice.poly.begin() + 2 * hover, slice.poly.begin() + 2 * hover + 2);
        slice.shape = "Custom";
        app.currentOutlinePoint = -1;
        sel.clear();
        drag = -1;
        n -= 1;
    }

    if (in.active && !in.clicked && drag >= 0 && drag < n && !boxing && box.handle < 0 && in.moved && !slice.locked) {
        followMouse(in);
        const Point2 target = snappedTarget(app, screen, in), now = outlinePoint(slice, drag);
        std::vector<int> moved;
        std::vector<Point2> targets;
        for (const auto& [i, w] : outlineWeights(n, drag, sel, app.softBend)) {
            const Point2 p = outlinePoint(slice, i);
            moved.push_back(i);
            targets.push_back({p.x + w * (target.x - now.x), p.y + w * (target.y - now.y)});
        }
        placeOutlinePoints(slice, moved, targets);
    }
    if (boxing) {
        std::vector<float> current;
        for (int i = 0; i < n; ++i) {
            const Point2 p = toScreen(in, outlinePoint(slice, i));
            current.insert(current.end(), {p.x, p.y});
        }
        rubberBand(in, current, sel, 1);
    }
    if (!in.hovered || !in.keys) return;
    if (in.ctrl && ImGui::IsKeyPressed(ImGuiKey_A, ImGuiInputFlags_None, in.id))
        for (int i = 0; i < n; ++i) sel.insert(i);
    if (ImGui::IsKeyPressed(ImGuiKey_Delete, ImGuiInputFlags_None, in.id) && !sel.empty() &&
        n - static_cast<int>(sel.size()) >= 3 && !slice.locked) {
        for (auto it = sel.rbegin(); it != sel.rend(); ++it)
            slice.poly.erase(slice.poly.begin() + 2 * *it, slice.poly.begin() + 2 * *it + 2);
        sel.clear();
        drag = -1;
        slice.shape = "Custom";
    }
    if (ImGui::IsKeyPressed(ImGuiKey_Escape, ImGuiInputFlags_None, in.id)) app.pointsMode = false;
}

// The hint is drawn after the points so it can stay clear of them.
void pointsHint(const App& app, const Slice& slice, const CanvasInput& in) {
    std::vector<float> handles;
    const int n = static_cast<int>(slice.poly.size() / 2);
    for (int i = 0; i < n; ++i) {
        const Point2 p = toScreen(in, outlinePoint(slice, i));
        handles.insert(handles.end(), {p.x, p.y});
    }
    hintBox(app,
            slice.locked ? "This slice is locked: unlock it to move its points"
                         : "Drag a point to move it.  Click a dot on an edge to add a point, right-click a point to "
                           "remove it.  Shift-drag: pick several.  Esc: done",
            std::max(app.canvasRect[2] - 40 * S, 160.0f), handles);
}

}  // namespace

void mappingCanvas(App& app, Screen& screen) {
    // The input stage shows the composition, not the output: it has a canvas of its own. Another
    // tool (Points too) takes the output canvas back while Input stays on.
    if (inputStageShown(app)) return;
    if (screen.slices.empty() || app.canvasRect[2] <= 0 || app.canvasRect[3] <= 0) return;
    app.editSlice = std::clamp(app.editSlice, 0, static_cast<int>(screen.slices.size()) - 1);
    const CanvasInput in = readInput(app);
    // While the mouse is over the canvas, the arrows, Space and Enter are the canvas's: the
    // keyboard navigation does not move or press anything with them.
    if (in.hovered)
        for (ImGuiKey key : {ImGuiKey_LeftArrow, ImGuiKey_RightArrow, ImGuiKey_UpArrow, ImGuiKey_DownArrow,
                             ImGuiKey_Space, ImGuiKey_Enter, ImGuiKey_KeypadEnter})
            ImGui::SetKeyOwner(key, in.id);
    // Enter and Escape over the canvas are its tools' keys (finish, leave); the keyboard navigation
    // still sees them and would leave a focus frame in the side panel until the next click.
    if (in.hovered && (ImGui::IsKeyPressed(ImGuiKey_Enter, false) || ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, false) ||
                       ImGui::IsKeyPressed(ImGuiKey_Escape, false)))
        ImGui::SetNavCursorVisible(false);

    const std::vector<std::vector<float>> all = outlines(app, screen, in);
    if (app.drawing || app.tracing) {
        canvasTool(app, screen);
        return;
    }
    const Slice& slice = screen.slices[app.editSlice];
    if (app.pointsMode && slice.shapeType == ShapePolygon && slice.poly.size() >= 6)
    {
        pointsMode(app, screen, in);
        if (app.pointsMode && app.editSlice < static_cast<int>(screen.slices.size()))
            pointsHint(app, screen.slices[app.editSlice], in);
    } else
        gridMode(app, screen, in, all);
    if (in.released) {  // every drag ends when the left button comes up, wherever it is
        drag = -1;
        sliceDrag = false;
        snapShow = false;
    }
    if (snapShow) in.dl->AddCircle(ImVec2(snapAt.x, snapAt.y), 11 * S, IM_COL32(255, 92, 210, 255), 0, 2 * S);
}

void resetCanvasDrag() {
    resetInputDrag();
    drag = -1;
    sliceDrag = false;
    boxing = false;
    box.handle = -1;
    snapShow = false;
}

}  // namespace zul::ui
