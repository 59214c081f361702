// ui/param_row.cpp: the labelled slider row of one animatable parameter, with its "~" button and
// the "mod" popup that picks how the parameter moves. Main thread, inside a Dear ImGui frame.
#include <imgui.h>

#include <cmath>
#include <string>

#include "root/app.h"
#include "ui/common.h"

namespace zul::ui {

const char* const kCycleNames[8] = {"1/4 beat", "1/2 beat", "1 beat", "2 beats", "1 bar", "2 bars", "4 bars", "8 bars"};
const float kCycleBeats[8] = {0.25f, 0.5f, 1, 2, 4, 8, 16, 32};
static constexpr int kOneBar = 4;
static const ImVec4 kAnimatedTeal(0.11f, 0.78f, 0.78f, 0.35f);

int cycleIndex(float beats) {
    for (int i = 0; i < 8; ++i)
        if (std::fabs(kCycleBeats[i] - beats) <= 0.01f) return i;
    return kOneBar;
}

static bool tempoMode(int mode) { return mode >= ModSine && mode <= ModRandom; }

static void animatePopup(App& app, Param& p) {
    if (!ImGui::BeginPopup("mod")) return;
    heading("ANIMATE");
    for (int m = ModOff; m <= ModBeat; ++m) {
        // The popup stays open: Depth and Cycle follow below the chosen motion.
        if (ImGui::Selectable(modName(m), p.mode == m, ImGuiSelectableFlags_NoAutoClosePopups)) p.mode = m;
        spot(app, std::string("mod:") + modName(m));
    }
    if (p.mode != ModOff) {
        ImGui::Separator();
        ImGui::SetNextItemWidth(180 * S);
        ImGui::SliderFloat("Depth", &p.depth, 0, 1, "%.2f");
        if (tempoMode(p.mode)) {
            int shown = cycleIndex(p.beats);
            ImGui::SetNextItemWidth(180 * S);
            // The value stays as it is until the user picks an entry, even when none matches it.
            if (choiceCombo(app, "Cycle", &shown, kCycleNames, 8, "mod:cycle")) p.beats = kCycleBeats[shown];
        }
    }
    keepPopupOnScreen();
    ImGui::EndPopup();
}

bool paramRow(App& app, const char* label, Param& p, float min, float max, bool whole, const char* learnName) {
    ImGui::PushID(label);
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(label);
    ImGui::SameLine(112 * S);
    const float width = std::max(ImGui::GetContentRegionAvail().x - 30 * S - 6 * S, 60.0f);
    ImGui::SetNextItemWidth(width);
    const char* format = whole ? "%.0f" : (max - min > 20 ? "%.1f" : "%.2f");
    bool changed = ImGui::SliderFloat("##v", &p.v, min, max, format);
    spot(app, std::string("row:") + label);
    if (changed && whole) p.v = std::round(p.v);
    if (!ctx.empty()) midiSpot(app, "param/" + ctx + (learnName ? learnName : label), label, min, max);
    if (p.mode != ModOff && max > min) {
        const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        const float value = app.engine.value(p, min, max);
        const float x = a.x + 4 * S + (b.x - a.x - 8 * S) * (value - min) / (max - min);
        ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(x, a.y + 2), ImVec2(x + 3 * S, b.y - 2), kTealU, 1);
    }
    ImGui::SameLine();
    const bool animated = p.mode != ModOff;
    if (animated) ImGui::PushStyleColor(ImGuiCol_Button, kAnimatedTeal);
    if (ImGui::Button("~", ImVec2(30 * S, 0))) ImGui::OpenPopup("mod");
    spot(app, std::string("anim:") + label);
    if (animated) ImGui::PopStyleColor();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayShort)) ImGui::SetTooltip("Animate: %s", modName(p.mode));
    animatePopup(app, p);
    ImGui::PopID();
    return changed;
}

}  // namespace zul::ui
