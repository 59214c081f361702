// tests/support/ui_harness.cpp: see ui_harness.h.
#include "tests/support/ui_harness.h"

#include <imgui.h>

#include "root/app.h"
#include "ui/common.h"

namespace zul::test {

UiHarness::UiHarness(float width, float height) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(width, height);
    // No imgui.ini is read or written.
    io.IniFilename = nullptr;
    // Font pages are made on demand and nobody uploads them: this context never draws.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasTextures;
    // A throwaway App carries whatever setupUi and applyTheme read; the ImGui context keeps what
    // they set after the App is gone.
    App app;
    setupUi(app, 1);
    // Cleared again after setupUi, so that whatever that call sets here, the harness never touches
    // a settings file.
    io.IniFilename = nullptr;
    applyTheme(app);
}

// Destroys the context the constructor made; copying is deleted so only one harness ever destroys
// it.
UiHarness::~UiHarness() { ImGui::DestroyContext(); }

// The fixed 1/60 s step makes timing-dependent widgets behave the same on every run; Render ends
// the frame and its draw data is simply dropped.
void UiHarness::frame(const std::function<void()>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.DeltaTime = 1.0f / 60;
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##test", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
    draw();
    ImGui::End();
    ImGui::Render();
}

// Events are queued and only take effect at the next NewFrame, inside frame().
void UiHarness::mouseTo(float x, float y) { ImGui::GetIO().AddMousePosEvent(x, y); }

void UiHarness::mouseButton(bool down, int button) { ImGui::GetIO().AddMouseButtonEvent(button, down); }

void UiHarness::modifiers(bool shift, bool ctrl, bool alt, bool down) {
    ImGuiIO& io = ImGui::GetIO();
    // The comma operator sends both the modifier flag and the left key in one statement.
    if (shift) io.AddKeyEvent(ImGuiMod_Shift, down), io.AddKeyEvent(ImGuiKey_LeftShift, down);
    if (ctrl) io.AddKeyEvent(ImGuiMod_Ctrl, down), io.AddKeyEvent(ImGuiKey_LeftCtrl, down);
    if (alt) io.AddKeyEvent(ImGuiMod_Alt, down), io.AddKeyEvent(ImGuiKey_LeftAlt, down);
}

// Hover, press and release each get their own frame: a press queued together with the move would
// reach the widget before it counts as hovered.
void UiHarness::click(float x, float y, const std::function<void()>& draw, int button) {
    mouseTo(x, y);
    frame(draw);
    mouseButton(true, button);
    frame(draw);
    mouseButton(false, button);
    frame(draw);
}

}  // namespace zul::test
