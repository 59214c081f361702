// engine/dance.cpp: the dancing figure's motion: a phase that locks onto the beats and a spring
// that bounces on them. Main thread, once per frame.
#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace zul {

static constexpr double kPi = 3.14159265358979323846;
static constexpr double kPhaseWrap = 628.3185;  // 200 half turns; a multiple of pi keeps the beat grid
static constexpr float kStiffness = 150, kDamping = 15;

float Engine::updateDance(double dt, bool beat) {
    DanceState& d = dance;
    const float aim = audio.running ? std::clamp(1.5f * level + 0.35f, 0.0f, 1.0f) : 0.6f;
    d.energy += static_cast<float>(1 - std::exp(-5 * dt)) * (aim - d.energy);

    const double halfTurns = d.phase / kPi;
    const double before = std::floor(halfTurns);
    double correction = d.correction;
    if (beat) {
        const double since = time - d.lastBeat;
        if (d.lastBeat > 0 && since >= 0.25 && since <= 1.2) d.rate += 0.2 * (1 / since - d.rate);
        d.lastBeat = time;
        d.springVel += 1.9f;
        correction = std::round(halfTurns) * kPi - d.phase;  // land the beat on a half turn
    }
    const double pull = (1 - std::exp(-7 * dt)) * correction;
    d.phase += d.rate * kPi * dt + pull;
    d.correction = correction - pull;
    if (!audio.running && std::floor(d.phase / kPi) != before) d.springVel += 1;  // a beat every half turn
    if (d.phase > kPhaseWrap) d.phase -= kPhaseWrap;

    const float h = static_cast<float>(dt) / 2;
    for (int i = 0; i < 2; ++i) {
        d.springVel += (-kStiffness * d.springPos - kDamping * d.springVel) * h;
        d.springPos += d.springVel * h;
    }
    return d.springVel;
}

}  // namespace zul
