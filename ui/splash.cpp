// ui/splash.cpp: the start-up screen: the product name, what is being prepared and a progress bar,
// on the foreground draw list so it covers whatever the editor drew.
#include "ui/splash.h"

#include <imgui.h>

#include <algorithm>

#include "core/app.h"
#include "ui/common.h"

namespace zul {

void drawSplash(App&, float progress, const std::string& label, float opacity) {
    if (opacity <= 0.001f) return;
    const float a = std::clamp(opacity, 0.0f, 1.0f);
    ImGuiViewport* vp = ImGui::GetMainViewport();
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const ImVec2 o = vp->Pos, size = vp->Size;
    auto colour = [a](int r, int g, int b, float alpha = 1.0f) {
        return ImGui::GetColorU32(ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, alpha * a));
    };
    dl->AddRectFilled(o, ImVec2(o.x + size.x, o.y + size.y), colour(8, 9, 13));
    const float S = ui::S;
    const ImVec2 centre(o.x + size.x * 0.5f, o.y + size.y * 0.5f);
    const char* title = "Mervok Visual Engine";
    ImVec2 ts = ImGui::CalcTextSize(title);
    dl->AddText(ImVec2(centre.x - ts.x * 0.5f, centre.y - 40 * S), colour(245, 170, 31), title);
    ImVec2 ls = ImGui::CalcTextSize(label.c_str());
    dl->AddText(ImVec2(centre.x - ls.x * 0.5f, centre.y + 24 * S), colour(200, 204, 214), label.c_str());
    const float barW = 360 * S, barH = 4 * S;
    const ImVec2 bar(centre.x - barW * 0.5f, centre.y + 8 * S);
    dl->AddRectFilled(bar, ImVec2(bar.x + barW, bar.y + barH), colour(255, 255, 255, 0.12f), barH);
    const float done = barW * std::clamp(progress, 0.0f, 1.0f);
    if (done > 0) dl->AddRectFilled(bar, ImVec2(bar.x + done, bar.y + barH), colour(245, 170, 31), barH);
}

}  // namespace zul
