// ui/easy_fit.cpp: the Easy panel's Fit tab (snapping, the grid for curved surfaces, the photo of
// the stage, edge blending) and the photo the "Take a photo" modal (ui/camera_popup.cpp) captures.
// Main thread, inside a Dear ImGui frame.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <ctime>

#include "root/app.h"
#include "core/dialogs.h"
#include "mapping/warp_grid.h"
#include "media/photo_file.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"
#include "ui/easy_panel.h"
#include "ui/easy_tabs.h"

namespace zul::ui {

// Popup label for OpenPopup; Dear ImGui finds a popup by this label within the current ID stack,
// so the modal must be begun under the same text.
static const char* const kTakePhoto = "Take a photo";

bool capturePhoto(App& app, Screen& screen, const std::string& dataDir) {
    // Negative sizes count as zero and the product is taken in size_t; a 640 x 480 frame needs 640
    // * 480 * 4 = 1,228,800 RGBA bytes.
    const size_t bytes = static_cast<size_t>(std::max(app.cameraWidth, 0)) * std::max(app.cameraHeight, 0) * 4;
    // A frame shorter than that, or a zero size, passes null to savePhoto rather than reading past
    // the buffer.
    const uint8_t* rgba = app.cameraFrame.size() >= bytes && bytes > 0 ? app.cameraFrame.data() : nullptr;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string path, err;
    // On failure the error is shown and screen.photo keeps its old value.
    if (!savePhoto(dataDir, rgba, app.cameraWidth, app.cameraHeight, local, &path, &err)) {
        app.say(err);
        return false;
    }
    screen.photo = path;
    app.say("Photo taken. Use Trace or Draw shape to make shapes on it.");
    return true;
}

static void curvedSurfaces(App& app, Slice& slice) {
    heading("CURVED OR UNEVEN SURFACES");
    Grid& grid = slice.grid;
    // Each input works on a copy and resizes with the other dimension unchanged; steps are 1, or
    // 100 with Ctrl held.
    int cols = grid.cols, rows = grid.rows;
    ImGui::SetNextItemWidth(110 * S);
    if (ImGui::InputInt("Columns", &cols, 1, 100)) {
        gridResize(grid, cols, grid.rows);
        // The selection is cleared whenever the point layout can change, so it never names points
        // of the old grid.
        app.selectedPoints.clear();
    }
    ImGui::SameLine();
    ImGui::SetNextItemWidth(110 * S);
    if (ImGui::InputInt("Rows", &rows, 1, 100)) {
        gridResize(grid, grid.cols, rows);
        app.selectedPoints.clear();
    }
    ImGui::SetNextItemWidth(-FLT_MIN);
    // The same app.softBend also backs the Soft drag slider of the outline-point tools, so the two
    // controls share one value.
    ImGui::SliderFloat("##ezbend", &app.softBend, 0, 1, "Soft bend %.2f");
    // With fewer than two selected points, gridSmooth gets null instead of the selection.
    if (ImGui::Button("Smooth")) gridSmooth(grid, app.selectedPoints.size() >= 2 ? &app.selectedPoints : nullptr);
    ImGui::SameLine();
    if (ImGui::Button("Flatten")) gridFlatten(grid);
    ImGui::SameLine();
    if (ImGui::Button("Fill the screen")) {
        // The size is set to two by two before the points are sized: 4 points of x and y make the
        // 8 floats, which gridRect places on the unit rectangle (0,0)-(1,1).
        grid.cols = grid.rows = 2;
        grid.points.assign(8, 0);
        gridRect(grid, 0, 0, 1, 1);
        app.selectedPoints.clear();
    }
}

static void stagePhoto(App& app, Screen& screen) {
    heading("PHOTO OF YOUR STAGE");
    note("Take a photo from where the projector stands. It shows here only, never on the projector, so you can "
         "trace shapes on it.");
    if (iconButton("ezload", IconFolder, "Load...")) {
        const std::string path = openFileDialog(app.window, {{"Photos", "*.jpg;*.jpeg;*.png;*.bmp"}});
        if (!path.empty()) screen.photo = path;
    }
    ImGui::SameLine();
    if (iconButton("eztake", IconEye, "Take...")) {
        app.cameraNames = Camera::list();
        ImGui::OpenPopup(kTakePhoto);
    }
    if (!screen.photo.empty()) {
        ImGui::SameLine();
        if (iconButton("eztrace", IconWand, "Trace")) startTrace(app, screen, false);
        ImGui::SetNextItemWidth(-FLT_MIN);
        ImGui::SliderFloat("##ezphoto", &screen.photoOpacity, 0, 1, "Photo %.2f");
        if (iconButton("ezclear", IconTrash, "Remove photo")) screen.photo.clear();
    }
    // Called every frame, because a Dear ImGui popup stays drawn only while its Begin call keeps
    // being made at the ID level where it was opened.
    cameraPopup(app, screen);
}

void easyFitTab(App& app, Screen& screen, Slice& slice) {
    note("Drag the corner points on the left until the shape sits on your surface. Drag inside it to move it; the "
         "mouse wheel resizes it.");
    ImGui::Checkbox("Show the grid on the projector", &screen.gridOnOutput);
    ImGui::Checkbox("Snap to other shapes and the screen edge", &app.snap);
    tip("Corners pull onto nearby points so shapes meet exactly. Hold Alt while dragging to place one freely.");
    curvedSurfaces(app, slice);
    stagePhoto(app, screen);
    if (ImGui::CollapsingHeader("Two projectors overlapping (edge blend)")) {
        // Slider i edits screen.blend[i] (0 left, 1 right, 2 top, 3 bottom) from 0 to 0.5; the
        // formats double as the visible labels, and PushID(i) separates the four identical
        // "##ezbl" ids.
        static const char* const kSides[4] = {"Left %.2f", "Right %.2f", "Top %.2f", "Bottom %.2f"};
        for (int i = 0; i < 4; ++i) {
            ImGui::PushID(i);
            ImGui::SetNextItemWidth(-FLT_MIN);
            ImGui::SliderFloat("##ezbl", &screen.blend[i], 0, 0.5f, kSides[i]);
            ImGui::PopID();
        }
    }
}

}  // namespace zul::ui
