// bench/frame_cost_bench.cpp: one frame of three shows at 1920 x 1080 (the welcome demo; three
// layers of generators through Hue and Vignette under Colour correct; eight layers of generators),
// each drawn four ways: a blend pass per layer and a pass per effect at full size (the way frames
// were drawn before the one-pass composite), the one-pass composite with a pass per effect, the
// one-pass composite with runs of per-pixel effects fused into the pass that makes their input
// (all at full size), and that in the software mode's render scale.
// Reported: milliseconds (median), GPU passes, and the ratio to the minimal work (each visible
// generator drawn once at full size plus one composite draw). Needs a display (xvfb-run); every
// timed frame ends with glFinish.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

#include "bench/bench_timing.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "files/builtin_shows.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

using bench::median;
using bench::seconds;

int effectIndex(const char* name) {
    const auto& lib = fxLibrary();
    for (size_t i = 0; i < lib.size(); ++i)
        if (lib[i].name == name) return static_cast<int>(i);
    return 0;
}

App* app() {
    static App* a = [] {
        auto* made = new App;
        if (test::glWindow()) made->engine.init(nullptr);
        return made;
    }();
    return a;
}

void buildShow(App& a, int which) {
    Engine& e = a.engine;
    if (which == 0) {
        demoShow(a);
    } else {
        e.comp = Composition{};
        e.comp.columns = 1;
        const char* generators[] = {"Plasma", "Rings", "Rainbow", "Fire", "Galaxy", "Neon grid", "Confetti", "Crystal"};
        const int n = which == 1 ? 3 : 8;
        for (int k = 0; k < n; ++k) {
            Layer& layer = e.addLayer();
            e.setGenerator(layer.clips[0], generatorIndex(generators[k]));
            if (which == 1) layer.clips[0].effects = {e.newFx(effectIndex("Hue")), e.newFx(effectIndex("Vignette"))};
            layer.blend = k == 0 ? BlendAlpha : BlendScreen;
            e.trigger(k, 0);
        }
        if (which == 1) e.comp.effects = {e.newFx(effectIndex("Colour correct"))};
    }
    e.comp.width = 1920;
    e.comp.height = 1080;
    e.clock.beat = 1.25;
}

// Each visible layer's generator drawn once at full size, plus one composite draw of them all.
double minimalWork(Engine& e) {
    Target t;
    t.ensure(1920, 1080);
    std::vector<LayerPicture> pics;
    double total = 0;
    for (int k = 0; k < static_cast<int>(e.comp.layers.size()); ++k) {
        Layer& layer = e.comp.layers[k];
        if (layer.active < 0 || e.layerVisibility(k) <= 0.001f) continue;
        t.bind();
        auto t0 = std::chrono::steady_clock::now();
        e.drawGenerator(layer.clips[layer.active], t.w, t.h);
        glFinish();
        total += seconds(t0);
        pics.push_back({t.tex, layer.blend, 1, layer.name, t.w, t.h});
    }
    auto t0 = std::chrono::steady_clock::now();
    e.compositeLayers(pics, &e.accum[0], &e.accum[1]);
    glFinish();
    total += seconds(t0);
    t.release();
    return total;
}

// range(0): the show (0 welcome demo, 1 three layers with effects, 2 eight layers);
// range(1): 0 a pass per layer and per effect, 1 one composite pass, 2 one composite pass and fused
// effects (all at full size), 3 that in the software mode.
void frame(benchmark::State& state) {
    if (!test::glWindow()) return state.SkipWithError("no OpenGL 3.3 display");
    App& a = *app();
    Engine& e = a.engine;
    buildShow(a, static_cast<int>(state.range(0)));
    const int how = static_cast<int>(state.range(1));
    e.onePass = how != 0;
    e.fuseEffects = how >= 2;
    e.quality = RenderScale{};
    e.quality.software = e.quality.adaptive = how == 3;
    resetRenderScale(e.quality, 1920, 1080);
    e.render();  // programs built and targets made outside the timing
    glFinish();
    e.profile.on = true;
    std::vector<double> frames;
    for (auto _ : state) {
        nextProfileFrame(e.profile);
        auto t0 = std::chrono::steady_clock::now();
        e.render();
        glFinish();
        frames.push_back(seconds(t0));
    }
    for (int i = 0; i < kProfileRing; ++i) nextProfileFrame(e.profile);
    const double f = median(frames), m = minimalWork(e);
    state.counters["frame_ms"] = f * 1000;
    state.counters["passes"] = static_cast<double>(e.profile.passes.size());
    state.counters["minimal_ms"] = m * 1000;
    state.counters["x_minimal"] = f / m;
    e.profile.on = false;
    releaseProfile(e.profile);
}

BENCHMARK(frame)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2, 3}})
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace zul
