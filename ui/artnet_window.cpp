// ui/artnet_window.cpp: the "Art-Net" window: the pixel strip sent to LED controllers and the
// console channels listened to. Main thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "core/app.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

static bool intField(const char* label, int* value, float width, int lo, int hi) {
    ImGui::SetNextItemWidth(width);
    const bool changed = ImGui::InputInt(label, value, 1, 100);
    *value = std::clamp(*value, lo, hi);
    return changed;
}

static void outputSection(App& app) {
    ArtNetSettings& an = app.engine.comp.artnet;
    heading("OUTPUT: PIXEL MAPPING");
    ImGui::Checkbox("Send", &an.outOn);
    char ip[64];
    const size_t n = an.outIp.copy(ip, 63);
    ip[n] = 0;
    ImGui::SetNextItemWidth(170 * S);
    if (ImGui::InputText("IP address", ip, sizeof ip)) an.outIp = ip;
    intField("Universe", &an.outUniverse, 120 * S, 0, 32767);
    intField("Pixels", &an.pixels, 120 * S, 1, 680);
    note("RGB pixels sampled in a line across the middle of the composition. 170 pixels per universe; more use "
         "the next universes.");
    ImGui::Text("Sent: %d packets  %s", app.artNet.sent.load(), app.artNet.error.c_str());
}

static void inputSection(App& app) {
    ArtNetSettings& an = app.engine.comp.artnet;
    ImGui::Dummy(ImVec2(0, 4 * S));
    heading("INPUT: CONTROL FROM A CONSOLE");
    if (ImGui::Checkbox("Listen", &an.inOn)) {
        if (an.inOn) {
            app.artNet.startIn(an.inUniverse);
        } else {
            app.artNet.stopIn();
        }
    }
    if (intField("Universe##in", &an.inUniverse, 120 * S, 0, 32767) && app.artNet.listening())
        app.artNet.startIn(an.inUniverse);
    static const char* const kProfiles[] = {"Mervok Visual Engine (11 channels)", "Mervok Mapper (8 channels)"};
    ImGui::SetNextItemWidth(240 * S);
    ImGui::Combo("Channels", &an.inProfile, kProfiles, 2);
    intField("First channel", &an.inStart, 120 * S, 1, 505);
    note(an.inProfile == 1 ? "Same as Mervok Mapper: 1 dimmer, 2 to 4 colour (red, green, blue), 5 effect (10 and up), "
                             "6 speed (128 is normal), 7 strobe, 8 audio react."
                           : "1 master, 2 crossfader, 3 to 10 layer opacity (layer 1 up), 11 column number to fire.");
    ImGui::Text("Received: %d packets", app.artNet.received.load());
}

void drawArtNetWindow(App& app) {
    if (beginWindow(app, "Art-Net")) {
        outputSection(app);
        inputSection(app);
    }
    ImGui::End();
}

}  // namespace zul::ui
