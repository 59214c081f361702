// engine/logo.cpp: the maker's logo that the dancing figure wears, drawn from distances into a
// premultiplied texture. Main thread (the texture), any thread (the pixels).
#include <algorithm>
#include <cmath>

#include "engine/generators.h"
#include "engine/gl.h"

namespace zul {

static constexpr int kLogoSize = 128;

// Distance from p to the segment a-b, all in the same units.
static float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float dx = bx - ax, dy = by - ay;
    const float k = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - ax - k * dx, py - ay - k * dy);
}

// A round gold badge with a teal "M", drawn from distances so its edges are smooth at any size.
std::vector<uint8_t> logoPixels(int size) {
    static constexpr float kM[5][2] = {{0.31f, 0.69f}, {0.31f, 0.31f}, {0.5f, 0.55f}, {0.69f, 0.31f}, {0.69f, 0.69f}};
    static constexpr float kGold[3] = {0.98f, 0.66f, 0.13f}, kTeal[3] = {0.2f, 0.86f, 0.8f};
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 0);
    const float pixel = 1.0f / static_cast<float>(size);
    auto cover = [pixel](float distanceOutside) { return std::clamp(0.5f - distanceOutside / pixel, 0.0f, 1.0f); };
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) * pixel, v = (static_cast<float>(y) + 0.5f) * pixel;
            const float r = std::hypot(u - 0.5f, v - 0.5f);
            const float ring = cover(std::abs(r - 0.42f) - 0.055f);
            float stroke = 1e9f;
            for (int i = 0; i < 4; ++i)
                stroke = std::min(stroke, segmentDistance(u, v, kM[i][0], kM[i][1], kM[i + 1][0], kM[i + 1][1]));
            const float m = cover(stroke - 0.055f);
            const float a = m + ring * (1 - m);  // the letter over the ring
            uint8_t* out = &px[(static_cast<size_t>(y) * size + x) * 4];
            for (int c = 0; c < 3; ++c)  // premultiplied: the colour already carries the coverage
                out[c] = static_cast<uint8_t>(std::lround(255 * (kGold[c] * ring * (1 - m) + kTeal[c] * m)));
            out[3] = static_cast<uint8_t>(std::lround(255 * a));
        }
    }
    return px;
}

void Engine::ensureLogo() {
    if (logo) return;
    const std::vector<uint8_t> px = logoPixels(kLogoSize);
    logo = makeTexture(kLogoSize, kLogoSize, px.data(), true);
}

}  // namespace zul
