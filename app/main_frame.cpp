// app/main_frame.cpp: the steps of one main-loop frame; see main_frame.h. Main thread, editor
// context current.
#include "app/main_frame.h"

#include <GLFW/glfw3.h>
#include <imgui.h>
#include <backends/imgui_impl_glfw.h>
#include <backends/imgui_impl_opengl3.h>

#include <csignal>

#include "app/frame_work.h"
#include "app/startup.h"
#include "control/artnet.h"
#include "core/disk_full.h"
#include "root/app.h"
#include "root/artnet_console.h"
#include "root/recording.h"
#include "core/paths.h"
#include "engine/gl.h"
#include "ui/main_window.h"
#include "ui/splash.h"

namespace zul {

// Measured on the loop's clock (now), so in a steady-clock run this counts steady seconds, not
// wall time.
static constexpr double kAutosaveSeconds = 60;
static constexpr double kSplashFadeSeconds = 0.45;

// A volatile sig_atomic_t is the type a signal handler may portably write.
static volatile std::sig_atomic_t gCloseRequested = 0;

// Only sets the flag; closing the window is left to pollEvents on the main thread, outside the
// handler.
static void onCloseSignal(int) { gCloseRequested = 1; }

void installCloseSignals() {
    // Value-initialised, so sa_flags is zero and the handler stays installed for repeated signals.
    struct sigaction sa {};
    sa.sa_handler = onCloseSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

void pollEvents(GLFWwindow* window) {
    glfwPollEvents();
    // Checked after polling, so a signal that arrived since the last frame closes the window this
    // frame through the normal shutdown path.
    if (gCloseRequested) glfwSetWindowShouldClose(window, GLFW_TRUE);
}

static double since(double t0) { return glfwGetTime() - t0; }

void beginFrame(App& app, LoopState& state) {
    GLFWwindow* window = app.window;
    pollEvents(window);
    // In a steady run, a last of 2.0 and a step of 1/60 give now = 2.0167, and dt is exactly the
    // step whatever the frame cost. On the wall clock, dt is the real gap since the previous
    // frame.
    const double now = state.step > 0 ? state.last + state.step : glfwGetTime();
    const double dt = state.step > 0 ? state.step : now - state.last;
    // Automatic render scale and the Performance window follow how long frames really take, also
    // in a steady-clock run.
    const double wall = glfwGetTime();
    Engine& engine = app.engine;
    FrameProfile& profile = engine.profile;
    profile.on = app.showPerformance || state.profiling;
    // lastWall stays 0 until the first frame, which has no previous frame to measure against.
    if (state.lastWall > 0) {
        noteFrameTime(engine.quality, engine.comp.renderScale, wall - state.lastWall, engine.comp.width,
                      engine.comp.height);
        noteFrameSample(profile, wall, wall - state.lastWall);
    }
    state.lastWall = wall;
    if (profile.on) nextProfileFrame(profile);
    // Cleared only after nextProfileFrame has taken the previous frame's steps.
    profile.steps.clear();
    // The interface is drawn after the Performance window has shown the list: it joins the next.
    noteStep(profile, "interface (last frame)", state.interfaceSeconds);
    double t0 = glfwGetTime();
    engine.update(dt);
    // Runs after engine.update with the same dt, so it sees the engine state of this frame.
    frameWork(app, dt);
    noteStep(profile, "update and video upload", since(t0));
    t0 = glfwGetTime();
    engine.render();
    noteStep(profile, "render (CPU side)", since(t0));
    t0 = glfwGetTime();
    artNetStep(app);
    noteStep(profile, "Art-Net", since(t0));
    t0 = glfwGetTime();
    recordStep(app);
    noteStep(profile, "recording", since(t0));
    t0 = glfwGetTime();
    app.outputs.sync(window);
    // With outputs open their vertical sync paces the loop; the editor must not wait twice.
    const int wanted = app.outputs.openCount() == 0 ? 1 : 0;
    if (wanted != state.swapInterval) {
        glfwSwapInterval(wanted);
        state.swapInterval = wanted;
    }
    if (profile.on && app.outputs.openCount() > 0) beginPass(profile, "output windows", "output windows");
    app.outputs.present(window, engine.sources(), app.editScreen, app.editSlice, app.selectedPoints);
    endPass(profile);
    noteStep(profile, "outputs", since(t0));
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplGlfw_NewFrame();
    // The back end measures the wall clock; a steady run keeps double clicks and hover delays
    // independent of how long a frame took to draw.
    if (state.step > 0) ImGui::GetIO().DeltaTime = static_cast<float>(state.step);
    // Stored last, so endFrame reads this frame's time from state.last.
    state.last = now;
}

void endFrame(App& app, LoopState& state) {
    // The same loop-clock time beginFrame used, so autosave and splash timing follow a steady run
    // too.
    const double now = state.last;
    FrameProfile& profile = app.engine.profile;
    double t0 = glfwGetTime();
    ImGui::NewFrame();
    drawUi(app);
    const double sinceReady = now - app.readyTime;
    // A negative readyTime means not ready yet, and no splash is drawn. Otherwise alpha falls from
    // 1 to 0 over the fade; 0.225 s after ready it is 0.5.
    if (app.readyTime >= 0 && sinceReady < kSplashFadeSeconds)
        drawSplash(app, 1, "Ready", 1 - static_cast<float>(sinceReady / kSplashFadeSeconds));
    if (profile.on) beginPass(profile, "interface", "interface");
    presentUi(app.window, state.uiTarget);
    endPass(profile);
    // Covers drawing and presenting; beginFrame lists it with the next frame's steps.
    state.interfaceSeconds = since(t0);
    if (state.autosave && now - state.lastAutosave > kAutosaveSeconds) {
        std::string err;
        if (writeAutosave(app, appDataDir(), &err)) {
            app.autosavedAt = localClock();
            state.saveFailureTold = false;  // a later failure is news again
        } else if (!state.saveFailureTold) {
            tellSaveFailure(app, err == kDiskFullMessage
                                     ? "The autosave failed because the disk is full; the previous autosave is kept"
                                     : "The autosave failed: " + err);
            state.saveFailureTold = true;
        }
        // Reset even on failure, so a failing autosave is retried once a minute, not every frame.
        state.lastAutosave = now;
    }
}

void presentUi(GLFWwindow* window, Target* target) {
    ImGui::Render();
    int w = 0, h = 0;
    glfwGetFramebufferSize(window, &w, &h);
    if (target) {
        // A zero-sized framebuffer, such as a minimised window, leaves the target untouched; the
        // frame's draw data is simply not drawn.
        if (w <= 0 || h <= 0) return;
        target->ensure(w, h);
        target->bind();
    } else {
        glViewport(0, 0, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    glClearColor(0.03f, 0.035f, 0.05f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    if (target) {
        // Unbinding leaves later drawing aimed at the window, not the target.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    } else {
        glfwSwapBuffers(window);
    }
}

}  // namespace zul
