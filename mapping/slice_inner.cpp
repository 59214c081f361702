// mapping/slice_inner.cpp: see slice_inner.h. Main thread.
#include "mapping/slice_inner.h"

#include <algorithm>
#include <cmath>

#include "mapping/slice_geometry.h"

namespace zul {

// The signed distance from the outline, positive inside, with the slice program's inside rule
// (crossings, so an outline that crosses itself has the same holes).
static double polygonDistance(const std::vector<float>& outline, int n, double aspect, double u, double v) {
    const double px = u * aspect, py = v;
    // The walk starts from the last vertex as b, so the closing edge from the last point back to
    // the first is tested too.
    double bx = outline[2 * (n - 1)] * aspect, by = outline[2 * (n - 1) + 1];
    double nearest = 1e30;
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const double ax = outline[2 * i] * aspect, ay = outline[2 * i + 1];
        const double ex = bx - ax, ey = by - ay, wx = px - ax, wy = py - ay;
        // This is the projection of the point onto edge a to b, clamped to the segment; a
        // zero-length edge gives t = 0, the distance to its vertex.
        const double t = std::clamp((wx * ex + wy * ey) / std::max(ex * ex + ey * ey, 1e-16), 0.0, 1.0);
        const double qx = wx - ex * t, qy = wy - ey * t;
        nearest = std::min(nearest, qx * qx + qy * qy);
        const bool c1 = py >= ay, c2 = py < by, c3 = ex * wy > ey * wx;
        // The point is tested against the horizontal line through it: an edge crossing that line
        // with the point on the matching side toggles the state, which is the even-odd rule.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) inside = !inside;
        bx = ax;
        by = ay;
    }
    return inside ? std::sqrt(nearest) : -std::sqrt(nearest);
}

std::vector<float> cellDistances(int kind, float ring, float aspect, const std::vector<float>& outline) {
    std::vector<float> dist(static_cast<size_t>(kInnerCells) * kInnerCells);
    const int n = std::min(static_cast<int>(outline.size() / 2), kMaxPolyPoints);
    for (int j = 0; j < kInnerCells; ++j)
        for (int i = 0; i < kInnerCells; ++i) {
            // These are cell centres: with 32 cells the first is at u = 1/64.
            const double u = (i + 0.5) / kInnerCells, v = (j + 0.5) / kInnerCells;
            const double r = std::hypot(u - 0.5, v - 0.5);
            double d = 0;
            if (kind == 0) {
                // The distance is to the nearest side, with x in slice heights: u = 0.1 at aspect
                // 2 gives 0.2.
                d = std::min(std::min(u, 1 - u) * aspect, std::min(v, 1 - v));
            } else if (kind == 1) {
                d = 0.5 - r;
            } else if (kind == 2) {
                // The band's outer edge is at radius 0.5: ring 0.2 centres it at 0.4, where d is
                // 0.1, falling to 0 at r = 0.3 and 0.5.
                d = ring * 0.5 - std::abs(r - (0.5 - ring * 0.5));
            } else {
                // Fewer than three points leave every cell outside.
                d = n >= 3 ? polygonDistance(outline, n, aspect, u, v) : -1.0;
            }
            dist[static_cast<size_t>(j) * kInnerCells + i] = static_cast<float>(d);
        }
    return dist;
}

float cellReach(int kind, float aspect) {
    const float sx = kind == 1 || kind == 2 ? 1.0f : aspect;
    // The reach is half a cell's diagonal, with x unscaled for circles and rings: at aspect 1 it
    // is 0.5 / 32 × 1.414, about 0.022.
    return 0.5f / kInnerCells * std::hypot(sx, 1.0f);
}

// The largest rectangle of cells marked in `ok` (rows from the top): its area in cells.
static int largestRect(const std::vector<char>& ok, InnerRect& best) {
    constexpr int K = kInnerCells;
    int bestArea = 0;
    // height[K] stays 0, so the pass at i = K empties the stack.
    int height[K + 1] = {};  // marked cells straight up from the current row; a 0 closes the row
    int stack[K + 1];
    for (int j = 0; j < K; ++j) {
        for (int i = 0; i < K; ++i) height[i] = ok[static_cast<size_t>(j) * K + i] ? height[i] + 1 : 0;
        int top = 0;
        for (int i = 0; i <= K; ++i) {
            // A popped bar of height h spans from just after the next lower bar to i - 1, ending
            // at row j.
            while (top > 0 && height[stack[top - 1]] >= height[i]) {
                const int h = height[stack[--top]];
                const int left = top > 0 ? stack[top - 1] + 1 : 0;
                if (h * (i - left) > bestArea) {
                    bestArea = h * (i - left);
                    best = InnerRect{left, j + 1 - h, i, j + 1, false};
                }
            }
            stack[top++] = i;
        }
    }
    return bestArea;
}

InnerRect innerRect(const std::vector<float>& dist, float reach, const EdgeLimits& limits) {
    // Every point of a cell must pass the test, so the centre distance is widened by reach and
    // margin.
    const float slack = reach + limits.margin;
    constexpr int K = kInnerCells;
    std::vector<char> whole(dist.size()), empty(dist.size());
    // The rectangle keeps off the square's border, so that the frame around it never thins to nothing.
    for (int j = 1; j + 1 < K; ++j)
        for (int i = 1; i + 1 < K; ++i) {
            const size_t k = static_cast<size_t>(j) * K + i;
            whole[k] = dist[k] - slack >= limits.wholeFrom;
            empty[k] = dist[k] + slack <= limits.emptyBelow || dist[k] - slack >= limits.emptyFrom;
        }
    InnerRect a, b;
    const int wholeArea = largestRect(whole, a);
    const int emptyArea = largestRect(empty, b);
    b.empty = true;
    // On equal areas the whole rectangle wins.
    const InnerRect& best = emptyArea > wholeArea ? b : a;
    const int area = std::max(wholeArea, emptyArea);
    // The largest rectangle must cover at least 103 of the 1024 cells.
    return area * 10 >= kInnerCells * kInnerCells ? best : InnerRect{};
}

}  // namespace zul
