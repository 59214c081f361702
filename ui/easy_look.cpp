// ui/easy_look.cpp: the Easy panel's Look tab (colours and movement of the content, brightness,
// soft edges, tint, picture options, extra effects) and the tint controls the Pro slice
// properties share. Main thread, inside the Easy panel.
#include <imgui.h>

#include <cfloat>

#include "root/app.h"
#include "ui/clip_editors.h"
#include "ui/common.h"
#include "ui/easy_panel.h"
#include "ui/easy_tabs.h"

namespace zul::ui {

// Reset puts the tint back to white and contrast and saturation to 1, leaving opacity and feather
// alone; spot is only called when gApp is set, since no App is passed in.
void shapeColour(Slice& slice) {
    ImGui::ColorEdit3("Tint", slice.tint.data(), ImGuiColorEditFlags_NoInputs | ImGuiColorEditFlags_Float);
    tip("Tints only this shape, e.g. to match two projectors or warm up a cold wall");
    ImGui::SameLine();
    const bool reset = ImGui::SmallButton("Reset colour");
    if (gApp) spot(*gApp, "ez:resetcolour");
    if (reset) {
        slice.tint = {1, 1, 1};
        slice.contrast = 1;
        slice.saturation = 1;
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    // Contrast and saturation run from 0 to 2, with 1 the value Reset restores.
    ImGui::SliderFloat("##contrast", &slice.contrast, 0, 2, "Contrast %.2f");
    if (gApp) spot(*gApp, "ez:contrast");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##sat", &slice.saturation, 0, 2, "Colour %.2f");
}

void easyLookTab(App& app, Slice& slice) {
    // Looked up once per frame; setClipContext gives the clip's parameters the
    // "L/<layer>/C/<column>/" MIDI-learn prefix, which easyPanel clears after the tab.
    const ShapeClip sc = shapeClip(app, slice);
    Clip* clip = sc.clip;
    if (clip) setClipContext(sc);
    // Colours and movement appear only for generators and filled text, and Music react only for
    // generators.
    if (clip && (clip->kind == KindGenerator || (clip->kind == KindText && clip->fill))) {
        heading("COLOURS AND MOVEMENT");
        ImGui::ColorEdit3("Colour A", clip->colorA.data(), ImGuiColorEditFlags_NoInputs);
        ImGui::SameLine();
        ImGui::ColorEdit3("Colour B", clip->colorB.data(), ImGuiColorEditFlags_NoInputs);
        paramRow(app, "Speed", clip->speed, 0, 1, false, "speed");
        paramRow(app, "Size", clip->scale, 0, 1, false, "scale");
        if (clip->kind == KindGenerator) paramRow(app, "Music react", clip->react, 0, 1, false, "react");
    }
    heading("THIS SHAPE");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##ezop", &slice.opacity, 0, 1, "Brightness %.2f");
    spot(app, "ez:brightness");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##ezfe", &slice.feather, 0, 1, "Soft edges %.2f");
    // Masks skip the tint controls; the hint below is likewise only for shapes that are not masks.
    if (!slice.mask) shapeColour(slice);
    if (clip) {
        // Picture options appear only for video and image clips, while every clip gets the effect
        // chain.
        if (clip->kind == KindVideo || clip->kind == KindImage) clipPicture(*clip);
        heading("EXTRA EFFECTS");
        effectChain(app, clip->effects, "ezfx");
    } else if (!slice.mask) {
        note("Give this shape content in the Content tab to change how it looks.");
    }
}

}  // namespace zul::ui
