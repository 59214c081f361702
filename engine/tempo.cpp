// engine/tempo.cpp: see tempo.h.
#include "engine/tempo.h"

#include <cmath>

#include "engine/engine.h"

namespace zul {

void tapTempo(Engine& engine) {
    engine.clock.tap(engine.time);
    // The composition's tempo copies the clock's after the tap.
    engine.comp.bpm = static_cast<float>(engine.clock.bpm);
}

// Beat 5.9 rounds to 4 and beat 6.1 to 8.
void resyncToBar(Clock& clock) { clock.beat = std::floor(clock.beat / 4 + 0.5) * 4; }

}  // namespace zul
