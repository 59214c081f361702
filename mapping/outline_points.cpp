// mapping/outline_points.cpp: see outline_points.h.
#include "mapping/outline_points.h"

#include <algorithm>
#include <cmath>

namespace zul {

// The whole points of the outline; a lone trailing number is not a point.
static int pointCount(const std::vector<float>& poly) { return static_cast<int>(poly.size() / 2); }

bool outlineMore(std::vector<float>& poly) {
    const int n = pointCount(poly);
    if (n < 1 || n > 32) return false;
    std::vector<float> out;
    out.reserve(static_cast<size_t>(4 * n));
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        out.insert(out.end(), {poly[2 * i], poly[2 * i + 1], (poly[2 * i] + poly[2 * j]) / 2,
                               (poly[2 * i + 1] + poly[2 * j + 1]) / 2});
    }
    poly = std::move(out);
    return true;
}

bool outlineFewer(std::vector<float>& poly) {
    const int n = pointCount(poly);
    if (n <= 5) return false;
    std::vector<float> out;
    for (int i = 0; i < n; i += 2) out.insert(out.end(), {poly[2 * i], poly[2 * i + 1]});
    poly = std::move(out);
    return true;
}

bool outlineEven(std::vector<float>& poly) {
    const int n = pointCount(poly);
    if (n <= 2) return false;
    auto px = [&](int k) { return poly[2 * (k % n)]; };
    auto py = [&](int k) { return poly[2 * (k % n) + 1]; };
    // c[k]: the length along the outline from point 0 to point k; c[n] is the perimeter.
    std::vector<double> c(static_cast<size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) c[k] = c[k - 1] + std::hypot(px(k) - px(k - 1), py(k) - py(k - 1));
    std::vector<float> out;
    out.reserve(poly.size());
    int d = 0;  // the edge the previous point fell on; edges never go back
    for (int j = 0; j < n; ++j) {
        const double e = j * c[n] / n;
        while (d < n - 1 && e > c[d + 1]) ++d;
        const double t = (e - c[d]) / std::max(c[d + 1] - c[d], 1e-6);
        out.push_back(static_cast<float>(px(d) + (px(d + 1) - px(d)) * t));
        out.push_back(static_cast<float>(py(d) + (py(d + 1) - py(d)) * t));
    }
    poly = std::move(out);
    return true;
}

}  // namespace zul
