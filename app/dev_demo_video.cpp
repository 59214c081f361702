// app/dev_demo_video.cpp: see dev_demo_video.h. The tour is a script of the self-test's kind run
// on its steady clock of 1/60 s a frame; every other frame of the editor goes to the encoder,
// which is waited for, so the video has every picture whatever the machine's speed.
#include "app/dev_demo_video.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/selftest_script.h"
#include "engine/gl_objects.h"
#include "media/video_encoder.h"
#include "root/app.h"

namespace zul {

// The welcome demo in Easy mode, a shape added and given an effect, Pro mode, columns fired on
// the deck, and the mapping canvas: about 24 seconds.
static const char* const kTour = R"([
 {"frames": 40},
 {"click": "file"}, {"frames": 24},
 {"click": "menu:Welcome demo"}, {"frames": 150},
 {"click": "ezaddshape"}, {"frames": 30},
 {"click": "ezshape:Circle"}, {"frames": 90},
 {"click": "ez:content"}, {"frames": 30},
 {"click": "kfx"}, {"frames": 40},
 {"click": "ezgen"}, {"frames": 100},
 {"click": "ez:look"}, {"frames": 60},
 {"click": "pro"}, {"frames": 100},
 {"click": "tab:Deck"}, {"frames": 30},
 {"click": "col:1"}, {"frames": 100},
 {"click": "col:2"}, {"frames": 100},
 {"click": "col:0"}, {"frames": 80},
 {"click": "tab:Mapping"}, {"frames": 150}
])";

static constexpr int kFps = 30;
static constexpr int kFramesPerPicture = 2;  // the script's clock runs at 60 frames a second

int demoVideoTool(App& app, const CommandLine& cl) {
    EncoderSettings settings;
    settings.path = cl.demoVideo;
    settings.format = formatForPath(cl.demoVideo);
    settings.fps = kFps;
    settings.sound = false;
    int w = 0, h = 0;
    glfwGetFramebufferSize(app.window, &w, &h);
    settings.width = w;
    settings.height = h;
    VideoEncoder encoder;
    std::string err;
    if (!encoder.open(settings, &err)) {
        std::fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    if (!encoder.note().empty()) std::fprintf(stderr, "%s\n", encoder.note().c_str());

    // --duration cuts the tour short.
    const int64_t most = cl.renderDuration > 0 ? std::max<int64_t>(1, std::llround(cl.renderDuration * kFps)) : INT64_MAX;
    int64_t frame = 0, picture = 0;
    const bool toured = runScriptSteps(app, kTour, [&](const Target& ui) {
        if (frame++ % kFramesPerPicture != 0 || ui.w != w || ui.h != h) return encoder.running();
        const std::vector<uint8_t> pixels = readTarget(ui);
        encoder.pushFrame(pixels.data(), false, picture++, true);
        return encoder.running() && picture < most;
    }, &err);
    std::string finishErr;
    const bool finished = encoder.finish(&finishErr);
    if (!toured) std::fprintf(stderr, "The tour stopped: %s\n", err.c_str());
    if (!finished) std::fprintf(stderr, "%s: %s\n", encoder.settings().path.c_str(), finishErr.c_str());
    if (picture == 0) std::fprintf(stderr, "No picture of the editor was drawn\n");
    return toured && finished && picture > 0 ? 0 : 1;
}

}  // namespace zul
