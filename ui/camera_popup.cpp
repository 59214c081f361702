// ui/camera_popup.cpp: the modal "Take a photo": the webcam's live picture and one frame captured
// as the screen's stage photo. The camera runs only while it is open. Main thread.
#include <imgui.h>

#include <algorithm>
#include <string>

#include "root/app.h"
#include "core/paths.h"
#include "engine/gl_objects.h"
#include "ui/common.h"
#include "ui/easy_panel.h"

namespace zul::ui {

namespace {

void closeCamera(App& app) {
    app.camera.close();
    deleteTexture(app.cameraTexture);
    app.cameraWidth = app.cameraHeight = 0;
    app.cameraSerial = 0;
    ImGui::CloseCurrentPopup();
}

}  // namespace

void cameraPopup(App& app, Screen& screen) {
    if (!ImGui::BeginPopupModal("Take a photo", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    if (app.cameraNames.empty()) app.cameraNames = Camera::list();
    if (app.cameraNames.empty()) {
        ImGui::TextUnformatted("No camera found. Connect a webcam, or load a photo taken with your phone instead.");
        if (ImGui::Button("Close")) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
        return;
    }
    app.cameraIndex = std::clamp(app.cameraIndex, 0, static_cast<int>(app.cameraNames.size()) - 1);
    ImGui::SetNextItemWidth(320 * S);
    if (ImGui::BeginCombo("Camera", app.cameraNames[app.cameraIndex].c_str())) {
        for (int i = 0; i < static_cast<int>(app.cameraNames.size()); ++i)
            if (ImGui::Selectable(app.cameraNames[i].c_str(), i == app.cameraIndex)) {
                app.cameraIndex = i;
                app.camera.open(i);
            }
        ImGui::EndCombo();
    }
    // Each opening of the popup starts the camera afresh, so the error of an earlier opening is not
    // shown again; a camera that stops while the popup is open keeps its error until one is chosen.
    if (ImGui::IsWindowAppearing() || (!app.camera.isOpen() && app.camera.error().empty()))
        app.camera.open(app.cameraIndex);
    const std::string error = app.camera.error();

    int w = 0, h = 0;
    const uint64_t before = app.cameraSerial;
    if (app.camera.latest(app.cameraFrame, &w, &h, &app.cameraSerial) && app.cameraSerial != before && w > 0) {
        if (app.cameraTexture && w == app.cameraWidth && h == app.cameraHeight) {
            uploadTexture(app.cameraTexture, w, h, app.cameraFrame.data());
        } else {
            deleteTexture(app.cameraTexture);
            app.cameraTexture = makeTexture(w, h, app.cameraFrame.data(), true);
            app.cameraWidth = w;
            app.cameraHeight = h;
        }
    }
    const ImVec2 size(640 * S, app.cameraWidth > 0 ? 640 * S * app.cameraHeight / app.cameraWidth : 360 * S);
    if (app.cameraTexture) {
        ImGui::Image(static_cast<ImTextureID>(app.cameraTexture), size);
    } else {
        const ImVec2 at = ImGui::GetCursorScreenPos();
        ImGui::Dummy(size);
        spinner(ImGui::GetWindowDrawList(), ImVec2(at.x + size.x / 2, at.y + size.y / 2), 18 * S,
                static_cast<float>(uiTime()), kGoldU);
        ImGui::TextUnformatted(error.empty() ? "Starting the camera..." : error.c_str());
    }
    note("Stand where the projector is, so the photo sees the surface the way the projector does.");
    ImGui::BeginDisabled(!app.cameraTexture);
    if (ImGui::Button("Capture", ImVec2(160 * S, 0))) {
        capturePhoto(app, screen, appDataDir());
        closeCamera(app);
    }
    ImGui::EndDisabled();
    ImGui::SameLine();
    if (ImGui::Button("Cancel", ImVec2(120 * S, 0))) closeCamera(app);
    ImGui::EndPopup();
}

}  // namespace zul::ui
