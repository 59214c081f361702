// ui/midi_spot.cpp: the look of the MIDI-learn spots drawn over learnable controls while learn is
// on, and the click that makes a control the one waiting for a message. Main thread.
#include <imgui.h>

#include <cmath>

#include "root/midi_bindings.h"
#include "root/app.h"
#include "ui/common.h"

namespace zul::ui {

std::string midiFor(const App& app, const std::string& target) {
    for (const MidiBinding& b : app.show.bindings)
        if (b.target == target) return midiMessageName(b);
    return {};
}

void midiSpot(App& app, const std::string& target, const std::string& label, float min, float max) {
    if (!app.midiLearn) return;
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    spot(app, "learn:" + target);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const std::string linked = midiFor(app, target);
    const bool waiting = target == app.learnTarget;
    if (waiting) {
        const float t = static_cast<float>(uiTime());
        const float alpha = (60 + 60 * (0.55f + 0.45f * std::sin(7 * t))) / 255;
        dl->AddRectFilled(a, b, ImGui::GetColorU32(ImVec4(245 / 255.0f, 170 / 255.0f, 31 / 255.0f, alpha)), 5 * S);
        dl->AddRect(a, b, kGoldU, 5 * S, 2 * S);
    } else {
        dl->AddRectFilled(a, b, IM_COL32(28, 198, 198, linked.empty() ? 28 : 70), 5 * S);
        dl->AddRect(a, b, IM_COL32(28, 198, 198, 200), 5 * S, 1.2f * S);
    }
    if (!linked.empty()) {
        ImGui::PushFont(fBold, 11);
        const ImVec2 ts = ImGui::CalcTextSize(linked.c_str());
        const ImVec2 tp(b.x - 6 * S - ts.x, a.y + 1 * S);
        dl->AddRectFilled(ImVec2(tp.x - 3 * S, tp.y), ImVec2(b.x - 2 * S, tp.y + ts.y + 1 * S),
                          IM_COL32(10, 40, 44, 230), 3 * S);
        dl->AddText(tp, IM_COL32(150, 245, 245, 255), linked.c_str());
        ImGui::PopFont();
    }
    // The spot is over the control itself: hover and clicks are read from the rectangle, since the
    // control took the item's own hover state. The MIDI popup may still be open after its Learn
    // button: a click beside it both closes it and picks the control.
    if (ImGui::IsMouseHoveringRect(a, b) &&
        ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem | ImGuiHoveredFlags_AllowWhenBlockedByPopup)) {
        ImGui::SetTooltip("MIDI: %s%s", label.c_str(),
                          waiting ? "  (press a key or move a knob now)" : "  (click, then press a key or move a knob)");
        if (ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right)) {
            app.learnTarget = target;
            app.learnLabel = label;
            app.learnMin = min;
            app.learnMax = max;
        }
    }
}

}  // namespace zul::ui
