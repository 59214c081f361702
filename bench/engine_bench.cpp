// bench/engine_bench.cpp: one frame of a fixed composition (three layers of generators with two
// effects each, one composition effect) through Engine::render, next to the sum of the same
// passes timed one by one. The difference is the engine's own overhead (state changes, target
// switches, uniform uploads). Needs a display (xvfb-run); every timed step ends with glFinish.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

int effectIndex(const char* name) {
    const auto& lib = fxLibrary();
    for (size_t i = 0; i < lib.size(); ++i)
        if (lib[i].name == name) return static_cast<int>(i);
    return 0;
}

// The fixed show: Plasma, Rings and Rainbow, each through Hue and Vignette; Colour correct on top.
void buildShow(Engine& e, int w, int h) {
    e.comp = Composition{};
    e.comp.width = w;
    e.comp.height = h;
    e.comp.columns = 1;
    const char* generators[] = {"Plasma", "Rings", "Rainbow"};
    for (int k = 0; k < 3; ++k) {
        Layer& layer = e.addLayer();
        e.setGenerator(layer.clips[0], generatorIndex(generators[k]));
        layer.clips[0].effects = {e.newFx(effectIndex("Hue")), e.newFx(effectIndex("Vignette"))};
        layer.blend = k == 0 ? BlendAlpha : BlendScreen;
        e.trigger(k, 0);
    }
    e.comp.effects = {e.newFx(effectIndex("Colour correct"))};
    e.clock.beat = 1.25;  // a fixed clock: every frame draws the same picture
}

using bench::median;
using bench::seconds;

// The frame's passes one at a time: each clip with its effects, each (empty) layer chain, each
// blend, the composition effect.
double passesOneByOne(Engine& e) {
    double total = 0;
    Target* C = &e.clipTargets[0];
    Target* D = &e.clipTargets[1];
    for (Layer& layer : e.comp.layers) {
        auto t0 = std::chrono::steady_clock::now();
        e.renderClip(layer.clips[0], C, D);
        glFinish();
        total += seconds(t0);
    }
    Program& blend = e.blendProgram;
    for (int k = 0; k < 3; ++k) {
        auto t0 = std::chrono::steady_clock::now();
        e.accum[1].bind();
        glUseProgram(blend.id);
        glUniform1i(blend.u("uBase"), 0);
        glUniform1i(blend.u("uLayer"), 1);
        glUniform1f(blend.u("uOpacity"), 1);
        glUniform1i(blend.u("uMode"), 2);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, e.accum[0].tex);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, C->tex);
        drawQuad();
        glActiveTexture(GL_TEXTURE0);
        glFinish();
        total += seconds(t0);
    }
    auto t0 = std::chrono::steady_clock::now();
    e.runChain(e.comp.effects, &e.accum[0], &e.accum[1]);
    glFinish();
    return total + seconds(t0);
}

void frame(benchmark::State& state) {
    if (!test::glWindow()) return state.SkipWithError("no OpenGL 3.3 display");
    static Engine* e = [] {
        auto* made = new Engine;
        made->init(nullptr);
        return made;
    }();
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    buildShow(*e, w, h);
    e->render();  // targets made, programs built and drawn once
    glFinish();
    std::vector<double> frames, sums;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        e->render();
        glFinish();
        frames.push_back(seconds(t0));
        state.PauseTiming();
        sums.push_back(passesOneByOne(*e));
        state.ResumeTiming();
    }
    const double f = median(frames), s = median(sums);
    state.counters["frame_ms"] = f * 1000;
    state.counters["passes_ms"] = s * 1000;
    state.counters["overhead_pct"] = (f - s) / s * 100;
}

BENCHMARK(frame)->Args({1920, 1080})->Iterations(12)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frame)->Args({640, 360})->Iterations(120)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace zul
