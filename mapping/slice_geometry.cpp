// mapping/slice_geometry.cpp: see slice_geometry.h. Runs for every slice on every output every
// frame: it allocates only its result and one working copy.
#include "mapping/slice_geometry.h"

#include <algorithm>
#include <cmath>

#include "mapping/warp_grid.h"

namespace zul {

void setInputRect(Slice& slice, float x, float y, float w, float h) {
    slice.inputQuad = {x, y, x + w, y, x + w, y + h, x, y + h};
}

void inputSample(const Slice& slice, float u, float v, float out[2]) {
    const auto& q = slice.inputQuad;  // TL, TR, BR, BL
    for (int a = 0; a < 2; ++a)
        out[a] = (1 - u) * (1 - v) * q[a] + u * (1 - v) * q[2 + a] + u * v * q[4 + a] +
                 (1 - u) * v * q[6 + a];
}

// Width / height of the slice as it appears on the output, from its grid's corners; 1 when the
// grid cannot say.
static float sliceAspect(const Grid& g, float aspect) {
    float width = 0, height = 0;
    if (!gridScreenSize(g, aspect, 1, &width, &height)) return 1;
    return width > 1e-5f && height > 1e-5f ? width / height : 1.0f;
}

std::vector<float> slicePolygon(const Slice& slice, float aspect) {
    std::vector<float> base;
    const bool rounded = slice.round > 0.001f;
    if (slice.shapeType == ShapeRect) {
        if (rounded) base = {0, 0, 1, 0, 1, 1, 0, 1};
    } else if (slice.shapeType == ShapePolygon) {
        const size_t even = slice.poly.size() & ~size_t(1);  // a lone trailing number is not a point
        if (even >= 6) base.assign(slice.poly.begin(), slice.poly.begin() + even);
    }
    const int n = static_cast<int>(base.size() / 2);
    if (!rounded || n < 3 || n > kMaxPolyPoints / 2) return base;

    const float d = sliceAspect(slice.grid, aspect);
    const float e = std::min(slice.round, 1.0f) * 0.5f;
    const int k = std::max(kMaxPolyPoints / n, 2);
    std::vector<float> out;
    out.reserve(2 * static_cast<size_t>(n) * k);
    for (int i = 0; i < n; ++i) {
        const float* P = &base[2 * i];
        const float* Pp = &base[2 * ((i + n - 1) % n)];
        const float* Pn = &base[2 * ((i + 1) % n)];
        const float lp = std::hypot(d * (Pp[0] - P[0]), Pp[1] - P[1]);
        const float ln = std::hypot(d * (Pn[0] - P[0]), Pn[1] - P[1]);
        const float c = e * std::min(lp, ln);
        const float tp = lp > 1e-6f ? c / lp : 0.0f, tn = ln > 1e-6f ? c / ln : 0.0f;
        const float A[2] = {P[0] + (Pp[0] - P[0]) * tp, P[1] + (Pp[1] - P[1]) * tp};
        const float B[2] = {P[0] + (Pn[0] - P[0]) * tn, P[1] + (Pn[1] - P[1]) * tn};
        for (int j = 0; j < k; ++j) {
            const float t = static_cast<float>(j) / (k - 1), s = 1 - t;
            for (int a = 0; a < 2; ++a) out.push_back(s * s * A[a] + 2 * s * t * P[a] + t * t * B[a]);
        }
    }
    return out;
}

}  // namespace zul
