// bench/recording_bench.cpp: what recording the 1920 x 1080 composition costs the frame, and how
// fast the encoder writes H.264 next to the ffmpeg command on the same pictures.
//   recordFrame/0: the welcome demo's frame (update, render, glFinish) without recording;
//   recordFrame/1: the same frame with the recording's main-thread work: the read-back started
//                  into a pixel-buffer object, the one from an earlier frame mapped and handed
//                  over (copied) to the encoder's queue. Reported: frame_ms (median), extra_pct.
//   encodeFps:     60 pictures of the demo through VideoEncoder (H.264, `fast`, quality 20,
//                  waited for) against `ffmpeg -f rawvideo ... -c:v libx264 -preset fast -crf 20`.
// Needs a display (xvfb-run) and the ffmpeg command.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_timing.h"
#include "engine/engine.h"
#include "engine/frame_capture.h"
#include "engine/gl.h"
#include "files/builtin_shows.h"
#include "media/video_encoder.h"
#include "root/app.h"
#include "root/show_actions.h"
#include "tests/support/gl_context.h"

namespace zul {
namespace {

using bench::median;
using bench::seconds;

constexpr int kW = 1920, kH = 1080;

App* app() {
    static App* a = [] {
        auto* made = new App;
        if (test::glWindow()) made->engine.init(nullptr);
        demoShow(*made);
        made->engine.comp.width = kW;
        made->engine.comp.height = kH;
        return made;
    }();
    return a;
}

std::string benchFolder() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "mervok-recording-bench";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
}

double withoutRecordingMs = 0;

void recordFrame(benchmark::State& state) {
    if (!test::glWindow()) return state.SkipWithError("no OpenGL 3.3 display");
    Engine& e = app()->engine;
    const bool recording = state.range(0) == 1;
    VideoEncoder encoder;
    FrameCapture capture;
    if (recording) {
        EncoderSettings s;
        s.path = benchFolder() + "frame.mp4";
        s.width = kW;
        s.height = kH;
        s.sound = false;
        std::string err;
        if (!encoder.open(s, &err)) return state.SkipWithError(err.c_str());
        captureResize(capture, kW, kH);
    }
    e.update(1.0 / 60);
    e.render();
    glFinish();
    std::vector<double> frames;
    int64_t n = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.update(1.0 / 60);
        e.render();
        if (recording) {
            int64_t tag = 0;
            while (const uint8_t* px = captureTake(capture, &tag)) {
                encoder.pushFrame(px, true, tag);
                captureDone(capture);
            }
            if (!captureStart(capture, *e.output, n++)) encoder.countDropped();
        }
        glFinish();
        frames.push_back(seconds(t0));
    }
    const double ms = median(frames) * 1000;
    state.counters["frame_ms"] = ms;
    if (!recording) withoutRecordingMs = ms;
    if (recording) {
        releaseCapture(capture);
        std::string err;
        encoder.finish(&err);
        state.counters["dropped"] = static_cast<double>(encoder.framesDropped());
        if (withoutRecordingMs > 0) state.counters["extra_pct"] = (ms / withoutRecordingMs - 1) * 100;
    }
}

BENCHMARK(recordFrame)->Arg(0)->Arg(1)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();

void encodeFps(benchmark::State& state) {
    if (!test::glWindow()) return state.SkipWithError("no OpenGL 3.3 display");
    Engine& e = app()->engine;
    constexpr int kPictures = 60;
    std::vector<std::vector<uint8_t>> pictures(kPictures);
    for (auto& p : pictures) {
        e.update(1.0 / 30);
        e.render();
        e.readback(kW, kH, p);
    }
    const std::string dir = benchFolder();
    {
        std::ofstream raw(dir + "frames.raw", std::ios::binary);
        for (const auto& p : pictures) raw.write(reinterpret_cast<const char*>(p.data()), static_cast<long>(p.size()));
    }
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        EncoderSettings s;
        s.path = dir + "ours.mp4";
        s.width = kW;
        s.height = kH;
        s.sound = false;
        VideoEncoder encoder;
        std::string err;
        const auto t0 = std::chrono::steady_clock::now();
        if (!encoder.open(s, &err)) return state.SkipWithError(err.c_str());
        for (int k = 0; k < kPictures; ++k) encoder.pushFrame(pictures[k].data(), true, k, true);
        encoder.finish(&err);
        ours = kPictures / seconds(t0);
        const std::string command = "ffmpeg -v error -y -f rawvideo -pix_fmt rgba -s 1920x1080 -r 30 -i " + dir +
                                    "frames.raw -vf vflip -c:v libx264 -preset fast -crf 20 -pix_fmt yuv420p " + dir +
                                    "theirs.mp4";
        const auto t1 = std::chrono::steady_clock::now();
        if (std::system(command.c_str()) != 0) return state.SkipWithError("the ffmpeg command failed");
        theirs = kPictures / seconds(t1);
    }
    state.counters["ours_fps"] = ours;
    state.counters["ffmpeg_fps"] = theirs;
}

BENCHMARK(encodeFps)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
}  // namespace zul
