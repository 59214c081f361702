// media/audio_analysis.h: turns the newest 2048 mono samples into level, bass, eight bands and a
// beat flag, with the falling peaks and the onset history that persist between frames. Main thread.
#pragma once

#include <array>
#include <memory>

namespace zul {

inline constexpr int kAnalysisSize = 2048;         // samples per analysis, 42.7 ms at 48 kHz
inline constexpr int kSpectrumBins = kAnalysisSize / 2;  // bin k is centred on k * 23.4375 Hz

// One frame's reading of the audio input. All zero is "no audio".
struct AudioAnalysis {
    float level = 0;  // loudness 0..1
    float bass = 0;   // mean of bands 0 and 1, 0..1
    std::array<float, 8> bands{};  // lowest band first, each 0..1 against its own falling peak
    bool beatHit = false;          // an onset was found in this analysis
};

// What one analysis leaves for the next.
struct AnalysisHistory {
    std::array<float, 8> bandPeaks{};  // slowly falling maximum of each band's mean magnitude
    float levelPeak = 0.05f;           // slowly falling maximum of the doubled RMS
    float fluxAverage = 0;             // running average of the rise of the low-frequency energy
    float previousLow = 0;             // low-frequency energy of the previous analysis
    double lastBeat = -1;              // seconds; negative: no beat reported yet
};

// The 2048-point real transform (FFTW, single precision), planned once and reused. Make it on the
// main thread: FFTW's planner is not thread-safe.
class Spectrum {
public:
    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // The kAnalysisSize samples the next transform reads.
    float* input();
    // Transforms input() (which it may overwrite) and writes the unnormalised magnitudes |X_k| of
    // the bins k = 0 .. kSpectrumBins - 1 to `magnitudes`.
    void magnitudes(float* magnitudes);

private:
    struct Plan;
    std::unique_ptr<Plan> plan;
};

// Analyses spectrum.input() holding the newest kAnalysisSize raw samples, oldest first: applies
// the Hann window and `gain` in place, then measures. `now` is the engine time in seconds; beats
// closer than 0.25 s to the last reported one are not reported.
AudioAnalysis analyseSamples(Spectrum& spectrum, float gain, double now, AnalysisHistory& history);

}  // namespace zul
