// bench/mapping_canvas_bench.cpp: the mapping canvas per frame with 32 slices of 16 x 16 grids:
// the canvas's own work (outlines of every slice, picking state, the selection box and points,
// drawn by Dear ImGui) and the preview with the selected slice's grid overlay, next to the
// engine's frame (update and render) of the same show. The canvas should stay under a tenth of
// the engine's frame. Needs a display (xvfb-run); every timed step ends with glFinish.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "root/app.h"
#include "engine/gl.h"
#include "mapping/warp_grid.h"
#include "tests/support/gl_context.h"
#include "ui/common.h"
#include "ui/mapping_canvas.h"

namespace zul {
namespace {

constexpr float kCanvasW = 1200, kCanvasH = 675;

using bench::median;
using bench::seconds;

// Three layers each playing a generator, and 32 slices in an 8 x 4 tiling, each a gently bent
// 16 x 16 grid; slice 5 is selected with a row of its points picked.
void buildShow(App& app) {
    Engine& e = app.engine;
    for (int l = 0; l < static_cast<int>(e.comp.layers.size()); ++l) {
        e.ensureGrid();
        e.setGenerator(e.comp.layers[l].clips[0], l * 7 % kGeneratorCount);
        e.trigger(l, 0);
    }
    app.easy = false;
    Screen& screen = app.outputs.screens.empty() ? app.outputs.addScreen() : app.outputs.screens[0];
    screen.slices.clear();
    for (int i = 0; i < 32; ++i) {
        Slice s;
        s.name = "Slice " + std::to_string(i + 1);
        s.grid.cols = s.grid.rows = 16;
        const float x0 = (i % 8) / 8.0f, y0 = (i / 8) / 4.0f;
        gridRect(s.grid, x0 + 0.005f, y0 + 0.005f, x0 + 0.12f, y0 + 0.24f);
        for (size_t k = 0; k < s.grid.points.size(); k += 2) s.grid.points[k] += 0.004f * std::sin(k * 0.1f);
        screen.slices.push_back(s);
    }
    app.editSlice = 5;
    for (int c = 0; c < 16; ++c) app.selectedPoints.insert(pointKey(screen.slices[5].grid, c, 3));
}

void mappingCanvasFrame(benchmark::State& state) {
    GLFWwindow* window = test::glWindow();
    if (!window) return state.SkipWithError("no OpenGL 3.3 display");
    glfwSetWindowSize(window, 1600, 900);
    auto app = std::make_unique<App>();
    gApp = app.get();
    app->window = window;
    app->engine.init(nullptr);
    ImGui::CreateContext();
    setupUi(*app, 1);
    ImGui::GetIO().IniFilename = nullptr;
    applyTheme(*app);
    ImGui_ImplGlfw_InitForOpenGL(window, false);
    ImGui_ImplOpenGL3_Init("#version 330");
    buildShow(*app);
    Screen& screen = app->outputs.screens[0];

    Target frame;
    frame.ensure(1600, 900);
    // The canvas inside a window, as the mapping window submits it, with the mouse over slice 5.
    // Returns the seconds of the interface frame alone, before its drawing reaches OpenGL.
    auto canvasOnce = [&] {
        const auto t0 = std::chrono::steady_clock::now();
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(1600, 900);
        io.AddMousePosEvent(20 + kCanvasW * 0.7f, 20 + kCanvasH * 0.4f);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        // No window background and no clear: what reaches OpenGL is the canvas's own drawing.
        ImGui::Begin("Mapping", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        ImGui::SetCursorScreenPos(ImVec2(20, 20));
        ImGui::InvisibleButton("canvas", ImVec2(kCanvasW, kCanvasH),
                               ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight | ImGuiButtonFlags_NoNavFocus);
        app->canvasRect = {20, 20, kCanvasW, kCanvasH};
        ImGui::PushClipRect(ImVec2(20, 20), ImVec2(20 + kCanvasW, 20 + kCanvasH), true);
        ui::mappingCanvas(*app, screen);
        ImGui::PopClipRect();
        ImGui::End();
        ImGui::Render();
        const double cpu = seconds(t0);
        frame.bind();
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
        return cpu;
    };
    // The preview under the canvas with the selected slice's grid overlay.
    auto previewOnce = [&] {
        app->previewTarget.ensure(static_cast<int>(kCanvasW), static_cast<int>(kCanvasH));
        app->outputs.renderTo(screen, app->previewTarget, app->engine.sources(), app->editSlice,
                              app->selectedPoints, true);
        glFinish();
    };
    for (int i = 0; i < 5; ++i) {  // programs, fonts and targets settle
        app->engine.update(1.0 / 60);
        app->engine.render();
        previewOnce();
        canvasOnce();
    }
    std::vector<double> engineTimes, canvasTimes, canvasCpuTimes, previewTimes;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        app->engine.update(1.0 / 60);
        app->engine.render();
        glFinish();
        engineTimes.push_back(seconds(t0));
        t0 = std::chrono::steady_clock::now();
        previewOnce();
        previewTimes.push_back(seconds(t0));
        t0 = std::chrono::steady_clock::now();
        canvasCpuTimes.push_back(canvasOnce());
        canvasTimes.push_back(seconds(t0));
    }
    const double e = median(engineTimes), c = median(canvasTimes), p = median(previewTimes);
    state.counters["engine_ms"] = e * 1000;
    state.counters["canvas_ms"] = c * 1000;
    state.counters["canvas_share_pct"] = c / e * 100;
    state.counters["canvas_cpu_ms"] = median(canvasCpuTimes) * 1000;
    state.counters["preview_grid_ms"] = p * 1000;
    state.counters["preview_share_pct"] = p / e * 100;

    frame.release();
    app->previewTarget.release();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    app->engine.shutdown();
    gApp = nullptr;
}

BENCHMARK(mappingCanvasFrame)->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zul
