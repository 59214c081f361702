// ui/device_popups.cpp: the toolbar's "audio" popup (the input the visuals listen to, its gain
// and bands, the video sound volume) and "midi" popup (devices, learn, quick links, the links).
// Main thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "control/midi_bindings.h"
#include "core/app.h"
#include "ui/common.h"
#include "ui/device_popups.h"

namespace zul::ui {

static const Rgba kLearnFill{0.96f, 0.67f, 0.12f, 0.9f};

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
    ImGui::EndPopup();
}

void openMidiPopup(App&) { ImGui::OpenPopup("midi"); }

static void linksTable(App& app) {
    heading("LINKS");
    if (app.bindings.empty()) {
        note("No links yet.");
        return;
    }
    const float rowH = ImGui::GetFrameHeightWithSpacing();
    const float height = std::min(rowH * static_cast<float>(app.bindings.size() + 1), 260 * S);
    int removed = -1;
    if (ImGui::BeginTable("##links", 4,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_ScrollY,
                          ImVec2(460 * S, height))) {
        static const char* const kModes[] = {"Press", "Hold", "Flash"};
        for (int i = 0; i < static_cast<int>(app.bindings.size()); ++i) {
            MidiBinding& b = app.bindings[i];
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(b.label.c_str());
            ImGui::TableNextColumn();
            ImGui::TextColored(vec4(kTeal), "%s", midiMessageName(b).c_str());
            ImGui::TableNextColumn();
            if (!b.cc) {
                ImGui::SetNextItemWidth(130 * S);
                ImGui::Combo("##mode", &b.mode, kModes, 3);
            }
            ImGui::TableNextColumn();
            if (iconButton("rm", IconTrash, nullptr, false, Rgba{}, "Remove this link")) removed = i;
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    if (removed >= 0) app.bindings.erase(app.bindings.begin() + removed);
    if (!app.bindings.empty() && ImGui::SmallButton("Remove all links")) {
        app.bindings.clear();
        app.midiValues.clear();
    }
}

void midiPopup(App& app) {
    if (!ImGui::BeginPopup("midi")) return;
    ImGui::PushFont(fBrand, 18);
    ImGui::TextUnformatted("MIDI");
    ImGui::PopFont();
    note("Play clips, columns and shapes from a keyboard or pads, and move any slider with a knob.");
    heading("LINK CONTROLS");
    if (iconButton("learn", IconKeys, app.midiLearn ? "Learning: click a control, then play it" : "Learn",
                   app.midiLearn, kLearnFill)) {
        app.midiLearn = !app.midiLearn;
        app.learnTarget.clear();
    }
    spot(app, "midi:learn");
    note("Learn outlines everything you can link. Click a clip, column, shape, button or slider, then press a key or "
         "turn a knob.");
    linksTable(app);
    ImGui::EndPopup();
}

}  // namespace zul::ui
