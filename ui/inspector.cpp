// ui/inspector.cpp: the "Inspector" window: the Clip, Layer and Composition tabs that edit what the
// Deck has selected, each drawn under its MIDI-learn prefix. The media editors that the Easy panel
// shares are in clip_editors. Main thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cstdio>
#include <string>

#include "root/app.h"
#include "core/dialogs.h"
#include "engine/generators.h"
#include "media/video_player.h"
#include "ui/clip_editors.h"
#include "ui/common.h"
#include "ui/main_window.h"
#include "ui/windows.h"

namespace zul::ui {

namespace {

// Indexed by app.inspectorTab (0 to 2) and also used to build the "insp:" spot names.
const char* const kTabs[3] = {"Clip", "Layer", "Composition"};

void space() { ImGui::Dummy(ImVec2(0, 6 * S)); }

// NoInputs shows only swatches; the pickers write directly into the clip's colour arrays.
void colourPair(Clip& clip) {
    ImGui::ColorEdit3("Colour A", clip.colorA.data(), ImGuiColorEditFlags_NoInputs);
    ImGui::SameLine();
    ImGui::ColorEdit3("Colour B", clip.colorB.data(), ImGuiColorEditFlags_NoInputs);
}

void textEditor(App& app, Clip& clip) {
    // One static buffer is shared by every text clip; it is refilled from the selected clip each
    // frame, so switching clips shows the new text.
    static char txt[512];
    static const char* const kWeights[] = {"Regular", "Bold", "Black"};
    static const char* const kSizes[] = {"Fill", "Fit", "Stretch"};
    heading("TEXT");
    // copy returns how many characters it wrote, so the terminator lands right after them: a
    // 600-character text fills 511 and ends at txt[511].
    txt[clip.text.copy(txt, sizeof txt - 1)] = 0;
    // The clip's text is replaced only on a frame when the field was edited, so text longer than
    // 511 characters is cut down to 511 once it is edited here.
    if (ImGui::InputTextMultiline("##txt", txt, sizeof txt, ImVec2(-FLT_MIN, 70 * S))) clip.text = txt;
    ImGui::SetNextItemWidth(140 * S);
    ImGui::Combo("Weight", &clip.font, kWeights, 3);
    ImGui::SetNextItemWidth(140 * S);
    ImGui::Combo("Size to", &clip.fit, kSizes, 3);
    ImGui::Checkbox("Letters show a live effect", &clip.fill);
    spot(app, "insp:fill");
    // With fill on, the letters take a generator and both colours; otherwise they use only Colour
    // A under the name "Colour".
    if (clip.fill) {
        // A negative result leaves the clip's generator unchanged.
        const int g = generatorCombo("##tgen", clip.generator);
        if (g >= 0) clip.generator = g;
        colourPair(clip);
        paramRow(app, "Speed", clip.speed, 0, 1, false, "speed");
        paramRow(app, "Size", clip.scale, 0, 1, false, "scale");
    } else {
        ImGui::ColorEdit3("Colour", clip.colorA.data(), ImGuiColorEditFlags_NoInputs);
    }
}

void generatorEditor(App& app, Clip& clip) {
    heading("GENERATOR");
    const int g = generatorCombo("##gen", clip.generator);
    // Here the change goes through the engine rather than being assigned directly, unlike the text
    // clip's generator.
    if (g >= 0) app.engine.setGenerator(clip, g);
    colourPair(clip);
    paramRow(app, "Speed", clip.speed, 0, 1, false, "speed");
    paramRow(app, "Size", clip.scale, 0, 1, false, "scale");
    paramRow(app, "Audio react", clip.react, 0, 1, false, "react");
    ImGui::Checkbox("Lock speed to BPM", &clip.beatSync);
    spot(app, "insp:beatSync");
}

void wrappedIn(const ImVec4& colour, const std::string& text) {
    ImGui::PushStyleColor(ImGuiCol_Text, colour);
    ImGui::TextWrapped("%s", text.c_str());
    ImGui::PopStyleColor();
}

// Speed, end, beat choices, restart and sound of a clip with a video player.
void videoPlayback(App& app, Clip& clip) {
    static const char* const kEnds[] = {"Loop", "Play once, hold the last frame", "Play once, then stop the layer"};
    // Callers reach this only when clip.player is non-null; mediaEditor checks it first.
    VideoPlayer& video = *clip.player;
    const bool hardware = video.hardwareDecoding;
    if (video.opening)  // a slow file: it plays, or shows why not, once the decode thread knows
        ImGui::TextColored(vec4(kMuted), "Opening the file...");
    else
        ImGui::TextColored(vec4(kMuted), "%dx%d  %s  %s", video.width, video.height, video.codecName.c_str(),
                           hardware ? "hardware decoding" : "software decoding");
    clipTimeline(clip);
    paramRow(app, "Play speed", clip.playSpeed, 0, 4, false, "playSpeed");
    ImGui::SetNextItemWidth(260 * S);
    choiceCombo(app, "At the end", &clip.loop, kEnds, 3, "insp:loop");
    // The clip stores beat lengths as values while the combo works on indices; beatLengthIndex
    // maps the stored value in, and the chosen index maps back through kBeatLengths.
    int fit = beatLengthIndex(clip.beatsLen);
    ImGui::SetNextItemWidth(260 * S);
    if (choiceCombo(app, "Fit to the beat", &fit, kBeatLengthNames, kFitLengths, "insp:beatsLen"))
        clip.beatsLen = kBeatLengths[fit];
    tip("Speeds the video up or down so the part that plays lasts exactly this long at the current BPM");
    // The jump choice does the same mapping through jumpIndex and kJumpBeats.
    int jump = jumpIndex(clip.jumpBeats);
    ImGui::SetNextItemWidth(260 * S);
    if (ImGui::Combo("Jump with the beat", &jump, kJumpNames, kJumpChoices)) clip.jumpBeats = kJumpBeats[jump];
    tip("Jumps to a random spot in the video on the beat");
    // clip.in is a fraction of the duration, clamped to 0..1: in 0.25 on a 40 s video restarts at
    // 10 s.
    if (iconButton("restart", IconPlay, "Restart")) video.restart(std::clamp(clip.in, 0.0f, 1.0f) * video.duration);
    ImGui::SameLine();
    if (iconButton("whole", IconRefresh, "Play all of it")) {
        clip.in = 0;
        clip.out = 1;
    }
    heading("SOUND");
    // Volume and Mute are offered only when the video has a sound track.
    if (video.hasSound) {
        ImGui::Checkbox("Mute", &clip.mute);
        paramRow(app, "Volume", clip.volume, 0, 1, false, "volume");
        note("Sound plays at normal speed only. The master video volume is under Audio in the top bar.");
    } else {
        note("This video has no sound.");
    }
}

void mediaEditor(App& app, Clip& clip) {
    heading(clip.kind == KindVideo ? "VIDEO" : "IMAGE");
    wrappedIn(vec4(kMuted), clip.path);
    if (!clip.error.empty()) wrappedIn(ImVec4(0.96f, 0.40f, 0.45f, 1), clip.error);
    // Only clips that have a player, such as videos, get the playback controls; images skip them.
    if (clip.player) videoPlayback(app, clip);
    clipPicture(clip);
    space();
    if (iconButton("replace", IconFolder, "Replace file...")) {
        const std::string path = openFileDialog(app.window, {{kGenFilter, kMediaPatterns}});
        if (!path.empty()) {
            // The clip is fetched again after loading, and the copy's options are applied only
            // while a clip is selected.
            const Clip before = clip;  // its picture and playback options go onto the new file
            loadIntoSelected(app, path);
            if (Clip* now = app.selectedClip()) copyMediaOptions(*now, before);
        }
    }
}

void clipTab(App& app) {
    Clip* clip = app.selectedClip();
    if (!clip || clip->kind == KindEmpty) {
        ImGui::Dummy(ImVec2(0, 20 * S));
        note("Pick a slot in the deck, then choose a generator from the browser, drop in a video or image, or "
             "right-click the slot.");
        return;
    }
    // For example, layer 2 and slot 5 give the prefix "L/2/C/5/"; it is cleared at the end of the
    // tab so that later widgets get no prefix.
    ctx = "L/" + std::to_string(app.selLayer) + "/C/" + std::to_string(app.selClip) + "/";
    ImGui::SetNextItemWidth(-FLT_MIN);
    textField("##name", clip->name, 95);
    spot(app, "insp:name");
    // Every kind other than text and generator is edited as a video or image file.
    switch (clip->kind) {
        case KindText: textEditor(app, *clip); break;
        case KindGenerator: generatorEditor(app, *clip); break;
        default: mediaEditor(app, *clip); break;
    }
    space();
    heading("CLIP EFFECTS");
    effectChain(app, clip->effects, "clipfx");
    ctx.clear();
}

void layerTab(App& app) {
    static const char* const kSides[] = {"None", "A", "B"};
    Layer* layer = app.selectedLayer();
    // With no selected layer the tab stays empty and ctx is left untouched.
    if (!layer) return;
    ctx = "L/" + std::to_string(app.selLayer) + "/";
    ImGui::SetNextItemWidth(-FLT_MIN);
    textField("##lname", layer->name, 63);
    spot(app, "insp:lname");
    paramRow(app, "Opacity", layer->opacity, 0, 1, false, "opacity");
    ImGui::SetNextItemWidth(160 * S);
    if (ImGui::BeginCombo("Blend", blendName(layer->blend))) {
        // Every blend mode from BlendAlpha through BlendLumaKey inclusive is offered, stepping one
        // at a time through the values.
        for (int m = BlendAlpha; m <= BlendLumaKey; ++m)
            if (ImGui::Selectable(blendName(m), layer->blend == m)) layer->blend = m;
        ImGui::EndCombo();
    }
    ImGui::SetNextItemWidth(160 * S);
    // The stored side is the combo index: 0 None, 1 A, 2 B.
    ImGui::Combo("Crossfader", &layer->side, kSides, 3);
    ImGui::SetNextItemWidth(160 * S);
    // Ranges over 0 to 5 seconds; exactly 0 displays as "Cut".
    ImGui::SliderFloat("Transition", &layer->transition, 0, 5, layer->transition > 0 ? "%.1f s" : "Cut");
    spot(app, "insp:transition");
    ImGui::Checkbox("Show in the composition", &layer->inComp);
    tip("Turn off to show this layer only on output slices set to it");
    spot(app, "insp:inComp");
    space();
    heading("LAYER EFFECTS");
    effectChain(app, layer->effects, "layerfx");
    ctx.clear();
}

void compositionTab(App& app) {
    static const struct {
        const char* label;
        int width, height;
    } kSizes[] = {{"1280 x 720 (light)", 1280, 720},          {"1920 x 1080 (HD)", 1920, 1080},
                  {"2560 x 1440", 2560, 1440},                 {"3840 x 2160 (4K, strong PCs)", 3840, 2160},
                  {"1080 x 1920 (portrait)", 1080, 1920},      {"1920 x 1200", 1920, 1200}};
    Composition& comp = app.engine.comp;
    ctx = "comp/";
    ImGui::SetNextItemWidth(-FLT_MIN);
    textField("##cname", comp.name, 63);
    // The preview shows the real size even when it matches no preset, e.g. "1600 x 900", and then
    // no entry is highlighted.
    char size[48];
    std::snprintf(size, sizeof size, "%d x %d", comp.width, comp.height);
    ImGui::SetNextItemWidth(240 * S);
    // The open state is stored first so that the spot is recorded for the combo whether it is open
    // or closed.
    const bool open = ImGui::BeginCombo("Resolution", size);
    spot(app, "insp:resolution");
    if (open) {
        for (const auto& choice : kSizes) {
            if (ImGui::Selectable(choice.label, comp.width == choice.width && comp.height == choice.height)) {
                comp.width = choice.width;
                comp.height = choice.height;
            }
            // Each preset entry gets its own spot, keyed by its label.
            spot(app, std::string("menu:") + choice.label);
        }
        ImGui::EndCombo();
    }
    static const char* const kScales[kRenderScaleChoices] = {"Automatic", "Full", "3/4", "Half", "A third"};
    ImGui::SetNextItemWidth(240 * S);
    choiceCombo(app, "Render scale", &comp.renderScale, kScales, kRenderScaleChoices, "insp:renderscale");
    tip("How many pixels the generators draw. Automatic lowers it to hold the frame rate; outputs and "
        "the saved show keep their size.");
    note(app.engine.quality.why.c_str());
    paramRow(app, "Master", comp.master, 0, 1, false, "master");
    ImGui::SetNextItemWidth(240 * S);
    ImGui::SliderFloat("Video sound", &comp.videoVolume, 0, 1, "%.2f");
    // This slider is plain ImGui rather than paramRow, so it registers itself for MIDI learn with
    // its 0 to 1 range.
    midiSpot(app, "videoVolume", "Video sound", 0, 1);
    space();
    heading("COMPOSITION EFFECTS");
    effectChain(app, comp.effects, "compfx");
    ctx.clear();
}

}  // namespace

void drawInspector(App& app) {
    // ImGui::End runs on both paths, including when beginWindow returns false.
    if (!beginWindow(app, "Inspector")) {
        ImGui::End();
        return;
    }
    if (ImGui::BeginTabBar("##insp")) {
        for (int k = 0; k < 3; ++k) {
            // The tab of inspectorTab is forced every frame: the Deck picks it by what was clicked.
            const bool open = ImGui::BeginTabItem(kTabs[k], nullptr, app.inspectorTab == k ? ImGuiTabItemFlags_SetSelected : 0);
            spot(app, std::string("insp:") + kTabs[k]);
            // Storing the clicked index keeps the forced selection in step with the user's choice
            // on later frames.
            if (ImGui::IsItemClicked()) app.inspectorTab = k;
            // EndTabItem is called only for the tab whose BeginTabItem returned true, as ImGui
            // requires.
            if (!open) continue;
            switch (k) {
                case 0: clipTab(app); break;
                case 1: layerTab(app); break;
                default: compositionTab(app); break;
            }
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

}  // namespace zul::ui
