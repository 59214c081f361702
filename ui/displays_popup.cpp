// ui/displays_popup.cpp: the mapping window's "Displays" popup: a miniature of the desktop, every
// display with its screens, an output on a free projector, and Identify. Main thread.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "root/app.h"
#include "ui/common.h"
#include "ui/mapping_actions.h"
#include "ui/mapping_window.h"
#include "ui/show_room.h"

namespace zul::ui {

namespace {

// The names of the screens on display `index`, joined by ", "; empty when none.
std::string screensOn(const std::vector<Screen>& screens, int index) {
    // ", " goes only between names: screens "A" and "B" on one display give "A, B".
    std::string names;
    for (const Screen& s : screens)
        if (s.monitor == index) names += (names.empty() ? "" : ", ") + s.name;
    return names;
}

void miniature(App& app, const std::vector<Monitor>& displays) {
    if (displays.empty()) return;
    // Takes the bounding box of all displays in desktop coordinates, seeded from the first
    // display. An empty list returned early above.
    int x0 = displays[0].x, y0 = displays[0].y, x1 = x0, y1 = y0;
    for (const Monitor& m : displays) {
        x0 = std::min(x0, m.x), y0 = std::min(y0, m.y);
        x1 = std::max(x1, m.x + m.w), y1 = std::max(y1, m.y + m.h);
    }
    // Each extent is at least 1, so the scale below never divides by zero.
    const float uw = static_cast<float>(std::max(x1 - x0, 1)), uh = static_cast<float>(std::max(y1 - y0, 1));
    // One factor fits the whole desktop into 460 by 150 while keeping its shape. For a 3840x1080
    // desktop, 460/3840 ≈ 0.12 is below 150/1080 ≈ 0.139, so width governs and the miniature is
    // about 129 high (S=1).
    const float k = std::min(460 * S / uw, 150 * S / uh);
    const ImVec2 o = ImGui::GetCursorScreenPos();
    // The Dummy reserves the layout space. The displays are then drawn over it through the draw
    // list, from the origin taken before.
    ImGui::Dummy(ImVec2(460 * S, 8 * S + uh * k));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // Without a window, the editor index is -1 and no display gets the "This editor" label.
    const int editor = app.window ? app.outputs.editorMonitor(app.window) : -1;
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        const Monitor& m = displays[i];
        // Each rectangle is inset by 3*S on every side, so adjacent displays show a gap.
        const ImVec2 a(o.x + (m.x - x0) * k + 3 * S, o.y + (m.y - y0) * k + 3 * S);
        const ImVec2 b(o.x + (m.x - x0 + m.w) * k - 3 * S, o.y + (m.y - y0 + m.h) * k - 3 * S);
        const std::string names = screensOn(app.outputs.screens, i);
        const bool used = !names.empty();
        dl->AddRectFilled(a, b, used ? IM_COL32(245, 170, 31, 50) : IM_COL32(26, 31, 40, 255), 6 * S);
        dl->AddRect(a, b, used ? kGoldU : IM_COL32(60, 70, 88, 255), 6 * S, 1.5f * S);
        const float midX = (a.x + b.x) / 2, midY = (a.y + b.y) / 2;
        const std::string number = std::to_string(i + 1);
        ImGui::PushFont(fBrand, 26);
        const ImVec2 ns = ImGui::CalcTextSize(number.c_str());
        dl->AddText(ImVec2(midX - ns.x / 2, midY - ns.y), IM_COL32(230, 234, 240, 255), number.c_str());
        ImGui::PopFont();
        // The editor's own display is labelled "This editor" even when screens are on it.
        // Otherwise the screen names are shown, or "Free".
        const std::string line = i == editor ? "This editor" : used ? names : "Free";
        const ImVec2 ls = ImGui::CalcTextSize(line.c_str());
        dl->AddText(ImVec2(midX - ls.x / 2, midY), kMutedU, line.c_str());
    }
}

// The list of displays; true when a screen was added.
bool everyDisplay(App& app, const std::vector<Monitor>& displays) {
    heading("EVERY DISPLAY");
    std::vector<Screen>& screens = app.outputs.screens;
    bool added = false;
    for (int i = 0; i < static_cast<int>(displays.size()); ++i) {
        ImGui::PushID(i);
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(displayLabel(displays, i, true).c_str());
        ImGui::SameLine(330 * S);
        const std::string names = screensOn(screens, i);
        if (!names.empty()) {
            ImGui::TextColored(vec4(kGold), "%s", names.c_str());
        } else if (iconButton("add", IconPlus, "Add an output here") && !added && roomForScreens(app, 1)) {
            const Screen& screen = addScreenOn(screens, i);
            // The new screen is last in the list. It becomes the one being edited, with its first
            // slice and no points selected.
            app.editScreen = static_cast<int>(screens.size()) - 1;
            app.editSlice = 0;
            app.selectedPoints.clear();
            app.say(screen.name + " is on display " + displays[i].name + ". Switch it on to go live.");
            added = true;
        }
        ImGui::PopID();
    }
    return added;
}

}  // namespace

bool displaysPopup(App& app, const std::vector<Monitor>& displays) {
    if (!ImGui::BeginPopup("displays")) return false;
    ImGui::PushFont(fBrand, 18);
    ImGui::TextUnformatted("Displays and projectors");
    ImGui::PopFont();
    note("Each screen is one output. Put a screen on a projector or display, then switch it on. Use as many as "
         "your PC has outputs.");
    miniature(app, displays);
    bool added = everyDisplay(app, displays);
    if (displays.size() < 2)
        note("Only one display is connected. Plug in a projector (HDMI, DisplayPort or USB-C) and it appears here. "
             "Until then, outputs open as windows.");
    if (iconButton("identify", IconEye, "Identify", false, Rgba{0, 0, 0, 0},
                   "Shows each screen's name on its projector for three seconds"))
        app.identifyUntil = app.engine.time + 3;
    ImGui::SameLine();
    if (iconButton("everyproj", IconDisplay, "An output on every free projector")) {
        const int editor = app.window ? app.outputs.editorMonitor(app.window) : -1;
        // Room is checked for as many screens as there are free displays. Without room, n is -1
        // and nothing is said; 0 means no display was free.
        const int n = roomForScreens(app, freeDisplays(app.outputs.screens, displays, editor))
                          ? addOutputsOnFreeDisplays(app.outputs.screens, displays, editor)
                          : -1;
        if (n >= 1) {
            app.say(std::to_string(n) + " outputs added");
            added = true;
        } else if (n == 0) {
            app.say("Every projector already has an output");
        }
    }
    ImGui::EndPopup();
    return added;
}

}  // namespace zul::ui
