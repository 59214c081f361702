// root/link_step.h: the tempo shared over the network, applied to the show: glue between the Link
// session (control/link_session.h) and the program, beside the root. Main thread.
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

namespace zul {

struct App;

// Once a frame after the engine's update: the session follows the user's setting; while it is on,
// a tempo set here (the field, a tap, MIDI, OSC) is proposed to it, and otherwise the clock's tempo
// and beat follow it.
void linkStep(App& app);

}  // namespace zul
