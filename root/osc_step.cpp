// root/osc_step.cpp: the frame's OSC step: listening follows the show's settings, the queued
// messages act on the show, and the state goes out to the controller. Main thread.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "control/osc.h"
#include "root/osc_dispatch.h"
#include "control/osc_packet.h"
#include "control/send_news.h"
#include "root/app.h"

namespace zul {

static constexpr double kSendInterval = 1.0 / 30;  // seconds of engine time between state updates

static void followListenSetting(App& app) {
    const OscSettings& s = app.engine.comp.osc;
    Osc& osc = app.osc;
    if (!s.on) {
        if (osc.listening()) osc.stop();
        return;
    }
    // A show opened while listening may name another port. A failed start is tried again on the
    // next frame.
    if (!osc.listening() || osc.port() != s.port || osc.allInterfaces() != app.oscAllInterfaces)
        osc.start(s.port, app.oscAllInterfaces);
}

static void sendState(App& app) {
    const OscSettings& s = app.engine.comp.osc;
    const Engine& e = app.engine;
    const std::string p = kOscPrefix;
    std::vector<std::vector<uint8_t>> out;
    out.push_back(encodeOscFloat(p + "beat", static_cast<float>(std::fmod(std::max(e.clock.beat, 0.0), 4.0))));
    out.push_back(encodeOscFloat(p + "bpm", static_cast<float>(e.clock.bpm)));
    out.push_back(encodeOscFloat(p + "level", e.level));
    const auto& layers = e.comp.layers;
    for (size_t l = 0; l < layers.size(); ++l)
        out.push_back(encodeOscInt(p + "layer/" + std::to_string(l) + "/column", layers[l].active));
    bool sent = true;
    for (const auto& bytes : out)
        if (!(sent = app.osc.send(s.outIp, s.outPort, bytes))) break;
    static SendWatch watch;  // the one App's sending
    const std::string news = sendNews(watch, "OSC", sent ? std::string() : app.osc.sendError);
    if (!news.empty()) app.say(news);
}

void oscStep(App& app) {
    followListenSetting(app);
    if (app.osc.listening()) {
        std::vector<OscMessage> messages;
        for (const std::vector<uint8_t>& packet : app.osc.take()) {
            messages.clear();
            if (!decodeOscPacket(packet.data(), packet.size(), &messages)) {
                app.osc.ignored += 1;
                continue;
            }
            for (const OscMessage& m : messages)
                if (!applyOscMessage(app, m)) app.osc.ignored += 1;
        }
    }
    // A schedule, not the time since the last send: at 60 frames a second, "a 30th since the last
    // send" loses to rounding every other time and the rate falls to about 24. oscSentAt is the
    // time the last state was due, which moves on by whole periods; the slack takes the rounding
    // of the frame times summed up.
    const double now = app.engine.time;
    double& due = app.oscSentAt;
    if (!app.engine.comp.osc.outOn) return;
    if (due > now) due = now - kSendInterval;  // the engine's clock started again
    if (now + 1e-6 < due + kSendInterval) return;
    sendState(app);
    due += kSendInterval;
    if (due + kSendInterval <= now) due = now;  // after a stall (or switched on): no burst to catch up
}

}  // namespace zul
