// app/frame_work.h: per-frame bookkeeping between the engine's update and its render.
#pragma once

namespace zul {
struct App;

// Which layers slices show alone and at what aspect, MIDI and OSC messages, the shared
// tempo, MIDI gates, name labels, and the output programs that failed to build (said in the status line).
void frameWork(App& app, double dt);

}  // namespace zul
