// ui/canvas_tools.cpp: which canvas tool runs, and the hint box the tools share. Main thread.
#include "ui/canvas_tools.h"

#include <imgui.h>

#include "root/app.h"
#include "ui/common.h"

namespace zul::ui {

void canvasTool(App& app, Screen& screen) {
    if (app.drawing)
        drawTool(app, screen);
    else if (app.tracing)
        traceTool(app, screen);
}

void hintBox(const App& app, const char* text, float wrapWidth) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 o(app.canvasRect[0], app.canvasRect[1]);
    const ImVec2 size = ImGui::CalcTextSize(text, nullptr, false, wrapWidth > 0 ? wrapWidth : -1.0f);
    dl->AddRectFilled(ImVec2(o.x + 8 * S, o.y + 8 * S), ImVec2(o.x + 18 * S + size.x, o.y + 16 * S + size.y),
                      IM_COL32(10, 12, 18, 225), 7 * S);
    dl->AddText(ImGui::GetFont(), ImGui::GetFontSize(), ImVec2(o.x + 13 * S, o.y + 12 * S), IM_COL32(235, 238, 242, 255),
                text, nullptr, wrapWidth);
}

}  // namespace zul::ui
