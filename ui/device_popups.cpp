// ui/device_popups.cpp: the toolbar's "audio" popup (the input the visuals listen to, its gain
// and bands, the video sound volume); the "midi" popup is in midi_popup.cpp. Main thread, inside a
// UI frame.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "root/app.h"
#include "media/sound_output.h"
#include "ui/common.h"
#include "ui/device_popups.h"

namespace zul::ui {

// The list is read once and kept: asking the sound server takes a moment, not for every click.
void openAudioPopup(App& app) {
    if (app.audioDevices.empty()) app.audioDevices = app.engine.audio.devices();
    ImGui::OpenPopup("audio");
}

// One row per input, the running one marked; "audio:<index>" and "audio:off" for the self-test.
static void inputRows(App& app) {
    AudioInput& audio = app.engine.audio;
    for (int i = 0; i < static_cast<int>(app.audioDevices.size()); ++i) {
        const std::string& name = app.audioDevices[i];
        ImGui::PushID(i);
        if (ImGui::Selectable(name.c_str(), audio.running && audio.device == i)) {
            std::string err;
            app.say(audio.start(i, &err) ? "Listening to " + name : err);
        }
        spot(app, "audio:" + std::to_string(i));
        ImGui::PopID();
    }
    if (audio.running) {
        if (ImGui::Selectable("Turn audio off")) audio.stop();
        spot(app, "audio:off");
    }
}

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
    inputRows(app);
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
