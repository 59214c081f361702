// ui/deck.cpp: the "Deck" window, the Pro-mode performance surface: column headers, one row per
// layer (its head and its cells), drops onto cells and row heads, the clip menu, clip moves and the
// new-layer button. What the controls do to the show is in deck_actions. Main thread, UI frame.
// --- Header row  --- Row heads  --- Cells  --- Clip menu  --- Window
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "root/app.h"
#include "root/targets.h"
#include "core/dialogs.h"
#include "engine/effects.h"
#include "engine/generators.h"
#include "media/video_player.h"
#include "ui/common.h"
#include "ui/deck_actions.h"
#include "ui/main_window.h"
#include "ui/windows.h"
#include "ui/show_room.h"

namespace zul::ui {

namespace {

// Geometry, times S.
constexpr float kNameWidth = 220, kCellW = 128, kCellH = 72, kGap = 6;

// The colour strip of a layer, by index modulo 8.
constexpr uint32_t kLayerColour[8] = {
    IM_COL32(28, 198, 198, 255), IM_COL32(245, 170, 31, 255), IM_COL32(244, 63, 94, 255),
    IM_COL32(139, 92, 246, 255), IM_COL32(34, 197, 94, 255),  IM_COL32(59, 130, 246, 255),
    IM_COL32(236, 72, 153, 255), IM_COL32(250, 204, 21, 255)};

// What one frame of the deck decides while drawing and applies after every row is drawn, so the
// rows never see the deck change under them.
struct DeckFrame {
    // All four stay -1 unless a clip drop lands on a cell this frame; drawDeck tests only
    // fromLayer before swapping.
    int fromLayer = -1, fromColumn = -1, toLayer = -1, toColumn = -1;  // a clip dropped on a slot
    // Filled only by the layer popup. drawDeck hands it to applyLayerAction after every row is
    // drawn.
    int actionLayer = -1;
    LayerAction action = LayerNone;
    // drawDeck sets these before any row is drawn; drawCell dereferences the font without a check.
    ImFont* badgeFont = nullptr;  // bold at 10 px, for the badges
    float badgePx = 0;
};

// Copied clips; made on first use and kept until exit.
Clip& clipboard() {
    // The Clip is made with new and never deleted, so the static holds only a pointer and no
    // destructor runs for it at exit.
    static Clip* clip = new Clip;
    return *clip;
}

std::string num(int i) { return std::to_string(i); }

// An effect index carried by a "ZUL_GEN" or "ZUL_FX" payload, -1 when it is not one of `count`.
int payloadIndex(const ImGuiPayload* payload, int count) {
    // The payload must carry exactly one int. A null payload, meaning nothing was dropped this
    // frame, gives -1.
    if (!payload || payload->DataSize != static_cast<int>(sizeof(int))) return -1;
    const int index = *static_cast<const int*>(payload->Data);
    // For example, with count 10, index 9 is kept and index 10 gives -1.
    return index >= 0 && index < count ? index : -1;
}

// Only the two indices on App are set, with no range check.
void selectSlot(App& app, int layer, int column) {
    app.selLayer = layer;
    app.selClip = column;
}

// --- Header row

void headerRow(App& app, const ImVec2& origin) {
    Composition& comp = app.engine.comp;
    // Column step is the cell width plus the gap. At S 1 that is 134 px, so column 2 starts 220 +
    // 268 = 488 px from the origin.
    const float pitch = (kCellW + kGap) * S;
    // This buffer is shared by every column's popup, since only one popup is open at a time. It is
    // filled on the right-click that opens the popup.
    static char name[64];  // the column name being edited while the rename popup is open
    for (int c = 0; c < comp.columns; ++c) {
        // IDs are offset by 1000 to keep them apart from the rows' IDs, which are the layer
        // indices.
        ImGui::PushID(c + 1000);
        ImGui::SetCursorScreenPos(ImVec2(origin.x + kNameWidth * S + c * pitch, origin.y));
        bool playing = false;
        // A column counts as playing, and is tinted gold, when any layer's active clip sits in it.
        for (const Layer& layer : comp.layers) playing = playing || layer.active == c;
        ImGui::PushStyleColor(ImGuiCol_Button, playing ? ImVec4(0.96f, 0.67f, 0.12f, 0.22f) : ImVec4(0.11f, 0.13f, 0.17f, 1));
        // columnNames may be shorter than the column count; columns past its end read as unnamed.
        const std::string& colName = c < static_cast<int>(comp.columnNames.size()) ? comp.columnNames[c] : std::string();
        // The "###head" part keeps the button's ID fixed while its shown label changes with the
        // name.
        if (ImGui::Button((columnLabel(c, colName) + "###head").c_str(), ImVec2(kCellW * S, 0))) fireColumn(app, c);
        ImGui::PopStyleColor();
        if (app.midiLearn) midiSpot(app, "col/" + num(c), "Column " + num(c + 1), 0, 1);
        tip("Fire this column on every layer (or press its number key). Right-click to name it.");
        spot(app, "col:" + num(c));
        if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
            // At most 63 characters fit in the 64-byte buffer, followed by the terminator.
            name[colName.copy(name, 63)] = 0;
            ImGui::OpenPopup("col");
        }
        if (ImGui::BeginPopup("col")) {
            ImGui::SetNextItemWidth(160 * S);
            if (ImGui::InputText("Name", name, sizeof name)) {
                // The list is grown the first time a column past its end is renamed; the new
                // entries in between are empty names.
                if (static_cast<int>(comp.columnNames.size()) <= c) comp.columnNames.resize(c + 1);
                comp.columnNames[c] = name;
            }
            ImGui::EndPopup();
        }
        ImGui::PopID();
    }
    ImGui::SameLine();
    if (iconButton("addcol", IconPlus, nullptr, false, Rgba{}, "Add a column")) addColumn(app.engine);
}

// --- Row heads

void layerPopup(App& app, int i, char* name, DeckFrame& frame) {
    // The "layer" ID sits under the row's PushID(i), so each layer has its own popup.
    if (!ImGui::BeginPopup("layer")) return;
    Layer& layer = app.engine.comp.layers[i];
    ImGui::SetNextItemWidth(160 * S);
    // name is rowHead's static buffer, and every edit is written straight into the layer's name.
    if (ImGui::InputText("Name", name, 64)) layer.name = name;
    static const struct {
        const char* label;
        LayerAction action;
    } kItems[] = {{"Move up", LayerUp}, {"Move down", LayerDown}, {"Duplicate layer", LayerDuplicate},
                  {"Delete layer", LayerDelete}};
    for (const auto& item : kItems) {
        // A disabled item can't be chosen. A chosen action is only recorded in the frame, so the
        // rows aren't reordered or removed while the loop is still drawing them.
        if (ImGui::MenuItem(item.label, nullptr, false, layerActionAllowed(app, i, item.action))) {
            frame.actionLayer = i;
            frame.action = item.action;
        }
        spot(app, std::string("menu:") + item.label);
    }
    ImGui::EndPopup();
}

// A small toggle button of the row head, tinted while on.
bool flagButton(const char* text, bool on, const ImVec4& onColour) {
    // The push and the pop are guarded by the same flag, so they always pair.
    if (on) ImGui::PushStyleColor(ImGuiCol_Button, onColour);
    const bool clicked = ImGui::SmallButton(text);
    if (on) ImGui::PopStyleColor();
    return clicked;
}

void rowHead(App& app, int i, const ImVec2& p0, DeckFrame& frame) {
    Layer& layer = app.engine.comp.layers[i];
    const std::string li = num(i);
    // A strip 3*S wide runs the full row height; the colours repeat every 8 layers.
    ImGui::GetWindowDrawList()->AddRectFilled(p0, ImVec2(p0.x + 3 * S, p0.y + kCellH * S), kLayerColour[i % 8], 2 * S);
    ImGui::SetCursorScreenPos(ImVec2(p0.x + 8 * S, p0.y));
    // Three lines in the 72 px of a row: tighter than the window's own spacing.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(6 * S, 4 * S));
    // Only the vertical padding is tightened; the horizontal padding keeps the style's value.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 3 * S));
    ImGui::BeginGroup();

    // Line 1: name, bypass, solo, crossfader side.
    static char name[64];  // the layer name being edited while the rename popup is open
    ImGui::PushFont(fBold, 15);
    ImGui::PushStyleColor(ImGuiCol_Header, vec4(kGold, 0.25f));
    // The "###name" part keeps the ID stable through renames. The name shows as selected only
    // while this layer is selected and the Inspector shows tab 1.
    if (ImGui::Selectable((layer.name + "###name").c_str(), app.selLayer == i && app.inspectorTab == 1, 0,
                          ImVec2(108 * S, 0))) {
        app.selLayer = i;
        app.inspectorTab = 1;
    }
    ImGui::PopStyleColor();
    ImGui::PopFont();
    spot(app, "layer:" + li);
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        // The buffer is filled before the popup opens, so the field starts with the current name.
        name[layer.name.copy(name, 63)] = 0;
        ImGui::OpenPopup("layer");
    }
    layerPopup(app, i, name, frame);
    ImGui::SameLine(110 * S);  // from the group's start: 118 px from the row's left edge
    if (flagButton("B", layer.bypass, ImVec4(0.96f, 0.25f, 0.37f, 0.7f))) layer.bypass = !layer.bypass;
    if (app.midiLearn) midiSpot(app, "bypass/" + li, layer.name + " bypass", 0, 1);
    tip("Bypass: hide this layer");
    spot(app, "bypass:" + li);
    ImGui::SameLine();
    if (flagButton("S", layer.solo, vec4(kGold, 0.7f))) layer.solo = !layer.solo;
    if (app.midiLearn) midiSpot(app, "solo/" + li, layer.name + " solo", 0, 1);
    tip("Solo: show only this layer");
    spot(app, "solo:" + li);
    ImGui::SameLine();
    static const char* const kSides[] = {"-###side", "A###side", "B###side"};
    // The side cycles 0, 1, 2, 0. An out-of-range side shows "-", and the next press takes it into
    // range: 5 and -1 both become 0. All three labels share one ID through "###side".
    if (ImGui::SmallButton(kSides[layer.side >= 0 && layer.side <= 2 ? layer.side : 0])) layer.side = (layer.side + 1) % 3;
    tip("Crossfader side: none, A or B");
    spot(app, "side:" + li);

    // Line 2: opacity and blend.
    ImGui::SetNextItemWidth(84 * S);
    // The slider writes the parameter's value directly, and 0..1 is its range.
    ImGui::SliderFloat("##op", &layer.opacity.v, 0, 1, "%.2f");
    if (app.midiLearn) midiSpot(app, "param/L/" + li + "/opacity", layer.name + " opacity", 0, 1);
    spot(app, "opacity:" + li);
    ImGui::SameLine();
    ImGui::SetNextItemWidth(104 * S);
    if (ImGui::BeginCombo("##blend", blendName(layer.blend), ImGuiComboFlags_HeightLarge)) {
        // Offers every blend value from BlendAlpha through BlendLumaKey, in order.
        for (int m = BlendAlpha; m <= BlendLumaKey; ++m) {
            if (ImGui::Selectable(blendName(m), layer.blend == m)) layer.blend = m;
            spot(app, std::string("menu:") + blendName(m));
        }
        ImGui::EndCombo();
    }
    spot(app, "blend:" + li);

    // Line 3: stop.
    if (iconButton(("stop:" + li).c_str(), IconStop, layer.active < 0 ? "Stopped" : "Stop", false, Rgba{},
                   "Stop this layer"))
        app.engine.stopLayer(i);
    if (app.midiLearn) midiSpot(app, "stop/" + li, "Stop " + layer.name, 0, 1);
    if (!layer.inComp) {
        ImGui::SameLine();
        ImGui::TextColored(vec4(kMuted), "on its own slices");
    }
    ImGui::EndGroup();
    ImGui::PopStyleVar(2);

    // The whole head takes effects dragged from the Browser.
    const ImRect head(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    // The target is built over that rectangle with an explicit ID, because the group itself can't
    // be a drop target.
    if (ImGui::BeginDragDropTargetCustom(head, ImGui::GetID("##head"))) {
        // Only effects are taken here; a generator dropped on the head is not accepted.
        const int fx = payloadIndex(ImGui::AcceptDragDropPayload("ZUL_FX"), static_cast<int>(fxLibrary().size()));
        if (fx >= 0) addEffect(app, layer.effects, fx);
        ImGui::EndDragDropTarget();
    }
}

// --- Clip menu

void clipMenu(App& app, int i, int c) {
    // The "clip" ID is scoped by the cell's PushID(c) inside the row's PushID(i), so each slot has
    // its own menu.
    if (!ImGui::BeginPopup("clip")) return;
    Engine& engine = app.engine;
    Clip& clip = engine.comp.layers[i].clips[c];
    auto menuSpot = [&](const char* label) { spot(app, std::string("menu:") + label); };
    if (ImGui::BeginMenu("Generator")) {
        for (const GeneratorGroup& group : kGroups) {
            // The submenu's spot is recorded even while it is closed. continue skips EndMenu,
            // which is called only when BeginMenu returned true.
            const bool open = ImGui::BeginMenu(group.name);
            menuSpot(group.name);
            if (!open) continue;
            for (int k = 0; k < group.count; ++k) {
                const int g = group.items[k];
                // The item is ticked when this clip already runs this generator. Picking it sets
                // the generator and plays the slot at once.
                if (ImGui::MenuItem(kEffects[g].name, nullptr, clip.kind == KindGenerator && clip.generator == g)) {
                    engine.setGenerator(clip, g);
                    engine.trigger(i, c);
                }
                menuSpot(kEffects[g].name);
            }
            ImGui::EndMenu();
        }
        ImGui::EndMenu();
    }
    menuSpot("Generator");
    if (ImGui::MenuItem("Text")) {
        // A text clip starts with fixed text. The slot is selected and the Inspector goes to tab
        // 0, so the text can be edited there.
        engine.setText(clip, "MERVOK");
        selectSlot(app, i, c);
        app.inspectorTab = 0;
        engine.trigger(i, c);
    }
    menuSpot("Text");
    if (ImGui::MenuItem("Video or image...")) {
        const std::string path = openFileDialog(app.window, {{kGenFilter, kMediaPatterns}});
        // An empty path, meaning the dialog was cancelled, leaves the slot and the selection
        // unchanged.
        if (!path.empty()) {
            selectSlot(app, i, c);
            loadIntoSelected(app, path);
        }
    }
    menuSpot("Video or image...");
    if (clip.kind != KindEmpty) {
        if (ImGui::BeginMenu("Add effect")) {
            effectMenu(app, clip.effects);
            ImGui::EndMenu();
        }
        menuSpot("Add effect");
    }
    ImGui::Separator();
    // Copy stores clipboardCopy's result. Paste is enabled only while the clipboard holds a
    // non-empty clip.
    if (ImGui::MenuItem("Copy", nullptr, false, clip.kind != KindEmpty)) clipboard() = clipboardCopy(clip);
    menuSpot("Copy");
    if (ImGui::MenuItem("Paste", nullptr, false, clipboard().kind != KindEmpty)) pasteClip(engine, clip, clipboard());
    menuSpot("Paste");
    // "Del" is only the shortcut text shown in the menu; this item itself doesn't read the key.
    if (ImGui::MenuItem("Clear", "Del", false, clip.kind != KindEmpty)) clearSlot(engine, i, c);
    menuSpot("Clear");
    ImGui::EndPopup();
}

// --- Cells

void drawCell(App& app, const Layer& layer, Clip& clip, int i, int c, const ImVec2& a, const ImVec2& b, bool hovered,
              const DeckFrame& frame) {
    Engine& engine = app.engine;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const float round = 7 * S;
    dl->AddRectFilled(a, b, hovered ? IM_COL32(34, 40, 52, 255) : IM_COL32(21, 25, 33, 255), round);
    bool flipped = false;
    // Nothing is drawn when the engine returns no thumbnail. When flipped is set, the V
    // coordinates are swapped so the picture shows upright.
    if (const GLname thumb = engine.clipThumb(clip, &flipped))
        dl->AddImageRounded(static_cast<ImTextureID>(thumb), a, b, ImVec2(0, flipped ? 1.0f : 0.0f),
                            ImVec2(1, flipped ? 0.0f : 1.0f), hovered ? IM_COL32_WHITE : IM_COL32(225, 228, 235, 255), round);
    const ImVec2 centre((a.x + b.x) / 2, (a.y + b.y) / 2);
    if (clip.kind != KindEmpty) {
        // A gradient runs over the bottom 24*S, clear at the top and dark at the bottom, behind
        // the name.
        dl->AddRectFilledMultiColor(ImVec2(a.x, b.y - 24 * S), b, IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 0),
                                    IM_COL32(0, 0, 0, 210), IM_COL32(0, 0, 0, 210));
        // The clip rectangle cuts long names at the cell's edges.
        dl->PushClipRect(a, b, true);
        // The name sits 19*S above the cell's bottom, which is 53*S from its top.
        const ImVec2 at(a.x + 7 * S, a.y + (kCellH - 19) * S);
        if (clip.error.empty()) {
            dl->AddText(at, IM_COL32(238, 240, 244, 255), clip.name.c_str());
        } else {
            dl->AddText(at, IM_COL32(255, 140, 150, 255), ("! " + clip.name).c_str());
        }
        dl->PopClipRect();
        // Only video, image and text clips get a kind badge; other kinds get none.
        const char* kind = clip.kind == KindVideo ? "VIDEO" : clip.kind == KindImage ? "IMAGE" : clip.kind == KindText ? "TEXT" : nullptr;
        if (kind) {
            // The badge is measured with the 10 px bold font that drawDeck captured.
            const ImVec2 ts = frame.badgeFont->CalcTextSizeA(frame.badgePx, FLT_MAX, 0, kind);
            dl->AddRectFilled(ImVec2(a.x + 5 * S, a.y + 5 * S), ImVec2(a.x + 11 * S + ts.x, a.y + 7 * S + ts.y),
                              IM_COL32(8, 10, 14, 190), 4 * S);
            dl->AddText(frame.badgeFont, frame.badgePx, ImVec2(a.x + 8 * S, a.y + 6 * S), IM_COL32(200, 206, 216, 255), kind);
            // The badge's spot is recorded only while the cell is on screen, named
            // "badge:<layer>/<column>:<kind>".
            if (ImGui::IsRectVisible(a, b))
                app.spots["badge:" + num(i) + "/" + num(c) + ":" + kind] = {a.x + 8 * S + ts.x / 2, a.y + 6 * S + ts.y / 2};
        }
        if (clip.kind == KindVideo && clip.player && clip.player->hasSound && !clip.mute)
            drawIcon(dl, IconSound, ImVec2(b.x - 12 * S, a.y + 12 * S), 11 * S, IM_COL32(220, 225, 232, 220));
        if (!clip.effects.empty()) {
            // The "fx N" badge sits at the bottom right, above the name strip, in translucent
            // teal.
            const std::string fx = "fx " + num(static_cast<int>(clip.effects.size()));
            const ImVec2 ts = frame.badgeFont->CalcTextSizeA(frame.badgePx, FLT_MAX, 0, fx.c_str());
            dl->AddRectFilled(ImVec2(b.x - 10 * S - ts.x, b.y - 22 * S - ts.y), ImVec2(b.x - 4 * S, b.y - 20 * S),
                              packed(kTeal, 150 / 255.0f), 4 * S);
            dl->AddText(frame.badgeFont, frame.badgePx, ImVec2(b.x - 7 * S - ts.x, b.y - 21 * S - ts.y),
                        IM_COL32(5, 20, 22, 255), fx.c_str());
        }
    } else {
        // An empty slot gets an outline inset by one pixel and a plus sign, both brighter when
        // hovered.
        dl->AddRect(ImVec2(a.x + 1, a.y + 1), ImVec2(b.x - 1, b.y - 1),
                    hovered ? IM_COL32(70, 80, 98, 255) : IM_COL32(36, 42, 54, 255), round, 1);
        drawIcon(dl, IconPlus, centre, 14 * S, hovered ? IM_COL32(150, 160, 178, 255) : IM_COL32(64, 72, 88, 255));
    }
    if (engine.clipLoading(clip)) spinner(dl, ImVec2(centre.x, centre.y - 6 * S), 11 * S, uiTime(), kGoldU);
    if (c == layer.active) {
        // Flashes on every beat.
        const double beat = engine.clock.beat - std::floor(engine.clock.beat);
        const float alpha = static_cast<float>(40 + 80 * (1 - beat)) / 255;
        dl->AddRect(ImVec2(a.x - 2 * S, a.y - 2 * S), ImVec2(b.x + 2 * S, b.y + 2 * S), packed(kGold, alpha), 9 * S, 3 * S);
        dl->AddRect(a, b, kGoldU, round, 2.2f * S);
        // The duration test avoids a division by zero, and the playhead is clamped. At 30 s of 120
        // s the bar fills a quarter of its 120 px (at S 1).
        if (clip.kind == KindVideo && clip.player && clip.player->duration > 0) {
            const float p = static_cast<float>(std::clamp(clip.player->playhead / clip.player->duration, 0.0, 1.0));
            dl->AddRectFilled(ImVec2(a.x + 4 * S, a.y + (kCellH - 4) * S),
                              ImVec2(a.x + 4 * S + (kCellW - 8) * S * p, a.y + (kCellH - 2) * S), kGoldU, 1);
        }
    } else if (c == layer.previous && layer.progress < 1) {
        dl->AddRect(a, b, packed(kGold, (1 - layer.progress) * 200 / 255), round, 2 * S);
    }
    // The selected slot gets a teal outline inset by 3*S, drawn over any playing outline.
    if (app.selLayer == i && app.selClip == c)
        dl->AddRect(ImVec2(a.x + 3 * S, a.y + 3 * S), ImVec2(b.x - 3 * S, b.y - 3 * S), kTealU, 5 * S, 1.5f * S);
}

void cellDrops(App& app, int i, int c, DeckFrame& frame) {
    if (!ImGui::BeginDragDropTarget()) return;
    Engine& engine = app.engine;
    Clip& clip = engine.comp.layers[i].clips[c];
    // A dropped generator replaces the clip, selects the slot and plays it at once.
    const int gen = payloadIndex(ImGui::AcceptDragDropPayload("ZUL_GEN"), kGeneratorCount);
    if (gen >= 0) {
        engine.setGenerator(clip, gen);
        selectSlot(app, i, c);
        engine.trigger(i, c);
    }
    const int fx = payloadIndex(ImGui::AcceptDragDropPayload("ZUL_FX"), static_cast<int>(fxLibrary().size()));
    if (fx >= 0) addEffect(app, clip.effects, fx);
    // A clip move is only recorded here. drawDeck swaps after all rows, so no later cell this
    // frame sees the clips shift.
    if (const ImGuiPayload* moved = ImGui::AcceptDragDropPayload("ZUL_CLIP")) {
        // The payload must be two ints, layer then column, as the cell's drag source writes them.
        if (moved->DataSize == static_cast<int>(2 * sizeof(int))) {
            const int* from = static_cast<const int*>(moved->Data);
            frame.fromLayer = from[0];
            frame.fromColumn = from[1];
            frame.toLayer = i;
            frame.toColumn = c;
        }
    }
    ImGui::EndDragDropTarget();
}

void cell(App& app, int i, int c, const ImVec2& a, DeckFrame& frame) {
    Engine& engine = app.engine;
    Layer& layer = engine.comp.layers[i];
    Clip& clip = layer.clips[c];
    ImGui::PushID(c);
    ImGui::SetCursorScreenPos(a);
    const ImVec2 size(kCellW * S, kCellH * S);
    // A left click selects the slot, shows the Inspector's tab 0 and plays the slot.
    if (ImGui::InvisibleButton("cell", size)) {
        selectSlot(app, i, c);
        app.inspectorTab = 0;
        engine.trigger(i, c);
    }
    const bool hovered = ImGui::IsItemHovered();
    const bool visible = ImGui::IsItemVisible();
    if (visible) spot(app, "cell:" + num(i) + "/" + num(c));
    // Media dropped from the file manager onto this slot: the first file is loaded, the rest
    // forgotten. A show or mapping file is left to the window, which opens it; this slot keeps its clip.
    if (hovered && !app.droppedFiles.empty() && !isDocumentDrop(app.droppedFiles.front())) {
        selectSlot(app, i, c);
        // The path is copied before the list is cleared, since clearing would destroy the string.
        // Clearing first means any later cell this frame sees no dropped files.
        const std::string path = app.droppedFiles.front();
        app.droppedFiles.clear();
        loadIntoSelected(app, path);
    }
    if (ImGui::IsItemClicked(ImGuiMouseButton_Right)) ImGui::OpenPopup("clip");
    // Empty slots can't be dragged. The payload is {layer, column}, the form cellDrops expects.
    if (clip.kind != KindEmpty && ImGui::BeginDragDropSource()) {
        const int from[2] = {i, c};
        ImGui::SetDragDropPayload("ZUL_CLIP", from, sizeof from);
        ImGui::Text("Move %s", clip.name.c_str());
        ImGui::EndDragDropSource();
    }
    cellDrops(app, i, c, frame);
    // Drawing is skipped for cells scrolled out of view; the invisible button still takes part in
    // input and drops.
    if (visible) drawCell(app, layer, clip, i, c, a, ImVec2(a.x + size.x, a.y + size.y), hovered, frame);
    if (app.midiLearn) midiSpot(app, "clip/" + num(i) + "/" + num(c), layer.name + ", clip " + num(c + 1), 0, 1);
    // This is called every frame, so the popup opened by a right-click shows here.
    clipMenu(app, i, c);
    ImGui::PopID();
}

}  // namespace

// --- Window

void drawDeck(App& app) {
    // This is a one-shot request, cleared as soon as it is used.
    if (app.focusDeck) {
        ImGui::SetNextWindowFocus();
        app.focusDeck = false;
    }
    // End must follow even when the window is collapsed or hidden.
    if (!beginWindow(app, "Deck")) {
        ImGui::End();
        return;
    }
    // The grid sits in a child with a horizontal scrollbar, so many columns can run past the
    // window's width.
    ImGui::BeginChild("##grid", ImVec2(0, 0), ImGuiChildFlags_None, ImGuiWindowFlags_HorizontalScrollbar);
    DeckFrame frame;
    // The bold font is pushed at 10 px only to read back the font and the size in effect, then
    // popped; the badges use these with the draw list directly.
    ImGui::PushFont(fBold, 10);
    frame.badgeFont = ImGui::GetFont();
    frame.badgePx = ImGui::GetFontSize();
    ImGui::PopFont();

    Engine& engine = app.engine;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    headerRow(app, origin);
    // The rows start wherever the cursor ended up after the header row.
    const float top = ImGui::GetCursorScreenPos().y;
    const float rowPitch = (kCellH + kGap) * S, cellPitch = (kCellW + kGap) * S;
    const int count = static_cast<int>(engine.comp.layers.size());
    // The last layer of the list is the top row.
    for (int i = count - 1; i >= 0; --i) {
        const ImVec2 p0(origin.x, top + (count - 1 - i) * rowPitch);
        ImGui::PushID(i);
        rowHead(app, i, p0, frame);
        // Cells stop at the smaller of the column count and the layer's clip count, so a short
        // clip list never gets read past its end.
        const int columns = std::min(engine.comp.columns, static_cast<int>(engine.comp.layers[i].clips.size()));
        for (int c = 0; c < columns; ++c) cell(app, i, c, ImVec2(p0.x + kNameWidth * S + c * cellPitch, p0.y), frame);
        ImGui::PopID();
    }
    // The swap happens only after every row has been drawn. The selection follows the moved clip
    // only when swapClips reports success.
    if (frame.fromLayer >= 0 && swapClips(engine, frame.fromLayer, frame.fromColumn, frame.toLayer, frame.toColumn))
        selectSlot(app, frame.toLayer, frame.toColumn);
    applyLayerAction(app, frame.actionLayer, frame.action);

    // The cursor is placed below the last row explicitly, because the rows were positioned with
    // absolute coordinates.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, top + count * rowPitch));
    // roomForLayers is checked only when the button is clicked; the && stops there otherwise.
    if (iconButton("addlayer", IconPlus, "Add layer") && roomForLayers(app, 1)) addLayerOnTop(engine);
    ImGui::EndChild();
    ImGui::End();
}

}  // namespace zul::ui
