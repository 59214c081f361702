// ui/clip_editors.cpp: see clip_editors.h. Main thread, inside a Dear ImGui frame.
#include "ui/clip_editors.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "root/app.h"
#include "engine/generators.h"
#include "media/video_player.h"
#include "ui/common.h"

namespace zul::ui {

// Holds the clip editors' choice tables and the widgets for a video clip's timeline, picture
// settings and generator choice. The timeline's rules live in plain functions: timelineGrab
// decides what a press grabs, and timelineMove applies a drag to the clip's in and out fractions.
// clipTimeline calls them each frame and keeps its drag state in statics, so only one timeline can
// be dragged at a time. The text helpers format seconds, and the index lookups map stored values
// back to rows of the parallel name tables.
const float kBeatLengths[kFitLengths] = {0, 1, 2, 4, 8, 16, 32, 64};
// Parallel to kBeatLengths, entry for entry.
const char* const kBeatLengthNames[kFitLengths] = {"Off: own speed", "1 beat", "2 beats", "1 bar",
                                                   "2 bars",         "4 bars", "8 bars",  "16 bars"};
const int kJumpBeats[kJumpChoices] = {0, 1, 2, 4, 8, 16};
const char* const kJumpNames[kJumpChoices] = {"Off",           "Every beat", "Every 2 beats",
                                              "Every bar",     "Every 2 bars", "Every 4 bars"};

static constexpr float kMinPart = 0.01f;    // the shortest part that plays, of the duration
static constexpr float kSeekStep = 0.003f;  // of the track: smaller moves do not seek again

// --- Rules of the timeline

int timelineGrab(float pointerX, float inX, float outX, float reach) {
    // The in end is tested first, so when both ends lie within reach, the in end is grabbed.
    if (std::fabs(pointerX - inX) <= reach) return DragIn;
    if (std::fabs(pointerX - outX) <= reach) return DragOut;
    return DragSeek;
}

bool timelineMove(Clip& clip, int drag, float t, float* lastSeek) {
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    switch (drag) {
        // In always stays at least kMinPart before out: with out at 0.5, a drag to 0.7 sets in to
        // 0.49.
        case DragIn: clip.in = std::clamp(std::min(t, clip.out - kMinPart), 0.0f, 1 - kMinPart); return false;
        case DragOut: clip.out = std::clamp(std::max(t, clip.in + kMinPart), kMinPart, 1.0f); return false;
        case DragSeek:
            // After a press lastSeek is -1, so the first sample always seeks. Later samples seek
            // only after moving more than kSeekStep.
            if (std::fabs(t - *lastSeek) <= kSeekStep) return false;
            *lastSeek = t;
            return true;
        default: return false;
    }
}

std::string clockText(double seconds) {
    // Rounded to tenths before splitting, so 59.96 s reads 1:00.0 rather than 0:60.0.
    const long long tenths = std::isfinite(seconds) && seconds > 0 ? std::llround(seconds * 10) : 0;
    char buf[32];
    // Example: 125.04 s is 1250 tenths, which is 2 minutes and 50 tenths and reads 2:05.0.
    // Negative, NaN or infinite input reads 0:00.0.
    std::snprintf(buf, sizeof buf, "%d:%04.1f", static_cast<int>(tenths / 600), (tenths % 600) / 10.0);
    return buf;
}

std::string timelineText(double position, double duration, float in, float out) {
    return clockText(position) + " / " + clockText(duration) + "     plays " + clockText(in * duration) + " to " +
           clockText(out * duration);
}

// --- Playback choices

int beatLengthIndex(float beatsLen) {
    // Lengths are compared within 0.01, and an unknown length falls back to row 0, Off.
    for (int i = 0; i < kFitLengths; ++i)
        if (std::fabs(kBeatLengths[i] - beatsLen) <= 0.01f) return i;
    return 0;
}

int jumpIndex(int jumpBeats) {
    // Row 0 is the fallback anyway, so the search starts at 1.
    for (int i = 1; i < kJumpChoices; ++i)
        if (kJumpBeats[i] == jumpBeats) return i;
    return 0;
}

// --- Widgets

void clipTimeline(Clip& clip) {
    // The negated test also rejects a NaN duration.
    if (!clip.player || !(clip.player->duration > 0)) return;
    VideoPlayer& player = *clip.player;
    const double d = player.duration;
    // Statics shared by every call hold the drag in progress.
    static int dragging = DragNothing;
    static float lastSeek = -1;

    const float w = std::max(ImGui::GetContentRegionAvail().x, 40 * S);
    const ImVec2 pos = ImGui::GetCursorScreenPos();
    // The track is inset 7 pixels on each side so the end marks fit, and a width of at least 40
    // keeps len positive.
    const float x0 = pos.x + 7 * S, len = w - 14 * S, y = pos.y;
    ImGui::InvisibleButton("timeline", ImVec2(w, 30 * S));
    if (gApp && ImGui::IsItemVisible()) {
        spot(*gApp, "timeline");
        gApp->spots["timeline:in"] = {x0 + clip.in * len, y + 15 * S};
        gApp->spots["timeline:out"] = {x0 + clip.out * len, y + 15 * S};
    }
    const float mouseX = ImGui::GetIO().MousePos.x;
    // The part grabbed is fixed at the press and kept for the whole drag.
    if (ImGui::IsItemActivated()) {
        dragging = timelineGrab(mouseX, x0 + clip.in * len, x0 + clip.out * len, 7 * S);
        lastSeek = -1;
    }
    if (ImGui::IsItemActive()) {
        // The pointer fraction may fall outside 0..1; timelineMove clamps it.
        if (timelineMove(clip, dragging, (mouseX - x0) / len, &lastSeek)) player.restart(lastSeek * d);
    } else {
        dragging = DragNothing;
    }
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("Click or drag to jump. Drag the teal ends to choose the part that plays.");

    ImDrawList* dl = ImGui::GetWindowDrawList();
    // In and out are clamped for drawing, so stored values outside 0..1 still land on the track.
    const float in = std::clamp(clip.in, 0.0f, 1.0f), out = std::clamp(clip.out, 0.0f, 1.0f);
    const float p = static_cast<float>(std::clamp(player.playhead / d, 0.0, 1.0));
    dl->AddRectFilled(ImVec2(pos.x, y + 9 * S), ImVec2(pos.x + w, y + 21 * S), IM_COL32(22, 26, 34, 255), 5 * S);
    dl->AddRectFilled(ImVec2(x0 + in * len, y + 9 * S), ImVec2(x0 + out * len, y + 21 * S), IM_COL32(28, 198, 198, 70),
                      4 * S);
    const float head = x0 + p * len;
    dl->AddRectFilled(ImVec2(head - 1.5f * S, y + 4 * S), ImVec2(head + 1.5f * S, y + 26 * S), kGoldU, 1);
    for (const float f : {in, out}) {
        const float hx = x0 + f * len;
        dl->AddRectFilled(ImVec2(hx - 3 * S, y + 9 * S), ImVec2(hx + 3 * S, y + 21 * S), kTealU, 2 * S);
    }
    ImGui::TextColored(vec4(kMuted), "%s", timelineText(player.playhead, d, in, out).c_str());
}

void clipPicture(Clip& clip) {
    static const char* const kFits[] = {"Fill (crop the edges)", "Fit (show it all)", "Stretch"};
    static const char* const kTurns[] = {"Upright", "Turn right (90)", "Upside down (180)", "Turn left (270)"};
    static const char* const kCropFormats[] = {"Left %.0f%%", "Top %.0f%%", "Right %.0f%%", "Bottom %.0f%%"};
    heading("PICTURE");
    ImGui::SetNextItemWidth(200 * S);
    ImGui::Combo("Size to", &clip.fit, kFits, 3);
    ImGui::Checkbox("Flip left-right", &clip.flipX);
    ImGui::SameLine();
    ImGui::Checkbox("Flip upside down", &clip.flipY);
    ImGui::SetNextItemWidth(200 * S);
    ImGui::Combo("Turn", &clip.rotate, kTurns, 4);
    ImGui::TextColored(vec4(kMuted), "Crop");
    const float half = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) / 2;
    for (int k = 0; k < 4; ++k) {
        ImGui::PushID(k);
        float percent = clip.crop[k] * 100;
        ImGui::SetNextItemWidth(half);
        // Crop is stored as a fraction and edited as a percent, up to 45.
        if (ImGui::SliderFloat("##crop", &percent, 0, 45, kCropFormats[k])) clip.crop[k] = percent / 100;
        ImGui::PopID();
        // SameLine after each even k puts left and top on one row, and right and bottom on the
        // next.
        if (k % 2 == 0) ImGui::SameLine();
    }
}

// --- Generator choice

int generatorCombo(const char* id, int current) {
    int chosen = -1;
    // A current index out of range shows ? as the preview.
    const char* preview = current >= 0 && current < kGeneratorCount ? kEffects[current].name : "?";
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (ImGui::BeginCombo(id, preview, ImGuiComboFlags_HeightLarge)) {
        for (const GeneratorGroup& group : kGroups) {
            heading(group.name);
            for (int k = 0; k < group.count; ++k) {
                const int g = group.items[k];
                ImGui::PushID(g);
                if (ImGui::Selectable(kEffects[g].name, g == current)) chosen = g;
                ImGui::PopID();
            }
        }
        ImGui::EndCombo();
    }
    // Returns -1 unless a generator was picked this frame.
    return chosen;
}

}  // namespace zul::ui
