// ui/common.cpp: scale, fonts and theme of the editor. Fonts, colours and widgets grow here with
// the interface work; for now the layout file and a dark theme.
#include "ui/common.h"

#include <imgui.h>

#include <string>

#include "core/app.h"
#include "core/paths.h"

namespace zul::ui {

float S = 1.0f;

void setupUi(App&, float scale) {
    S = scale > 0 ? scale : 1.0f;
    ImGuiIO& io = ImGui::GetIO();
    static std::string layoutFile;  // ImGui keeps the pointer for the whole run
    layoutFile = appDataDir() + "layout.ini";
    io.IniFilename = layoutFile.c_str();
    ImGui::GetStyle().ScaleAllSizes(S);
    io.FontGlobalScale = S;
}

void applyTheme(App&) { ImGui::StyleColorsDark(); }

}  // namespace zul::ui
