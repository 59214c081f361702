// ui/toolbar.cpp: the strip across the top of the editor: brand, the Show menu, Easy/Pro, tempo,
// audio, master, blackout, going live, recording, mapping, MIDI and About. Main thread, inside a UI frame.
// --- Brand  --- Show menu  --- Tempo  --- Controls  --- About  --- Toolbar
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "core/dialogs.h"
#include "core/open_document.h"
#include "core/paths.h"
#include "core/settings.h"
#include "engine/tempo.h"
#include "files/builtin_shows.h"
#include "files/mapper_import.h"
#include "files/mapping_file.h"
#include "files/show_file.h"
#include "ui/christmas.h"
#include "ui/common.h"
#include "ui/device_popups.h"
#include "ui/main_window.h"
#include "ui/record_popup.h"
#include "ui/show_room.h"
#include "ui/windows.h"

namespace zul::ui {

// Fills of toggled buttons: mode for the chosen Easy or Pro, live for Go live and MIDI learn,
// blackout, audio while listening, and MIDI for a recent message.
static const Rgba kModeFill{0.11f, 0.78f, 0.78f, 0.55f};
static const Rgba kLiveFill{0.96f, 0.67f, 0.12f, 0.92f};
static const Rgba kBlackoutFill{0.96f, 0.25f, 0.37f, 0.85f};
static const Rgba kAudioFill{0.11f, 0.78f, 0.78f, 0.3f};
static const Rgba kMidiFill{0.11f, 0.78f, 0.78f, 0.35f};

// --- Brand

// Drawn straight onto the bar (not laid out as items) so the controls can share one centred line.
// Returns the x (window coordinates) where the controls start.
static const char* const kBrandName = "Mervok Visual Engine";
// The small line drawn under the name; both lines are measured by brandTextSizes and drawn by
// brand.
static const char* const kBrandMaker = "B Y   M E R V O K D I R U";

// The sizes of the brand name and of the maker line under it.
static void brandTextSizes(ImVec2* name, ImVec2* maker) {
    // These are the same fonts and sizes brand() draws with, so the measured widths match what is
    // drawn.
    ImGui::PushFont(fBrand, 17);
    *name = ImGui::CalcTextSize(kBrandName);
    ImGui::PopFont();
    ImGui::PushFont(fBold, 10);
    *maker = ImGui::CalcTextSize(kBrandMaker);
    ImGui::PopFont();
}

// How much further right the controls begin when the brand name is shown.
static float brandNameRoom() {
    ImVec2 ns, ms;
    brandTextSizes(&ns, &ms);
    // Equals the difference between brand()'s two results: named, it returns x plus the wider line
    // plus 22; unnamed, x plus 10. The gap is the wider line plus 12.
    return std::max(ns.x, ms.x) + 12 * S;
}

// Draws the bottom line, the snow, the mark and (when `named`) the name; returns where the
// controls begin, from the window's left.
static float brand(App& app, float height, bool named) {
    const ImVec2 winPos = ImGui::GetWindowPos();
    const float winW = ImGui::GetWindowWidth();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // A 2 px strip at the bottom of the bar.
    const float lineY = winPos.y + height - 2 * S;
    const uint32_t from = app.christmas ? IM_COL32(214, 40, 48, 200) : IM_COL32(245, 170, 31, 160);
    const uint32_t to = app.christmas ? IM_COL32(40, 160, 80, 200) : IM_COL32(28, 198, 198, 160);
    // Corners go in the order top-left, top-right, bottom-right, bottom-left, so `from` fills the
    // left end and fades into `to` at the right.
    dl->AddRectFilledMultiColor(ImVec2(winPos.x, lineY), ImVec2(winPos.x + winW, winPos.y + height), from, to, to, from);
    // Snow falls only in the part of the bar above the strip.
    if (app.christmas) snow(dl, winPos, ImVec2(winPos.x + winW, lineY), 70, 0.55f);
    float x = winPos.x + 12 * S;
    if (app.markTexture) {
        // The square mark's side with height 56 and S 1 is (56 - 16) × 0.9 = 36, centred
        // vertically.
        const float mark = (height - 16 * S) * 0.9f;
        const ImVec2 m0(x, winPos.y + (height - mark) / 2);
        dl->AddImage(static_cast<ImTextureID>(app.markTexture), m0, ImVec2(m0.x + mark, m0.y + mark));
        if (app.christmas) santaHat(dl, m0, mark, 1);
        // Without a mark texture, x stays at the 12 px margin.
        x += mark + ImGui::GetStyle().ItemSpacing.x;
    }
    // Without the name, the controls start 10 px past the mark; the result is measured from the
    // window's left, not the screen's.
    if (!named) return x + 10 * S - winPos.x;
    ImVec2 ns, ms;
    brandTextSizes(&ns, &ms);
    const float gap = 2 * S;
    // Centres the two-line block of name, 2 px gap and maker line in the bar's height.
    const float top = winPos.y + (height - ns.y - gap - ms.y) / 2;
    // Draw-list text takes a pixel size, so the size is scaled by FontScaleDpi.
    dl->AddText(fBrand, 17 * ImGui::GetStyle().FontScaleDpi, ImVec2(x, top), ImGui::GetColorU32(ImGuiCol_Text), kBrandName);
    dl->AddText(fBold, 10 * ImGui::GetStyle().FontScaleDpi, ImVec2(x, top + ns.y + gap), kMutedU, kBrandMaker);
    return x + std::max(ns.x, ms.x) + 22 * S - winPos.x;
}

// --- Show menu

// Remembers the mode and the look; a settings file that cannot be written is said, not hidden.
static void keepSettings(App& app) {
    std::string err;
    if (!saveSettings(settingsOf(app), &err)) app.say(err);
}


// A menu item that records its centre as "menu:<label>" for the self-test.
static bool menuItem(App& app, const char* label, const char* shortcut = nullptr, bool selected = false) {
    const bool chosen = ImGui::MenuItem(label, shortcut, selected);
    // The spot is taken after the item, whether or not it was chosen.
    spot(app, std::string("menu:") + label);
    return chosen;
}

static void importMapper(App& app) {
    const std::string path = openFileDialog(app.window, {{"Mervok Mapper show", "*.json"}});
    // An empty path returns without a message.
    if (path.empty()) return;
    std::string err;
    if (importMapperShow(app, path, &err)) {
        app.say("Imported " + fileStem(path) + ": every surface is now a layer and a slice. Save it to keep it.");
    } else {
        app.say(err);
    }
}

static void saveMappingOnly(App& app) {
    // Offers the composition's name plus " mapping", with the zulmap extension.
    const std::string path =
        saveFileDialog(app.window, app.engine.comp.name + " mapping", "Mervok Visual Engine mapping", "zulmap");
    if (path.empty()) return;
    std::string err;
    // One message either way: the saved name or the error text.
    app.say(saveMapping(app.show, path, &err) ? "Saved the mapping: " + fileStem(path) : err);
}

static void loadMappingFile(App& app) {
    const std::string path = openFileDialog(app.window, {{"Mervok Visual Engine mapping", "*.zulmap"}});
    if (!path.empty()) loadMappingAndSay(app, path);
}

static void showMenu(App& app) {
    // Drawn only while open; the toolbar's Show button opens it with OpenPopup("filemenu") in the
    // same window.
    if (!ImGui::BeginPopup("filemenu")) return;
    if (menuItem(app, "New show")) {
        newShow(app);
        app.say("New show");
    }
    if (menuItem(app, "Open...", "Ctrl+O")) openShow(app);
    // Save and Save as share saveShowAs, differing only in its second argument.
    if (menuItem(app, "Save", "Ctrl+S")) saveShowAs(app, false);
    if (menuItem(app, "Save as...", "Ctrl+Shift+S")) saveShowAs(app, true);
    if (menuItem(app, "Save with media...")) startSaveWithMedia(app);
    tip("Saves the show into a new folder with a copy of every video and picture it uses, to take it to another computer");
    if (menuItem(app, "Missing media...")) openMissingMedia(app);
    tip("The videos, pictures and stage photos of this show whose files are not where the show says");
    ImGui::Separator();
    if (menuItem(app, "Import a Mervok Mapper show...")) importMapper(app);
    ImGui::Separator();
    if (menuItem(app, "Save the mapping only...")) saveMappingOnly(app);
    tip("Screens, slices, masks and photos, without the clips: to reuse a venue's mapping with another show");
    if (menuItem(app, "Load a mapping...")) loadMappingFile(app);
    ImGui::Separator();
    heading("START FROM");
    if (menuItem(app, "Welcome demo")) {
        demoShow(app);
        app.say("Welcome demo");
    }
    // A second spot with a short name for the same item, beside its "menu:" label spot.
    spot(app, "menu:demo");
    if (menuItem(app, "Christmas scene")) {
        christmasShow(app);
        app.say("Christmas scene ready. Turn on audio to make the lights dance.");
    }
    spot(app, "menu:christmas");
    // The room check runs only after a click, and the scene is added only when that check passes.
    if (menuItem(app, "Add the Christmas scene to this show") && roomForChristmasScene(app)) {
        addChristmasScene(app);
        app.say("Christmas shapes added on top of your show");
    }
    spot(app, "menu:addchristmas");
    ImGui::Separator();
    if (menuItem(app, "Performance", nullptr, app.showPerformance)) app.showPerformance = !app.showPerformance;
    if (menuItem(app, "Christmas look", nullptr, app.christmas)) {
        app.christmas = !app.christmas;
        // The theme changes at once, and the choice goes into the settings file.
        applyTheme(app);
        keepSettings(app);
    }
    spot(app, "menu:look");
    ImGui::EndPopup();
}

// --- Tempo

static void beatLights(App& app) {
    const float side = 11 * S, gap = 4 * S;
    ImGui::SameLine();
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const float y = p.y + (ImGui::GetFrameHeight() - side) / 2;
    const double beat = app.engine.clock.beat;
    // Beat index within a bar of four; adding 4 before % keeps negative beats in 0..3. Beat -1.3
    // floors to -2, fmod gives -2, and plus 4 is 2. Beat 5.75 lights square 1.
    const int lit = static_cast<int>(std::fmod(std::floor(beat), 4.0) + 4) % 4;
    // Fraction of the beat elapsed, used to fade the lit square's white flash: at 0.75 its alpha
    // is (1 - 0.75) × 120 = 30.
    const float frac = static_cast<float>(beat - std::floor(beat));
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (int i = 0; i < 4; ++i) {
        const ImVec2 a(p.x + i * (side + gap), y), b(a.x + side, a.y + side);
        // The first beat of the bar is gold and the others teal; unlit squares are grey.
        const uint32_t colour = i != lit ? IM_COL32(40, 46, 58, 255) : (i == 0 ? kGoldU : kTealU);
        dl->AddRectFilled(a, b, colour, 3 * S);
        if (i == lit) dl->AddRectFilled(a, b, IM_COL32(255, 255, 255, static_cast<int>((1 - frac) * 120)), 3 * S);
    }
    // The squares are drawn straight into the draw list, so this reserves their width in the
    // layout: four squares and four gaps.
    ImGui::Dummy(ImVec2(4 * (side + gap), ImGui::GetFrameHeight()));
}

static void tempoGroup(App& app) {
    Composition& comp = app.engine.comp;
    ImGui::SetNextItemWidth(84 * S);
    // Dragging is held to 40..240 BPM at 0.1 per pixel; the MIDI link below maps a control over
    // 60..180.
    ImGui::DragFloat("##bpm", &comp.bpm, 0.1f, 40, 240, "%.1f BPM");
    spot(app, "bpm");
    midiSpot(app, "bpm", "Tempo", 60, 180);
    tip("Tempo. Drag, or double-click to type");
    ImGui::SameLine();
    if (iconButton("tap", IconTap, "Tap")) tapTempo(app.engine);
    midiSpot(app, "tap", "Tap tempo", 0, 1);
    tip("Tap in time with the music (or press T)");
    ImGui::SameLine();
    if (iconButton("resync", IconRefresh)) resyncToBar(app.engine.clock);
    midiSpot(app, "resync", "Resync", 0, 1);
    tip("Make this moment the start of a bar");
    ImGui::SameLine();
    // Whether Link is on is kept in the settings.
    if (iconButton("link", IconNone, "Link", app.linkOn)) {
        app.linkOn = !app.linkOn;
        keepSettings(app);
    }
    // A hand-made tooltip, so it can show the live peer count, with "peer" singular for 1.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayShort)) {
        const int peers = app.link.peers();
        const std::string text = app.linkOn ? "Tempo and beat shared with music programs on the network: " +
                                                  std::to_string(peers) + (peers == 1 ? " peer" : " peers")
                                            : "Share tempo and beat with music programs on the network";
        ImGui::SetTooltip("%s", text.c_str());
    }
    beatLights(app);
    divider(ImGui::GetFrameHeight());
}

// --- Controls

static void levelMeter(App& app) {
    ImGui::SameLine();
    const float w = 64 * S, h = 6 * S;
    const ImVec2 p = ImGui::GetCursorScreenPos();
    const ImVec2 a(p.x, p.y + (ImGui::GetFrameHeight() - h) / 2), b(a.x + w, a.y + h);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(a, b, IM_COL32(30, 35, 45, 255), 3 * S);
    // Fill width is the engine level clamped to 0..1 of 64 px, so level 0.5 fills 32. The fill is
    // gold on a kick above 0.5, teal otherwise.
    const float fill = std::clamp(app.engine.level, 0.0f, 1.0f) * w;
    if (fill > 0) dl->AddRectFilled(a, ImVec2(a.x + fill, b.y), app.engine.kick > 0.5f ? kGoldU : kTealU, 3 * S);
    ImGui::Dummy(ImVec2(w, ImGui::GetFrameHeight()));
}

// Toggles all outputs together: if any screen is enabled, all are disabled; otherwise all are
// enabled. With two screens of which one is on, both end off.
static void goLive(App& app) {
    bool anyOn = false;
    for (const Screen& s : app.outputs.screens) anyOn = anyOn || s.enabled;
    for (Screen& s : app.outputs.screens) s.enabled = !anyOn;
    app.say(anyOn ? "Outputs closed" : "Outputs open. Press Esc on an output to close it.");
}

static void modeButtons(App& app) {
    // Clicking the mode already chosen does nothing: the switch, save and message happen only on a
    // change.
    if (iconButton("easy", IconQuad, "Easy", app.easy, kModeFill,
                   "Easy: your projector picture and its shapes. Each shape shows its own effect, video, picture or "
                   "text, like Mervok Mapper.") &&
        !app.easy) {
        app.easy = true;
        keepSettings(app);
        app.say("Easy mode: pick a shape, then pick what it shows");
    }
    ImGui::SameLine(0, 2 * S);
    if (iconButton("pro", IconGrid, "Pro", !app.easy, kModeFill,
                   "Pro: a deck of layers and clips to play live, every effect, and the full mapping tools.") &&
        app.easy) {
        app.easy = false;
        keepSettings(app);
        app.say("Pro mode: the deck of layers and clips, effects and the full mapping tools");
    }
}

// --- About

static void aboutPopup() {
    if (!ImGui::BeginPopup("about")) return;
    ImGui::PushFont(fBrand, 18);
    ImGui::TextUnformatted("Mervok Visual Engine");
    ImGui::PopFont();
    ImGui::TextColored(vec4(kMuted), "Version %s", kVersion);
    // Text wraps 360 px from the current cursor X.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 360 * S);
    ImGui::TextUnformatted("Projection mapping and live visuals: shapes placed on buildings, stages and walls, filled "
                           "with patterns, videos, pictures and text that react to music.");
    ImGui::PopTextWrapPos();
    if (ImGui::Button("Licences of the parts we build on")) {
        std::string err;
        // aboutPopup takes no App, so the global gApp reports a failure to open the notices file,
        // and only when gApp is set.
        if (!openDocument(resourceDir() + "THIRD_PARTY_NOTICES.txt", &err) && gApp) gApp->say(err);
    }
    ImGui::EndPopup();
}

// --- Toolbar

void toolbar(App& app, float height) {
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    beginBar("##toolbar", vp->Pos.x, vp->Pos.y, vp->Size.x, height, 12 * S, 8 * S, Rgba{0.035f, 0.043f, 0.06f, 1});
    // Below 1760 px, the audio, mapping and MIDI buttons take shorter labels or none, and narrow
    // is passed to recordButton.
    const bool narrow = ImGui::GetWindowWidth() < 1760 * S;
    Composition& comp = app.engine.comp;
    // The width the line of controls takes with the brand name, as drawn last frame. Where it
    // does not fit (Pro mode in a window of about 1300 pixels) the name gives way, so that the
    // MIDI and About buttons stay on screen.
    static float lineWidth = 0;
    // Starts at 0, so the first frame shows the name; the width measured at the end of this
    // function decides each next frame.
    const bool named = lineWidth <= ImGui::GetWindowWidth();

    // The controls sit on one line in the vertical middle of the bar.
    ImGui::SetCursorPos(ImVec2(brand(app, height, named), (height - ImGui::GetFrameHeight()) / 2));
    // The popup is opened and drawn in the same frame, as showMenu follows straight after.
    if (iconButton("file", IconFile, "Show", false, Rgba{}, "New, open, save, import from Mervok Mapper, templates"))
        ImGui::OpenPopup("filemenu");
    showMenu(app);
    ImGui::SameLine();
    modeButtons(app);
    divider(ImGui::GetFrameHeight());
    // The tempo controls appear only in Pro mode.
    if (!app.easy) tempoGroup(app);

    const bool listening = app.engine.audio.running;
    const char* audioLabel = narrow ? "Audio" : (listening ? "Audio on" : "Audio off");
    if (iconButton("audio", IconSound, audioLabel, listening, kAudioFill,
                   "Listen to music so visuals react: a microphone, or the sound your PC is playing"))
        openAudioPopup(app);
    // Called every frame, whether or not the button was clicked.
    audioPopup(app);
    levelMeter(app);
    divider(ImGui::GetFrameHeight());

    ImGui::SetNextItemWidth(118 * S);
    ImGui::SliderFloat("##master", &comp.master.v, 0, 1, "Master %.2f");
    spot(app, "master");
    midiSpot(app, "master", "Master", 0, 1);
    ImGui::SameLine();
    if (iconButton("blackout", IconPower, "Blackout", comp.blackout, kBlackoutFill, "Everything dark at once (B)"))
        comp.blackout = !comp.blackout;
    midiSpot(app, "blackout", "Blackout", 0, 1);
    divider(ImGui::GetFrameHeight());

    bool anyOn = false;
    // Live means at least one screen is enabled; the label's count comes from openCount().
    for (const Screen& s : app.outputs.screens) anyOn = anyOn || s.enabled;
    const std::string liveLabel = anyOn ? "Live on " + std::to_string(app.outputs.openCount()) : "Go live";
    if (iconButton("live", IconLive, liveLabel.c_str(), anyOn, kLiveFill,
                   "Open every output screen on its projector or display"))
        goLive(app);
    spot(app, "golive");
    ImGui::SameLine();
    recordButton(app, narrow);
    ImGui::SameLine();
    // The Mapping button, and the SameLine after it, exist only in Pro, so in Easy the MIDI button
    // follows the record button directly.
    if (!app.easy) {
        if (iconButton("mapping", IconQuad, narrow ? nullptr : "Mapping", false, Rgba{},
                       "Shapes, masks, warping, displays and projectors"))
            app.focusMapping = true;
        ImGui::SameLine();
    }
    // Same 0.25 test as the status bar's MIDI light: the button lights while learning or just
    // after a message.
    const bool recent = app.engine.time - app.midiLastTime < 0.25;
    const char* midiLabel = narrow ? nullptr : (app.midiLearn ? "MIDI learn" : "MIDI");
    if (iconButton("midibtn", IconKeys, midiLabel, app.midiLearn || recent, app.midiLearn ? kLiveFill : kMidiFill,
                   "Keyboards, pads and knobs: link them to clips, shapes and sliders"))
        openMidiPopup(app);
    spot(app, "midi");
    midiPopup(app);
    ImGui::SameLine();
    if (iconButton("about", IconInfo, nullptr, false, Rgba{}, "About and help")) ImGui::OpenPopup("about");
    // This frame's line width runs from the About button's right edge plus 12 px. When the name
    // was hidden, brandNameRoom() adds the room it would take, so the test at the top compares the
    // full width and the name does not flicker on and off.
    lineWidth = ImGui::GetItemRectMax().x - ImGui::GetWindowPos().x + 12 * S + (named ? 0 : brandNameRoom());
    aboutPopup();
    ImGui::End();
}

}  // namespace zul::ui
