// ui/slice_properties.cpp: the Pro mapping window's side panel: the selected slice's name, source,
// shape, input, warp and look, the screen's reference photo and edge blend. Main thread.
// --- Slice  --- Shape  --- Input  --- Warp  --- Look  --- Photo and blend
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "root/app.h"
#include "core/dialogs.h"
#include "mapping/shape_presets.h"
#include "mapping/warp_grid.h"
#include "ui/common.h"
#include "ui/easy_panel.h"
#include "ui/mapping_actions.h"
#include "ui/mapping_canvas.h"
#include "ui/mapping_window.h"

namespace zul::ui {

namespace {

// --- Slice

void sourceCombo(App& app, Slice& slice) {
    // A source of -1, or any index outside the layers, means the composition.
    const std::vector<Layer>& layers = app.engine.comp.layers;
    const int n = static_cast<int>(layers.size());
    const std::string preview = slice.source >= 0 && slice.source < n ? "Layer: " + layers[slice.source].name : "The composition";
    ImGui::SetNextItemWidth(-FLT_MIN);
    if (!ImGui::BeginCombo("##src", preview.c_str())) return;
    // Also shown as selected when the index points at no layer, so a source out of range reads as
    // the composition.
    if (ImGui::Selectable("The composition", slice.source < 0 || slice.source >= n)) slice.source = -1;
    // Layers are listed from the last to the first.
    for (int i = n - 1; i >= 0; --i) {
        // The IDs keep layers with the same name apart.
        ImGui::PushID(i);
        if (ImGui::Selectable(("Layer: " + layers[i].name).c_str(), slice.source == i)) slice.source = i;
        ImGui::PopID();
    }
    ImGui::EndCombo();
}

// --- Shape

void shapeSection(App& app, Slice& slice) {
    heading("SHAPE");
    // Each shape button takes 46*S plus the spacing. With 300 px free, S = 1 and a spacing of 8,
    // the pitch is 54, so 5 fit on a row.
    const float pitch = 46 * S + ImGui::GetStyle().ItemSpacing.x;
    // At least one per row, even in a panel narrower than a button.
    const int perRow = std::max(1, static_cast<int>(std::floor(ImGui::GetContentRegionAvail().x / pitch)));
    int inRow = 0;
    for (const ShapePreset& preset : shapePresets()) {
        if (!offeredForChange(preset)) continue;
        // inRow counts only offered presets. A new row starts at counts 0, 5, 10… when perRow is
        // 5; every other button follows on the same line.
        if (inRow++ % perRow != 0) ImGui::SameLine();
        ImGui::PushID(preset.name.c_str());
        if (shapeButton(preset, preset.name == slice.shape)) {
            applyShape(slice, preset);
            // Only the Custom shape turns points mode on. The outline points picked belonged to
            // the old shape, so the selection is emptied.
            app.pointsMode = preset.name == "Custom";
            app.selectedOutlinePoints.clear();
        }
        spot(app, "shape:" + preset.name);
        ImGui::PopID();
    }
    // The ring thickness slider appears only for ring shapes, over 0.03..0.48.
    if (slice.shapeType == ShapeRing) {
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::SliderFloat("##ring", &slice.ring, 0.03f, 0.48f, "Ring thickness %.2f");
    }
    pointsControls(app, slice);
    shapeExtras(slice);
}

// --- Input

void inputSection(App& app, Slice& slice) {
    heading("INPUT");
    // The hint depends on whether the input stage is shown.
    note(inputStageShown(app) ? "Drag the corners on the picture to choose what this slice shows."
                              : "The part of the picture this slice shows. Press Input above to drag its four corners.");
    const struct {
        const char* label;
        InputOp op;
        const char* tooltip;
    } kButtons[] = {
        {"All of it", InputAll, "The slice shows the whole picture"},
        {"Match output", InputMatchOutput,
         "The slice shows the part of the picture behind it, so several slices make one big picture"},
        {"Flip left-right", InputFlipX, nullptr},
        {"Flip up-down", InputFlipY, nullptr},
        {"Turn", InputTurn, "Turns the picture a quarter, clockwise"},
    };
    bool first = true;
    for (const auto& b : kButtons) {
        // Before each button but the first, flow gets that button's width: SmallButton keeps the
        // horizontal frame padding, so it is the text plus twice FramePadding.x.
        if (!first) flow(ImGui::CalcTextSize(b.label).x + 2 * ImGui::GetStyle().FramePadding.x);
        first = false;
        if (ImGui::SmallButton(b.label)) applyInputOp(slice, b.op);
        spot(app, std::string("input:") + b.label);
        tip(b.tooltip);
    }
}

// --- Warp

void warpSection(App& app, Slice& slice) {
    heading("WARP");
    Grid& grid = slice.grid;
    // The sizes are edited in copies; only gridResize changes the grid.
    int cols = grid.cols, rows = grid.rows;
    ImGui::SetNextItemWidth(110 * S);
    // Steps by 1, or by 100 as the fast step.
    const bool colsChanged = ImGui::InputInt("Columns", &cols, 1, 100);
    ImGui::SetNextItemWidth(110 * S);
    const bool rowsChanged = ImGui::InputInt("Rows", &rows, 1, 100);
    // After a resize the picked point indices and any drag in progress may refer to points that
    // have moved or gone, so both are reset.
    if (colsChanged || rowsChanged) {
        gridResize(grid, cols, rows);
        app.selectedPoints.clear();
        resetCanvasDrag();
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##bend", &app.softBend, 0, 1, "Soft bend %.2f");
    tip("Moving one point also bends its neighbours, for curved surfaces");
    // The selection is passed only when two or more points are picked; otherwise nullptr is
    // passed.
    if (ImGui::Button("Smooth")) gridSmooth(grid, app.selectedPoints.size() >= 2 ? &app.selectedPoints : nullptr);
    flow(ImGui::CalcTextSize("Flatten").x + 2 * ImGui::GetStyle().FramePadding.x);
    if (ImGui::Button("Flatten")) gridFlatten(grid);
    flow(ImGui::CalcTextSize("Fill screen").x + 2 * ImGui::GetStyle().FramePadding.x);
    if (ImGui::Button("Fill screen")) {
        // Back to one 2x2 cell covering 0..1 on both axes; old selections no longer match, so they
        // are dropped.
        gridResize(grid, 2, 2);
        gridRect(grid, 0, 0, 1, 1);
        app.selectedPoints.clear();
    }
    flow(ImGui::CalcTextSize("Select all points").x + 2 * ImGui::GetStyle().FramePadding.x);
    if (ImGui::Button("Select all points"))
        for (int key = 0; key + 1 < static_cast<int>(grid.points.size()); key += 2) app.selectedPoints.insert(key);
    ImGui::Checkbox("Snap to other slices and the screen edge", &app.snap);
    tip("Corners pull onto nearby points so slices meet exactly. Hold Alt while dragging to place one freely.");
}

// --- Look

void lookSection(Slice& slice) {
    heading("LOOK");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##op", &slice.opacity, 0, 1, "Opacity %.2f");
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##fe", &slice.feather, 0, 1, "Soft edges %.2f");
    // Masks have no colour to set.
    if (!slice.mask) shapeColour(slice);
}

// --- Photo and blend

void photoSection(App& app, Screen& screen) {
    heading("REFERENCE PHOTO");
    note("A photo of your stage, shown here only. Trace or draw shapes on it.");
    if (iconButton("loadphoto", IconFolder, "Load...")) {
        // Only photo files of these four kinds are offered; cancelling leaves the photo as it was.
        const std::string path = openFileDialog(app.window, {{"Photos", "*.jpg;*.jpeg;*.png;*.bmp"}});
        if (!path.empty()) screen.photo = path;
    }
    flow(buttonWidth("Take..."));
    if (iconButton("takephoto", IconEye, "Take...")) {
        // The camera list is read again at each opening. The popup opened here is drawn by
        // cameraPopup at the end of this section, in the same ID scope.
        app.cameraNames = Camera::list();
        ImGui::OpenPopup("Take a photo");
    }
    if (!screen.photo.empty()) {
        flow(buttonWidth(nullptr));
        // A transparent fill, with the tooltip as its only text.
        if (iconButton("clearphoto", IconTrash, nullptr, false, Rgba{0, 0, 0, 0}, "Remove the photo")) screen.photo.clear();
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##photoop", &screen.photoOpacity, 0, 1, "Photo %.2f");
    ImGui::Checkbox("Snap drawn points to edges", &app.snapToEdges);
    cameraPopup(app, screen);
}

void blendSection(Screen& screen) {
    if (!ImGui::CollapsingHeader("Projector overlap (edge blend)")) return;
    note("Two projectors side by side: overlap them a little, then fade each one's edge so the overlap isn't brighter.");
    // screen.blend holds the left, right, top and bottom widths, in that order, each from 0 to
    // 0.5.
    const char* const kFormats[4] = {"Left %.2f", "Right %.2f", "Top %.2f", "Bottom %.2f"};
    for (int i = 0; i < 4; ++i) {
        ImGui::PushID(i);
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::SliderFloat("##bl", &screen.blend[i], 0, 0.5f, kFormats[i]);
        ImGui::PopID();
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    ImGui::SliderFloat("##gamma", &screen.blendGamma, 0.8f, 3, "Curve %.2f");
}

}  // namespace

// The selected slice's panel. editSlice is clamped, so an index left over from a larger list shows
// the last slice. PushID(index) keeps each slice's widget state apart.
void sliceProperties(App& app, Screen& screen) {
    if (screen.slices.empty()) return;
    const int index = std::clamp(app.editSlice, 0, static_cast<int>(screen.slices.size()) - 1);
    Slice& slice = screen.slices[index];
    ImGui::PushID(index);
    // The name field takes at most 63 characters.
    textField("##slname", slice.name, 63, -FLT_MIN);
    ImGui::Checkbox("Visible", &slice.on);
    ImGui::SameLine();
    ImGui::Checkbox("Mask", &slice.mask);
    tip("A mask draws black: it hides whatever is under it");
    ImGui::SameLine();
    ImGui::Checkbox("Lock", &slice.locked);
    spot(app, "lock");
    tip("Locked slices can't be moved by accident");
    // A mask gets the invert switch; other slices get their source picker.
    if (slice.mask) {
        ImGui::Checkbox("Keep only its inside", &slice.invert);
        tip("Turns the mask around: everything outside it goes black");
    } else {
        heading("SHOWS");
        sourceCombo(app, slice);
    }
    shapeSection(app, slice);
    // Masks skip the input section.
    if (!slice.mask) inputSection(app, slice);
    warpSection(app, slice);
    lookSection(slice);
    photoSection(app, screen);
    blendSection(screen);
    note("Drag points to fit the surface, or drag inside a slice to move it. Wheel: resize, Shift+wheel: turn. "
         "Shift-click or Shift-drag picks several points; handles then resize and turn them together. Ctrl: fine "
         "moves. Arrow keys nudge by a pixel. Ctrl+Z undoes.");
    ImGui::PopID();
}

}  // namespace zul::ui
