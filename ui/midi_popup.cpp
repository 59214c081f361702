// ui/midi_popup.cpp: the toolbar's "midi" popup: the input devices to keep open, the monitor line,
// learn, the quick key links and the list of links. Main thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "root/midi_bindings.h"
#include "root/app.h"
#include "ui/common.h"
#include "ui/device_popups.h"

namespace zul::ui {

// Fill of the Learn button while learn is on; the button gets app.midiLearn as its lit flag, so
// this colour shows only in that state.
static const Rgba kLearnFill{0.96f, 0.67f, 0.12f, 0.9f};

// Takes a fresh device list before opening, so the popup lists the devices present at the click.
// The "midi" id is hashed with the current ImGui ID stack, so this must run in the same ID scope
// as midiPopup.
void openMidiPopup(App& app) {
    app.midiPorts = app.midi.devices();
    ImGui::OpenPopup("midi");
}

// A ticked device is kept open by the device scan from now on; an unticked one is closed.
static void devices(App& app) {
    heading("DEVICES");
    // While the list is still empty, this asks the device layer again on every frame the popup is
    // drawn, so a device plugged in later shows up without Look again.
    if (app.midiPorts.empty()) app.midiPorts = app.midi.devices();
    if (app.midiPorts.empty()) note("No MIDI device found. Plug in a keyboard or controller and it shows up here.");
    for (int i = 0; i < static_cast<int>(app.midiPorts.size()); ++i) {
        // open(i) and close(i) take the position in midiPorts, so the list must keep the order
        // app.midi.devices() returned it in; a rescan replaces it whole.
        const std::string name = app.midiPorts[i];
        auto& wanted = app.show.midiDevices;
        bool ticked = std::find(wanted.begin(), wanted.end(), name) != wanted.end();
        // The "##dev" plus index suffix keeps two devices with the same name apart. Checkbox
        // returns true only on the frame of the click, so the rest of the loop runs once per
        // click.
        if (!ImGui::Checkbox((name + "##dev" + std::to_string(i)).c_str(), &ticked)) continue;
        if (ticked) {
            // The box was unticked before this click, so the name was not in the list and no
            // duplicate is added. If open fails, the name stays wanted and only the error is said.
            wanted.push_back(name);
            std::string error;
            if (!app.midi.open(i, &error)) app.say(error);
        } else {
            // Removes every copy of the name, not just the first.
            std::erase(wanted, name);
            app.midi.close(i);
        }
    }
    if (iconButton("rescan", IconRefresh, "Look again")) app.midiPorts = app.midi.devices();
    spot(app, "midi:rescan");
    ImGui::SameLine();
    // The last message shows in teal for 0.3 s of engine time and in the muted colour after that:
    // last message at 10.0 and time 10.2 gives teal, time 10.4 gives muted.
    const bool recent = app.engine.time - app.midiLastTime < 0.3;
    ImGui::AlignTextToFramePadding();
    ImGui::TextColored(vec4(recent ? kTeal : kMuted), "%s",
                       app.midiLast.empty() ? "Nothing received yet" : app.midiLast.c_str());
}

static void quickLinks(App& app) {
    // Static, so the choice lasts across frames and popup openings, but it is not stored in the
    // show. It indexes kKeyModes and is handed to linkShapeKeys as is.
    static int keyMode = 1;  // "Only while held"
    static const char* const kKeyModes[] = {"Toggle on and off", "Only while held", "Flash and fade"};
    ImGui::SetNextItemWidth(200 * S);
    ImGui::Combo("Shape keys", &keyMode, kKeyModes, 3);
    if (iconButton("qshapes", IconQuad, "Keys play the shapes on this screen", false, Rgba{},
                   "Each shape gets its own key from C3 up: play the building like an instrument"))
        linkShapeKeys(app, keyMode);
    spot(app, "midi:qshapes");
    if (iconButton("qcols", IconPlay, "Keys fire the columns")) linkColumnKeys(app);
    spot(app, "midi:qcols");
}

static void linksTable(App& app) {
    heading("LINKS");
    if (app.show.bindings.empty()) {
        note("No links yet.");
        return;
    }
    const float rowH = ImGui::GetFrameHeightWithSpacing();
    // One row height per link plus one, capped at 260 * S: with 3 links and a row height of 27 the
    // table is 108 high; past the cap it scrolls.
    const float height = std::min(rowH * static_cast<float>(app.show.bindings.size() + 1), 260 * S);
    // The click is only recorded inside the loop. The erase waits until after EndTable, so the
    // vector never changes while rows hold references into it.
    int removed = -1;
    if (ImGui::BeginTable("##links", 4,
                          ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp | ImGuiTableFlags_ScrollY,
                          ImVec2(460 * S, height))) {
        static const char* const kModes[] = {"Press", "Hold", "Flash"};
        for (int i = 0; i < static_cast<int>(app.show.bindings.size()); ++i) {
            MidiBinding& b = app.show.bindings[i];
            ImGui::PushID(i);
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(b.label.c_str());
            ImGui::TableNextColumn();
            ImGui::TextColored(vec4(kTeal), "%s", midiMessageName(b).c_str());
            ImGui::TableNextColumn();
            // CC links get no mode combo and their cell stays empty. For the others, b.mode
            // indexes kModes and must stay in 0..2.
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
    if (removed >= 0) app.show.bindings.erase(app.show.bindings.begin() + removed);
    // Removing all links also clears midiValues; removing one link does not.
    if (!app.show.bindings.empty() && ImGui::SmallButton("Remove all links")) {
        app.show.bindings.clear();
        app.midiValues.clear();
    }
}

void midiPopup(App& app) {
    if (!ImGui::BeginPopup("midi")) return;
    ImGui::PushFont(fBrand, 18);
    ImGui::TextUnformatted("MIDI");
    ImGui::PopFont();
    note("Play clips, columns and shapes from a keyboard or pads, and move any slider with a knob.");
    devices(app);
    heading("LINK CONTROLS");
    if (iconButton("learn", IconKeys, app.midiLearn ? "Learning: click a control, then play it" : "Learn",
                   app.midiLearn, kLearnFill)) {
        // Toggling learn in either direction clears learnTarget, so the next learn starts with no
        // control waiting.
        app.midiLearn = !app.midiLearn;
        app.learnTarget.clear();
        // Learn picks its control with the next click: the popup goes, or that click would only
        // close it.
        if (app.midiLearn) ImGui::CloseCurrentPopup();
    }
    spot(app, "midi:learn");
    note("Learn outlines everything you can link. Click a clip, column, shape, button or slider, then press a key or "
         "turn a knob.");
    quickLinks(app);
    linksTable(app);
    ImGui::EndPopup();
}

}  // namespace zul::ui
