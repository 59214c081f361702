// ui/preview.cpp: the "Preview" window: the finished composition as the outputs get it, with the
// crossfader under it. Main thread, inside a UI frame.
#include <imgui.h>

#include <algorithm>

#include "root/app.h"
#include "ui/common.h"
#include "ui/windows.h"

namespace zul::ui {

static void crossfaderRow(App& app) {
    Composition& comp = app.engine.comp;
    ImGui::TextColored(vec4(kGold), "A");
    ImGui::SameLine();
    // Leaves 24*S at the right for the "B" that follows on the same line.
    ImGui::SetNextItemWidth(ImGui::GetContentRegionAvail().x - 24 * S);
    ImGui::SliderFloat("##xf", &comp.crossfade, 0, 1, "");
    // Checked after the slider so a double-click on it wins over the drag value of that frame and
    // puts the fader back to the middle.
    if (ImGui::IsItemHovered() && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) comp.crossfade = 0.5f;
    spot(app, "xfade");
    midiSpot(app, "xfade", "Crossfader", 0, 1);
    tip("Crossfader between layers set to A and B. Double-click to centre.");
    ImGui::SameLine();
    ImGui::TextColored(vec4(kTeal), "B");
}

void drawPreview(App& app) {
    // ImGui needs End after every Begin, whatever Begin returned, so End is also called on this
    // early exit.
    if (!beginWindow(app, "Preview")) {
        ImGui::End();
        return;
    }
    const Composition& comp = app.engine.comp;
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    // The height is floored at 1 so a zero height can't divide by zero; 1920x1080 gives 1.778.
    const float aspect = static_cast<float>(comp.width) / std::max(comp.height, 1);
    // The crossfader and the figures line stay whole under the picture: it gives up height to them.
    const float below = 2 * ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeight() + ImGui::GetTextLineHeight();
    // At least 40 px of picture stays, even in a very short window.
    const float maxH = std::max(avail.y - below, 40.0f);
    // Fit width first, then height if the picture is too tall: with 800x500 available and 60
    // below, maxH is 440, h = 800/1.778 = 450 > 440, so h = 440 and w = 782.
    float w = avail.x, h = w / aspect;
    if (h > maxH) {
        h = maxH;
        w = h * aspect;
    }
    // Centres the picture across the window; the max keeps a negative margin from shifting it
    // left.
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + std::max((avail.x - w) / 2, 0.0f));
    const ImVec2 a = ImGui::GetCursorScreenPos(), b(a.x + w, a.y + h);
    ImDrawList* dl = ImGui::GetWindowDrawList();
    if (app.engine.output && app.engine.output->tex)
        dl->AddImage(static_cast<ImTextureID>(app.engine.output->tex), a, b, ImVec2(0, 1), ImVec2(1, 0));
    const float gain = app.engine.masterGain();
    // Black laid over the picture with alpha 1 - gain darkens it as the master gain drops: at a
    // gain of 0.25 it is 75% black.
    if (gain < 0.999f) dl->AddRectFilled(a, b, ImGui::GetColorU32(ImVec4(0, 0, 0, 1 - gain)));
    dl->AddRect(a, b, kLineU);
    if (comp.blackout) {
        ImGui::PushFont(fBold, 14);
        const ImVec2 ts = ImGui::CalcTextSize("BLACKOUT");
        const ImVec2 at((a.x + b.x - ts.x) / 2, (a.y + b.y - ts.y) / 2);
        dl->AddText(at, kRoseU, "BLACKOUT");
        // The word is drawn on the draw list, not as an item, so its centre is written into
        // app.spots directly.
        app.spots["preview:BLACKOUT"] = {at.x + ts.x / 2, at.y + ts.y / 2};
        ImGui::PopFont();
    }
    // Draw-list calls don't move the cursor; the dummy takes up the picture's area so the
    // crossfader comes out under it.
    ImGui::Dummy(ImVec2(w, h));
    crossfaderRow(app);
    // The reciprocal of the median frame time gives the rate: 0.0167 s is 60 fps. ImGui's own rate
    // is used when the profile has no median yet.
    const double median = framePercentile(app.engine.profile, 50);  // wall-clock frames, as the status bar
    ImGui::TextColored(vec4(kMuted), "%.0f fps   %d x %d", median > 0 ? 1 / median : ImGui::GetIO().Framerate,
                       comp.width, comp.height);
    spot(app, "preview:fps");
    ImGui::End();
}

}  // namespace zul::ui
