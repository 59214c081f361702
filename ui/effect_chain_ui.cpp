// ui/effect_chain_ui.cpp: the effect menu and the effect-chain editor shared by the clip, layer and
// composition settings and the Easy panel. Main thread, inside a Dear ImGui frame.
#include <imgui.h>

#include <string>

#include "root/app.h"
#include "engine/effects.h"
#include "ui/common.h"
#include "ui/show_room.h"

namespace zul::ui {

static const ImVec4 kChainTeal(0.11f, 0.78f, 0.78f, 0.12f);

void effectMenu(App& app, std::vector<FxSlot>& chain) {
    const std::vector<FxDef>& lib = fxLibrary();
    for (const std::string& group : fxGroups()) {
        // One submenu per group, each holding the library entries whose group matches; an entry is
        // added by its index in fxLibrary.
        if (!ImGui::BeginMenu(group.c_str())) continue;
        for (int i = 0; i < static_cast<int>(lib.size()); ++i)
            if (lib[i].group == group && ImGui::MenuItem(lib[i].name.c_str())) addEffect(app, chain, i);
        ImGui::EndMenu();
    }
}

void applyChainAction(std::vector<FxSlot>& chain, int i, ChainAction action) {
    // An index out of range, including the -1 of a frame with no action, does nothing.
    if (i < 0 || i >= static_cast<int>(chain.size())) return;
    switch (action) {
    case ChainRemove:
        chain.erase(chain.begin() + i);
        break;
    case ChainMoveUp:
        // Moving up the first slot does nothing.
        if (i > 0) std::swap(chain[i], chain[i - 1]);
        break;
    case ChainDuplicate: {
        FxSlot copy = chain[i];
        copy.prev.reset();  // the copy keeps its own previous frame
        chain.insert(chain.begin() + i + 1, copy);
        break;
    }
    case ChainNone:
        break;
    }
}

// Accepts an effect dragged from the Browser onto the last item: a new slot at the end.
static void acceptEffectDrop(App& app, std::vector<FxSlot>& chain) {
    if (!ImGui::BeginDragDropTarget()) return;
    if (const ImGuiPayload* pl = ImGui::AcceptDragDropPayload("ZUL_FX")) {
        // Only a payload exactly the size of an int is taken, read as a library index. This is
        // called right after the Add effect button, so that button is the drop target.
        if (pl->DataSize == static_cast<int>(sizeof(int))) addEffect(app, chain, *static_cast<const int*>(pl->Data));
    }
    ImGui::EndDragDropTarget();
}

void effectChain(App& app, std::vector<FxSlot>& chain, const char* id) {
    const std::vector<FxDef>& lib = fxLibrary();
    // Kept so each open row can extend ctx and the function can put it back; with an empty ctx the
    // effect parameters get no learn prefix. For example, "L/2/C/5/" becomes "L/2/C/5/fx/1/" for
    // row 1, and names such as "p/0" are passed under it.
    const std::string savedCtx = ctx;
    ImGui::PushID(id);
    int actionSlot = -1;
    ChainAction action = ChainNone;
    for (int i = 0; i < static_cast<int>(chain.size()); ++i) {
        FxSlot& slot = chain[i];
        // A slot whose effect index is outside the library shows "?" and only its Mix control.
        const bool known = slot.effect >= 0 && slot.effect < static_cast<int>(lib.size());
        ImGui::PushID(i);
        ImGui::Checkbox("##on", &slot.on);
        tip("Turn this effect on or off");
        ImGui::SameLine();
        ImGui::PushStyleColor(ImGuiCol_Header, kChainTeal);
        const bool open = ImGui::TreeNodeEx("##fx",
                                            ImGuiTreeNodeFlags_DefaultOpen | ImGuiTreeNodeFlags_Framed |
                                                ImGuiTreeNodeFlags_SpanAvailWidth | ImGuiTreeNodeFlags_AllowOverlap,
                                            "%s", known ? lib[slot.effect].name.c_str() : "?");
        ImGui::PopStyleColor();
        // Places the three buttons 78 units left of the content's right edge, converted from
        // screen to window coordinates.
        ImGui::SameLine(contentRight() - ImGui::GetWindowPos().x - 78 * S);
        const std::string slotSpot = "chain:" + std::to_string(i) + ":";
        if (iconButton("up", IconUp, nullptr, false, Rgba{}, "Move up")) actionSlot = i, action = ChainMoveUp;
        spot(app, slotSpot + "up");
        ImGui::SameLine(0, 2 * S);
        // Duplicate is recorded only when roomForEffect allows another slot.
        if (iconButton("dup", IconCopy, nullptr, false, Rgba{}, "Duplicate") && roomForEffect(app, chain))
            actionSlot = i, action = ChainDuplicate;
        spot(app, slotSpot + "dup");
        ImGui::SameLine(0, 2 * S);
        if (iconButton("x", IconTrash, nullptr, false, Rgba{}, "Remove")) actionSlot = i, action = ChainRemove;
        spot(app, slotSpot + "x");
        if (open) {
            if (!savedCtx.empty()) ctx = savedCtx + "fx/" + std::to_string(i) + "/";
            paramRow(app, "Mix", slot.mix, 0, 1, false, "mix");
            if (known) {
                const std::vector<FxParamDef>& defs = lib[slot.effect].params;
                // Parameters beyond kFxMaxParams are not shown, even if the definition lists more.
                for (int k = 0; k < static_cast<int>(defs.size()) && k < kFxMaxParams; ++k) {
                    const std::string learn = "p/" + std::to_string(k);
                    paramRow(app, defs[k].name.c_str(), slot.params[k], defs[k].min, defs[k].max, false, learn.c_str());
                }
            }
            // Restored per row so that the next row's prefix starts from the saved one.
            ctx = savedCtx;
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
    // Applied after every row is drawn, so the loop never sees the chain change under it.
    applyChainAction(chain, actionSlot, action);
    if (iconButton("addfx", IconPlus, "Add effect")) ImGui::OpenPopup("addfx");
    acceptEffectDrop(app, chain);
    if (ImGui::BeginPopup("addfx")) {
        effectMenu(app, chain);
        ImGui::EndPopup();
    }
    ImGui::PopID();
    ctx = savedCtx;
}

}  // namespace zul::ui
