// bench/generators_bench.cpp: one frame of every generator at 480 x 270 and at 1920 x 1080, next to
// Solid (the cost of a pass that does nothing). Needs a display (xvfb-run); every iteration ends
// with glFinish. Filter with --benchmark_filter=Generator/1920 for the full-size table.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "engine/generators.h"
#include "engine/gl.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

Engine* engine() {
    static Engine* e = new Engine;
    return test::glWindow() ? e : nullptr;
}

void generatorFrame(benchmark::State& state, int index, int w, int h) {
    Engine* e = engine();
    if (!e) return state.SkipWithError("no OpenGL 3.3 display");
    if (!e->generator(index)) return state.SkipWithError("the program did not build");
    Target target;
    target.ensure(w, h);
    Clip clip;
    e->setGenerator(clip, index);
    clip.genTime = 2.3;
    e->level = 0.4f;
    e->bass = 0.5f;
    e->bands.fill(0.45f);
    e->kick = 0.3f;
    target.bind();
    e->drawSource(clip, w, h);  // the first draw compiles the program's code on llvmpipe
    glFinish();
    for (auto _ : state) {
        target.bind();
        e->drawSource(clip, w, h);
        glFinish();
    }
    target.release();
}

// Registered from the table: Generator/<width>/<index> <name>.
[[maybe_unused]] const bool registered = [] {
    for (auto [w, h, iterations] : {std::tuple{480, 270, 20}, std::tuple{1920, 1080, 4}}) {
        for (int i = 0; i < kGeneratorCount; ++i) {
            const std::string name =
                "Generator/" + std::to_string(w) + "/" + std::to_string(i) + " " + kEffects[i].name;
            benchmark::RegisterBenchmark(name.c_str(), [i, w = w, h = h](benchmark::State& s) {
                generatorFrame(s, i, w, h);
            })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(iterations)->Repetitions(3)->ReportAggregatesOnly(true);
        }
    }
    return true;
}();

}  // namespace
}  // namespace zul
