// ui/christmas.cpp: see christmas.h. Main thread, inside a UI frame.
#include "ui/christmas.h"

#include <imgui.h>

#include <cmath>

#include "ui/common.h"

namespace zul::ui {

// The fractional part keeping the sign of x, as the flakes' scatter expects.
static float signedFract(float x) { return x - std::trunc(x); }

// Draws festive decorations with an ImDrawList. snow animates flakes over a rectangle using the UI
// clock, and santaHat paints a hat from triangles, a brim line and a pompom, in units of its size.
// Each flake's place, size, speed and opacity come from a hash of its index, so the same flakes
// appear every frame and only time moves them.
void snow(ImDrawList* dl, const ImVec2& topLeft, const ImVec2& bottomRight, int count, float alpha) {
    const float W = bottomRight.x - topLeft.x, H = bottomRight.y - topLeft.y;
    if (W <= 0 || H <= 0) return;
    const float t = static_cast<float>(uiTime());
    for (int i = 0; i < count; ++i) {
        const float c = std::fabs(signedFract(std::sin(12.9898f * i) * 43758.547f));
        const float d = std::fabs(signedFract(std::sin(78.233f * i) * 12345.678f));
        const float f = 0.25f + 0.5f * c;
        // Bigger flakes (f from 0.25 to 0.75) fall faster, and fmod wraps them back to the top.
        const float y = std::fmod(d * H + (12 + 20 * f) * t * S, H);
        // Adding W keeps the sway's argument positive as long as the sway is narrower than the
        // rectangle, so flakes wrap at the sides.
        const float x = std::fmod(10 * S * std::sin((0.6f + f) * t + i) + c * W + W, W);
        // Example: f = 0.5 gives an alpha byte of 170 times alpha.
        const int a = static_cast<int>((110 + 120 * f) * alpha);
        dl->AddCircleFilled(ImVec2(topLeft.x + x, topLeft.y + y), (0.8f + 1.6f * f) * S, IM_COL32(255, 255, 255, a), 8);
    }
}

void santaHat(ImDrawList* dl, const ImVec2& p, float s, float alpha) {
    // at maps hat units to pixels, so (1, 1) is the mark's bottom-right corner.
    auto at = [&](float x, float y) { return ImVec2(p.x + x * s, p.y + y * s); };
    auto col = [alpha](int r, int g, int b) { return IM_COL32(r, g, b, static_cast<int>(255 * alpha)); };
    const uint32_t red = col(214, 40, 48), dark = col(160, 24, 32), white = col(250, 250, 250);
    dl->AddTriangleFilled(at(0.54f, 0.56f), at(0.74f, 0.29f), at(0.81f, 0.42f), red);
    dl->AddTriangleFilled(at(0.54f, 0.56f), at(0.81f, 0.42f), at(0.85f, 0.65f), red);
    dl->AddTriangleFilled(at(0.74f, 0.29f), at(0.95f, 0.43f), at(0.81f, 0.42f), dark);
    dl->AddLine(at(0.51f, 0.56f), at(0.88f, 0.66f), white, 0.085f * s);
    // The pompom sits on the tip that the dark triangle shares.
    dl->AddCircleFilled(at(0.95f, 0.43f), 0.065f * s, white, 12);
}

}  // namespace zul::ui
