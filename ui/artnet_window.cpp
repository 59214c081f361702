// ui/artnet_window.cpp: the "Art-Net" window: the pixel strip sent to LED controllers, the
// console channels listened to, and the OSC section (remote control in, the state out). Main
// thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>
#include <cstring>

#include "root/app.h"
#include "core/settings.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

// Returns ImGui's changed flag. The clamp runs every frame, so an out-of-range loaded value is
// pulled into range even without an edit. For example, 700 typed into Pixels becomes 680.
static bool intField(const char* label, int* value, float width, int lo, int hi) {
    ImGui::SetNextItemWidth(width);
    const bool changed = ImGui::InputInt(label, value, 1, 100);
    *value = std::clamp(*value, lo, hi);
    return changed;
}

// The string is copied into a 64-byte buffer, at most 63 characters plus the terminator. It is
// written back only when InputText reports an edit.
static void ipField(const char* label, std::string* ip) {
    char text[64];
    const size_t n = ip->copy(text, 63);
    text[n] = 0;
    ImGui::SetNextItemWidth(170 * S);
    if (ImGui::InputText(label, text, sizeof text)) *ip = text;
}

static void outputSection(App& app) {
    ArtNetSettings& an = app.engine.comp.artnet;
    heading("OUTPUT: PIXEL MAPPING");
    ImGui::Checkbox("Send", &an.outOn);
    ipField("IP address", &an.outIp);
    intField("Universe", &an.outUniverse, 120 * S, 0, 32767);
    // 680 pixels at 170 per universe fill four universes at most: outUniverse to outUniverse + 3.
    intField("Pixels", &an.pixels, 120 * S, 1, 680);
    note("RGB pixels sampled in a line across the middle of the composition. 170 pixels per universe; more use "
         "the next universes.");
    ImGui::Text("Sent: %d packets  %s", app.artNet.sent.load(), app.artNet.error.c_str());
}

static void inputSection(App& app) {
    ArtNetSettings& an = app.engine.comp.artnet;
    ImGui::Dummy(ImVec2(0, 4 * S));
    heading("INPUT: CONTROL FROM A CONSOLE");
    // Toggling Listen starts or stops the listener at once, using the current universe.
    if (ImGui::Checkbox("Listen", &an.inOn)) {
        if (an.inOn) {
            app.artNet.startIn(an.inUniverse);
        } else {
            app.artNet.stopIn();
        }
    }
    // A new universe restarts the listener only when it is already running; otherwise the value
    // waits for Listen.
    if (intField("Universe##in", &an.inUniverse, 120 * S, 0, 32767) && app.artNet.listening())
        app.artNet.startIn(an.inUniverse);
    static const char* const kProfiles[] = {"Mervok Visual Engine (11 channels)", "Mervok Mapper (8 channels)"};
    ImGui::SetNextItemWidth(240 * S);
    ImGui::Combo("Channels", &an.inProfile, kProfiles, 2);
    // 505 is the highest start at which the 8 channels of the second profile still end within 512
    // (505 to 512).
    intField("First channel", &an.inStart, 120 * S, 1, 505);
    // inProfile picks the note: 1 is the second profile's layout, and any other value shows the
    // first's.
    note(an.inProfile == 1 ? "Same as Mervok Mapper: 1 dimmer, 2 to 4 colour (red, green, blue), 5 effect (10 and up), "
                             "6 speed (128 is normal), 7 strobe, 8 audio react."
                           : "1 master, 2 crossfader, 3 to 10 layer opacity (layer 1 up), 11 column number to fire.");
    ImGui::Text("Received: %d packets", app.artNet.received.load());
}

static void oscSection(App& app) {
    OscSettings& o = app.engine.comp.osc;
    ImGui::Dummy(ImVec2(0, 4 * S));
    heading("OSC: REMOTE CONTROL");
    ImGui::Checkbox("Listen##osc", &o.on);  // the frame's OSC step starts and stops the server
    spot(app, "osc:on");
    intField("Port##osc", &o.port, 120 * S, 1, 65535);
    // The setting is saved to disk as soon as it is toggled, and a failed save is reported through
    // say.
    if (ImGui::Checkbox("From other computers too", &app.oscAllInterfaces)) {
        std::string err;
        if (!saveSettings(settingsOf(app), &err)) app.say(err);
    }
    note(app.oscAllInterfaces ? "Anyone on the network can control the show."
                              : "Only programs on this computer can control the show.");
    note("Every MIDI target is an address with one number: /mervok/xfade 0.25, /mervok/col/3 1, "
         "/mervok/param/L/0/C/2/speed 0.8, /mervok/blackout 1.");
    ImGui::Text("Received: %d packets", app.osc.received.load());
    ImGui::SameLine();
    ImGui::Text("Ignored: %d", app.osc.ignored);
    // A server error is shown only while Listen is on.
    if (!app.osc.error.empty() && o.on) ImGui::TextUnformatted(app.osc.error.c_str());
    ImGui::Dummy(ImVec2(0, 4 * S));
    heading("OSC: STATE FOR A CONTROLLER");
    ImGui::Checkbox("Send##osc", &o.outOn);
    ipField("IP address##osc", &o.outIp);
    intField("Port##oscout", &o.outPort, 120 * S, 1, 65535);
    note("30 times a second: /mervok/beat (0 to 4 in the bar), /mervok/bpm, /mervok/level and "
         "/mervok/layer/N/column (the playing column, -1 for none).");
    ImGui::Text("Sent: %d messages  %s", app.osc.sent, app.osc.sendError.c_str());
}

void drawArtNetWindow(App& app) {
    // The three sections draw only when beginWindow returns true. ImGui::End runs in either case.
    if (beginWindow(app, "Art-Net")) {
        outputSection(app);
        inputSection(app);
        oscSection(app);
    }
    ImGui::End();
}

}  // namespace zul::ui
