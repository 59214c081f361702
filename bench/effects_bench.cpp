// bench/effects_bench.cpp: the GPU cost of one pass of each effect at its defaults at 1920 x 1080,
// next to a plain copy pass (the least any pass costs). Needs a display (xvfb-run); each
// iteration ends with glFinish, so the time is the whole pass. Medians of three repetitions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/effects.h"
#include "engine/engine.h"
#include "engine/gl.h"
#include "engine/reference_card.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

constexpr int kW = 1920, kH = 1080;

struct FxBench {
    bool ok = false;
    Engine engine;
    Target card, spare;
    Program copy;
};

// One hidden window, context, engine with every effect program built, and the card; made on first use.
FxBench* bench() {
    static FxBench* b = [] {
        auto* made = new FxBench;
        if (!test::glWindow()) return made;
        for (int i = 0; i < static_cast<int>(fxLibrary().size()); ++i) made->engine.fxProgram(i);
        if (made->engine.buildFailures) std::fprintf(stderr, "%s", made->engine.buildErrors.c_str());
        const char* copyShader = "#version 330 core\nin vec2 vTex;\nout vec4 fragColor;\nuniform sampler2D uTex;\n"
                                 "void main() { fragColor = texture(uTex, vTex); }\n";
        std::string err;
        made->card.ensure(kW, kH);
        made->spare.ensure(kW, kH);
        made->ok = buildProgram(made->copy, kQuadVertexShader, copyShader, &err) &&
                   drawReferenceCard(made->card, 0, &err);
        if (!made->ok) std::fprintf(stderr, "%s\n", err.c_str());
        made->engine.time = 12.34;
        made->engine.clock.beat = 0.1;
        made->engine.kick = 0.6f;
        return made;
    }();
    return b;
}

void copyPass(benchmark::State& state) {
    FxBench* b = bench();
    if (!b->ok) return state.SkipWithError("no OpenGL 3.3 display");
    for (auto _ : state) {
        b->spare.bind();
        glUseProgram(b->copy.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b->card.tex);
        drawQuad();
        glFinish();
    }
}

void effectPass(benchmark::State& state, int index) {
    FxBench* b = bench();
    if (!b->ok) return state.SkipWithError("no OpenGL 3.3 display");
    std::vector<FxSlot> chain{b->engine.newFx(index)};
    for (auto _ : state) {
        // The result lands in the spare; the card stays the input of every iteration.
        Target* in = &b->card;
        b->engine.runChain(chain, in, &b->spare);
        glFinish();
    }
}

// Registered from the table, so a new effect is measured without touching this file.
[[maybe_unused]] const bool registered = [] {
    auto tune = [](benchmark::internal::Benchmark* bm) {
        bm->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4)->Repetitions(3)->ReportAggregatesOnly(true);
    };
    tune(benchmark::RegisterBenchmark("Effect/copy pass", copyPass));
    const std::vector<FxDef>& lib = fxLibrary();
    for (int i = 0; i < static_cast<int>(lib.size()); ++i) {
        const std::string name = "Effect/" + std::to_string(i) + " " + lib[i].name;
        tune(benchmark::RegisterBenchmark(name.c_str(), [i](benchmark::State& s) { effectPass(s, i); }));
    }
    return true;
}();

}  // namespace
}  // namespace zul
