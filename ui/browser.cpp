// ui/browser.cpp: the "Browser" window: generator tiles, the effect list and media files, with one
// search field over all three. Main thread, inside a UI frame.
#include <imgui.h>

#include <string>

#include "root/app.h"
#include "core/dialogs.h"
#include "engine/effects.h"
#include "engine/generators.h"
#include "ui/common.h"
#include "ui/main_window.h"
#include "ui/show_room.h"
#include "ui/windows.h"

namespace zul::ui {

// Builds the Browser window: one search field over three tabs for generator tiles, library effects
// and a media file loader. The search text lives in browserFilter(), so it survives between
// frames, and each tab shows only entries whose names pass matches(). Generator tiles react to a
// click and effect rows to a double-click. Both are also drag sources whose "ZUL_GEN" and "ZUL_FX"
// payloads carry an int index into kEffects or fxLibrary() for drop targets. spot is called right
// after each item it names.
static void searchField() {
    std::string& filter = browserFilter();
    char buf[64];
    // copy stops at 63 characters, leaving room for the terminator, so a longer filter appears cut
    // short in the field.
    const size_t n = filter.copy(buf, 63);
    buf[n] = 0;
    ImGui::SetNextItemWidth(-1);
    // The string is written back only on frames when the text changed.
    if (ImGui::InputTextWithHint("##search", "Search generators and effects", buf, sizeof buf)) filter = buf;
}

static void generatorTile(App& app, int index, float tileW, float tileH) {
    ImGui::PushID(index);
    ImGui::BeginGroup();
    // The invisible button takes the tile's mouse input, and the thumbnail is drawn over its
    // rectangle afterwards.
    const bool clicked = ImGui::InvisibleButton("g", ImVec2(tileW, tileH));
    const std::string name = kEffects[index].name;
    spot(app, "gen:" + name);
    const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    generatorThumbnail(app, dl, index, a, b, 9 * S);
    if (ImGui::IsItemHovered()) {
        dl->AddRect(a, b, kTealU, 6 * S, 1.5f * S);
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_DelayNormal))
            ImGui::SetTooltip("Click to play it in the selected slot, or drag it onto any slot.");
    }
    if (clicked) {
        // A click does nothing when no clip is selected.
        if (Clip* clip = app.selectedClip()) {
            app.engine.setGenerator(*clip, index);
            app.engine.trigger(app.selLayer, app.selClip);
        }
    }
    if (ImGui::BeginDragDropSource()) {
        ImGui::SetDragDropPayload("ZUL_GEN", &index, sizeof index);
        ImGui::TextUnformatted(name.c_str());
        ImGui::EndDragDropSource();
    }
    // The name wraps at the tile's width so that a long name stays under its own tile.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + tileW);
    ImGui::TextWrapped("%s", name.c_str());
    ImGui::PopTextWrapPos();
    ImGui::EndGroup();
    ImGui::PopID();
}

static void generatorsTab(App& app) {
    ImGui::BeginChild("##gens");
    const float tileW = 112 * S, tileH = 63 * S, gap = ImGui::GetStyle().ItemSpacing.x;
    for (const GeneratorGroup& group : kGroups) {
        bool any = false;
        // A group with no matching item is skipped entirely, heading included.
        for (int k = 0; k < group.count && !any; ++k) any = matches(kEffects[group.items[k]].name);
        if (!any) continue;
        heading(group.name);
        const float avail = ImGui::GetContentRegionAvail().x;
        float used = 0;
        bool first = true;
        for (int k = 0; k < group.count; ++k) {
            const int index = group.items[k];
            if (!matches(kEffects[index].name)) continue;
            // A tile joins the row while it still fits. Example at scale 1 with 400 pixels free
            // and an 8 pixel gap: tiles start at 0, 120 and 240, and a fourth would need 472, so
            // it starts a new row.
            if (!first && avail >= used + tileW) {
                ImGui::SameLine();
            } else {
                used = 0;
            }
            first = false;
            generatorTile(app, index, tileW, tileH);
            used += tileW + gap;
        }
        ImGui::Dummy(ImVec2(0, 4 * S));
    }
    ImGui::EndChild();
}

// Where a double-clicked effect goes: the selected clip, the selected layer or the composition.
static std::vector<FxSlot>* effectTarget(App& app, int target) {
    // Null means there is no valid target, either an empty clip or nothing selected, and the
    // double-click is then ignored.
    switch (target) {
    case 0: {
        Clip* clip = app.selectedClip();
        return clip && clip->kind != KindEmpty ? &clip->effects : nullptr;
    }
    case 1: {
        Layer* layer = app.selectedLayer();
        return layer ? &layer->effects : nullptr;
    }
    default:
        return &app.engine.comp.effects;
    }
}

static void effectsTab(App& app) {
    // Static, so the chosen target persists from frame to frame.
    static int target = 0;
    static const char* const kTargets[] = {"Selected clip", "Selected layer", "Composition"};
    ImGui::SetNextItemWidth(180 * S);
    choiceCombo(app, "Double-click adds to", &target, kTargets, 3, "fxtarget");
    note("Or drag an effect onto a slot, a layer name or a chain.");
    ImGui::BeginChild("##fxlist");
    const std::vector<FxDef>& lib = fxLibrary();
    for (const std::string& group : fxGroups()) {
        bool any = false;
        // any records whether the group has at least one visible effect, so an empty group loses
        // its heading.
        for (const FxDef& fx : lib) any = any || (fx.group == group && matches(fx.name));
        if (!any) continue;
        heading(group.c_str());
        for (int i = 0; i < static_cast<int>(lib.size()); ++i) {
            if (lib[i].group != group || !matches(lib[i].name)) continue;
            // The library index gives each row its own ID and is both the drag payload and the
            // value addEffect receives.
            ImGui::PushID(i);
            ImGui::Selectable(lib[i].name.c_str(), false, ImGuiSelectableFlags_AllowDoubleClick);
            spot(app, "fx:" + lib[i].name);
            // A double-click adds the effect once to the current target chain.
            if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left))
                if (std::vector<FxSlot>* chain = effectTarget(app, target)) addEffect(app, *chain, i);
            if (ImGui::BeginDragDropSource()) {
                ImGui::SetDragDropPayload("ZUL_FX", &i, sizeof i);
                ImGui::TextUnformatted(lib[i].name.c_str());
                ImGui::EndDragDropSource();
            }
            ImGui::PopID();
        }
    }
    ImGui::EndChild();
}

static void filesTab(App& app) {
    note("Load a video or image into the selected slot. You can also drag files from Explorer straight onto a slot.");
    if (iconButton("addfile", IconFolder, "Add video or image...")) {
        const std::string path = openFileDialog(app.window, {{kGenFilter, kMediaPatterns}});
        // An empty path means the dialog was cancelled, so nothing loads.
        if (!path.empty()) loadIntoSelected(app, path);
    }
    note("Video: MP4, MOV, MKV, AVI, WebM and more, with sound. Images: PNG, JPG, BMP, GIF, TGA. Show files "
         "(.zul.json) and Mervok Mapper shows open when dropped anywhere; a mapping (.zulmap) loads into the show.");
}

void drawBrowser(App& app) {
    if (!beginWindow(app, "Browser")) {
        // End runs on both paths, closing the window whatever beginWindow returned.
        ImGui::End();
        return;
    }
    searchField();
    spot(app, "search");
    if (ImGui::BeginTabBar("##br")) {
        // Each tab's spot is recorded whether or not the tab is open, so every tab header is
        // marked.
        const bool generators = ImGui::BeginTabItem("Generators");
        spot(app, "br:Generators");
        if (generators) {
            generatorsTab(app);
            ImGui::EndTabItem();
        }
        const bool effects = ImGui::BeginTabItem("Effects");
        spot(app, "br:Effects");
        if (effects) {
            effectsTab(app);
            ImGui::EndTabItem();
        }
        const bool files = ImGui::BeginTabItem("Files");
        spot(app, "br:Files");
        if (files) {
            filesTab(app);
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
    ImGui::End();
}

}  // namespace zul::ui
