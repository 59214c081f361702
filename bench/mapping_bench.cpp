// bench/mapping_bench.cpp: the mapping geometry that runs per frame or per click: preparing a
// large stage photo (next to decoding it alone), tracing an outline, and sampling warp grids.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "mapping/edge_detect.h"
#include "mapping/warp_grid.h"

namespace {

// A 6000 x 4000 JPEG of a shaded wall with a dark door and some texture, written once per run and
// removed at exit.
struct BigPhoto {
    // Stays empty when the JPEG could not be written; the destructor then removes nothing, and the
    // benchmarks that load it stop with an error.
    std::string path;
    BigPhoto() {
        const int w = 6000, h = 4000;
        std::vector<uint8_t> rgb(size_t(w) * h * 3);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgb[3 * (size_t(y) * w + x)];
                const bool door = x >= 2400 && x < 3600 && y >= 900 && y < 3700;
                // The shade runs from 0 to 74 (0..39 across, 0..19 down, 0..16 from the modulo),
                // so the wall's red peaks at 170 + 74 = 244 and no channel passes 255 before the
                // cast.
                const int shade = (x * 40) / w + (y * 20) / h + ((x * 7 + y * 13) % 17);
                p[0] = static_cast<uint8_t>(door ? 60 + shade / 4 : 170 + shade);
                p[1] = static_cast<uint8_t>(door ? 40 + shade / 4 : 160 + shade);
                p[2] = static_cast<uint8_t>(door ? 30 + shade / 4 : 140 + shade);
            }
        }
        // The process id in the name keeps two runs at once from writing and removing the same
        // file.
        path = (std::filesystem::temp_directory_path() /
                ("mervok_bench_photo_" + std::to_string(getpid()) + ".jpg"))
                   .string();
        if (!stbi_write_jpg(path.c_str(), w, h, 3, rgb.data(), 90)) path.clear();
    }
    ~BigPhoto() {
        if (!path.empty()) std::filesystem::remove(path);
    }
};

// A function-local static: the photo is made on the first call, shared by every benchmark, and
// removed by its destructor at exit.
const std::string& bigPhoto() {
    static BigPhoto photo;
    return photo.path;
}

void BM_DecodeJpegOnly(benchmark::State& state) {
    const std::string& path = bigPhoto();
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        // Asks for four channels, so the decode does the same RGBA conversion work whatever the
        // file holds.
        stbi_uc* px = stbi_load(path.c_str(), &w, &h, &n, 4);
        if (!px) {
            state.SkipWithError("could not decode the photo");
            break;
        }
        benchmark::DoNotOptimize(px);
        stbi_image_free(px);
    }
}
BENCHMARK(BM_DecodeJpegOnly)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

// Each iteration includes the decode, so the difference from BM_DecodeJpegOnly is the preparation
// itself.
void BM_EdgePrepare(benchmark::State& state) {
    const std::string& path = bigPhoto();
    for (auto _ : state) {
        zul::EdgeImage img;
        std::string err;
        if (!zul::edgePrepare(path, img, &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
        benchmark::DoNotOptimize(img.edge.data());
    }
}
BENCHMARK(BM_EdgePrepare)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(5);

void BM_EdgeOutline(benchmark::State& state) {
    zul::EdgeImage img;
    std::string err;
    // Prepared once outside the timed loop, so only the outline tracing is measured.
    if (!zul::edgePrepare(bigPhoto(), img, &err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    const std::vector<float> marks{0.5f, 0.6f, 1, 0.1f, 0.1f, 0};
    for (auto _ : state) {
        std::vector<float> poly = zul::edgeOutline(img, 0.6f, marks, 24);
        if (poly.empty()) {
            state.SkipWithError("no outline found");
            break;
        }
        benchmark::DoNotOptimize(poly.data());
    }
}
BENCHMARK(BM_EdgeOutline)->Unit(benchmark::kMillisecond)->Repetitions(5);

// One slice tessellation of the output screens: a 33 x 33 vertex mesh over a 16 x 16 grid.
void BM_GridSampleMesh(benchmark::State& state) {
    zul::Grid g;
    g.cols = g.rows = 16;
    zul::gridRect(g, 0.1f, 0.1f, 0.9f, 0.9f);
    // Nudges each coordinate by at most 0.01 so the grid is no longer a plain rectangle.
    for (size_t i = 0; i < g.points.size(); ++i) g.points[i] += 0.01f * std::sin(0.7f * i);
    std::vector<float> mesh(33 * 33 * 2);
    for (auto _ : state) {
        // Both loops run 0..32 inclusive, 33 samples per side with u and v from 0 to 1; sample (r,
        // c) writes two floats at 2 * (r * 33 + c), filling the mesh exactly.
        for (int r = 0; r <= 32; ++r)
            for (int c = 0; c <= 32; ++c) zul::gridSample(g, c / 32.0f, r / 32.0f, &mesh[2 * (r * 33 + c)]);
        benchmark::DoNotOptimize(mesh.data());
        benchmark::ClobberMemory();
    }
    // Items are single samples: 33 * 33 = 1089 per iteration.
    state.SetItemsProcessed(state.iterations() * 33 * 33);
}
BENCHMARK(BM_GridSampleMesh)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
