// ui/easy_panel.cpp: the Easy panel's frame: the shape's name and the tab bar; the tabs are drawn
// by ui/easy_content.cpp, easy_look.cpp, easy_shape.cpp and easy_fit.cpp. Main thread, inside the
// mapping window's side panel.
#include "ui/easy_panel.h"

#include <imgui.h>

#include <cfloat>
#include <string>

#include "root/app.h"
#include "mapping/shape_ops.h"
#include "ui/common.h"
#include "ui/easy_tabs.h"

namespace zul::ui {

ShapeClip shapeClip(App& app, const Slice& slice) {
    ShapeClip sc;
    // ownClip writes the layer and column through the pointers; on a null clip both are forced to
    // -1, whatever it wrote.
    sc.clip = ownClip(app.show, slice, &sc.layer, &sc.column);
    if (!sc.clip) sc.layer = sc.column = -1;
    return sc;
}

void setClipContext(const ShapeClip& sc) {
    // Sets the shared ctx string; layer 2 and column 5 give "L/2/C/5/".
    ctx = "L/" + std::to_string(sc.layer) + "/C/" + std::to_string(sc.column) + "/";
}

void easyPanel(App& app, Screen& screen, int index) {
    // An out-of-range index draws nothing.
    if (index < 0 || index >= static_cast<int>(screen.slices.size())) return;
    Slice& slice = screen.slices[index];
    ImGui::SetNextItemWidth(-FLT_MIN);
    textField("##ezname", slice.name, 63);
    if (ImGui::BeginTabBar("##eztabs")) {
        struct Tab {
            const char* label;
            const char* spotName;
        };
        static const Tab kTabs[4] = {{"Content", "ez:content"}, {"Look", "ez:look"}, {"Shape", "ez:shape"},
                                     {"Fit", "ez:fit"}};
        for (int t = 0; t < 4; ++t) {
            const bool open = ImGui::BeginTabItem(kTabs[t].label);
            // Spotted before the open check, so every tab header is tagged even when closed; the
            // first-steps card outlines the "ez:content" tab this way.
            spot(app, kTabs[t].spotName);
            if (!open) continue;
            switch (t) {
                case 0: easyContentTab(app, slice); break;
                case 1: easyLookTab(app, slice); break;
                case 2: easyShapeTab(app, slice); break;
                default: easyFitTab(app, screen, slice); break;
            }
            // Cleared after each tab so that a clip prefix set inside it does not reach later
            // widgets.
            ctx.clear();
            ImGui::EndTabItem();
        }
        ImGui::EndTabBar();
    }
}

}  // namespace zul::ui
