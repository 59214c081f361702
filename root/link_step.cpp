// root/link_step.cpp: see link_step.h. Main thread.
#include "root/link_step.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "control/link_session.h"
#include "root/app.h"

namespace zul {

static constexpr float kLowestBpm = 20, kHighestBpm = 300;  // the tempo range of a show

// "133" or "123.5": the tempo as a person set it.
static std::string bpmText(float bpm) {
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, bpm).ptr;
    return std::string(buf, end);
}

void linkStep(App& app) {
    LinkSession& link = app.link;
    Composition& comp = app.engine.comp;
    if (link.enabled() != app.linkOn) {
        link.enable(app.linkOn);
        // Alone, the session starts at the show's tempo; a session already running keeps its own.
        if (app.linkOn) link.proposeTempo(comp.bpm);
        app.linkBpm = comp.bpm;
    }
    if (!app.linkOn) return;
    // A show put in place (its editor reset leaves linkBpm not a number) while others share the
    // tempo takes theirs: only the user changing the tempo (the field, a tap, MIDI, OSC) proposes
    // it to them. Alone, the session takes the show's.
    const bool follow = std::isnan(app.linkBpm) && link.peers() > 0;
    if (follow) app.linkBpm = comp.bpm;
    if (comp.bpm != app.linkBpm) link.proposeTempo(comp.bpm);
    double bpm = 0, beat = 0;
    if (!link.read(&bpm, &beat)) return;
    // The session keeps its tempo as a beat length in microseconds: 123.5 comes back as 123.49999.
    // Hundredths of a beat per minute are what a person sets, so the show keeps those.
    comp.bpm = std::clamp(static_cast<float>(std::round(bpm * 100) / 100), kLowestBpm, kHighestBpm);
    app.linkBpm = comp.bpm;
    Clock& clock = app.engine.clock;
    clock.bpm = comp.bpm;
    clock.beat = beat;
    if (follow) app.say("Tempo follows Link: " + bpmText(comp.bpm) + " BPM");
}

}  // namespace zul
