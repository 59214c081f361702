// ui/device_popups.cpp: the toolbar's "audio" popup (the input the visuals listen to, its gain
// and bands, the video sound volume); the "midi" popup is in midi_popup.cpp. Main thread, inside a
// UI frame.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "core/app.h"
#include "media/sound_output.h"
#include "ui/common.h"
#include "ui/device_popups.h"

namespace zul::ui {

void openAudioPopup(App&) { ImGui::OpenPopup("audio"); }

static void bandBars(App& app) {
    const ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float base = p.y + 50 * S;
    for (int i = 0; i < 8; ++i) {
        const float x = p.x + i * 26 * S;
        const float hgt = std::clamp(app.engine.bands[i], 0.0f, 1.0f) * 50 * S;
        if (hgt > 0) dl->AddRectFilled(ImVec2(x, base - hgt), ImVec2(x + 20 * S, base), kTealU, 2 * S);
    }
    ImGui::Dummy(ImVec2(208 * S, 54 * S));
}

void audioPopup(App& app) {
    if (!ImGui::BeginPopup("audio")) return;
    heading("AUDIO INPUT");
    ImGui::Separator();
    ImGui::SetNextItemWidth(200 * S);
    ImGui::SliderFloat("Gain", &app.engine.micGain, 0.1f, 8, "%.1fx", ImGuiSliderFlags_Logarithmic);
    bandBars(app);
    heading("VIDEO SOUND");
    ImGui::SetNextItemWidth(200 * S);
    ImGui::SliderFloat("Volume", &app.engine.comp.videoVolume, 0, 1, "%.2f");
    midiSpot(app, "videoVolume", "Video sound", 0, 1);
    if (!soundDeviceOk()) ImGui::TextColored(vec4(kRose), "No sound output device found");
    ImGui::EndPopup();
}

}  // namespace zul::ui
