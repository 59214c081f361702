// ui/trace_tool.cpp: the Trace tool: the user marks an object in the stage photo, edge detection
// finds its outline, and Enter makes it a slice; also the trace side panel and the photo's edge
// image and overlay texture. Main thread.
#include <imgui.h>
#include <imgui_internal.h>  // key presses read as the canvas, which owns Enter while hovered

#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "engine/gl_objects.h"
#include "mapping/edge_detect.h"
#include "mapping/shaped_slice.h"
#include "ui/canvas_tools.h"
#include "ui/common.h"
#include "ui/show_room.h"

namespace zul::ui {

namespace {

const Rgba kMakeGold{0.96f, 0.67f, 0.12f, 0.92f};  // "Make shape" once there is an outline to make

// The photo that could not be read, so that its failure is said once, not every frame.
std::string failedPhoto;

// The outline holds x,y pairs, so fewer than 6 floats is fewer than three points and nothing is
// made. After a slice is added, marks and outline are cleared so the next trace starts empty.
void makeTracedShape(App& app, Screen& screen) {
    if (app.tracedOutline.size() < 6 || !roomForShapedSlice(app, screen, app.traceMask)) return;
    addShapedSlice(app, screen, app.tracedOutline, app.traceMask, "Traced");
    app.traceMarks.clear();
    app.tracedOutline.clear();
}

}  // namespace

// Refuses without a stage photo; otherwise it starts fresh with no marks, leaves Points and
// drawing modes, and builds the edge image and overlay at once.
void startTrace(App& app, Screen& screen, bool mask) {
    if (screen.photo.empty()) {
        app.say("Load or take a photo of your stage first");
        return;
    }
    app.tracing = true;
    app.traceMask = mask;
    app.pointsMode = app.drawing = false;
    app.traceMarks.clear();
    app.tracedOutline.clear();
    // Dirty makes traceTool recompute the outline on its next frame.
    app.traceDirty = true;
    ensureEdges(app, screen);
}

bool ensureEdgeImage(App& app, Screen& screen) {
    if (screen.photo.empty()) return false;
    // Cached by photo path, and the cached image needs a width above 0 as well.
    if (app.edgeImage.path == screen.photo && app.edgeImage.w > 0) return true;
    // A photo that failed is not read again each frame; a different photo is tried afresh, and a
    // later success clears this.
    if (failedPhoto == screen.photo) return false;
    std::string err;
    if (!edgePrepare(screen.photo, app.edgeImage, &err)) {
        // The image is emptied on failure, so no earlier photo's edges remain.
        app.edgeImage = EdgeImage{};
        failedPhoto = screen.photo;
        app.say("Could not read the photo: " + err);
        return false;
    }
    failedPhoto.clear();
    // -1 never equals a slider value in 0..1, so ensureEdges rebuilds the overlay for the new
    // image.
    app.edgeOverlaySensitivity = -1;
    app.traceDirty = true;
    return true;
}

bool ensureEdges(App& app, Screen& screen) {
    if (!ensureEdgeImage(app, screen)) return false;
    // The overlay texture is rebuilt only when the sensitivity changed or there is none; the old
    // texture is deleted before the new one replaces it.
    if (app.edgeOverlaySensitivity != app.traceSensitivity || !app.edgeOverlayTexture) {
        const std::vector<uint32_t> pixels = edgeOverlay(app.edgeImage, app.traceSensitivity);
        deleteTexture(app.edgeOverlayTexture);
        app.edgeOverlayTexture = makeTexture(app.edgeImage.w, app.edgeImage.h, pixels.data(), true);
        app.edgeOverlaySensitivity = app.traceSensitivity;
    }
    return app.edgeOverlayTexture != 0;
}

void traceTool(App& app, Screen& screen) {
    const ImGuiIO& io = ImGui::GetIO();
    // This is the canvas item drawn just before. Key presses below are read as that item's, so
    // Enter, Backspace and Escape reach the tool while the canvas owns them.
    const ImGuiID id = ImGui::GetItemID();
    const float ox = app.canvasRect[0], oy = app.canvasRect[1], w = app.canvasRect[2], h = app.canvasRect[3];
    std::vector<float>& marks = app.traceMarks;
    const bool grow = ImGui::IsItemClicked(ImGuiMouseButton_Left);
    if (grow || ImGui::IsItemClicked(ImGuiMouseButton_Right)) {
        // A mark is three floats: x and y as fractions of the canvas, then 1 to grow or 0 to hold
        // back. On a canvas at (100, 50) of 800 × 400, a left click at (500, 250) adds 0.5, 0.5,
        // 1.
        marks.insert(marks.end(), {(io.MousePos.x - ox) / w, (io.MousePos.y - oy) / h, grow ? 1.0f : 0.0f});
        app.traceDirty = true;
    }
    // Keys are ignored while a text field takes typing.
    if (!io.WantTextInput) {
        // Backspace drops the last whole mark.
        if (ImGui::IsKeyPressed(ImGuiKey_Backspace, ImGuiInputFlags_None, id) && marks.size() >= 3) {
            marks.resize(marks.size() - 3);
            app.traceDirty = true;
        }
        if (ImGui::IsKeyPressed(ImGuiKey_Enter, ImGuiInputFlags_None, id) ||
            ImGui::IsKeyPressed(ImGuiKey_KeypadEnter, ImGuiInputFlags_None, id))
            makeTracedShape(app, screen);
        if (ImGui::IsKeyPressed(ImGuiKey_Escape, ImGuiInputFlags_None, id)) {
            app.tracing = false;
            // Leaves before drawing, so nothing of the trace shows this frame.
            return;
        }
    }
    // The outline is recomputed only when something changed and the edge image is there; no marks
    // give an empty outline.
    if (app.traceDirty && ensureEdgeImage(app, screen)) {
        app.tracedOutline = marks.empty() ? std::vector<float>{}
                                          : edgeOutline(app.edgeImage, app.traceSensitivity, marks, app.traceMaxPoints);
        app.traceDirty = false;
    }

    ImDrawList* dl = ImGui::GetWindowDrawList();
    const std::vector<float>& line = app.tracedOutline;
    // Pairs of floats: n is the point count, and fewer than three points are not drawn.
    const int n = static_cast<int>(line.size() / 2);
    if (n >= 3) {
        std::vector<ImVec2> px(n);
        for (int i = 0; i < n; ++i) px[i] = ImVec2(ox + line[2 * i] * w, oy + line[2 * i + 1] * h);
        dl->AddConcavePolyFilled(px.data(), n, app.traceMask ? IM_COL32(244, 63, 94, 50) : IM_COL32(245, 170, 31, 45));
        dl->AddPolyline(px.data(), n, app.traceMask ? kRoseU : kGoldU, 2.4f * S, ImDrawFlags_Closed);
        for (const ImVec2& p : px) dl->AddCircleFilled(p, 3 * S, IM_COL32_WHITE);
    }
    // Steps a whole mark at a time; a trailing incomplete mark is skipped.
    for (size_t i = 0; i + 2 < marks.size(); i += 3) {
        const ImVec2 c(ox + marks[i] * w, oy + marks[i + 1] * h);
        const bool adds = marks[i + 2] > 0.5f;
        dl->AddCircleFilled(c, 6 * S, adds ? kTealU : kRoseU);
        dl->AddCircle(c, 6 * S, IM_COL32_WHITE, 0, 1.5f * S);
        // A hold-back mark gets a white minus sign.
        if (!adds) dl->AddLine(ImVec2(c.x - 3 * S, c.y), ImVec2(c.x + 3 * S, c.y), IM_COL32_WHITE, 1.5f * S);
    }
    hintBox(app, marks.empty() ? "Click the object you want as a shape"
                 : n < 3       ? "No clear outline yet: click more of it, or raise Sensitivity"
                               : "Enter: make it.  Click: grow.  Right-click: hold back");
}

void tracePanel(App& app, Screen& screen) {
    ImGui::PushFont(fBrand, 17);
    ImGui::TextUnformatted("Trace from photo");
    ImGui::PopFont();
    note("Edge detection finds the outline of what you click. Teal lines show the edges it sees.");
    ImGui::SetNextItemWidth(-1);
    // Either slider marks the outline dirty, so traceTool recomputes it with the new value.
    if (ImGui::SliderFloat("##sens", &app.traceSensitivity, 0, 1, "Sensitivity %.2f")) app.traceDirty = true;
    tip("Higher: stops at fainter edges. Lower: only strong edges stop it.");
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderInt("##pts", &app.traceMaxPoints, 6, 64, "Up to %d points")) app.traceDirty = true;
    tip("Fewer points: simpler, smoother shapes. More points: follows every corner.");
    ImGui::Checkbox("Show edges", &app.showEdges);
    ImGui::Checkbox("Make a mask (black) instead", &app.traceMask);
    // Same rule as makeTracedShape: at least three points.
    const bool ready = app.tracedOutline.size() >= 6;
    ImGui::BeginDisabled(!ready);
    if (iconButton("mk", IconPlus, app.traceMask ? "Make mask" : "Make shape", ready, kMakeGold))
        makeTracedShape(app, screen);
    ImGui::EndDisabled();
    if (iconButton("clr", IconTrash, "Clear marks")) {
        app.traceMarks.clear();
        app.tracedOutline.clear();
    }
    if (iconButton("done", IconNone, "Done")) app.tracing = false;
    note("Tip: trace several objects one after another. Each becomes its own slice, already in place. Then pick "
         "a slice and use Points to fine-tune it.");
}

}  // namespace zul::ui
