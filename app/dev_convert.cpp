// app/dev_convert.cpp: see dev_convert.h. The render uses no wall clock and no audio input, and
// waits for every video frame, so the same show and time always give the same picture; Art-Net runs
// as in the main loop, on engine time. --audio trades that for listening to the system sound on the
// wall clock.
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

int renderShowTool(App& app, const CommandLine& cl) {
    const double seconds = cl.renderSeconds;
    const int screen = cl.renderScreen;
    int w = cl.renderWidth, h = cl.renderHeight;

    // Every step waits for the frames its videos show, so the picture never depends on how fast
    // they decode; a file that stops giving frames costs at most this per step.
    app.engine.videoFrameWait = 5;
    std::string err;
    if (!loadShow(app, cl.renderShow, &err)) return failWith(cl.renderShow + ": " + err);
    if (screen >= static_cast<int>(app.outputs.screens.size()))
        return failWith("The show has no output screen " + std::to_string(screen) + " (it has " +
                        std::to_string(app.outputs.screens.size()) + ", counted from 0)");

    if (cl.audio && !app.engine.audio.start(0, &err)) return failWith("--audio: " + err);

    // At time 0 one frame of no duration is drawn, so there is a picture at all. While listening,
    // the frames keep to the wall clock so that every frame hears new sound.
    const long steps = std::lround(seconds / kRenderStep);
    const double dt = steps > 0 ? kRenderStep : 0;
    const auto begun = std::chrono::steady_clock::now();
    for (long i = 0; i < std::max(steps, 1L); ++i) {
        if (cl.audio) std::this_thread::sleep_until(begun + std::chrono::duration<double>(i * dt));
        app.engine.update(dt);
        frameWork(app, dt);
        app.engine.render();
        artNetStep(app);
    }

    std::vector<uint8_t> pixels;
    if (screen < 0) {
        if (w == 0) {
            w = app.engine.comp.width;
            h = app.engine.comp.height;
        }
        std::vector<uint8_t> bottomUp;
        app.engine.readback(w, h, bottomUp);
        const size_t row = static_cast<size_t>(w) * 4;
        pixels.resize(bottomUp.size());
        for (int y = 0; y < h; ++y)
            std::copy_n(&bottomUp[(static_cast<size_t>(h) - 1 - y) * row], row, &pixels[static_cast<size_t>(y) * row]);
    } else {
        Screen& out = app.outputs.screens[screen];
        if (w == 0) {
            const std::vector<Monitor> displays = Outputs::monitors();
            const bool onDisplay = out.monitor >= 0 && out.monitor < static_cast<int>(displays.size());
            w = onDisplay ? displays[out.monitor].w : 1280;
            h = onDisplay ? displays[out.monitor].h : 720;
        }
        Target target;
        target.ensure(w, h);
        app.outputs.renderTo(out, target, app.engine.sources(), -1, {}, false);
        pixels = readTarget(target);
        target.release();
    }
    if (!writePng(cl.renderOut, w, h, pixels.data(), &err)) return failWith(cl.renderOut + ": " + err);
    return 0;
}

}  // namespace zul
