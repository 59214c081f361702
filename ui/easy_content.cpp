// ui/easy_content.cpp: the Easy panel's Content tab: what the shape shows (an effect, a video or
// picture, or text) and the editor of that content, with the effect tiles. Main thread, inside the
// Easy panel.
#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "core/dialogs.h"
#include "engine/generators.h"
#include "mapping/shape_ops.h"
#include "media/video_player.h"
#include "ui/clip_editors.h"
#include "ui/common.h"
#include "ui/easy_tabs.h"
#include "ui/main_window.h"

namespace zul::ui {

namespace {

const Rgba kChosen{0.96f, 0.67f, 0.12f, 0.88f};  // the button naming the current content

std::string lowered(std::string text) {
    // Characters are passed as unsigned char, because std::tolower is undefined for negative
    // values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// One effect tile: the generator's thumbnail with its name below; true when clicked.
bool effectTile(App& app, int g, float w, bool current, bool first) {
    ImGui::PushID(g);
    ImGui::BeginGroup();
    // The tile keeps a 16:9 shape at width w.
    const bool clicked = ImGui::InvisibleButton("g", ImVec2(w, w * 9 / 16));
    spot(app, "ezgen:" + std::to_string(g));
    // The first tile shown across all groups also gets the plain "ezgen" spot.
    if (first) spot(app, "ezgen");
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    generatorThumbnail(app, dl, g, a, b, 8 * S);
    if (current) {
        // The current tile gets a gold frame 1 pixel outside its edge. Hovering draws teal only on
        // tiles that are not current.
        dl->AddRect(ImVec2(a.x - 1, a.y - 1), ImVec2(b.x + 1, b.y + 1), kGoldU, 6 * S, 2.5f * S);
    } else if (ImGui::IsItemHovered()) {
        dl->AddRect(a, b, kTealU, 6 * S, 1.5f * S);
    }
    ImGui::PushFont(fBody, 13);
    ImGui::PushStyleColor(ImGuiCol_Text, current ? vec4(kGold) : ImVec4(0.85f, 0.88f, 0.92f, 1));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + w);
    ImGui::TextWrapped("%s", kEffects[g].name);
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
    ImGui::PopFont();
    ImGui::EndGroup();
    ImGui::PopID();
    return clicked;
}

// The searchable tiles of every generator by group; a click gives the shape that look.
void effectTiles(App& app, Slice& slice, int current) {
    // The search text is static, so it persists across frames and across shapes.
    static char find[48];
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::InputTextWithHint("##ezfind", "Search effects", find, sizeof find);
    // An empty search matches every name, since find of "" returns 0.
    const std::string wanted = lowered(find);
    ImGui::BeginChild("##ezgens");
    const float spacing = ImGui::GetStyle().ItemSpacing.x;
    const float avail = ImGui::GetContentRegionAvail().x;
    // Columns are as many 104*S tiles as fit with spacing, but at least 2. With avail 440, spacing
    // 8 and S=1: (448)/(112)=4 columns, each (440-24)/4=104 wide.
    const int n = std::max(2, static_cast<int>(std::floor((avail + spacing) / (104 * S + spacing))));
    const float w = (avail - (n - 1) * spacing) / n;
    // The click is applied after EndChild, once all tiles are drawn, so the content never changes
    // mid-list.
    int chosen = -1;
    bool first = true;
    for (const GeneratorGroup& group : kGroups) {
        // `shown` counts the matching tiles of this group. The heading appears only if the group
        // has a match, and a new row starts every n tiles.
        int shown = 0;
        for (int k = 0; k < group.count; ++k) {
            const int g = group.items[k];
            if (lowered(kEffects[g].name).find(wanted) == std::string::npos) continue;
            if (shown == 0) heading(group.name);
            if (shown % n != 0) ImGui::SameLine();
            if (effectTile(app, g, w, g == current, first)) chosen = g;
            first = false;
            ++shown;
        }
    }
    ImGui::EndChild();
    if (chosen >= 0) giveOwnContent(app.show, app.engine, slice, chosen);
}

void mediaContent(App& app, const ShapeClip& sc) {
    Clip& clip = *sc.clip;
    ImGui::TextColored(vec4(kMuted), "%s", clip.name.c_str());
    if (!clip.error.empty()) {
        ImGui::PushStyleColor(ImGuiCol_Text, vec4(kRose));
        ImGui::TextWrapped("%s", clip.error.c_str());
        ImGui::PopStyleColor();
    }
    note("Drop another file onto the shape to change it.");
    // Playback controls appear only for a video that has an open player.
    if (clip.kind != KindVideo || !clip.player) return;
    static const char* const kEnds[] = {"Loop", "Play once, hold the last frame", "Play once, then stop"};
    // The clip context is set only after the early return above, and it is cleared at the end, so
    // paramRow calls can use it.
    setClipContext(sc);
    clipTimeline(clip);
    paramRow(app, "Play speed", clip.playSpeed, 0, 4, false, "playSpeed");
    ImGui::SetNextItemWidth(-FLT_MIN);
    // `loop` indexes kEnds, from 0 to 2.
    ImGui::Combo("##ezend", &clip.loop, kEnds, 3);
    if (clip.player->hasSound) {
        ImGui::Checkbox("Mute", &clip.mute);
        paramRow(app, "Volume", clip.volume, 0, 1, false, "volume");
    }
    ctx.clear();
}

void textContent(App& app, Clip& clip) {
    static char txt[512];
    static const char* const kWeights[] = {"Regular", "Bold", "Black"};
    // The static buffer is refilled from the clip every frame, keeping up to 511 characters.
    // Longer text is cut in the box, and in the clip once edited.
    txt[clip.text.copy(txt, sizeof txt - 1)] = 0;
    if (ImGui::InputTextMultiline("##eztxt", txt, sizeof txt, ImVec2(-FLT_MIN, 80 * S))) clip.text = txt;
    spot(app, "ez:text");
    ImGui::ColorEdit3("Colour", clip.colorA.data(), ImGuiColorEditFlags_NoInputs);
    ImGui::SetNextItemWidth(160 * S);
    // The index is clamped only for the label, so an out-of-range font still shows a name.
    const bool weights = ImGui::BeginCombo("Weight", kWeights[std::clamp(clip.font, 0, 2)]);
    spot(app, "ez:weight");
    if (weights) {
        for (int k = 0; k < 3; ++k) {
            if (ImGui::Selectable(kWeights[k], clip.font == k)) clip.font = k;
            spot(app, std::string("menu:") + kWeights[k]);
        }
        ImGui::EndCombo();
    }
    ImGui::Checkbox("Letters show a moving effect", &clip.fill);
    spot(app, "ez:letterfx");
    if (clip.fill) {
        // A negative result means nothing was picked, and the generator stays unchanged.
        const int g = generatorCombo("##eztgen", clip.generator);
        if (g >= 0) clip.generator = g;
    }
}

}  // namespace

void easyContentTab(App& app, Slice& slice) {
    // A mask offers only unmasking, which passes -1 as the generator.
    if (slice.mask) {
        note("This shape is a mask: it blacks out whatever is under it, like a window, a door or light spilling "
             "off an edge.");
        if (iconButton("unmask", IconPlay, "Give it content instead")) giveOwnContent(app.show, app.engine, slice, -1);
        return;
    }
    // A negative own layer means the shape still shows the deck.
    if (ownLayer(app.show, slice) < 0)
        note("This shape shows the deck from Pro mode. Pick anything below to give it content of its own.");
    ShapeClip sc = shapeClip(app, slice);
    const int kind = sc.clip ? sc.clip->kind : KindEmpty;
    const bool media = kind == KindVideo || kind == KindImage;
    // Clicking the button for the content already shown does nothing. Otherwise, the shape gets
    // generator index 2.
    if (iconButton("kfx", IconWand, "Effect", kind == KindGenerator, kChosen) && kind != KindGenerator)
        giveOwnContent(app.show, app.engine, slice, 2);
    ImGui::SameLine();
    if (iconButton("kmedia", IconFolder, "Video or image", media, kChosen)) {
        const std::string path = openFileDialog(app.window, {{kGenFilter, kMediaPatterns}});
        // A cancelled dialog gives an empty path and changes nothing.
        if (!path.empty()) setShapeMedia(app, slice, path);
    }
    ImGui::SameLine();
    if (iconButton("ktext", IconPencil, "Text", kind == KindText, kChosen) && kind != KindText)
        setShapeText(app.show, app.engine, slice, "HELLO");

    sc = shapeClip(app, slice);  // the buttons may have changed it
    if (!sc.clip) return;
    switch (sc.clip->kind) {
        case KindGenerator: effectTiles(app, slice, sc.clip->generator); break;
        case KindVideo:
        case KindImage: mediaContent(app, sc); break;
        case KindText: textContent(app, *sc.clip); break;
        default: break;
    }
}

}  // namespace zul::ui
