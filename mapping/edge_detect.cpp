// mapping/edge_detect.cpp: preparing the edge image of a photo, snapping points to its edges and
// the edge overlay. The outline tracing lives in edge_trace.cpp. Main thread.
#include "mapping/edge_detect.h"

#include <algorithm>
#include <cmath>

#include "core/picture_read.h"

namespace zul {

namespace {

constexpr int kMaxSide = 256;  // analysis size cap: the tracing runs while the user clicks
// Smallest analysis side: a tiny picture is stretched up to 8 pixels, so the Sobel interior
// 1..side-2 exists and edgeSnap accepts the image.
constexpr int kMinSide = 8;

// One 3-tap mean (1/3 each) horizontally, then vertically; the border pixel repeats.
void boxBlur(std::vector<float>& p, int w, int h) {
    // The horizontal pass writes into t and the vertical pass reads t and writes back into p, so
    // neither pass reads its own output.
    std::vector<float> t(p.size());
    for (int y = 0; y < h; ++y) {
        const float* row = &p[static_cast<size_t>(y) * w];
        float* o = &t[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x)
            o[x] = (row[std::max(x - 1, 0)] + row[x] + row[std::min(x + 1, w - 1)]) / 3.0f;
    }
    for (int y = 0; y < h; ++y) {
        const float* up = &t[static_cast<size_t>(std::max(y - 1, 0)) * w];
        const float* mid = &t[static_cast<size_t>(y) * w];
        const float* down = &t[static_cast<size_t>(std::min(y + 1, h - 1)) * w];
        float* o = &p[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) o[x] = (up[x] + mid[x] + down[x]) / 3.0f;
    }
}

// Squared Sobel gradient of one channel at an interior pixel.
float sobel2(const std::vector<float>& p, int w, int x, int y) {
    // a, b and c point at the rows above, at and below (x, y); x must lie in 1..w-2 and y in
    // 1..h-2.
    const float* a = &p[static_cast<size_t>(y - 1) * w + x];
    const float* b = a + w;
    const float* c = b + w;
    const float gx = (a[1] + 2 * b[1] + c[1]) - (a[-1] + 2 * b[-1] + c[-1]);
    const float gy = (c[-1] + 2 * c[0] + c[1]) - (a[-1] + 2 * a[0] + a[1]);
    return gx * gx + gy * gy;
}

}  // namespace

// out is reset first, so for a null or empty picture it stays empty with w and h zero.
void edgePrepareRgba(const uint8_t* rgba, int width, int height, EdgeImage& out) {
    out = EdgeImage{};
    if (!rgba || width <= 0 || height <= 0) return;
    // Scale min(256 / longer side, 1), floored exactly in integers.
    const int longer = std::max(width, height);
    int w = width, h = height;
    if (longer > kMaxSide) {
        // For 1920 x 1080 the longer side 1920 gives w = 1920 * 256 / 1920 = 256 and h = 1080 *
        // 256 / 1920 = 144; the 64-bit product keeps large sides from overflowing int.
        w = static_cast<int>(static_cast<int64_t>(width) * kMaxSide / longer);
        h = static_cast<int>(static_cast<int64_t>(height) * kMaxSide / longer);
    }
    w = std::max(w, kMinSide);
    h = std::max(h, kMinSide);

    // Source range [first, end) of each analysis column and row, at least one wide.
    auto ranges = [](int src, int dst) {
        std::vector<int> r(2 * static_cast<size_t>(dst));
        for (int i = 0; i < dst; ++i) {
            // For 1920 source columns into 256, the bins take 7 or 8 columns each (0..7, then
            // 7..15); when dst exceeds src, neighbouring bins repeat one source column.
            const int first = static_cast<int>(static_cast<int64_t>(src) * i / dst);
            const int end = static_cast<int>(static_cast<int64_t>(src) * (i + 1) / dst);
            r[2 * i] = first;
            // first + 1 keeps each bin at least one source pixel wide, and the min with src keeps
            // end inside the picture.
            r[2 * i + 1] = std::min(std::max(end, first + 1), src);
        }
        return r;
    };
    const std::vector<int> cols = ranges(width, w), rows = ranges(height, h);

    const size_t n = static_cast<size_t>(w) * h;
    out.w = w;
    out.h = h;
    out.lum.resize(n);
    out.cb.resize(n);
    out.cr.resize(n);
    // For each analysis column, 64-bit running sums of R, G and B over every source row of the
    // current analysis row.
    std::vector<uint64_t> sum(3 * static_cast<size_t>(w));
    for (int y = 0; y < h; ++y) {
        std::fill(sum.begin(), sum.end(), 0);
        for (int sy = rows[2 * y]; sy < rows[2 * y + 1]; ++sy) {
            const uint8_t* src = rgba + static_cast<size_t>(sy) * width * 4;
            for (int x = 0; x < w; ++x) {
                uint32_t r = 0, g = 0, b = 0;  // one source row of one bin cannot overflow
                for (int sx = cols[2 * x]; sx < cols[2 * x + 1]; ++sx) {
                    const uint8_t* p = src + 4 * static_cast<size_t>(sx);
                    r += p[0];
                    g += p[1];
                    b += p[2];
                }
                sum[3 * x] += r;
                sum[3 * x + 1] += g;
                sum[3 * x + 2] += b;
            }
        }
        // The bin's pixel count is its rows times its columns, so each sum divided by it gives the
        // mean colour.
        const double rowCount = rows[2 * y + 1] - rows[2 * y];
        for (int x = 0; x < w; ++x) {
            const double count = rowCount * (cols[2 * x + 1] - cols[2 * x]);
            const float R = static_cast<float>(sum[3 * x] / count);
            const float G = static_cast<float>(sum[3 * x + 1] / count);
            const float B = static_cast<float>(sum[3 * x + 2] / count);
            // Y uses the BT.601 luma weights, and cb and cr are the scaled differences of blue and
            // red from that luma.
            const float Y = 0.299f * R + 0.587f * G + 0.114f * B;
            const size_t i = static_cast<size_t>(y) * w + x;
            out.lum[i] = Y;
            out.cb[i] = (B - Y) * 0.564f;
            out.cr[i] = (R - Y) * 0.713f;
        }
    }
    // Each channel is blurred once before the gradients, which damps single-pixel noise.
    boxBlur(out.lum, w, h);
    boxBlur(out.cb, w, h);
    boxBlur(out.cr, w, h);

    // Luma counts half as much as colour: shading and shadows matter less than a change of colour.
    out.edge.assign(n, 0.0f);
    // Only interior pixels have a full 3 x 3 neighbourhood; the 0.25 scales the combined gradient
    // magnitude.
    for (int y = 1; y <= h - 2; ++y)
        for (int x = 1; x <= w - 2; ++x)
            out.edge[static_cast<size_t>(y) * w + x] =
                0.25f * std::sqrt(0.5f * sobel2(out.lum, w, x, y) + sobel2(out.cb, w, x, y) +
                                  sobel2(out.cr, w, x, y));
    // The border rows copy their inner neighbours, then the border columns do the same, which
    // fills the corners too, so the edge image has no blank frame.
    float* e = out.edge.data();
    std::copy(e + w, e + 2 * w, e);
    std::copy(e + static_cast<size_t>(h - 2) * w, e + static_cast<size_t>(h - 1) * w,
              e + static_cast<size_t>(h - 1) * w);
    for (int y = 0; y < h; ++y) {
        float* row = e + static_cast<size_t>(y) * w;
        row[0] = row[1];
        row[w - 1] = row[w - 2];
    }
}

// On a read failure out stays untouched and err carries readPicture's sentence; on success path
// records which photo the analysis belongs to.
bool edgePrepare(const std::string& path, EdgeImage& out, std::string* err) {
    // Full size: the analysis averages every source pixel into its own smaller grid.
    Picture pic;
    if (!readPicture(path, 0, &pic, err)) return false;
    edgePrepareRgba(pic.rgba.data(), pic.width, pic.height, out);
    out.path = path;
    return true;
}

// x and y are normalised 0..1 and change only when an edge scoring above 8 lies within `radius`
// analysis pixels; otherwise they stay as they were.
void edgeSnap(const EdgeImage& img, float& x, float& y, int radius) {
    if (img.w < kMinSide || img.h < kMinSide) return;
    const int cx = static_cast<int>(x * img.w), cy = static_cast<int>(y * img.h);
    const float r2 = static_cast<float>(radius) * radius;
    float best = 8;  // weaker edges are not worth snapping to
    int bx = -1, by = -1;
    // The search skips the one-pixel border and stays inside the image even when the point itself
    // lies outside it.
    for (int py = std::max(cy - radius, 1); py <= std::min(cy + radius, img.h - 2); ++py) {
        for (int px = std::max(cx - radius, 1); px <= std::min(cx + radius, img.w - 2); ++px) {
            const float d2 = static_cast<float>((px - cx) * (px - cx) + (py - cy) * (py - cy));
            if (d2 > r2) continue;
            // The weight falls from 1 at the centre to 0.5 at the rim, so a nearer edge beats a
            // slightly stronger far one; with radius 4, a pixel 2 away weighs 1 - 0.5 * 4 / 16 =
            // 0.875, and radius 0 scores only the centre pixel.
            const float weight = r2 > 0 ? 1 - 0.5f * d2 / r2 : 1.0f;
            const float score = weight * img.edge[static_cast<size_t>(py) * img.w + px];
            if (score > best) {
                best = score;
                bx = px;
                by = py;
            }
        }
    }
    if (bx < 0) return;
    // The + 0.5 puts the point at the centre of the chosen analysis pixel.
    x = (bx + 0.5f) / img.w;
    y = (by + 0.5f) / img.h;
}

std::vector<uint32_t> edgeOverlay(const EdgeImage& img, float sensitivity) {
    // The threshold runs from 11.5 at sensitivity 0 to 1.5 at sensitivity 1, and alpha climbs from
    // 0 at the threshold to full at the threshold + 30; there is one packed pixel per analysis
    // pixel, in rows of img.w.
    const float t = (1 - sensitivity) * 10 + 1.5f;
    std::vector<uint32_t> px(img.edge.size());
    // 40 goes in the low byte and 230 in each of the next two; the alpha is added in the top byte.
    const uint32_t rgb = 40u | 230u << 8 | 230u << 16;
    for (size_t i = 0; i < px.size(); ++i) {
        const float a = std::clamp((img.edge[i] - t) / 30, 0.0f, 1.0f);
        px[i] = rgb | static_cast<uint32_t>(std::lround(a * 255)) << 24;
    }
    return px;
}

}  // namespace zul
