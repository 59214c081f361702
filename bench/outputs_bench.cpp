// bench/outputs_bench.cpp: drawing one output at 1920 x 1080 with 1, 8 and 32 slices tiling it (each
// a warped 33 x 33 mesh, plain or with rounded corners, which the shader measures against an outline
// polygon), next to one full-screen copy of the composition, the least an output can cost. Needs a display (xvfb-run); every iteration ends with glFinish.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/gl.h"
#include "mapping/outputs.h"
#include "mapping/warp_grid.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

constexpr int kW = 1920, kH = 1080;

struct OutputBench {
    Outputs outputs;
    Target comp, out;
    Program copy;
};

OutputBench* bench() {
    static OutputBench* b = [] {
        auto* made = new OutputBench;
        if (!test::glWindow()) return made;
        made->comp.ensure(kW, kH);
        made->out.ensure(kW, kH);
        buildProgram(made->copy, kQuadVertexShader,
                     "#version 330 core\nin vec2 vTex;\nout vec4 c;\nuniform sampler2D uTex;\n"
                     "void main() { c = texture(uTex, vTex); }\n",
                     nullptr);
        return made;
    }();
    return test::glWindow() ? b : nullptr;
}

void fullScreenCopy(benchmark::State& state) {
    OutputBench* b = bench();
    if (!b) return state.SkipWithError("no OpenGL 3.3 display");
    for (auto _ : state) {
        b->out.bind();
        glUseProgram(b->copy.id);
        glBindTexture(GL_TEXTURE_2D, b->comp.tex);
        drawQuad();
        glFinish();
    }
}

void slices(benchmark::State& state) {
    OutputBench* b = bench();
    if (!b) return state.SkipWithError("no OpenGL 3.3 display");
    const int n = static_cast<int>(state.range(0));
    const bool rounded = state.range(1) != 0;
    Screen screen;
    screen.slices.clear();
    const int side = n == 1 ? 1 : n == 8 ? 4 : 8;  // a side x (n / side) tiling of the output
    const int rows = n / side;
    for (int i = 0; i < n; ++i) {
        Slice s;
        const float x0 = static_cast<float>(i % side) / side, y0 = static_cast<float>(i / side) / rows;
        gridRect(s.grid, x0, y0, x0 + 1.0f / side, y0 + 1.0f / rows);
        s.grid.points[0] += 0.01f;  // warped: a perspective quad
        s.round = rounded ? 0.3f : 0.0f;  // rounded corners make an outline polygon
        screen.slices.push_back(s);
    }
    Sources sources;
    sources.comp = b->comp.tex;
    for (auto _ : state) {
        b->outputs.renderTo(screen, b->out, sources, -1, {}, false);
        glFinish();
    }
}

BENCHMARK(fullScreenCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(slices)->ArgsProduct({{1, 8, 32}, {0, 1}})->ArgNames({"slices", "rounded"})->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace zul
