// ui/box_edit.cpp: see box_edit.h. Main thread.
#include "ui/box_edit.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/common.h"

namespace zul::ui {

namespace {

// Draws a selection box around a set of screen points and turns drags on its handles into scaling
// or rotation of those points. Each frame boxEdit rebuilds the padded bounds and the nine handle
// positions from the current points, finds the hovered handle and lets drawBox paint them. A click
// on a handle stores in Box a snapshot of the points, the grab position, the pivot and the centre.
// While the button stays down, every frame recomputes all points from that snapshot, so rounding
// never accumulates, and releasing the button clears the handle.
constexpr float kAngleStep = 0.2617994f;  // 15 degrees
constexpr int kKnob = 8;
// For each of the eight handles, the handle across the box, which becomes the scaling pivot:
// corner 0 (lo) pairs with corner 2 (hi), and top middle 4 pairs with bottom middle 6.
constexpr int kOpposite[8] = {2, 3, 0, 1, 6, 7, 4, 5};

ImVec2 im(Point2 p) { return ImVec2(p.x, p.y); }

// Scale of one axis about the pivot: none while the grab point sits on the pivot's line.
float axisScale(float mouse, float mouseStart, float pivot) {
    // Example: pivot 100, grab at 110 and mouse now at 130 gives 30 / 10 = 3. A grab within 2
    // pixels of the pivot would divide by almost nothing, so that axis keeps scale 1.
    return std::fabs(mouseStart - pivot) > 2 ? (mouse - pivot) / (mouseStart - pivot) : 1.0f;
}

void drawBox(ImDrawList* dl, Point2 lo, Point2 hi, const Point2 (&handles)[9], int hovered, int active) {
    const float s = S;
    dl->AddRect(im(lo), im(hi), IM_COL32(28, 198, 198, 200), 3 * s, 1.2f * s);
    dl->AddLine(im(handles[4]), im(handles[kKnob]), IM_COL32(28, 198, 198, 200), 1.2f * s);
    for (int i = 0; i < 8; ++i) {
        const bool lit = i == hovered || i == active;
        const ImVec2 a(handles[i].x - 5 * s, handles[i].y - 5 * s), b(handles[i].x + 5 * s, handles[i].y + 5 * s);
        dl->AddRectFilled(a, b, lit ? kGoldU : IM_COL32(245, 248, 252, 255), 1.5f * s);
        dl->AddRect(a, b, kTealU, 1.5f * s, 1.4f * s);
    }
    const bool lit = hovered == kKnob || active == kKnob;
    dl->AddCircleFilled(im(handles[kKnob]), 6 * s, lit ? kGoldU : IM_COL32(10, 12, 18, 255));
    dl->AddCircle(im(handles[kKnob]), 6 * s, kTealU, 0, 1.6f * s);
}

}  // namespace

bool boxEdit(ImDrawList* dl, std::vector<Point2>& points, Box& box, bool clicked, bool down, Point2 mouse,
             bool uniform, bool fromCentre, bool snapAngle) {
    if (points.size() < 2) {
        box.handle = -1;
        return false;
    }
    const float s = S;
    Point2 lo = points[0], hi = points[0];
    for (const Point2& p : points) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lo = {lo.x - 8 * s, lo.y - 8 * s};
    hi = {hi.x + 8 * s, hi.y + 8 * s};
    const Point2 mid{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
    const Point2 handles[9] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}, {mid.x, lo.y}, {hi.x, mid.y}, {mid.x, hi.y},
                               {lo.x, mid.y}, {mid.x, lo.y - 26 * s}};
    int hovered = -1;
    // Later indices overwrite earlier ones, so where handles overlap the knob wins.
    for (int i = 0; i < 9; ++i)
        if (std::hypot(mouse.x - handles[i].x, mouse.y - handles[i].y) <= 8 * s) hovered = i;
    if (dl) drawBox(dl, lo, hi, handles, hovered, box.handle);

    if (clicked && hovered >= 0) {
        box.handle = hovered;
        box.start = points;
        box.mouseStart = mouse;
        box.centre = mid;
        // The knob always turns about the centre, while scaling pivots on the opposite handle
        // unless fromCentre is set.
        box.pivot = fromCentre || hovered == kKnob ? mid : handles[kOpposite[hovered]];
    }
    // The size check skips a drag whose snapshot no longer matches the points, as when points were
    // added or removed mid-drag.
    if (down && box.handle >= 0 && box.start.size() == points.size()) {
        const Point2 p = box.pivot, ms = box.mouseStart;
        if (box.handle == kKnob) {
            // The centre stored at grab time is used rather than the current mid, because the
            // bounds shift as the points turn.
            const Point2 c = box.centre;
            float a = std::atan2(mouse.y - c.y, mouse.x - c.x) - std::atan2(ms.y - c.y, ms.x - c.x);
            // Snapping rounds the turn to a whole multiple of kAngleStep.
            if (snapAngle) a = std::round(a / kAngleStep) * kAngleStep;
            const float cs = std::cos(a), sn = std::sin(a);
            for (size_t i = 0; i < points.size(); ++i) {
                const float x = box.start[i].x - c.x, y = box.start[i].y - c.y;
                points[i] = {c.x + cs * x - sn * y, c.y + sn * x + cs * y};
            }
        } else {
            float sx = axisScale(mouse.x, ms.x, p.x), sy = axisScale(mouse.y, ms.y, p.y);
            // Edge handles scale along one axis only.
            if (box.handle == 4 || box.handle == 6) sx = 1;
            if (box.handle == 5 || box.handle == 7) sy = 1;
            if (uniform && box.handle < 4) {
                const float gx = ms.x - p.x, gy = ms.y - p.y;
                // Uniform corner scaling projects the mouse offset onto the grab offset. Example:
                // pivot (0,0), grab (10,10) and mouse (20,15) give (200 + 150) / 200 = 1.75 on
                // both axes. The 0.001 floor avoids dividing by zero when the grab sits on the
                // pivot.
                sx = sy = ((mouse.x - p.x) * gx + (mouse.y - p.y) * gy) / std::max(gx * gx + gy * gy, 0.001f);
            }
            for (size_t i = 0; i < points.size(); ++i)
                points[i] = {p.x + (box.start[i].x - p.x) * sx, p.y + (box.start[i].y - p.y) * sy};
        }
    }
    if (!down) box.handle = -1;
    // A true result tells the caller the box owns the click.
    return hovered >= 0 || box.handle >= 0;
}

}  // namespace zul::ui
