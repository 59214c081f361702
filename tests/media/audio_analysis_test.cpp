// The analysis of the audio input without a device: samples go into the ring through the write
// the capture callback uses, and the frames are analysed the way the engine does, one per frame.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "media/audio_input.h"

namespace zul {
namespace {

constexpr int kFrame = kAudioRate / 60;  // samples of one frame at 60 frames per second

std::vector<float> tone(double hz, float amplitude, int count) {
    std::vector<float> s(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) s[i] = amplitude * static_cast<float>(std::sin(2 * M_PI * hz * i / kAudioRate));
    return s;
}

// A kick drum: a 60 Hz thump that dies away within a few tens of milliseconds.
std::vector<float> kickDrum() {
    std::vector<float> s = tone(60, 0.9f, kAudioRate / 10);
    for (size_t i = 0; i < s.size(); ++i) s[i] *= std::exp(-static_cast<float>(i) / (0.015f * kAudioRate));
    return s;
}

// An input that runs without a device, fed frame by frame at 60 frames per second.
struct Listener {
    AudioInput input;
    double now = 0;
    Listener() { input.running = true; }
    // Feeds the samples in frames and analyses after each; the analyses in order.
    std::vector<AudioAnalysis> feed(const std::vector<float>& s) {
        std::vector<AudioAnalysis> out;
        for (size_t at = 0; at < s.size(); at += kFrame) {
            input.write(s.data() + at, std::min<size_t>(kFrame, s.size() - at));
            now += 1.0 / 60;
            out.push_back(input.analyse(1, now));
        }
        return out;
    }
    AudioAnalysis once(const std::vector<float>& s) {
        input.write(s.data(), s.size());
        now += 1.0 / 60;
        return input.analyse(1, now);
    }
};

void expectSame(const AudioAnalysis& a, const AudioAnalysis& b) {
    EXPECT_EQ(a.level, b.level);
    EXPECT_EQ(a.bands, b.bands);
    EXPECT_EQ(a.beatHit, b.beatHit);
}

TEST(AudioAnalysis, NotRunningIsSilentAndLeavesTheHistoryAlone) {
    Listener l;
    l.input.running = false;
    const AudioAnalysis off = l.once(kickDrum());
    EXPECT_EQ(off.level, 0);
    EXPECT_EQ(off.bass, 0);
    EXPECT_EQ(off.bands, (std::array<float, 8>{}));
    EXPECT_FALSE(off.beatHit);
    // Had that call measured the kick, this one would see no rise; and the first onset of all is
    // reported, there being no beat before it.
    l.input.running = true;
    const AudioAnalysis on = l.input.analyse(1, l.now);
    EXPECT_TRUE(on.beatHit);
    EXPECT_EQ(on.bands[0], 1);  // the first mean is its own peak
}

// The ring keeps the newest samples in order whatever the blocks: one long block, many small ones
// that wrap around, and the samples analysed directly give the same reading.
TEST(AudioAnalysis, TheRingKeepsTheNewestSamplesInOrder) {
    std::vector<float> s(3 * kAudioRing + 1234);
    uint32_t seed = 7;
    for (size_t i = 0; i < s.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        s[i] = 0.3f * std::sin(0.05f * i + 1e-5f * i * i) + 0.2f * ((seed >> 8) / 16777216.0f - 0.5f);
    }
    AudioInput whole, pieces;
    whole.running = pieces.running = true;
    whole.write(s.data(), s.size());
    for (size_t at = 0; at < s.size(); at += 333) pieces.write(s.data() + at, std::min<size_t>(333, s.size() - at));
    Spectrum direct;
    std::copy(s.end() - kAnalysisSize, s.end(), direct.input());
    AnalysisHistory fresh;
    const AudioAnalysis expected = analyseSamples(direct, 1.5f, 1, fresh);
    expectSame(whole.analyse(1.5f, 1), expected);
    expectSame(pieces.analyse(1.5f, 1), expected);
}

// A steady tone cannot tell the bands apart (a steady mean always reads 1): a change can.
TEST(AudioAnalysis, EachBandFollowsItsOwnPeak) {
    Listener l;
    const AudioAnalysis high = l.once(tone(1000, 0.5f, kAnalysisSize));  // bins 42 and 43: band 4
    EXPECT_EQ(high.bands[4], 1);
    const AudioAnalysis low = l.once(tone(100, 0.5f, kAnalysisSize));  // bin 4.3: band 1
    EXPECT_LT(low.bands[4], 0.01f);
    EXPECT_EQ(low.bands[1], 1);
    EXPECT_FLOAT_EQ(low.bass, (low.bands[0] + 1) / 2);
}

TEST(AudioAnalysis, LevelFallsInSilenceAndRecoversAsThePeakDecays) {
    Listener l;
    for (const AudioAnalysis& a : l.feed(tone(1000, 0.8f, kAudioRate / 2))) EXPECT_GT(a.level, 0.99f);
    const AudioAnalysis quiet = l.feed(std::vector<float>(kAnalysisSize)).back();
    EXPECT_EQ(quiet.level, 0);
    EXPECT_EQ(quiet.bands, (std::array<float, 8>{}));
    EXPECT_EQ(quiet.bass, 0);
    EXPECT_FALSE(quiet.beatHit);
    // A quarter of the loudness reads about a quarter at first, then rises as the peak falls by
    // 0.3 % a frame: after 500 frames it reads full.
    std::vector<AudioAnalysis> soft = l.feed(tone(1000, 0.2f, 520 * kFrame));
    EXPECT_LT(soft[4].level, 0.35f);
    EXPECT_GT(soft[4].level, 0.15f);
    EXPECT_GT(soft[200].level, soft[4].level + 0.2f);
    EXPECT_GT(soft.back().level, 0.99f);
}

TEST(AudioAnalysis, BeatsCloserThanAQuarterSecondCountOnce) {
    struct Case {
        double gap;  // seconds between the two kicks
        int hits;
    };
    for (const Case c : {Case{0.2, 1}, Case{0.3, 2}}) {
        SCOPED_TRACE(c.gap);
        Listener l;
        const int lead = kAudioRate / 2 + 123;  // the kicks start between two frames
        std::vector<float> s(lead + static_cast<size_t>((c.gap + 0.5) * kAudioRate));
        const std::vector<float> kick = kickDrum();
        for (size_t start : {size_t(lead), size_t(lead + c.gap * kAudioRate)})
            for (size_t i = 0; i < kick.size(); ++i) s[start + i] += kick[i];
        std::vector<double> hits;
        const std::vector<AudioAnalysis> frames = l.feed(s);
        for (size_t f = 0; f < frames.size(); ++f)
            if (frames[f].beatHit) hits.push_back((f + 1) * static_cast<double>(kFrame) / kAudioRate);
        ASSERT_EQ(static_cast<int>(hits.size()), c.hits);
        // The first onset is reported in the frame that first holds it.
        EXPECT_NEAR(hits[0], static_cast<double>(lead) / kAudioRate, 1.0 / 60);
        if (c.hits == 2) {
            EXPECT_NEAR(hits[1] - hits[0], c.gap, 1.0 / 60);
        }
    }
}

}  // namespace
}  // namespace zul
