// Benchmarks of the audio analysis that runs once every frame: the whole analysis of the ring
// next to the 2048-point transform alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "media/audio_input.h"

namespace {

void BM_AudioAnalyse(benchmark::State& state) {
    zul::AudioInput in;
    in.running = true;
    std::vector<float> music(zul::kAudioRing);
    for (size_t i = 0; i < music.size(); ++i)
        music[i] = 0.4f * std::sin(0.013f * i) + 0.2f * std::sin(0.31f * i) + 0.1f * std::sin(1.7f * i);
    in.write(music.data(), music.size());
    double now = 0;
    for (auto _ : state) {
        now += 1.0 / 60;
        benchmark::DoNotOptimize(in.analyse(1.2f, now));
    }
}
BENCHMARK(BM_AudioAnalyse);

void BM_AudioTransform(benchmark::State& state) {
    zul::Spectrum spectrum;
    std::vector<float> magnitudes(zul::kSpectrumBins);
    float* x = spectrum.input();
    for (int i = 0; i < zul::kAnalysisSize; ++i) x[i] = 0.4f * std::sin(0.013f * i);
    for (auto _ : state) {
        spectrum.magnitudes(magnitudes.data());
        benchmark::DoNotOptimize(magnitudes.data());
    }
}
BENCHMARK(BM_AudioTransform);

}  // namespace
