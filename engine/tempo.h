// engine/tempo.h: the tempo actions every control shares (the toolbar, the T key, MIDI links).
// Main thread.
#pragma once

namespace zul {
class Engine;
struct Clock;

// A tap at the engine's time; the composition's tempo follows the clock's.
void tapTempo(Engine& engine);
// Makes this moment the start of a bar: the beat moves to the nearest multiple of 4.
void resyncToBar(Clock& clock);

}  // namespace zul
