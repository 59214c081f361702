// ui/canvas_tools.cpp: which canvas tool runs, and the hint box the tools share. Main thread.
#include "ui/canvas_tools.h"

#include <imgui.h>

#include "root/app.h"
#include "ui/common.h"

namespace zul::ui {

// Hands the canvas to the Draw or Trace tool, with Draw taking precedence when both flags are set,
// and places the hint box those tools share. hintSpot tries the area's four corners in turn and
// returns the first whose box, grown by the margin, covers no handle. hintBox measures the text,
// asks hintSpot for a spot and draws a dark rounded panel with the text inside it.
void canvasTool(App& app, Screen& screen) {
    if (app.drawing)
        drawTool(app, screen);
    else if (app.tracing)
        traceTool(app, screen);
}

HintSpot hintSpot(const float area[4], float w, float h, const std::vector<float>& handles, float margin) {
    const float left = area[0] + margin, top = area[1] + margin;
    const float right = area[0] + area[2] - margin - w, bottom = area[1] + area[3] - margin - h;
    const HintSpot corners[] = {{left, top}, {left, bottom}, {right, top}, {right, bottom}};
    for (const HintSpot& c : corners) {
        // Example: area (0, 0, 800, 600), a 100 x 20 box and margin 8 give left 8, top 8, right
        // 692 and bottom 572. A handle at (50, 15) lies in the top-left box, so bottom-left is
        // returned.
        if (c.x < area[0] || c.y < area[1]) continue;  // the area is smaller than the box
        bool covers = false;
        for (size_t i = 0; i + 1 < handles.size() && !covers; i += 2)
            covers = handles[i] >= c.x - margin && handles[i] <= c.x + w + margin && handles[i + 1] >= c.y - margin &&
                     handles[i + 1] <= c.y + h + margin;
        if (!covers) return c;
    }
    return corners[0];
}

void hintBox(const App& app, const char* text, float wrapWidth, const std::vector<float>& handles, const float* area) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, wrapWidth > 0 ? wrapWidth : -1.0f);
    // The box is measured 10 by 8 pixels larger than the text, and the text is then inset by half
    // of that.
    const HintSpot at = hintSpot(area ? area : app.canvasRect.data(), size.x + 10 * S, size.y + 8 * S, handles, 8 * S);
    dl->AddRectFilled(ImVec2(at.x, at.y), ImVec2(at.x + 10 * S + size.x, at.y + 8 * S + size.y), IM_COL32(10, 12, 18, 225),
                      7 * S);
    dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(at.x + 5 * S, at.y + 4 * S), IM_COL32(235, 238, 242, 255),
                text, nullptr, wrapWidth);
}

}  // namespace zul::ui
