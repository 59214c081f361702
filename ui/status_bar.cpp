// ui/status_bar.cpp: the thin strip across the bottom of the editor: lights for outputs, audio and
// MIDI, the show's name with its autosave time, and the frame statistics. Main thread.
#include <GLFW/glfw3.h>
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "root/app.h"
#include "root/recording.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/gl.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

// The colour of an unlit light: no outputs open, audio off, or no MIDI devices in the show.
static constexpr uint32_t kDimU = IM_COL32(70, 78, 92, 255);
static const ImVec4 kFaint(0.4f, 0.45f, 0.52f, 1);

// One item: a status light, then the text; items stand 18 px apart. The text is recorded as the
// spot "status:<text>", so a self-test can read what the bar says.
static void item(App& app, uint32_t light, const ImVec4& colour, const char* text, bool first = false) {
    // Only the first item starts where the cursor already is; each later one follows the previous
    // item on the same line.
    if (!first) ImGui::SameLine(0, 18 * S);
    const ImVec2 p = ImGui::GetCursorScreenPos();
    // The light's centre sits half a text line below the cursor, one pixel lower, so it lines up
    // with the text beside it.
    const float midY = p.y + ImGui::GetTextLineHeight() / 2 + 1;
    ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(p.x + 4 * S, midY), 3.5f * S, light);
    // The circle goes straight into the draw list and takes no layout space, so this empty item
    // reserves 10 px for it before the text.
    ImGui::Dummy(ImVec2(10 * S, 0));
    ImGui::SameLine(0, 4 * S);
    ImGui::TextColored(colour, "%s", text);
    // The spot's name carries the text itself, so it changes with it, for example "status:2
    // outputs live".
    spot(app, std::string("status:") + text);
}

// Asks for the renderer name once and keeps it in a static string; a null answer becomes "?",
// which is not empty, so it is not asked again.
static const char* renderer() {
    static std::string name;
    if (name.empty()) {
        const GLubyte* text = glGetString(GL_RENDERER);
        name = text ? reinterpret_cast<const char*>(text) : "?";
    }
    return name.c_str();
}

void statusBar(App& app, float x, float y, float w, float h) {
    beginBar("##status", x, y, w, h, 12 * S, 3 * S, Rgba{0.03f, 0.036f, 0.05f, 1});
    ImGui::PushFont(fBody, 13);
    const Engine& engine = app.engine;

    const int open = app.outputs.openCount();
    // One open output gives "1 output live", three give "3 outputs live".
    const std::string outputs = open > 0 ? std::to_string(open) + " output" + (open == 1 ? "" : "s") + " live"
                                         : "No outputs open";
    item(app, open > 0 ? kGoldU : kDimU, open > 0 ? vec4(kGold) : vec4(kMuted), outputs.c_str(), true);

    const bool audio = engine.audio.running;
    // Light: dim while audio is off, gold while the engine's kick value is above 0.5, teal
    // otherwise.
    item(app, !audio ? kDimU : (engine.kick > 0.5f ? kGoldU : kTealU), vec4(kMuted), audio ? "Listening" : "Audio off");

    // A MIDI message counts as recent for 0.25 of engine time after app.midiLastTime; the
    // toolbar's MIDI button uses the same test.
    const bool recent = engine.time - app.midiLastTime < 0.25;
    // Recent input lights teal even with no devices listed; otherwise no devices is dim, and quiet
    // devices a darker teal.
    const uint32_t midiLight = recent ? kTealU : (app.show.midiDevices.empty() ? kDimU : IM_COL32(28, 120, 120, 255));
    // With no devices the text is "No MIDI" whatever the last message was; otherwise it is the
    // last message, or "MIDI ready" before any.
    const std::string midi = app.show.midiDevices.empty() ? "No MIDI" : (app.midiLast.empty() ? "MIDI ready" : app.midiLast);
    item(app, midiLight, vec4(kMuted), midi.c_str());

    // While recording: a red light, the time recorded and the pictures that could not be taken.
    const RecordingStatus rec = recordingStatus();
    if (rec.on) {
        // Whole seconds split into minutes and seconds: 125.7 gives "2:05".
        const long secs = static_cast<long>(rec.seconds);
        char text[96];
        std::snprintf(text, sizeof text, "Recording %ld:%02ld, %lld dropped", secs / 60, secs % 60,
                      static_cast<long long>(rec.dropped));
        ImGui::SameLine(0, 18 * S);
        const ImVec2 p = ImGui::GetCursorScreenPos();
        const float midY = p.y + ImGui::GetTextLineHeight() / 2 + 1;
        // Drawn like item(), but with a larger light and a fixed spot name that does not change
        // with the time.
        ImGui::GetWindowDrawList()->AddCircleFilled(ImVec2(p.x + 5 * S, midY), 5 * S, IM_COL32(237, 56, 66, 255));
        ImGui::Dummy(ImVec2(12 * S, 0));
        ImGui::SameLine(0, 4 * S);
        ImGui::TextColored(vec4(kRose), "%s", text);
        spot(app, "status:recording");
    }

    ImGui::SameLine(0, 18 * S);
    const std::string file = app.showPath.empty() ? "Not saved yet" : fileStem(app.showPath);
    ImGui::TextColored(vec4(kMuted), "%s", file.c_str());
    spot(app, "status:" + file);
    if (app.showChanged) {
        ImGui::SameLine(0, 6 * S);
        ImGui::TextColored(vec4(kGold), "changed, not saved");
        spot(app, "status:changed");
    }
    if (!app.autosavedAt.empty()) {
        ImGui::SameLine(0, 8 * S);
        ImGui::TextColored(kFaint, "(autosaved %s)", app.autosavedAt.c_str());
    }

    // The software mode, with the way out; the choice is kept in the settings.
    if (engine.quality.software) {
        ImGui::SameLine(0, 18 * S);
        ImGui::TextColored(vec4(kGold), "Software drawing: generators at %s", renderScaleLabel(engine.quality.step + 1));
        ImGui::SameLine(0, 8 * S);
        // Turns off software and adaptive quality and writes the settings at once, so the choice
        // lasts; a failed write is said.
        if (ImGui::SmallButton("Use full quality")) {
            app.fullQuality = true;
            app.engine.quality.software = false;
            app.engine.quality.adaptive = false;
            std::string err;
            if (!saveSettings(settingsOf(app), &err)) app.say(err);
        }
        spot(app, "status:fullquality");
    }

    char fps[32], stats[224];
    std::snprintf(fps, sizeof fps, "%.0f fps", ImGui::GetIO().Framerate);
    std::snprintf(stats, sizeof stats, "   %d x %d   %s   v%s", engine.comp.width, engine.comp.height, renderer(),
                  kVersion);
    const float fpsW = ImGui::CalcTextSize(fps).x;
    const float statsW = fpsW + ImGui::CalcTextSize(stats).x;
    // Measured before SameLine: the right edge of the last item drawn, plus 20 px, is the leftmost
    // place the statistics may start.
    const float after = ImGui::GetItemRectMax().x + 20 * S;
    ImGui::SameLine();
    const float winX = ImGui::GetWindowPos().x;
    // Right-aligns the fps and statistics 14 px from the bar's right edge unless that would
    // overlap the items; cursor X is window-relative, hence minus winX. Window at 0, w 1200, width
    // 300: start 886, or 920 if the items end at 900.
    ImGui::SetCursorPosX(std::max(winX + w - 14 * S - statsW, after) - winX);
    // The frame rate opens the Performance window.
    if (ImGui::Selectable(fps, app.showPerformance, 0, ImVec2(fpsW, 0))) app.showPerformance = !app.showPerformance;
    spot(app, "status:fps");
    tip("Performance: where the frame's time goes");
    ImGui::SameLine(0, 0);
    ImGui::TextColored(kFaint, "%s", stats);
    ImGui::PopFont();
    ImGui::End();
}

}  // namespace zul::ui
