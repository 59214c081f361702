// root/artnet_step.cpp: the main loop's Art-Net step: listening follows the settings, the
// console's channels drive the show, the pixel strip goes out. Glue between the Art-Net device
// and the program, beside the root. Main thread, GL context current.
#include <string>
#include <vector>

#include "control/artnet.h"
#include "control/artnet_poll.h"
#include "control/send_news.h"
#include "root/artnet_console.h"
#include "root/app.h"

namespace zul {

static constexpr double kSendInterval = 0.025;  // seconds of engine time: at most 40 strips a second

static void followListenSetting(ArtNet& net, const ArtNetSettings& s) {
    if (!s.inOn) {
        if (net.listening()) net.stopIn();
        return;
    }
    // A show opened while listening may name another universe. A failed start is tried again
    // on the next frame.
    if (!net.listening() || net.listenUniverse() != s.inUniverse) net.startIn(s.inUniverse);
}

static void sendPixels(App& app, const ArtNetSettings& s) {
    Engine& e = app.engine;
    app.artNetSentAt = e.time;
    std::vector<uint8_t> strip;
    e.readback(s.pixels, 1, strip);
    const bool sent = sendPixelStrip(app.artNet, s.outIp, s.outUniverse, strip.data(), s.pixels, e.masterGain());
    static SendWatch watch;  // the one App's sending
    const std::string news = sendNews(watch, "Art-Net", sent ? std::string() : app.artNet.error);
    if (!news.empty()) app.say(news);
}

void artNetStep(App& app) {
    Engine& e = app.engine;
    const ArtNetSettings& s = e.comp.artnet;
    followListenSetting(app.artNet, s);
    advertiseSending(app.artNet, s.outUniverse, s.outOn ? (s.pixels + kPixelsPerUniverse - 1) / kPixelsPerUniverse : 0);
    if (!app.artNet.listening()) {
        resetConsole(e);
    } else {
        DmxChannels channels;
        if (app.artNet.latest(channels)) applyConsole(app, app.artNetColumn, channels, s.inProfile, s.inStart);
    }
    if (s.outOn && e.time - app.artNetSentAt >= kSendInterval) sendPixels(app, s);
}

}  // namespace zul
