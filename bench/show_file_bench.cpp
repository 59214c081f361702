// bench/show_file_bench.cpp: saving and opening a large show (64 layers x 64 columns of mixed
// clips, 8 screens x 32 slices with 16 x 16 warp grids) next to what the JSON library alone needs
// to dump and parse the same text. The show file's own work is the difference.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "root/app.h"
#include "root/show_actions.h"
#include "core/paths.h"
#include "engine/effects.h"
#include "files/show_file.h"
#include "mapping/outputs.h"
#include "mapping/warp_grid.h"

namespace {

using zul::App;

// Screens are made without the window library.
std::vector<zul::Monitor> noDisplays() { return {}; }

// Appends two effect slots picked from the library by index (seed * 3 + k * 7) % count; with seed
// 2 and a library of 10 that is slots 6 and 3.
void addEffects(const App& app, std::vector<zul::FxSlot>& chain, int seed) {
    const int count = static_cast<int>(zul::fxLibrary().size());
    for (int k = 0; k < 2; ++k) chain.push_back(app.engine.newFx((seed * 3 + k * 7) % count));
}

std::unique_ptr<App> bigShow() {
    // Set before the App and its screens are made, so addScreen below sees the empty monitor list.
    zul::gMonitorLister = noDisplays;
    auto app = std::make_unique<App>();
    zul::Engine& e = app->engine;
    // The loops below index clips 0 to 63 of every layer, so ensureGrid runs only after the column
    // count and all 64 layers are in place.
    e.comp.columns = 64;
    for (int i = 0; i < 64; ++i) e.addLayer();
    e.ensureGrid();
    for (int l = 0; l < 64; ++l) {
        zul::Layer& layer = e.comp.layers[l];
        layer.active = l % 64;
        layer.opacity.mode = l % 8;
        addEffects(*app, layer.effects, l);
        for (int c = 0; c < 64; ++c) {
            zul::Clip& clip = layer.clips[c];
            const int n = l * 64 + c;
            // The clip's overall number chooses its kind: 0 a generator, 1 text, 2 a video, 3 an
            // image, 4 nothing; clip 67 (layer 1, column 3) gives 2, a video at "media 67.mp4".
            switch (n % 5) {
                case 0: e.setGenerator(clip, n % zul::kGeneratorCount); break;
                case 1: e.setText(clip, "Clip " + std::to_string(n)); break;
                case 2:
                case 3:
                    // Paths that do not exist: opening fails fast, as for a show moved to another machine.
                    clip.kind = n % 5 == 2 ? zul::KindVideo : zul::KindImage;
                    clip.path = "/no/such/folder/media " + std::to_string(n) + (n % 5 == 2 ? ".mp4" : ".png");
                    clip.crop = {0.1f, 0, 0.05f, 0};
                    break;
                default: break;
            }
            // Clips still empty (the n % 5 == 4 case) carry no effects.
            if (clip.kind != zul::KindEmpty) addEffects(*app, clip.effects, n);
        }
    }
    for (int s = 0; s < 8; ++s) {
        zul::Screen& screen = app->outputs.addScreen();
        screen.slices.resize(32);
        for (int k = 0; k < 32; ++k) {
            zul::Slice& slice = screen.slices[k];
            slice.name = "Slice " + std::to_string(k + 1);
            slice.grid.cols = slice.grid.rows = 16;
            zul::gridRect(slice.grid, 0.1f, 0.1f, 0.9f, 0.9f);
            // The sine bends every point by a different amount, so the 8 x 32 grids hold no
            // repeated numbers.
            for (size_t i = 0; i < slice.grid.points.size(); ++i)
                slice.grid.points[i] += 0.01f * std::sin(0.37f * static_cast<float>(i + k));
        }
    }
    for (int i = 0; i < 64; ++i) {
        zul::MidiBinding b;
        b.target = "col/" + std::to_string(i);
        app->show.bindings.push_back(b);
    }
    return app;
}

// Members start in declaration order: the show, then its text, then a path with the process id in
// it, so two runs at once use different files.
struct BigShowFile {
    std::unique_ptr<App> app = bigShow();
    std::string text = zul::showText(app->show);
    std::string path = (std::filesystem::temp_directory_path() /
                        ("mervok_bench_show_" + std::to_string(getpid()) + ".zul.json"))
                           .string();
    BigShowFile() {
        std::string err;
        // An empty path marks a failed write; saveShow and loadShow then fail on it and those
        // benchmarks skip with the error.
        if (!zul::replaceFile(path, text, &err)) path.clear();
    }
    ~BigShowFile() {
        if (!path.empty()) std::filesystem::remove(path);
    }
};

BigShowFile& big() {
    // Built on first use and shared by every benchmark below, so the show and file are made once;
    // the file is removed when the program exits.
    static BigShowFile file;
    return file;
}

void BM_ShowText(benchmark::State& state) {
    BigShowFile& f = big();
    for (auto _ : state) benchmark::DoNotOptimize(zul::showText(f.app->show));
    // Bytes count the text made once at start-up, the same length each call produces for the
    // unchanged show.
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_ShowText)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_JsonDumpOnly(benchmark::State& state) {
    BigShowFile& f = big();
    // Parsed outside the loop, so only the dump is timed: one-space indent, non-ASCII kept,
    // invalid UTF-8 replaced.
    const nlohmann::json doc = nlohmann::json::parse(f.text);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_JsonDumpOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole save, including flushing the file to the disk.
void BM_SaveShow(benchmark::State& state) {
    BigShowFile& f = big();
    for (auto _ : state) {
        std::string err;
        // Every iteration rewrites the same file.
        if (!zul::saveShow(f.app->show, f.path, &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
    }
}
BENCHMARK(BM_SaveShow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LoadShow(benchmark::State& state) {
    BigShowFile& f = big();
    // One App takes every load in turn, each replacing the show the one before left.
    App app;
    for (auto _ : state) {
        std::string err;
        if (!zul::loadShow(app, f.path, &err)) {
            state.SkipWithError(err.c_str());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_LoadShow)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// What loadShow cannot avoid: reading the file and parsing it.
void BM_JsonReadAndParseOnly(benchmark::State& state) {
    BigShowFile& f = big();
    for (auto _ : state) {
        std::string text;
        zul::readFile(f.path, &text);
        // Parsed without exceptions: bad text gives a discarded value rather than throwing, and
        // the result is dropped either way.
        benchmark::DoNotOptimize(nlohmann::json::parse(text, nullptr, false));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(f.text.size()));
}
BENCHMARK(BM_JsonReadAndParseOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
