// ui/main_window.cpp: the editor window. The toolbar, deck, inspector, mapping window and browser
// join here with the interface work; for now the composition, fitted into the window, and the
// status message over it.
#include "ui/main_window.h"

#include <imgui.h>

#include <algorithm>
#include <cstdint>

#include "core/app.h"
#include "ui/common.h"

namespace zul {

// How long a status message stays, in seconds of engine time.
static constexpr double kMessageSeconds = 3.5;

// The composition as large as it fits, centred. Engine pictures are stored bottom row first.
static void drawComposition(App& app) {
    const Sources s = app.engine.sources();
    if (!s.comp) return;
    const ImGuiViewport* vp = ImGui::GetMainViewport();
    const float aspect = static_cast<float>(app.engine.comp.width) / std::max(app.engine.comp.height, 1);
    float w = vp->Size.x, h = w / aspect;
    if (h > vp->Size.y) {
        h = vp->Size.y;
        w = h * aspect;
    }
    const ImVec2 a(vp->Pos.x + (vp->Size.x - w) / 2, vp->Pos.y + (vp->Size.y - h) / 2);
    const int g = static_cast<int>(std::clamp(s.gain, 0.0f, 1.0f) * 255);
    ImGui::GetBackgroundDrawList()->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(s.comp)), a,
                                             ImVec2(a.x + w, a.y + h), ImVec2(0, 1), ImVec2(1, 0),
                                             IM_COL32(g, g, g, 255));
}

void drawUi(App& app) {
    // Dropped files are for the windows that take them; none does yet, so none may pile up.
    app.droppedFiles.clear();
    drawComposition(app);
    if (app.message.empty() || app.engine.time - app.messageTime > kMessageSeconds) return;
    ImGuiViewport* vp = ImGui::GetMainViewport();
    const float S = ui::S;
    ImGui::SetNextWindowPos(ImVec2(vp->Pos.x + 12 * S, vp->Pos.y + vp->Size.y - 60 * S));
    ImGui::SetNextWindowBgAlpha(0.85f);
    ImGui::Begin("##message", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::TextUnformatted(app.message.c_str());
    ImGui::End();
}

}  // namespace zul
