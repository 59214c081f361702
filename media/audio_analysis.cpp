// media/audio_analysis.cpp: see audio_analysis.h. Single precision throughout. Main thread.
// The transform is FFTW's real-input DFT: the same unnormalised X_k = sum x_n e^(-2 pi i k n / N) as
// a complex FFT of the samples with zero imaginary parts, for the bins we read (0 .. N/2 - 1).
#include "media/audio_analysis.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>

namespace zul {

struct Spectrum::Plan {
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
};

Spectrum::Spectrum() : plan(std::make_unique<Plan>()) {
    plan->in = fftwf_alloc_real(kAnalysisSize);
    plan->out = fftwf_alloc_complex(kAnalysisSize / 2 + 1);
    // FFTW_ESTIMATE: no trial runs, so the plan (and the result) is the same on every start.
    plan->plan = fftwf_plan_dft_r2c_1d(kAnalysisSize, plan->in, plan->out, FFTW_ESTIMATE);
    std::fill_n(plan->in, kAnalysisSize, 0.0f);
}

Spectrum::~Spectrum() {
    fftwf_destroy_plan(plan->plan);
    fftwf_free(plan->out);
    fftwf_free(plan->in);
}

float* Spectrum::input() { return plan->in; }

void Spectrum::magnitudes(float* magnitudes) {
    fftwf_execute(plan->plan);
    for (int k = 0; k < kSpectrumBins; ++k) magnitudes[k] = std::hypot(plan->out[k][0], plan->out[k][1]);
}

// Bins [first, end) of band j: 40 * 400^(j/8) Hz to 40 * 400^((j+1)/8) Hz (40 Hz to 16 kHz in
// eight equal ratios) over bins of 23.4375 Hz, floored, the first bin at least 1.
static constexpr int kBandBins[8][2] = {{1, 3},    {3, 7},     {7, 16},    {16, 34},
                                        {34, 72},  {72, 152},  {152, 322}, {322, 682}};
static constexpr int kLowFirst = 1, kLowEnd = 7;  // about 23 Hz to 141 Hz: where kick drums sit

static const std::array<float, kAnalysisSize>& hannWindow() {
    static const std::array<float, kAnalysisSize> window = [] {
        std::array<float, kAnalysisSize> w{};
        const float step = 2 * static_cast<float>(M_PI) / (kAnalysisSize - 1);
        for (int i = 0; i < kAnalysisSize; ++i) w[i] = 0.5f - 0.5f * std::cos(step * static_cast<float>(i));
        return w;
    }();
    return window;
}

AudioAnalysis analyseSamples(Spectrum& spectrum, float gain, double now, AnalysisHistory& h) {
    AudioAnalysis a;
    float* x = spectrum.input();
    const std::array<float, kAnalysisSize>& window = hannWindow();
    float sumSquares = 0;
    for (int i = 0; i < kAnalysisSize; ++i) {
        x[i] *= window[i] * gain;
        sumSquares += x[i] * x[i];
    }
    const float rms = std::sqrt(sumSquares / kAnalysisSize);

    std::array<float, kSpectrumBins> mag;
    spectrum.magnitudes(mag.data());

    for (int j = 0; j < 8; ++j) {
        const int lo = kBandBins[j][0], hi = kBandBins[j][1];
        float sum = 0;
        for (int k = lo; k < hi; ++k) sum += mag[k];
        const float mean = sum / static_cast<float>(hi - lo);
        h.bandPeaks[j] = std::max(0.995f * h.bandPeaks[j], mean);
        a.bands[j] = std::clamp(mean / std::max(0.0001f, h.bandPeaks[j]), 0.0f, 1.0f);
    }

    // Quiet sound is scaled down absolutely (below e = 0.05); loud sound is judged against the
    // recent maximum.
    const float e = 2 * rms;
    h.levelPeak = std::max(0.997f * h.levelPeak, e);
    a.level = std::min(20 * e, 1.0f) * std::clamp(e / std::max(0.02f, h.levelPeak), 0.0f, 1.0f);
    a.bass = (a.bands[0] + a.bands[1]) / 2;

    float low = 0;
    for (int k = kLowFirst; k < kLowEnd; ++k) low += mag[k];
    const float rise = std::max(low - h.previousLow, 0.0f);
    h.previousLow = low;
    h.fluxAverage = 0.95f * h.fluxAverage + 0.05f * rise;
    if (rise > 0.02f && rise > 2.2f * h.fluxAverage && (h.lastBeat < 0 || now - h.lastBeat > 0.25)) {
        a.beatHit = true;
        h.lastBeat = now;
    }
    return a;
}

}  // namespace zul
