// root/osc_dispatch.h: what an OSC message does to the show, and the frame's OSC step: glue between
// the OSC device (control/osc.h) and the program, beside the root. Every controllable target
// (root/targets.h) is an address, "/mervok/" + target, with one number. Main thread.
// Floor: root/, above the subsystems; includes them, and only ui/ and app/ include it.
#pragma once

#include "control/osc_packet.h"

namespace zul {

struct App;

inline constexpr const char* kOscPrefix = "/mervok/";

// Acts on one message and returns true, or returns false and changes nothing: for an address
// outside "/mervok/", a target that names nothing in this show (an index out of range included),
// or arguments other than one finite number.
//   Values (bpm, xfade, master, videoVolume, param/...): the number, clamped to 0..1, moves the
//   target across its range as a MIDI controller does (bpm 60..180, play speed 0..4, an effect's
//   parameters their own range, the rest 0..1).
//   Keys: 1 (anything from 0.5 up) presses, 0 releases. Columns, clips, stop, tap and resync act on
//   a press; blackout, bypass, solo and slices follow the value, on while it is 1.
bool applyOscMessage(App& app, const OscMessage& m);

// Once a frame where MIDI is handled: listening follows the show's settings, every queued message
// is acted on (or counted as ignored), and the state goes out at most 30 times a second.
void oscStep(App& app);

}  // namespace zul
