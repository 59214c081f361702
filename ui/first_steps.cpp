// ui/first_steps.cpp: the card a new user finds over the Easy stage: the three first steps (a
// shape on the wall, content for it, going live), with the controls for them outlined, until it is
// put away; that choice is kept in the settings. Main thread, inside the Easy stage's window.
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "root/app.h"
#include "core/settings.h"
#include "mapping/canvas_geometry.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

namespace {

struct Step {
    const char* text;
    const char* control;  // the spot of the control the step uses
};
const Step kSteps[] = {
    {"Add a shape with the Shape button and drag its corners onto a surface of your wall.", "ezaddshape"},
    {"Choose what it shows under Content: a pattern, a video or a picture.", "ez:content"},
    {"Press Go live to send the picture to your projector.", "golive"},
};

// A numbered gold ring around each step's control, drawn over everything.
void outlineControls(const App& app) {
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    const float pulse = 0.6f + 0.4f * static_cast<float>(0.5 + 0.5 * std::sin(app.engine.time * 4));
    for (int k = 0; k < 3; ++k) {
        const auto it = app.spotRects.find(kSteps[k].control);
        if (it == app.spotRects.end()) continue;
        const auto& r = it->second;
        const ImVec2 a(r[0] - 3 * S, r[1] - 3 * S), b(r[2] + 3 * S, r[3] + 3 * S);
        dl->AddRect(a, b, packed(kGold, pulse), 7 * S, 2 * S);
        const ImVec2 badge(a.x, a.y);
        dl->AddCircleFilled(badge, 8 * S, kGoldU);
        const std::string n = std::to_string(k + 1);
        const ImVec2 ts = ImGui::CalcTextSize(n.c_str());
        dl->AddText(ImVec2(badge.x - ts.x / 2, badge.y - ts.y / 2), IM_COL32(20, 16, 6, 255), n.c_str());
    }
}

}  // namespace

void firstStepsCard(App& app, const Screen& screen) {
    if (app.firstStepsSeen || !app.easy) return;
    const float width = std::min(360 * S, app.canvasRect[2] - 24 * S);
    if (width < 200 * S) return;  // a canvas this small has no room for it; it waits
    const float wrap = width - 58 * S;
    float height = ImGui::GetTextLineHeightWithSpacing() + ImGui::GetFrameHeightWithSpacing() + 30 * S;
    for (const Step& step : kSteps)
        height += ImGui::CalcTextSize(step.text, nullptr, false, wrap).y + ImGui::GetStyle().ItemSpacing.y;

    // In a corner of the stage where it hides none of the shapes' corners.
    std::vector<float> handles;
    const float aspect = app.outputs.aspect(screen);
    for (const Slice& slice : screen.slices) {
        const std::vector<float> outline = sliceOutline(slice, aspect);
        for (size_t i = 0; i + 1 < outline.size(); i += 2)
            handles.insert(handles.end(), {app.canvasRect[0] + outline[i] * app.canvasRect[2],
                                           app.canvasRect[1] + outline[i + 1] * app.canvasRect[3]});
    }
    const HintSpot at = hintSpot(app.canvasRect.data(), width, height, handles, 12 * S);
    ImGui::SetCursorScreenPos(ImVec2(at.x, at.y));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(14 / 255.0f, 17 / 255.0f, 23 / 255.0f, 0.96f));
    ImGui::PushStyleColor(ImGuiCol_Border, vec4(kGold, 0.7f));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, 10 * S);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(14 * S, 12 * S));
    if (ImGui::BeginChild("##firststeps", ImVec2(width, height), ImGuiChildFlags_Borders,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
        ImGui::PushFont(fBold, 15);
        ImGui::TextUnformatted("Your first projection in three steps");
        ImGui::PopFont();
        spot(app, "first:card");
        for (int k = 0; k < 3; ++k) {
            ImGui::TextColored(vec4(kGold), "%d", k + 1);
            ImGui::SameLine(0, 12 * S);
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
            ImGui::TextUnformatted(kSteps[k].text);
            ImGui::PopTextWrapPos();
        }
        if (ImGui::Button("Got it")) {
            app.firstStepsSeen = true;
            std::string err;
            if (!saveSettings(settingsOf(app), &err)) app.say(err);
        }
        spot(app, "first:gotit");
        tip("Puts the card away for good");
    }
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(2);
    outlineControls(app);
}

}  // namespace zul::ui
