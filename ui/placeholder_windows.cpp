// ui/placeholder_windows.cpp: the Mapping window as a docked window with a line saying what it will
// hold, until it moves to a file of its own. Main thread.
#include <imgui.h>

#include "core/app.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

static void placeholder(App& app, const char* title, const char* line) {
    if (beginWindow(app, title)) note(line);
    ImGui::End();
}

void drawMappingWindow(App& app) {
    if (app.easy) {
        // Easy mode: the stage fills the work area on its own.
        ImGui::SetNextWindowPos(ImVec2(app.workArea[0], app.workArea[1]));
        ImGui::SetNextWindowSize(ImVec2(app.workArea[2], app.workArea[3]));
        ImGui::Begin("##easy", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoDocking);
        note("The stage with its shapes is on its way.");
        ImGui::End();
        return;
    }
    if (app.focusMapping) {
        ImGui::SetNextWindowFocus();
        app.focusMapping = false;
    }
    placeholder(app, "Mapping", "Screens, slices and the mapping canvas are on their way.");
}

}  // namespace zul::ui
