// engine/clock.cpp: tap tempo.
#include <algorithm>
#include <cmath>

#include "core/model.h"

namespace zul {

// Taps more than 2 seconds apart start a fresh count, and only the last 8 are kept. From 3 taps
// on, bpm is 60 over the mean gap: taps at 0, 0.5 and 1.0 give 120, clamped to 40..240. The beat
// then snaps to the nearest whole beat.
double Clock::tap(double now) {
    if (!taps.empty() && now - taps.back() > 2) taps.clear();
    taps.push_back(now);
    if (taps.size() > 8) taps.erase(taps.begin());
    if (taps.size() >= 3) {
        const double gap = (taps.back() - taps.front()) / static_cast<double>(taps.size() - 1);
        if (gap > 0) bpm = std::clamp(60.0 / gap, 40.0, 240.0);
    }
    beat = std::floor(beat + 0.5);
    return beat;
}

}  // namespace zul
