// bench/ui_bench.cpp: the editor's own cost per frame (drawUi plus drawing the interface) in Pro
// mode with an 8-layer x 16-column show at 1600 x 900, next to the engine's frame (update and
// render) of the same show. The interface should stay under a tenth of the engine's frame. Needs a
// display (xvfb-run); every timed step ends with glFinish.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "root/app.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"
#include "ui/common.h"
#include "ui/main_window.h"

namespace zul {
namespace {

using bench::median;
using bench::seconds;

// Eight layers of sixteen generator clips, each layer playing one of them.
void buildShow(App& app) {
    Engine& e = app.engine;
    e.comp = Composition{};
    e.comp.columns = 16;
    for (int l = 0; l < 8; ++l) {
        Layer& layer = e.addLayer();
        layer.name = "Layer " + std::to_string(l + 1);
        e.ensureGrid();
        for (int c = 0; c < 16; ++c) e.setGenerator(e.comp.layers[l].clips[c], (l * 16 + c) % kGeneratorCount);
        e.trigger(l, l % 16);
    }
    app.easy = false;
    app.focusDeck = true;  // the Deck shares its dock tab with Mapping: measure the frame that shows it
}

void uiFrame(benchmark::State& state) {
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

    Target screen;
    screen.ensure(1600, 900);
    auto drawOnce = [&] {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui_ImplGlfw_NewFrame();
        ImGui::GetIO().DisplaySize = ImVec2(1600, 900);
        ImGui::NewFrame();
        drawUi(*app);
        ImGui::Render();
        screen.bind();
        glClear(GL_COLOR_BUFFER_BIT);
        ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
        glFinish();
    };
    for (int i = 0; i < 5; ++i) {  // dock layout, fonts and thumbnails settle
        app->engine.update(1.0 / 60);
        app->engine.render();
        drawOnce();
    }
    std::vector<double> engineTimes, uiTimes;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        app->engine.update(1.0 / 60);
        app->engine.render();
        glFinish();
        engineTimes.push_back(seconds(t0));
        t0 = std::chrono::steady_clock::now();
        drawOnce();
        uiTimes.push_back(seconds(t0));
    }
    const double e = median(engineTimes), u = median(uiTimes);
    state.counters["engine_ms"] = e * 1000;
    state.counters["ui_ms"] = u * 1000;
    state.counters["ui_share_pct"] = u / e * 100;

    screen.release();
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplGlfw_Shutdown();
    ImGui::DestroyContext();
    app->engine.shutdown();
    gApp = nullptr;
}

BENCHMARK(uiFrame)->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zul
