// core/model.cpp: the display names of the model's small enumerations and tap tempo.
#include "core/model.h"

#include <algorithm>
#include <cmath>

namespace zul {

const char* modName(int mode) {
    static const char* const kNames[] = {"Off", "Sine (BPM)", "Saw (BPM)", "Square (BPM)",
                                         "Random (BPM)", "Audio level", "Bass", "Beat"};
    // Any mode outside 0..7 gives "?".
    return mode >= 0 && mode < 8 ? kNames[mode] : "?";
}

const char* blendName(int mode) {
    static const char* const kNames[] = {"Alpha",   "Add",        "Screen",  "Multiply", "Lighten",
                                         "Darken",  "Difference", "Overlay", "Subtract", "Luma key"};
    return mode >= 0 && mode < 10 ? kNames[mode] : "?";
}

double Clock::tap(double now) {
    // A gap of more than 2 seconds after the last tap starts a new series.
    if (!taps.empty() && now - taps.back() > 2) taps.clear();
    taps.push_back(now);
    if (taps.size() > 8) taps.erase(taps.begin());
    if (taps.size() >= 3) {
        // The average gap over the kept taps: taps at 0, 0.5 and 1.0 give a gap of 0.5, so 120
        // BPM; a gap of 0.1 would give 600, clamped to 240.
        const double gap = (taps.back() - taps.front()) / static_cast<double>(taps.size() - 1);
        if (gap > 0) bpm = std::clamp(60.0 / gap, 40.0, 240.0);
    }
    // Rounds the beat to the nearest whole beat, so 3.4 becomes 3 and 3.6 becomes 4, whatever the
    // tap count.
    beat = std::floor(beat + 0.5);
    return beat;
}

}  // namespace zul
