// ui/splash.cpp: the start-up picture over the whole editor window: glows, the mark in turning
// rings, the name, a progress bar with what is being prepared, and the version. Drawn on the
// foreground list so it covers whatever the editor drew; main thread.
#include "ui/splash.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "root/app.h"
#include "ui/christmas.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul {

// Every colour goes through col, so one opacity fades the whole picture in or out together.
void drawSplash(App& app, float progress, const std::string& label, float opacity) {
    using namespace ui;
    if (opacity <= 0.001f) return;
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    // Scales the alpha by the opacity: 240 at an opacity of 0.5 gives 120.
    auto col = [a](int r, int g, int b, float alpha255 = 255) {
        return IM_COL32(r, g, b, static_cast<int>(std::clamp(alpha255 * a, 0.0f, 255.0f)));
    };
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 o = vp->Pos;
    const float w = vp->Size.x, h = vp->Size.y;
    // The one clock that drives the rings' turning and breathing.
    const float t = static_cast<float>(uiTime());

    // Four corner colours give a dark gradient over the whole viewport.
    dl->AddRectFilledMultiColor(o, ImVec2(o.x + w, o.y + h), col(7, 9, 13), col(9, 11, 17), col(12, 15, 22),
                                col(8, 10, 15));
    // Fourteen faint discs per glow, largest first, with radii from 0.7 down to 0.05 of the
    // shorter side. At alpha 3 each, the centres build up the most colour.
    for (int n = 14; n >= 1; --n) {
        const float r = 0.05f * n * std::min(w, h);
        dl->AddCircleFilled(ImVec2(o.x + 0.32f * w, o.y + 0.36f * h), r, col(245, 170, 31, 3), 64);
        dl->AddCircleFilled(ImVec2(o.x + 0.68f * w, o.y + 0.64f * h), r, col(28, 198, 198, 3), 64);
    }
    if (app.christmas) snow(dl, o, ImVec2(o.x + w, o.y + h), 160, a);

    const ImVec2 c(o.x + 0.5f * w, o.y + 0.42f * h);
    // e is the size unit for the mark, the rings and the gaps below them.
    const float e = 74 * S;
    if (app.markTexture) {
        // The mark is a square 1.24e wide centred on c.
        const ImVec2 m0(c.x - 0.62f * e, c.y - 0.62f * e);
        dl->AddImage(static_cast<ImTextureID>(app.markTexture), m0, ImVec2(c.x + 0.62f * e, c.y + 0.62f * e),
                     ImVec2(0, 0), ImVec2(1, 1), col(255, 255, 255));
        if (app.christmas) santaHat(dl, m0, 1.24f * e, a);
    }
    for (int i = 0; i < 3; ++i) {
        // The ring radii are 0.86e, 0.98e and 1.10e.
        const float radius = (0.86f + 0.12f * i) * e;
        // The middle ring turns the other way.
        const float dir = i == 1 ? -1.0f : 1.0f;
        // Speeds of 1.6, 1.15 and 0.7 radians a second; the 2.1-radian offsets spread the arcs
        // apart.
        const float start = (1.6f - 0.45f * i) * t * dir + 2.1f * i;
        // Each arc's length breathes between 1.1 and 2.1 radians.
        const float sweep = 1.6f + 0.5f * std::sin(1.3f * t + i);
        // 41 points along each arc; PathStroke leaves the path open.
        for (int j = 0; j <= 40; ++j) {
            const float ang = start + j * sweep / 40;
            dl->PathLineTo(ImVec2(c.x + radius * std::cos(ang), c.y + radius * std::sin(ang)));
        }
        uint32_t ring;
        if (app.christmas) {
            ring = i == 0 ? col(220, 45, 52, 240) : i == 1 ? col(40, 170, 85, 230) : col(245, 200, 90, 170);
        } else {
            ring = i == 0 ? col(245, 170, 31, 240) : i == 1 ? col(28, 198, 198, 230) : col(245, 170, 31, 150);
        }
        // The strokes thin outwards: 3.2, 2.5 and 1.8 times S.
        dl->PathStroke(ring, (3.2f - 0.7f * i) * S);
    }

    const char* title = "Mervok Visual Engine";
    ImGui::PushFont(fBrand, 34);
    const ImVec2 ts = ImGui::CalcTextSize(title);
    dl->AddText(ImVec2(c.x - ts.x / 2, c.y + e + 26 * S), col(240, 242, 246), title);
    ImGui::PopFont();
    const char* maker = "B Y   M E R V O K D I R U";
    ImGui::PushFont(fBold, 12);
    const ImVec2 ms = ImGui::CalcTextSize(maker);
    dl->AddText(ImVec2(c.x - ms.x / 2, c.y + e + 34 * S + ts.y), packed(kMuted, a), maker);
    ImGui::PopFont();

    const float barW = 320 * S, barH = 4 * S;
    // The bar sits 80*S below the title's top line.
    const ImVec2 bar(c.x - barW / 2, c.y + e + ts.y + 80 * S);
    dl->AddRectFilled(bar, ImVec2(bar.x + barW, bar.y + barH), col(32, 38, 50), 4 * S);
    const float fill = std::clamp(progress, 0.0f, 1.0f) * barW;
    if (fill > 0) {
        dl->AddRectFilledMultiColor(bar, ImVec2(bar.x + fill, bar.y + barH), col(245, 170, 31), col(28, 198, 198),
                                    col(28, 198, 198), col(245, 170, 31));
        // A small round knob marks the leading edge of the fill.
        dl->AddCircleFilled(ImVec2(bar.x + fill, bar.y + barH / 2), 5 * S, col(150, 245, 245, 200));
    }
    ImGui::PushFont(fBody, 14);
    char line[160];
    // The percentage is rounded from progress as given: 0.456 shows 46%.
    std::snprintf(line, sizeof line, "%s   %d%%", label.c_str(), static_cast<int>(std::lround(progress * 100)));
    const ImVec2 ls = ImGui::CalcTextSize(line);
    dl->AddText(ImVec2(c.x - ls.x / 2, bar.y + 16 * S), packed(kMuted, a), line);
    char version[32];
    std::snprintf(version, sizeof version, "Version %s", kVersion);
    const ImVec2 vs = ImGui::CalcTextSize(version);
    // The version sits 24*S above the bottom edge.
    dl->AddText(ImVec2(c.x - vs.x / 2, o.y + h - 24 * S - vs.y), col(90, 100, 116), version);
    ImGui::PopFont();
}

}  // namespace zul
