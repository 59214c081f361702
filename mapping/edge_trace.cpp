// mapping/edge_trace.cpp: edgeOutline (declared in edge_detect.h): grows the clicked object
// against the photo's edges, cleans the region, traces and simplifies its outline. Runs on the
// main thread each time a mark is added or removed, on at most 256 x 256 pixels.
#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "mapping/edge_detect.h"

namespace zul {

namespace {

enum : uint8_t { kUndecided = 0, kObject = 1, kOutside = 2 };

// 3 x 3 square dilation (OR) or erosion (AND), horizontal then vertical. Outside the image counts
// as unset when dilating and as set when eroding, so the border neither grows nor shrinks a mask.
void morph(std::vector<uint8_t>& m, int w, int h, bool dilate) {
    const uint8_t outside = dilate ? 0 : 1;
    std::vector<uint8_t> t(m.size());
    auto combine = [dilate](uint8_t a, uint8_t b, uint8_t c) -> uint8_t {
        return dilate ? (a | b | c) : (a & b & c);
    };
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = &m[static_cast<size_t>(y) * w];
        uint8_t* o = &t[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x)
            o[x] = combine(x > 0 ? row[x - 1] : outside, row[x], x + 1 < w ? row[x + 1] : outside);
    }
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const size_t i = static_cast<size_t>(y) * w + x;
            m[i] = combine(y > 0 ? t[i - w] : outside, t[i], y + 1 < h ? t[i + w] : outside);
        }
    }
}

// Seeds the labels from the marks, or from a centre disc when there is no grow mark.
void seedMarks(std::vector<uint8_t>& label, int w, int h, const std::vector<float>& marks) {
    bool grow = false;
    for (size_t m = 0; m + 2 < marks.size(); m += 3) {
        const bool isGrow = marks[m + 2] > 0.5f;
        grow = grow || isGrow;
        const int px = static_cast<int>(marks[m] * w), py = static_cast<int>(marks[m + 1] * h);
        for (int j = -3; j <= 3; ++j) {
            for (int i = -3; i <= 3; ++i) {
                const int x = px + i, y = py + j;
                if (i * i + j * j >= 10 || x < 0 || y < 0 || x >= w || y >= h) continue;
                label[static_cast<size_t>(y) * w + x] = isGrow ? kObject : kOutside;
            }
        }
    }
    if (grow) return;
    const int r = static_cast<int>(0.14 * std::min(w, h)), mx = w / 2, my = h / 2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x - mx) * (x - mx) + (y - my) * (y - my) <= r * r)
                label[static_cast<size_t>(y) * w + x] = kObject;
}

// Seeds the photo's border as outside: all of it, unless most of it looks unlike the object, in
// which case the border pixels that look like the object stay free (an object touching the edge).
void seedBorder(std::vector<uint8_t>& label, const EdgeImage& img) {
    const int w = img.w, h = img.h;
    double sy = 0, sb = 0, sr = 0;
    int count = 0;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] != kObject) continue;
        sy += img.lum[i];
        sb += img.cb[i];
        sr += img.cr[i];
        ++count;
    }
    if (count == 0) return;
    const float mY = static_cast<float>(sy / count), mCb = static_cast<float>(sb / count),
                mCr = static_cast<float>(sr / count);
    std::vector<int> border;
    border.reserve(2 * static_cast<size_t>(w + h));
    for (int x = 0; x < w; ++x) border.push_back(x);
    for (int x = 0; x < w; ++x) border.push_back((h - 1) * w + x);
    for (int y = 1; y <= h - 2; ++y) {
        border.push_back(y * w);
        border.push_back(y * w + w - 1);
    }
    auto differs = [&](int i) {
        const float dy = 0.35f * (img.lum[i] - mY), db = img.cb[i] - mCb, dr = img.cr[i] - mCr;
        return dy * dy + db * db + dr * dr > 196;
    };
    size_t differing = 0;
    for (int i : border) differing += differs(i);
    const bool all = differing < 0.62 * border.size();
    for (int i : border)
        if ((all || differs(i)) && label[i] == kUndecided) label[i] = kOutside;
}

// The pixels left, right, above and below pixel i of a w x h image; -1 for those outside it.
std::array<int, 4> fourNeighbours(int i, int w, int h) {
    const int x = i % w, y = i / w;
    return {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1, y + 1 < h ? i + w : -1};
}

// Priority flood (watershed by immersion): 256 first-in-first-out buckets of pixels kept as
// linked lists, emptied from the cheapest up; each undecided neighbour takes the label of the
// pixel that reaches it first.
void flood(std::vector<uint8_t>& label, const std::vector<uint8_t>& cost, int w, int h) {
    const int n = w * h;
    std::vector<int> next(n, -1);
    std::array<int, 256> head, tail;
    head.fill(-1);
    tail.fill(-1);
    auto push = [&](int bucket, int i) {
        if (tail[bucket] < 0)
            head[bucket] = i;
        else
            next[tail[bucket]] = i;
        tail[bucket] = i;
    };
    for (int i = 0; i < n; ++i)
        if (label[i] != kUndecided) push(cost[i], i);
    for (int k = 0; k < 256; ++k) {
        while (head[k] >= 0) {
            const int i = head[k];
            head[k] = next[i];
            if (head[k] < 0) tail[k] = -1;
            for (int j : fourNeighbours(i, w, h)) {
                if (j < 0 || label[j] != kUndecided) continue;
                label[j] = label[i];
                push(std::max<int>(cost[j], k), j);
            }
        }
    }
}

// Keeps the 4-connected piece of the mask with the best score: pieces score by size, weighed
// down the further they are from the middle of the photo. Returns its pixel count (0: none).
int keepBestPiece(std::vector<uint8_t>& mask, int w, int h) {
    std::vector<int> piece(mask.size(), -1);
    std::vector<int> stack;
    int best = -1, bestCount = 0, pieces = 0;
    double bestScore = 0;
    for (int start = 0; start < w * h; ++start) {
        if (!mask[start] || piece[start] >= 0) continue;
        const int id = pieces++;
        double sx = 0, sy = 0;
        int count = 0;
        piece[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % w, y = i / w;
            sx += x;
            sy += y;
            ++count;
            for (int j : fourNeighbours(i, w, h)) {
                if (j < 0 || !mask[j] || piece[j] >= 0) continue;
                piece[j] = id;
                stack.push_back(j);
            }
        }
        const double dx = (sx / count / w - 0.5) * 2, dy = (sy / count / h - 0.5) * 2;
        const double score = count * (1.2 - std::min(std::sqrt(dx * dx + dy * dy), 1.0));
        if (best < 0 || score > bestScore) {
            best = id;
            bestScore = score;
            bestCount = count;
        }
    }
    for (size_t i = 0; i < mask.size(); ++i) mask[i] = piece[i] == best && best >= 0;
    return best < 0 ? 0 : bestCount;
}

// Moore-neighbourhood trace of the piece's outer boundary, clockwise on screen, starting at its
// first pixel in row order.
std::vector<std::array<int, 2>> traceContour(const std::vector<uint8_t>& mask, int w, int h) {
    static constexpr int dx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
    static constexpr int dy[8] = {0, 1, 1, 1, 0, -1, -1, -1};
    std::vector<std::array<int, 2>> contour;
    const int start = static_cast<int>(std::find(mask.begin(), mask.end(), 1) - mask.begin());
    if (start >= w * h) return contour;
    const int sx = start % w, sy = start / w;
    int x = sx, y = sy, d = 7;
    const long limit = 8L * w * h;
    for (long step = 0; step < limit; ++step) {
        contour.push_back({x, y});
        int found = -1;
        for (int k = -2; k <= 5; ++k) {
            const int dir = (d + k + 8) % 8;
            const int nx = x + dx[dir], ny = y + dy[dir];
            if (nx >= 0 && ny >= 0 && nx < w && ny < h && mask[static_cast<size_t>(ny) * w + nx]) {
                found = dir;
                break;
            }
        }
        if (found < 0) break;
        x += dx[found];
        y += dy[found];
        d = found;
        if (x == sx && y == sy) break;
    }
    return contour;
}

// Douglas-Peucker on the closed contour between indices a and b (b may equal the point count,
// meaning point 0 again): marks the points farther than tol from their chords as kept.
void split(const std::vector<std::array<float, 2>>& p, int a, int b, float tol,
           std::vector<uint8_t>& kept, std::vector<std::array<int, 2>>& stack) {
    const int n = static_cast<int>(p.size());
    stack.clear();
    stack.push_back({a, b});
    while (!stack.empty()) {
        const auto [ra, rb] = stack.back();
        stack.pop_back();
        if (rb - ra <= 1) continue;
        const auto& A = p[ra % n];
        const auto& B = p[rb % n];
        const float bx = B[0] - A[0], by = B[1] - A[1];
        const float len = std::max(std::hypot(bx, by), 0.001f);
        float far = -1;
        int at = -1;
        for (int i = ra + 1; i < rb; ++i) {
            const float dist = std::fabs((p[i][0] - A[0]) * by - (p[i][1] - A[1]) * bx) / len;
            if (dist > far) {
                far = dist;
                at = i;
            }
        }
        if (far > tol) {
            kept[at] = 1;
            stack.push_back({ra, at});
            stack.push_back({at, rb});
        }
    }
}

}  // namespace

std::vector<float> edgeOutline(const EdgeImage& img, float sensitivity, const std::vector<float>& marks,
                               int maxPoints) {
    const int w = img.w, h = img.h;
    const size_t n = static_cast<size_t>(w) * h;
    if (w < 8 || h < 8) return {};
    assert(img.edge.size() == n && img.lum.size() == n && img.cb.size() == n && img.cr.size() == n &&
           "an EdgeImage comes from edgePrepareRgba");

    std::vector<uint8_t> label(n, kUndecided);
    seedMarks(label, w, h, marks);
    seedBorder(label, img);

    // Higher sensitivity lowers the threshold, so fainter edges stop the growth.
    const float t = sensitivity < 0 ? 11.5f : (1 - std::min(sensitivity, 1.0f)) * 10 + 1.5f;
    std::vector<uint8_t> cost(n);
    for (size_t i = 0; i < n; ++i)
        cost[i] = img.edge[i] < t ? 0 : static_cast<uint8_t>(std::min(static_cast<int>(3 * img.edge[i]), 255));
    flood(label, cost, w, h);

    std::vector<uint8_t> mask(n);
    for (size_t i = 0; i < n; ++i) mask[i] = label[i] == kObject;
    morph(mask, w, h, true);  // close
    morph(mask, w, h, false);
    morph(mask, w, h, false);  // open
    morph(mask, w, h, true);
    const int area = keepBestPiece(mask, w, h);
    if (area == 0 || area < 0.004 * n || area > 0.97 * n) return {};

    const std::vector<std::array<int, 2>> contour = traceContour(mask, w, h);
    const int count = static_cast<int>(contour.size());
    if (count < 3) return {};
    double edgeSum = 0;
    for (const auto& c : contour) edgeSum += img.edge[static_cast<size_t>(c[1]) * w + c[0]];
    if (edgeSum / count < 2.5) return {};  // the outline does not follow real edges

    std::vector<std::array<float, 2>> pts(count);
    for (int i = 0; i < count; ++i) {
        float sx = 0, sy = 0;
        for (int k = -2; k <= 2; ++k) {
            const auto& c = contour[((i + k) % count + count) % count];
            sx += c[0];
            sy += c[1];
        }
        pts[i] = {sx / 5, sy / 5};
    }

    // Simplify: bisect the Douglas-Peucker tolerance for the finest outline within the budget.
    const int budget = std::max(maxPoints, 3);
    int far = 0;
    float farD = 0;
    for (int i = 0; i < count; ++i) {
        const float dx = pts[i][0] - pts[0][0], dy = pts[i][1] - pts[0][1];
        if (dx * dx + dy * dy > farD) {
            farD = dx * dx + dy * dy;
            far = i;
        }
    }
    if (far == 0) return {};
    std::vector<uint8_t> kept(count), best;
    std::vector<std::array<int, 2>> stack;
    float lo = 0.5f, hi = static_cast<float>(std::max(w, h));
    for (int round = 0; round < 14; ++round) {
        const float tol = (lo + hi) / 2;
        std::fill(kept.begin(), kept.end(), 0);
        kept[0] = kept[far] = 1;
        split(pts, 0, far, tol, kept, stack);
        split(pts, far, count, tol, kept, stack);
        const int keptCount = static_cast<int>(std::count(kept.begin(), kept.end(), 1));
        if (keptCount > budget) {
            lo = tol;
        } else {
            if (keptCount >= 3) best = kept;
            hi = tol;
        }
    }
    std::vector<float> out;
    for (int i = 0; i < static_cast<int>(best.size()); ++i) {
        if (!best[i]) continue;
        out.push_back(std::clamp((pts[i][0] + 0.5f) / w, 0.0f, 1.0f));
        out.push_back(std::clamp((pts[i][1] + 0.5f) / h, 0.0f, 1.0f));
    }
    return out;
}

}  // namespace zul
