// ui/main_window.cpp: the editor window. The toolbar, deck, inspector, mapping window and browser
// join here with the interface work; for now the status message over an empty work area.
#include "ui/main_window.h"

#include <imgui.h>

#include "core/app.h"
#include "ui/common.h"

namespace zul {

// How long a status message stays, in seconds of engine time.
static constexpr double kMessageSeconds = 3.5;

void drawUi(App& app) {
    // Dropped files are for the windows that take them; none does yet, so none may pile up.
    app.droppedFiles.clear();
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
