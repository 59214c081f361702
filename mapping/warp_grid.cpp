// mapping/warp_grid.cpp: see warp_grid.h. Single precision throughout except the perspective
// solve, which needs double to stay stable for nearly affine quads.
#include "mapping/warp_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace zul {

namespace {

float cross(float ax, float ay, float bx, float by) { return ax * by - ay * bx; }

// The corners as eight floats: top-left, top-right, bottom-left, bottom-right (x, y each).
bool quadConvex(const float* c) {
    const float tlx = c[0], tly = c[1], trx = c[2], try_ = c[3];
    const float blx = c[4], bly = c[5], brx = c[6], bry = c[7];
    // Walk top-left -> top-right -> bottom-right -> bottom-left.
    const float k[4] = {
        cross(trx - tlx, try_ - tly, brx - trx, bry - try_),
        cross(brx - trx, bry - try_, blx - brx, bly - bry),
        cross(blx - brx, bly - bry, tlx - blx, tly - bly),
        cross(tlx - blx, tly - bly, trx - tlx, try_ - tly),
    };
    for (float v : k)
        if (std::fabs(v) < 1e-6f) return false;
    const bool positive = k[0] > 0;
    for (float v : k)
        if ((v > 0) != positive) return false;
    return true;
}

void bilinear(const float* c, float u, float v, float out[2]) {
    for (int a = 0; a < 2; ++a) {
        const float top = c[a] + (c[2 + a] - c[a]) * u;
        const float bottom = c[4 + a] + (c[6 + a] - c[4 + a]) * u;
        out[a] = top + (bottom - top) * v;
    }
}

// The perspective terms g, h of the unit square's mapping onto the corner quad (corners as in
// quadConvex): the homography's denominator at (u, v) is g u + h v + 1. False when the quad is not
// strictly convex or degenerate: callers fall back to bilinear.
bool perspectiveTerms(const float* c, double* g, double* h) {
    if (!quadConvex(c)) return false;
    // q0..q3 walk the quad: top-left, top-right, bottom-right, bottom-left.
    const double q0x = c[0], q0y = c[1], q1x = c[2], q1y = c[3];
    const double q2x = c[6], q2y = c[7], q3x = c[4], q3y = c[5];
    const double sx = q0x - q1x + q2x - q3x, sy = q0y - q1y + q2y - q3y;
    *g = *h = 0;
    if (std::fabs(sx) < 1e-7 && std::fabs(sy) < 1e-7) return true;
    const double dx1 = q1x - q2x, dx2 = q3x - q2x, dy1 = q1y - q2y, dy2 = q3y - q2y;
    const double den = dx1 * dy2 - dx2 * dy1;
    if (std::fabs(den) < 1e-9) return false;
    *g = (sx * dy2 - dx2 * sy) / den;
    *h = (dx1 * sy - sx * dy1) / den;
    return true;
}

// Perspective mapping of the unit square onto the corner quad (corners as in quadConvex).
void homography(const float* c, float u, float v, float out[2]) {
    double g = 0, h = 0;
    if (!perspectiveTerms(c, &g, &h)) return bilinear(c, u, v, out);
    const double q0x = c[0], q0y = c[1], q1x = c[2], q1y = c[3], q3x = c[4], q3y = c[5];
    const double A = q1x - q0x + g * q1x, B = q3x - q0x + h * q3x;
    const double D = q1y - q0y + g * q1y, E = q3y - q0y + h * q3y;
    double w = g * u + h * v + 1;
    if (std::fabs(w) < 1e-6) w = 1e-6;
    out[0] = static_cast<float>((A * u + B * v + q0x) / w);
    out[1] = static_cast<float>((D * u + E * v + q0y) / w);
}

// Control point (col, row), both possibly one step outside the lattice, extrapolated linearly
// from the two nearest points inside: the column is resolved first, then the row.
void gp(const Grid& g, int col, int row, float out[2]) {
    const float* p = g.points.data();
    auto at = [&](int c, int r, int a) { return p[2 * (r * g.cols + c) + a]; };
    auto colValue = [&](int c, int r, int a) {
        if (c < 0) return 2 * at(0, r, a) - at(1, r, a);
        if (c >= g.cols) return 2 * at(g.cols - 1, r, a) - at(g.cols - 2, r, a);
        return at(c, r, a);
    };
    for (int a = 0; a < 2; ++a) {
        if (row < 0)
            out[a] = 2 * colValue(col, 0, a) - colValue(col, 1, a);
        else if (row >= g.rows)
            out[a] = 2 * colValue(col, g.rows - 1, a) - colValue(col, g.rows - 2, a);
        else
            out[a] = colValue(col, row, a);
    }
}

// Uniform Catmull-Rom weights of p0..p3 at t, the cubic
// 0.5 * (2 p1 + (p2 - p0) t + (2 p0 - 5 p1 + 4 p2 - p3) t^2 + (-p0 + 3 p1 - 3 p2 + p3) t^3)
// gathered by point; exact at t = 0 and t = 1, so the surface passes through its points.
void catmullWeights(float t, float w[4]) {
    const float t2 = t * t, t3 = t2 * t;
    w[0] = 0.5f * (-t + 2 * t2 - t3);
    w[1] = 0.5f * (2 - 5 * t2 + 3 * t3);
    w[2] = 0.5f * (t + 4 * t2 - 3 * t3);
    w[3] = 0.5f * (-t2 + t3);
}

void addPoint(float out[2], float w, const float p[2]) {
    out[0] += w * p[0];
    out[1] += w * p[1];
}

}  // namespace

bool gridCorners(const Grid& g, float c[8]) {
    if (g.cols < 2 || g.rows < 2 || g.points.size() < static_cast<size_t>(g.cols) * g.rows * 2) return false;
    const int last = g.cols - 1, bottom = g.rows - 1;
    const int idx[4] = {0, 2 * last, 2 * (bottom * g.cols), 2 * (bottom * g.cols + last)};
    for (int k = 0; k < 4; ++k) {
        c[2 * k] = g.points[idx[k]];
        c[2 * k + 1] = g.points[idx[k] + 1];
    }
    return true;
}

bool gridScreenSize(const Grid& g, float w, float h, float* width, float* height) {
    float c[8];
    if (!gridCorners(g, c)) return false;
    auto length = [&](int a, int b) { return std::hypot((c[2 * b] - c[2 * a]) * w, (c[2 * b + 1] - c[2 * a + 1]) * h); };
    *width = (length(0, 1) + length(2, 3)) / 2;   // top and bottom edges
    *height = (length(0, 2) + length(1, 3)) / 2;  // left and right edges
    return true;
}

bool isCornerKey(const Grid& grid, int key) {
    const int c = keyColumn(grid, key), r = keyRow(grid, key);
    return (c == 0 || c == grid.cols - 1) && (r == 0 || r == grid.rows - 1);
}

void gridRect(Grid& grid, float x0, float y0, float x1, float y1) {
    grid.points.assign(static_cast<size_t>(grid.cols) * grid.rows * 2, 0.0f);
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            float* p = &grid.points[pointKey(grid, c, r)];
            p[0] = x0 + c * (x1 - x0) / (grid.cols - 1);
            p[1] = y0 + r * (y1 - y0) / (grid.rows - 1);
        }
    }
}

void gridSample(const Grid& grid, float u, float v, float out[2]) {
    assert(grid.cols >= 2 && grid.rows >= 2 && "grid sizes are 2..16");
    assert(grid.points.size() == static_cast<size_t>(grid.cols) * grid.rows * 2 &&
           "loaders keep cols * rows points");
    if (grid.cols == 2 && grid.rows == 2) {
        const float* p = grid.points.data();  // TL, TR, BL, BR: the corner order homography takes
        return homography(p, u, v, out);
    }
    u = std::clamp(u, 0.0f, 1.0f);
    v = std::clamp(v, 0.0f, 1.0f);
    const float s = u * (grid.cols - 1), t = v * (grid.rows - 1);
    const int i = std::clamp(static_cast<int>(std::floor(s)), 0, grid.cols - 2);
    const int j = std::clamp(static_cast<int>(std::floor(t)), 0, grid.rows - 2);
    float wa[4], wb[4];
    catmullWeights(s - i, wa);
    catmullWeights(t - j, wb);
    const bool inside = i >= 1 && j >= 1 && i + 2 < grid.cols && j + 2 < grid.rows;
    out[0] = out[1] = 0;
    for (int rr = 0; rr < 4; ++rr) {
        float line[2] = {0, 0};
        for (int cc = 0; cc < 4; ++cc) {
            float p[2];
            if (inside) {
                const float* q = &grid.points[pointKey(grid, i - 1 + cc, j - 1 + rr)];
                p[0] = q[0];
                p[1] = q[1];
            } else {
                gp(grid, i - 1 + cc, j - 1 + rr, p);
            }
            addPoint(line, wa[cc], p);
        }
        addPoint(out, wb[rr], line);
    }
}

void gridResize(Grid& grid, int cols, int rows) {
    cols = std::clamp(cols, 2, 16);
    rows = std::clamp(rows, 2, 16);
    if (cols == grid.cols && rows == grid.rows) return;
    std::vector<float> points(static_cast<size_t>(cols) * rows * 2);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const float u = static_cast<float>(c) / (cols - 1), v = static_cast<float>(r) / (rows - 1);
            gridSample(grid, u, v, &points[2 * (r * cols + c)]);
        }
    }
    grid.cols = cols;
    grid.rows = rows;
    grid.points = std::move(points);
}

void gridFlatten(Grid& grid) {
    float corners[8];
    if (!gridCorners(grid, corners)) return;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            const int key = pointKey(grid, c, r);
            if (isCornerKey(grid, key)) continue;
            homography(corners, static_cast<float>(c) / (grid.cols - 1),
                       static_cast<float>(r) / (grid.rows - 1), &grid.points[key]);
        }
    }
}

void gridSmooth(Grid& grid, const PointSelection* selection) {
    const std::vector<float> old = grid.points;
    for (int r = 0; r < grid.rows; ++r) {
        for (int c = 0; c < grid.cols; ++c) {
            const int key = pointKey(grid, c, r);
            if (selection && !selection->count(key)) continue;
            if (isCornerKey(grid, key)) continue;
            float sum[2] = {0, 0};
            int n = 0;
            auto take = [&](int cc, int rr) {
                const int k = pointKey(grid, cc, rr);
                sum[0] += old[k];
                sum[1] += old[k + 1];
                ++n;
            };
            if (c > 0 && c < grid.cols - 1) {
                take(c - 1, r);
                take(c + 1, r);
            }
            if (r > 0 && r < grid.rows - 1) {
                take(c, r - 1);
                take(c, r + 1);
            }
            for (int a = 0; a < 2; ++a) grid.points[key + a] = (old[key + a] + sum[a] / n) * 0.5f;
        }
    }
}

bool gridQuadWeights(const Grid& grid, float w[4]) {
    if (grid.cols != 2 || grid.rows != 2 || grid.points.size() != 8) return false;
    double g = 0, h = 0;
    if (!perspectiveTerms(grid.points.data(), &g, &h)) return false;
    const double weights[4] = {1, 1 + g, 1 + g + h, 1 + h};
    for (int k = 0; k < 4; ++k) {
        if (weights[k] < 1e-6) return false;  // cannot happen for a strictly convex quad; kept as a guard
        w[k] = static_cast<float>(weights[k]);
    }
    return true;
}

bool gridValid(const Grid& grid) {
    if (grid.cols != 2 || grid.rows != 2) return true;
    return quadConvex(grid.points.data());
}

std::vector<std::vector<float>> gridLines(const Grid& grid, int steps) {
    std::vector<std::vector<float>> lines(static_cast<size_t>(grid.cols) + grid.rows);
    if (steps < 0) return lines;
    auto fill = [&](std::vector<float>& line, bool column, float fixed) {
        line.resize(2 * static_cast<size_t>(steps + 1));
        for (int k = 0; k <= steps; ++k) {
            const float t = steps > 0 ? static_cast<float>(k) / steps : 0.0f;
            gridSample(grid, column ? fixed : t, column ? t : fixed, &line[2 * k]);
        }
    };
    for (int c = 0; c < grid.cols; ++c) fill(lines[c], true, static_cast<float>(c) / (grid.cols - 1));
    for (int r = 0; r < grid.rows; ++r)
        fill(lines[grid.cols + r], false, static_cast<float>(r) / (grid.rows - 1));
    return lines;
}

namespace {

// gridSample, but a larger grid's surface continues past the unit square along its slope at the
// border instead of stopping flat (gridSample clamps u and v there). invWarp's Newton steps may
// overshoot the border (they do for points on the border of a curved grid); on a flat surface
// they would stall with no slope and fail.
void extendedSample(const Grid& grid, float u, float v, float out[2]) {
    constexpr float kStep = 0.001f;
    // A four-corner quad continues along its own perspective: gridSample does not clamp it.
    if (grid.cols == 2 && grid.rows == 2) return gridSample(grid, u, v, out);
    const float cu = std::clamp(u, 0.0f, 1.0f), cv = std::clamp(v, 0.0f, 1.0f);
    gridSample(grid, cu, cv, out);
    if (cu == u && cv == v) return;
    float a[2], b[2];
    if (cu != u) {
        const float lo = std::min(cu, 1 - kStep);
        gridSample(grid, lo, cv, a);
        gridSample(grid, lo + kStep, cv, b);
        for (int k = 0; k < 2; ++k) out[k] += (b[k] - a[k]) / kStep * (u - cu);
    }
    if (cv != v) {
        const float lo = std::min(cv, 1 - kStep);
        gridSample(grid, cu, lo, a);
        gridSample(grid, cu, lo + kStep, b);
        for (int k = 0; k < 2; ++k) out[k] += (b[k] - a[k]) / kStep * (v - cv);
    }
}

}  // namespace

bool invWarp(const Grid& grid, float x, float y, float uv[2]) {
    constexpr float kStep = 0.001f;
    float u = uv[0], v = uv[1];
    for (int it = 0; it < 20; ++it) {
        float p[2], pu[2], pv[2];
        extendedSample(grid, u, v, p);
        const float ex = p[0] - x, ey = p[1] - y;
        if (std::fabs(ex) + std::fabs(ey) < 1e-5f) break;
        extendedSample(grid, u + kStep, v, pu);
        extendedSample(grid, u, v + kStep, pv);
        const float xu = (pu[0] - p[0]) / kStep, yu = (pu[1] - p[1]) / kStep;
        const float xv = (pv[0] - p[0]) / kStep, yv = (pv[1] - p[1]) / kStep;
        const float det = xu * yv - xv * yu;
        if (std::fabs(det) < 1e-9f) return false;
        u -= (yv * ex - xv * ey) / det;
        v -= (xu * ey - yu * ex) / det;
        u = std::clamp(u, -0.5f, 1.5f);
        v = std::clamp(v, -0.5f, 1.5f);
    }
    uv[0] = u;
    uv[1] = v;
    return true;
}

}  // namespace zul
