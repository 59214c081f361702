// app/dev_convert.cpp: see dev_convert.h. The render uses no wall clock and no audio input, and
// waits for every video frame, so the same show and time always give the same picture; Art-Net runs
// as in the main loop, on engine time. --audio trades that for listening to the system sound on the
// wall clock. A video output is rendered the same way, picture after picture, with the sound of
// its videos mixed for each picture's span of time.
#include "app/dev_convert.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "app/command_line.h"
#include "app/frame_work.h"
#include "control/artnet.h"
#include "root/app.h"
#include "root/artnet_console.h"
#include "root/show_actions.h"
#include "core/png.h"
#include "files/show_file.h"
#include "media/sound_output.h"
#include "media/video_encoder.h"

namespace zul {

static int failWith(const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
    return 1;
}

int convertShowTool(App& app, const CommandLine& cl) {
    std::string err;
    if (!loadShow(app, cl.convertIn, &err)) return failWith(cl.convertIn + ": " + err);
    if (!saveShow(app.show, cl.convertOut, &err)) return failWith(cl.convertOut + ": " + err);
    return 0;
}

static constexpr double kRenderStep = 1.0 / 60;
// Videos are waited for up to this long per step, so the picture never depends on how fast they
// decode; a file that stops giving frames costs at most this per step.
static constexpr double kFrameWaitSeconds = 5;

// One step of the main loop's picture work on the fixed clock.
static void renderStep(App& app, double dt) {
    app.engine.update(dt);
    frameWork(app, dt);
    app.engine.render();
    artNetStep(app);
}

// Opens the show for a render and works out the picture size; false with the sentence.
static bool openForRender(App& app, const CommandLine& cl, int* w, int* h, std::string* err) {
    app.engine.videoFrameWait = kFrameWaitSeconds;
    if (!loadShow(app, cl.renderShow, err)) {
        *err = cl.renderShow + ": " + *err;
        return false;
    }
    const int screen = cl.renderScreen;
    if (screen >= static_cast<int>(app.outputs.screens.size())) {
        *err = "The show has no output screen " + std::to_string(screen) + " (it has " +
               std::to_string(app.outputs.screens.size()) + ", counted from 0)";
        return false;
    }
    *w = cl.renderWidth;
    *h = cl.renderHeight;
    if (*w != 0) return true;
    if (screen < 0) {
        *w = app.engine.comp.width;
        *h = app.engine.comp.height;
    } else {
        const Screen& out = app.outputs.screens[screen];
        const std::vector<Monitor> displays = Outputs::monitors();
        const bool onDisplay = out.monitor >= 0 && out.monitor < static_cast<int>(displays.size());
        *w = onDisplay ? displays[out.monitor].w : 1280;
        *h = onDisplay ? displays[out.monitor].h : 720;
    }
    return true;
}

// The picture of the composition (screen < 0; rows bottom up, as OpenGL keeps them) or of output
// screen `screen` drawn into `target` (rows top down), read into `pixels`.
static void readPicture(App& app, int screen, Target& target, int w, int h, std::vector<uint8_t>& pixels) {
    if (screen < 0) {
        app.engine.readback(w, h, pixels);
        return;
    }
    target.ensure(w, h);
    app.outputs.renderTo(app.outputs.screens[screen], target, app.engine.sources(), -1, {}, false);
    pixels = readTarget(target);
}

int renderShowTool(App& app, const CommandLine& cl) {
    if (renderIsVideo(cl)) return recordShowTool(app, cl);
    int w = 0, h = 0;
    std::string err;
    if (!openForRender(app, cl, &w, &h, &err)) return failWith(err);
    if (cl.audio && !app.engine.audio.start(0, &err)) return failWith("--audio: " + err);

    // At time 0 one frame of no duration is drawn, so there is a picture at all. While listening,
    // the frames keep to the wall clock so that every frame hears new sound.
    const long steps = std::lround(cl.renderSeconds / kRenderStep);
    const double dt = steps > 0 ? kRenderStep : 0;
    const auto begun = std::chrono::steady_clock::now();
    for (long i = 0; i < std::max(steps, 1L); ++i) {
        if (cl.audio) std::this_thread::sleep_until(begun + std::chrono::duration<double>(i * dt));
        renderStep(app, dt);
    }

    std::vector<uint8_t> pixels;
    Target target;
    readPicture(app, cl.renderScreen, target, w, h, pixels);
    target.release();
    if (cl.renderScreen < 0) {  // the composition comes bottom up
        std::vector<uint8_t> bottomUp;
        bottomUp.swap(pixels);
        const size_t row = static_cast<size_t>(w) * 4;
        pixels.resize(bottomUp.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&bottomUp[(static_cast<size_t>(h) - 1 - y) * row], row, &pixels[static_cast<size_t>(y) * row]);
    }
    if (!writePng(cl.renderOut, w, h, pixels.data(), &err)) return failWith(cl.renderOut + ": " + err);
    return 0;
}

int recordShowTool(App& app, const CommandLine& cl) {
    // Nothing plays by itself: each picture takes the sound mixed for its own span of time.
    soundUseOffline();
    int w = 0, h = 0;
    std::string err;
    if (!openForRender(app, cl, &w, &h, &err)) return failWith(err);

    EncoderSettings settings;
    settings.path = cl.renderOut;
    settings.format = formatForPath(cl.renderOut);
    settings.width = w;
    settings.height = h;
    settings.fps = cl.renderFps;
    VideoEncoder encoder;
    if (!encoder.open(settings, &err)) return failWith(err);
    if (!encoder.note().empty()) std::fprintf(stderr, "%s\n", encoder.note().c_str());

    // Picture k shows time k / fps, reached in the same 1/60 s steps as a PNG render of that time
    // where the rate divides 60, so the two give the same picture; else in steps of one picture.
    const int fps = cl.renderFps;
    const int substeps = 60 % fps == 0 ? 60 / fps : 1;
    const double dt = 60 % fps == 0 ? kRenderStep : 1.0 / fps;
    const long pictures = std::max(1L, std::lround(cl.renderDuration * fps));
    Target target;
    std::vector<uint8_t> pixels;
    std::vector<float> sound;
    for (long k = 0; k < pictures && encoder.running(); ++k) {
        if (k == 0) {
            renderStep(app, 0);
        } else {
            for (int i = 0; i < substeps; ++i) renderStep(app, dt);
        }
        readPicture(app, cl.renderScreen, target, w, h, pixels);
        const long from = std::lround(k * double(kSoundRate) / fps), to = std::lround((k + 1) * double(kSoundRate) / fps);
        sound.resize(static_cast<size_t>(to - from) * 2);
        soundMixOffline(sound.data(), static_cast<int>(to - from), kFrameWaitSeconds);
        encoder.pushSound(sound.data(), static_cast<int>(to - from), double(from) / kSoundRate);
        encoder.pushFrame(pixels.data(), cl.renderScreen < 0, k, true);
    }
    target.release();
    if (!encoder.finish(&err)) return failWith(encoder.settings().path + ": " + err);
    return 0;
}

}  // namespace zul
